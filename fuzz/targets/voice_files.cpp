// A voice's unit index, read with the Spanish phoneme table.
#include "cat/unit_index.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace fuzz {

int unitIndex(const uint8_t* data, size_t size) {
    const SpanishModule& module = spanish();
    if (module.phonemes == nullptr) return 0;
    cat::UnitDatabasePtr database;
    cat::readUnitIndex(&database, writeInput(data, size, ".sde").c_str(),
                       {module.phonemes, module.calcProsLab, quietLog()});
    return 0;
}

}  // namespace fuzz
