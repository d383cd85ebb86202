// The modular structure of an engine record and its output taps.
#include "core/record/modular_structure.h"
#include "snv/portable.h"

namespace {

bool isStandardInput(FILE* file) { return file == stdin; }

void closeInput(SNVModularStructure* modules) {
    if (modules->inputFile && !isStandardInput(modules->inputFile)) SNVFileClose(modules->inputFile);
    modules->inputFile = nullptr;
}

void closeTap(SNVOutputTap* tap) {
    if (tap->stream && tap->trace) tap->trace(nullptr, tap->stream);
    *tap = SNVOutputTap{};
}

uint32_t knownModule(SNVInstanceRecord* record, const char* name) {
    const uint32_t m = SNVModuleIndex(name);
    if (m == SNV_NO_MODULE) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Unrecognized module name: %s\n", name ? name : "");
    }
    return m;
}

}  // namespace

void SNVInitModularStructure(SNVModularStructure* modules) {
    *modules = SNVModularStructure{};
    modules->first = SNV_TOP;
    modules->last = SNV_ACU;
}

void SNVCloseModularStructure(SNVModularStructure* modules) {
    for (SNVOutputTap& tap : modules->taps) closeTap(&tap);
    closeInput(modules);
}

SNVResult SNVSetModularStructure(SNVInstanceRecord* record, const char* first, const char* last,
                                 const char* inputFile) {
    const uint32_t from = knownModule(record, first);
    if (from == SNV_NO_MODULE) return SNV_ERR_UNKNOWN_MODULE;
    const uint32_t to = knownModule(record, last);
    if (to == SNV_NO_MODULE) return SNV_ERR_UNKNOWN_MODULE;
    const SNVDriveHold hold(record);
    if (SNVResult r = hold.refusal()) return r;
    SNVModularStructure& modules = record->modules;
    modules.first = from;
    modules.last = to;
    modules.input = record->stages[from]->reader;
    closeInput(&modules);
    if (!inputFile || from == SNV_TOP) return SNV_OK;
    if (SNVStrCmpNoCase(inputFile, "stdin") == 0) {
        modules.inputFile = stdin;
        return SNV_OK;
    }
    modules.inputFile = SNVFileOpen(inputFile, from == SNV_ACU ? "rb" : "r");
    if (!modules.inputFile) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Unable to open input file \"%s\"\n", inputFile);
        return SNV_ERR_OPEN_SOURCE;
    }
    return SNV_OK;
}

SNVResult SNVSetOutputTap(SNVInstanceRecord* record, const char* module, SNVTraceProcedure trace,
                          const char* streamName) {
    const uint32_t m = knownModule(record, module);
    if (m == SNV_NO_MODULE) return SNV_ERR_UNKNOWN_MODULE;
    const SNVDriveHold hold(record);
    if (SNVResult r = hold.refusal()) return r;
    SNVOutputTap& tap = record->modules.taps[m];
    closeTap(&tap);
    if (!streamName) return SNV_OK;
    SNVOutputTap opened = {record->stages[m]->writer, trace ? trace : SNVDefaultTapProcedure(m), nullptr};
    if (!opened.writer || !opened.trace) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Module %s has no text output\n", SNVModuleName(m));
        return SNV_ERR_ARGUMENT;
    }
    opened.stream = static_cast<FILE*>(opened.trace(streamName, nullptr));
    if (!opened.stream) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Unable to open output stream \"%s\"\n", streamName);
        return SNV_ERR_OPEN_SOURCE;
    }
    tap = opened;
    return SNV_OK;
}
