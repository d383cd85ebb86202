// The session-source entry points: each picks the file or the registry
// section that the name means.
#include <cstring>
#include <new>
#include "config_internal.h"
#include "snv/portable.h"

using namespace snv::config;

namespace {

// A key that would break the line it is written on.
bool unsafeFileKey(const char* key) { return std::strpbrk(key, "\"\r\n") != nullptr; }

}  // namespace

extern "C" {

// A non-empty name that does not start with '[' is read as a file; other names, null and ""
// included, go through parseSection to the registry. A non-null value is emptied before the other
// checks, so that a refused key still leaves a readable string.
SNV_API SNVResult SNVSessionGet(char* value, const char* key, const char* session) {
    if (!value) return SNV_ERR_ARGUMENT;
    value[0] = 0;
    if (!key || !*key) return SNV_ERR_ARGUMENT;
    try {
        if (isFileName(session)) return fileGet(session, key, value);
        Section section;
        if (!parseSection(session, &section)) return SNV_ERR_SOURCE;
        return sectionGet(section, key, value);
    } catch (const std::bad_alloc&) {
        value[0] = 0;
        return SNV_ERR_NO_MEMORY;
    }
}

SNV_API SNVResult SNVSessionSet(const char* value, const char* key, const char* session) {
    if (!value || !key || !*key) return SNV_ERR_ARGUMENT;
    try {
        if (isFileName(session)) {
            // A quote or line end can only break a line of a file, so keys bound for the registry
            // skip this check.
            if (unsafeFileKey(key)) return SNV_ERR_ARGUMENT;
            return fileSet(session, key, value);
        }
        Section section;
        if (!parseSection(session, &section)) return SNV_ERR_REGISTRY;
        return sectionSet(section, key, value);
    } catch (const std::bad_alloc&) {
        return SNV_ERR_NO_MEMORY;
    }
}

SNV_API uint8_t SNVSessionDelete(const char* session) {
    // parseSection turns a null or empty name into the default section, so without this test a
    // missing name would delete that section.
    if (!session || !*session) return 0;
    if (isFileName(session)) return SNVRemoveFile(session) == 0 ? 1 : 0;
    try {
        Section section;
        if (!parseSection(session, &section)) return 0;
        return plat::reg::deleteKey(section.root, section.path) == plat::reg::Status::Ok ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

SNV_API uint8_t SNVSessionExists(const char* session) {
    if (isFileName(session)) {
        // A file that cannot be opened for reading counts as absent. After the close, f serves
        // only as a null test.
        FILE* f = SNVFileOpen(session, "r");
        SNVFileClose(f);
        return f ? 1 : 0;
    }
    try {
        Section section;
        return parseSection(session, &section) && plat::reg::keyExists(section.root, section.path) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // extern "C"
