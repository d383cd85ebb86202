// The session-source entry points: each picks the file or the registry
// section that the name means.
#include <cstring>
#include <new>
#include "config_internal.h"
#include "snv/portable.h"

using namespace snv::config;

namespace {

// A key that would break the line it is written on.
bool unsafe_file_key(const char* key) { return std::strpbrk(key, "\"\r\n") != nullptr; }

}  // namespace

extern "C" {

SNV_API SNVResult SNVSessionGet(char* value, const char* key, const char* session) {
    if (!value) return SNV_ERR_ARGUMENT;
    value[0] = 0;
    if (!key || !*key) return SNV_ERR_ARGUMENT;
    try {
        if (is_file_name(session)) return file_get(session, key, value);
        Section section;
        if (!parse_section(session, &section)) return SNV_ERR_SOURCE;
        return section_get(section, key, value);
    } catch (const std::bad_alloc&) {
        value[0] = 0;
        return SNV_ERR_NO_MEMORY;
    }
}

SNV_API SNVResult SNVSessionSet(const char* value, const char* key, const char* session) {
    if (!value || !key || !*key) return SNV_ERR_ARGUMENT;
    try {
        if (is_file_name(session)) {
            if (unsafe_file_key(key)) return SNV_ERR_ARGUMENT;
            return file_set(session, key, value);
        }
        Section section;
        if (!parse_section(session, &section)) return SNV_ERR_REGISTRY;
        return section_set(section, key, value);
    } catch (const std::bad_alloc&) {
        return SNV_ERR_NO_MEMORY;
    }
}

SNV_API uint8_t SNVSessionDelete(const char* session) {
    if (!session || !*session) return 0;
    if (is_file_name(session)) return SNVRemoveFile(session) == 0 ? 1 : 0;
    try {
        Section section;
        if (!parse_section(session, &section)) return 0;
        return plat::reg::delete_key(section.root, section.path) == plat::reg::Status::Ok ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

SNV_API uint8_t SNVSessionExists(const char* session) {
    if (is_file_name(session)) {
        FILE* f = SNVFileOpen(session, "r");
        SNVFileClose(f);
        return f ? 1 : 0;
    }
    try {
        Section section;
        return parse_section(session, &section) && plat::reg::key_exists(section.root, section.path) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // extern "C"
