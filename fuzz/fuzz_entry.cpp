// The libFuzzer entry of one target, chosen when the program is built.
#include <cstdlib>
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Target* target = fuzz::findTarget(STTS_FUZZ_TARGET);
    if (target == nullptr) std::abort();
    return target->run(data, size);
}
