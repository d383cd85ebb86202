// The registry as text.
#include "plat/testing/registry_snapshot.h"
#include <cstdio>

namespace plat::testing {

namespace {

// Strings and numbers return from the switch; binary data falls out of it to the hex dump, where
// the bytes 0A and FF become "binary 0A FF".
std::string valueText(const reg::Value& v) {
    switch (v.type) {
        case reg::Type::String: return "string " + v.text();
        case reg::Type::ExpandString: return "expand " + v.text();
        case reg::Type::Dword: return "dword " + std::to_string(v.dword());
        case reg::Type::Binary: break;
    }
    std::string hex = "binary";
    for (uint8_t b : v.data) {
        // Room for a space, two digits and the terminator.
        char buf[4];
        std::snprintf(buf, sizeof buf, " %02X", b);
        hex += buf;
    }
    return hex;
}

// Walks depth first: the key's own line, its values, then each subkey with everything below it.
// The root's path is empty, so it gets no line of its own and its values start with " = ". Order
// within a key is the one the registry returns.
void addKey(reg::Root root, const std::string& path, std::vector<std::string>* lines) {
    if (!path.empty()) lines->push_back(path);
    std::vector<reg::Value> vals;
    if (reg::values(root, path, &vals) == reg::Status::Ok)
        for (const reg::Value& v : vals) lines->push_back(path + " = " + v.name + ": " + valueText(v));
    std::vector<std::string> names;
    // A key whose subkeys cannot be listed ends its branch without a trace in the text.
    if (reg::subkeys(root, path, &names) != reg::Status::Ok) return;
    for (const std::string& name : names) addKey(root, path.empty() ? name : path + "\\" + name, lines);
}

}  // namespace

std::vector<std::string> registrySnapshot(reg::Root root) {
    std::vector<std::string> lines;
    addKey(root, "", &lines);
    return lines;
}

}  // namespace plat::testing
