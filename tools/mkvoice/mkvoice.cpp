// mkvoice: writes the test voices into a folder: the Spanish language
// descriptor, the main test voice fixvox (two unit databases with sample
// files at 16000 and 8000 Hz in linear, A-law and mu-law coding and at 16000
// Hz in the test decoder's coding, prerecorded items), descriptor variants of
// it, the voice fixfile whose units lie in files of their own, the raw files
// a text inserts, and the two tone voices Lucia and Jorge. The samples are
// formulas, not speech, and the same build writes the same bytes every time.
// The phonemes come from the built Spanish module, bound as the engine binds
// it, so that the main database has a unit for every phoneme of its dialect.
//
// usage: mkvoice <voices folder> <folder of the Spanish module>
#include "mkvoice.h"
#include <cstdio>
#include "core/descriptors/descriptors.h"
#include "core/record/language_binding.h"

namespace {

// The castilian phoneme table, valid while the library stays bound.
const TabellaFonemi* castilianPhonemes(SNVLibrary* library, SNVDescriptorType* language, const char* libraryFolder) {
    SNVLogContext log;
    SNVLogInit(&log);
    static constexpr const char* kKeys[][2] = {
        {"Language", "Spanish"}, {"Library", "spanish"}, {"SubLanguage", "castilian"}};
    for (const auto& key : kKeys) {
        if (SNVSetDescriptorKey(&log, language, key[0], key[1])) return nullptr;
    }
    SNVProcedure procedure = nullptr;
    const TabellaFonemi* table = nullptr;
    if (SNVBindLanguageLibrary(library, &log, libraryFolder, language) ||
        SNVGetProcedure(library, SNV_LANG_PHONEME_TABLE, &procedure) ||
        reinterpret_cast<SNVPhonemeTableProcedure>(procedure)(&table)) {
        return nullptr;
    }
    return table;
}

bool writeVoices(const std::filesystem::path& folder, const TabellaFonemi& phonemes) {
    const mkvoice::Databases databases{mkvoice::mainDatabase(phonemes), mkvoice::compactDatabase(),
                                       mkvoice::fileDatabase()};
    return mkvoice::writeDescriptors(folder) && mkvoice::writeUnitIndexes(folder, databases) &&
           mkvoice::writeSamples(folder, databases) && mkvoice::writePrerecordedItems(folder, databases.main);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: mkvoice folder library-folder\n");
        return 2;
    }
    SNVLibrary library{};
    SNVDescriptorType* language = SNVNewDescriptor("Spanish");
    const TabellaFonemi* phonemes = language ? castilianPhonemes(&library, language, argv[2]) : nullptr;
    bool written = false;
    if (phonemes) written = writeVoices(argv[1], *phonemes);
    else std::fprintf(stderr, "mkvoice: cannot take the castilian phonemes from the Spanish module in %s\n", argv[2]);
    SNVUnloadLibrary(&library);
    SNVFreeDescriptor(language);
    return written ? 0 : 1;
}
