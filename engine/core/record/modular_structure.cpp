// The modular structure of an engine record and its output taps.
#include "core/record/modular_structure.h"
#include "snv/portable.h"

namespace {

// Keeps the range of modules a record runs, the file its first module reads and one text tap per
// module. Both setters check module names first, then take an SNVDriveHold, and change the
// structure only if the hold is not refused. The structure owns the input file and the tap streams
// and closes them when they are replaced or when it is closed itself. Standard input is the
// exception: it may be stored as the input file but is never closed.
bool isStandardInput(FILE* file) { return file == stdin; }

void closeInput(SNVModularStructure* modules) {
    if (modules->inputFile && !isStandardInput(modules->inputFile)) SNVFileClose(modules->inputFile);
    modules->inputFile = nullptr;
}

void closeTap(SNVOutputTap* tap) {
    // One trace procedure does both jobs: a null name with a stream closes it, and a name with a
    // null stream opens one. The tap is cleared afterwards, so closing it again does nothing.
    if (tap->stream && tap->trace) tap->trace(nullptr, tap->stream);
    *tap = SNVOutputTap{};
}

uint32_t knownModule(SNVInstanceRecord* record, const char* name) {
    const uint32_t m = SNVModuleIndex(name);
    if (m == SNV_NO_MODULE) {
        // A null name is printed as an empty string, because %s must not be given a null pointer.
        SNVReport(SNV_LOG_ERROR, &record->log, "Unrecognized module name: %s\n", name ? name : "");
    }
    return m;
}

}  // namespace

// Overwrites the structure without closing anything, so one that may hold open files has to go
// through SNVCloseModularStructure first.
void SNVInitModularStructure(SNVModularStructure* modules) {
    *modules = SNVModularStructure{};
    modules->first = SNV_TOP;
    modules->last = SNV_ACU;
}

void SNVCloseModularStructure(SNVModularStructure* modules) {
    for (SNVOutputTap& tap : modules->taps) closeTap(&tap);
    closeInput(modules);
}

namespace {

// The input file of a first module other than TOP, opened before anything
// changes; null with no name (or TOP first) and on failure (reported).
SNVResult openInput(SNVInstanceRecord* record, uint32_t first, const char* name, FILE** file) {
    *file = nullptr;
    // When TOP comes first, a given file name is ignored, not refused.
    if (!name || first == SNV_TOP) return SNV_OK;
    if (SNVStrCmpNoCase(name, "stdin") == 0) {
        *file = stdin;
        return SNV_OK;
    }
    *file = SNVFileOpen(name, first == SNV_ACU ? "rb" : "r");
    if (*file) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &record->log, "Unable to open input file \"%s\"\n", name);
    return SNV_ERR_OPEN_SOURCE;
}

}  // namespace

// Everything is checked, and the input file opened, before the structure
// changes: a refused call leaves it as it was.
SNVResult SNVSetModularStructure(SNVInstanceRecord* record, const char* first, const char* last,
                                 const char* inputFile) {
    const uint32_t from = knownModule(record, first);
    if (from == SNV_NO_MODULE) return SNV_ERR_UNKNOWN_MODULE;
    const uint32_t to = knownModule(record, last);
    if (to == SNV_NO_MODULE) return SNV_ERR_UNKNOWN_MODULE;
    // Module indices follow the pipeline order, so comparing them is enough. Equal indices pass
    // and make a pipeline of one module.
    if (from > to) {
        SNVReport(SNV_LOG_ERROR, &record->log, "The first module %s comes after the last module %s\n",
                  SNVModuleName(from), SNVModuleName(to));
        return SNV_ERR_ARGUMENT;
    }
    FILE* input = nullptr;
    if (SNVResult r = openInput(record, from, inputFile, &input)) return r;
    const SNVDriveHold hold(record);
    if (SNVResult r = hold.refusal()) {
        // The new file is not yet in the structure, so nobody else would close it after a refusal.
        if (input && !isStandardInput(input)) SNVFileClose(input);
        return r;
    }
    SNVModularStructure& modules = record->modules;
    modules.first = from;
    modules.last = to;
    modules.input = record->stages[from]->reader;
    // The old file is closed before its pointer is overwritten, even when the new input is null.
    closeInput(&modules);
    modules.inputFile = input;
    return SNV_OK;
}

SNVResult SNVSetOutputTap(SNVInstanceRecord* record, const char* module, SNVTraceProcedure trace,
                          const char* streamName) {
    const uint32_t m = knownModule(record, module);
    if (m == SNV_NO_MODULE) return SNV_ERR_UNKNOWN_MODULE;
    const SNVDriveHold hold(record);
    if (SNVResult r = hold.refusal()) return r;
    SNVOutputTap& tap = record->modules.taps[m];
    // From here on the old tap is gone, so a later failure leaves the module untapped. Closing
    // first also lets the same stream name be opened again.
    closeTap(&tap);
    if (!streamName) return SNV_OK;
    // Built in a local, so the record receives the tap only once writer, procedure and stream are
    // all present.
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
