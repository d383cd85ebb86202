// Session sources kept as registry sections.
#include <cstring>
#include "config_internal.h"
#include "text_internal.h"

namespace snv::config {

namespace {

constexpr const char* kSessionsKey = "Software\\Sonavira\\STTS\\";
constexpr const char* kDefaultSession = "default.session";

struct RootName {
    const char* name;
    plat::reg::Root root;
};

constexpr RootName kRoots[] = {
    {"HKEY_LOCAL_MACHINE", plat::reg::Root::LocalMachine},
    {"HKEY_CURRENT_USER", plat::reg::Root::CurrentUser},
    {"HKEY_USERS", plat::reg::Root::Users},
};

// The root is named by the first characters of the part before the first
// backslash.
bool parseRoot(std::string_view part, plat::reg::Root* root) {
    for (const RootName& r : kRoots) {
        if (part.starts_with(r.name)) {
            *root = r.root;
            return true;
        }
    }
    return false;
}

// The name inside the brackets; the line end of a section line read from a
// session file is not part of it.
std::string_view bracketContent(const char* session) {
    std::string_view name = session ? session : "";
    while (!name.empty() && isSpace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    if (name.starts_with('[')) name.remove_prefix(1);
    if (name.ends_with(']')) name.remove_suffix(1);
    return name;
}

}  // namespace

bool parseSection(const char* session, Section* section) {
    std::string_view name = bracketContent(session);
    // Nothing inside the brackets is the default section, never the key
    // that holds every section.
    if (name.empty()) name = kDefaultSession;
    size_t slash = name.find('\\');
    if (slash == std::string_view::npos) {
        section->root = plat::reg::Root::LocalMachine;
        section->path = std::string(kSessionsKey) + std::string(name);
        return true;
    }
    if (!parseRoot(name.substr(0, slash), &section->root)) return false;
    section->path = std::string(name.substr(slash + 1));
    return !section->path.empty();
}

SNVResult sectionGet(const Section& section, const char* key, char* value) {
    value[0] = 0;
    if (!plat::reg::keyExists(section.root, section.path)) return SNV_ERR_SOURCE;
    plat::reg::Value stored;
    plat::reg::Status status = plat::reg::queryValue(section.root, section.path, key, &stored);
    if (status == plat::reg::Status::NotFound) return SNV_OK;
    if (status != plat::reg::Status::Ok) return SNV_ERR_SOURCE;
    // Any stored type is read as its bytes, up to the first zero.
    const auto* bytes = reinterpret_cast<const char*>(stored.data.data());
    size_t n = stored.data.empty() ? 0 : strnlen(bytes, stored.data.size());
    if (n > SNV_CONFIG_REGISTRY_VALUE_MAX) n = SNV_CONFIG_REGISTRY_VALUE_MAX;
    putValue(value, std::string_view(bytes, n));
    return SNV_OK;
}

SNVResult sectionSet(const Section& section, const char* key, const char* value) {
    // A longer value could not be read back whole.
    if (std::strlen(value) > SNV_CONFIG_REGISTRY_VALUE_MAX) return SNV_ERR_ARGUMENT;
    // Every user of the machine shares the registry file, so the section
    // needs no security descriptor of its own.
    if (plat::reg::createKey(section.root, section.path) != plat::reg::Status::Ok) return SNV_ERR_REGISTRY;
    if (plat::reg::setString(section.root, section.path, key, value) != plat::reg::Status::Ok) return SNV_ERR_REGISTRY;
    return SNV_OK;
}

}  // namespace snv::config
