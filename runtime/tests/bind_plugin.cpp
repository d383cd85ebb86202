// A library for the binding tests. Its version text is the user value given
// when it was bound ("6.5" when none); "!none" leaves procedure 1 out and
// "!fail" makes it fail. Procedure 5 answers 42; no other number is offered.
// Built without its table function as RtBindNoTable.
#include <cstring>
#include "snv/library.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int tableCalls = 0;

}  // namespace

#ifndef NO_TABLE
namespace {

const char* versionText = "6.5";

SNVResult version(char* buffer) {
    if (std::strcmp(versionText, "!fail") == 0) return SNV_ERR_REFUSED;
    std::strcpy(buffer, versionText);
    return SNV_OK;
}

int answer() { return 42; }

}  // namespace

TEST_EXPORT SNVProcedure RtBindTable(uint32_t number, void* user) {
    ++tableCalls;
    versionText = user ? static_cast<const char*>(user) : "6.5";
    switch (number) {
        case SNV_VERSION_PROCEDURE:
            return std::strcmp(versionText, "!none") == 0 ? nullptr : reinterpret_cast<SNVProcedure>(version);
        case 5: return reinterpret_cast<SNVProcedure>(answer);
        default: return nullptr;
    }
}
#endif

TEST_EXPORT int rt_bind_table_calls() { return tableCalls; }
