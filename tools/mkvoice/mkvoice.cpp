// mkvoice: writes the test voices into a folder: the Spanish language
// descriptor, the main test voice fixvox (two unit databases with sample
// files at 16000 and 8000 Hz in linear, A-law and mu-law coding and at 16000
// Hz in the test decoder's coding, prerecorded items), descriptor variants of
// it, the voice fixfile whose units lie in files of their own, the raw files
// a text inserts, and the dialect voices Lucia (castilian) and Jorge
// (Mexican). The samples are formulas, not speech, and the same build writes
// the same bytes every time. The phonemes come from the built Spanish module,
// bound as the engine binds it, so that each database has a unit for every
// phoneme of its dialect. What needs a test plug-in that the library folder
// lacks (as in an installation, which holds none) is left out.
//
// usage: mkvoice <voices folder> <folder of the Spanish module>
#include "mkvoice.h"
#include <cstdio>
#include <filesystem>
#include "core/descriptors/descriptors.h"
#include "core/record/language_binding.h"
#include "plat/dynlib.h"

namespace {

// The Spanish module, bound through a language descriptor whose dialect can
// be changed between the questions put to it.
class SpanishModule {
public:
    SpanishModule() : language_(SNVNewDescriptor("Spanish")) { SNVLogInit(&log_); }
    ~SpanishModule() {
        SNVUnloadLibrary(&library_);
        SNVFreeDescriptor(language_);
    }
    SpanishModule(const SpanishModule&) = delete;
    SpanishModule& operator=(const SpanishModule&) = delete;

    bool bind(const char* libraryFolder) {
        static constexpr const char* kKeys[][2] = {
            {"Language", "Spanish"}, {"Library", "spanish"}, {"SubLanguage", "castilian"}};
        if (!language_) return false;
        for (const auto& key : kKeys) {
            if (SNVSetDescriptorKey(&log_, language_, key[0], key[1])) return false;
        }
        return SNVBindLanguageLibrary(&library_, &log_, libraryFolder, language_) == SNV_OK;
    }

    // The dialect's phoneme table, valid while the module stays bound; null
    // when the module does not answer it.
    const TabellaFonemi* phonemes(const char* subLanguage) {
        SNVProcedure procedure = nullptr;
        const TabellaFonemi* table = nullptr;
        if (SNVSetDescriptorKey(&log_, language_, "SubLanguage", subLanguage) ||
            SNVGetProcedure(&library_, SNV_LANG_PHONEME_TABLE, &procedure) ||
            reinterpret_cast<SNVPhonemeTableProcedure>(procedure)(&table)) {
            return nullptr;
        }
        return table;
    }

private:
    SNVLogContext log_;
    SNVLibrary library_{};
    SNVDescriptorType* language_;
};

// The databases: the main ones of the castilian table, and one for each
// dialect voice of its dialect's table; false when a table is not answered.
bool makeDatabases(SpanishModule& spanish, mkvoice::Databases* databases) {
    const TabellaFonemi* castilian = spanish.phonemes("castilian");
    if (!castilian) return false;
    *databases = {mkvoice::mainDatabase(*castilian), mkvoice::compactDatabase(), mkvoice::fileDatabase(), {}};
    for (const mkvoice::DialectVoice& voice : mkvoice::kDialectVoices) {
        const TabellaFonemi* table = spanish.phonemes(voice.subLanguage);
        if (!table) return false;
        databases->dialectVoices.push_back(mkvoice::dialectDatabase(voice.name, *table));
    }
    return true;
}

bool hasLibrary(const std::filesystem::path& folder, const char* name) {
    return std::filesystem::exists(folder / (std::string(name) + plat::kLibrarySuffix));
}

bool writeVoices(const std::filesystem::path& folder, const mkvoice::Databases& databases,
                 const mkvoice::TestPlugins& plugins) {
    return mkvoice::writeDescriptors(folder, plugins) && mkvoice::writeUnitIndexes(folder, databases) &&
           mkvoice::writeSamples(folder, databases, plugins) && mkvoice::writePrerecordedItems(folder, databases.main);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: mkvoice folder library-folder\n");
        return 2;
    }
    const std::filesystem::path libraryFolder = argv[2];
    SpanishModule spanish;
    mkvoice::Databases databases;
    if (!spanish.bind(argv[2]) || !makeDatabases(spanish, &databases)) {
        std::fprintf(stderr, "mkvoice: cannot take the dialects' phonemes from the Spanish module in %s\n", argv[2]);
        return 1;
    }
    const mkvoice::TestPlugins plugins{hasLibrary(libraryFolder, mkvoice::kSdeLibrary),
                                       hasLibrary(libraryFolder, mkvoice::kDecoderCoding)};
    return writeVoices(argv[1], databases, plugins) ? 0 : 1;
}
