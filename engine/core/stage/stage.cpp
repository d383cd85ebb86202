// Module names and the stages in force.
#include "core/stage/stage.h"
#include <atomic>
#include "core/stage/language_module.h"
#include "core/testing/stage_seam.h"

namespace {

// The order must follow the SNVModule enum, because SNVModuleIndex returns the position in this
// array as the module index.
constexpr const char* kModuleNames[SNV_MODULE_COUNT] = {"TOP", "LES", "FON", "CAT", "SIG", "ACU"};

// Null: the engine's own stage.
std::atomic<const SNVStageOperations*> gStages[SNV_MODULE_COUNT];

}  // namespace

const char* SNVModuleName(uint32_t module) { return module < SNV_MODULE_COUNT ? kModuleNames[module] : nullptr; }

uint32_t SNVModuleIndex(const char* name) {
    if (!name) return SNV_NO_MODULE;
    for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) {
        if (SNVStrCmpNoCase(name, kModuleNames[m]) == 0) return m;
    }
    return SNV_NO_MODULE;
}

const SNVStageOperations* SNVStageOf(uint32_t module) {
    if (module >= SNV_MODULE_COUNT) return nullptr;
    // Loaded once into a local, so that the null test and the returned pointer agree even if
    // another thread calls SNVSetStage in between.
    const SNVStageOperations* stage = gStages[module].load();
    return stage ? stage : SNVDefaultStage(module);
}

// Stores the pointer, not a copy, so the table must outlive its use. Null brings back the engine's
// own stage; an index out of range is ignored.
void SNVSetStage(uint32_t module, const SNVStageOperations* stage) {
    if (module < SNV_MODULE_COUNT) gStages[module].store(stage);
}

SNVTraceProcedure SNVDefaultTapProcedure(uint32_t module) {
    // Covers modules 0 to 3; ACU and any index out of range end with null below.
    if (module <= SNV_CAT) return SNVTraceTextStream;
    return module == SNV_SIG ? SNVTraceBinaryStream : nullptr;
}

SNVResult SNVNullReader(FILE*, void*, void*, uint8_t*) { return SNV_OK; }

SNVResult SNVOpenLanguageChannel(const char* module, const SNVLanguageChannelTable* table, void* channel,
                                 void** languageChannel) {
    const uint32_t m = SNVModuleIndex(module);
    // The name is checked before the table, so an unknown one is an error even when there is no
    // table.
    if (m == SNV_NO_MODULE) return SNV_ERR_UNKNOWN_MODULE;
    // Without an open procedure *languageChannel is left untouched, so the caller must have set it
    // beforehand.
    if (!table || !table->modules[m].open) return SNV_OK;
    return table->modules[m].open(channel, languageChannel);
}

SNVResult SNVCloseLanguageChannel(const char* module, const SNVLanguageChannelTable* table, void* channel,
                                  void* languageChannel) {
    const uint32_t m = SNVModuleIndex(module);
    if (m == SNV_NO_MODULE) return SNV_ERR_UNKNOWN_MODULE;
    if (!table || !table->modules[m].close) return SNV_OK;
    // The pointer is passed by value, so the caller's own copy still holds the old address
    // afterwards.
    return table->modules[m].close(channel, languageChannel);
}
