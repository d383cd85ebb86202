// The language descriptor and the voice descriptors. fixvox is the main test
// voice with both unit databases; its variants differ from it in one key and
// read its files (their "Name" is fixvox's, so that the catalogue reads the
// files' names as fixvox's); fixfile reads units from files of their own;
// Lucia and Jorge speak their dialects from databases of their own and name
// the Spanish lexicons, written beside them. fixvox names no lexicon, so that
// the front end's tests see the engine alone.
#include <string>
#include <vector>
#include "mkvoice.h"

namespace mkvoice {

namespace {

struct Key {
    std::string key;
    std::string value;
};

std::string line(const Key& k) { return "\"" + k.key + "\" = \"" + k.value + "\"\n"; }

// The keys every test voice has: its dialect, who speaks, and its prosody
// ranges (FON's and CAT's pitch range in Hz and speed range, each minimum,
// default, maximum).
std::vector<Key> speakerKeys(const char* subLanguage, const char* gender, const char* winLangid,
                             const std::string& description) {
    return {{"include", "*Spanish.lde"}, {"SubLanguage", subLanguage}, {"Gender", gender},
            {"WinLangid", winLangid},    {"Description", description}, {"Baseline", "70,100,200"},
            {"Speed", "64,128,256"}};
}

// The keys every castilian test voice of fixvox's databases shares.
std::vector<Key> castilianKeys(const std::string& description) {
    return speakerKeys("castilian", "female", "3082", description);
}

// A dialect voice's database lies in DataPath under the voice's name.
std::vector<Key> dialectVoiceKeys(const DialectVoice& v) {
    std::vector<Key> keys = speakerKeys(v.subLanguage, v.gender, v.winLangid, v.description);
    keys.push_back({"SignalDescriptor[0]", std::string("*") + v.name});
    return keys;
}

// The first database's files lie beside the descriptor ("SignalDescriptor"
// without "*", which is also how the prerecorded items are found), the
// second's in DataPath.
std::vector<Key> mainVoiceKeys(const std::string& description) {
    std::vector<Key> keys = castilianKeys(description);
    keys.insert(keys.end(), {{"Name", "fixvox"},
                             {"SignalDescriptor[0]", "fixone"},
                             {"SignalDescriptor[1]", "*fixtwo"},
                             {"PrimedTTS", "yes"}});
    return keys;
}

struct Variant {
    const char* name;
    const char* what;  // for the description
    Key key;
    bool needsSdeLibrary = false;
};

const Variant kVariants[] = {
    {"fixcopy", "with the algorithm COPIA", {"Algorithm", "COPIA"}},
    {"fixconcat", "with the algorithm CONCATENAZIONE", {"Algorithm", "CONCATENAZIONE"}},
    {"fixpsola", "with the algorithm SEQUENS", {"Algorithm", "SEQUENS"}},
    {"fixsolo", "with the algorithm SEQUENSSOLOTONO", {"Algorithm", "SEQUENSSOLOTONO"}},
    {"fixnopmk", "without run-time pitch marks", {"PMKFileName[0]", "null"}},
    {"fixnobin", "without loading its second sample file", {"BINLoad[1]", "ignore"}},
    {"fixsdelib", "with its first database from an sde library", {"SDELibraryName[0]", kSdeLibrary}, true},
    // Spanish of Spain with the traditional sort, beside the modern sort of the others.
    {"fixtrad", "declaring the traditional sort's language id", {"WinLangid", "1034"}},
};

// The keys with k in place of the key of its name, or added.
void setKey(std::vector<Key>& keys, const Key& k) {
    for (Key& existing : keys) {
        if (existing.key == k.key) {
            existing.value = k.value;
            return;
        }
    }
    keys.push_back(k);
}

std::string voiceDescriptor(const std::string& comment, const std::vector<Key>& keys) {
    std::string text = "; " + comment + "\n";
    for (const Key& k : keys) text += line(k);
    return text;
}

}  // namespace

bool writeDescriptors(const std::filesystem::path& folder, const TestPlugins& plugins) {
    if (!writeFile(folder / voicefiles::kSpanishLanguageFile, voicefiles::kSpanishLanguageDescriptor) ||
        !voicefiles::writeSpanishLexicons(folder))
        return false;
    const std::string origin = "a test voice written by mkvoice: its samples are formulas, not speech.";
    for (const DialectVoice& v : kDialectVoices) {
        if (!writeFile(folder / (std::string(v.name) + ".vde"),
                       voiceDescriptor(std::string(v.name) + ", " + origin, dialectVoiceKeys(v)) +
                           voicefiles::spanishLexiconLines()))
            return false;
    }
    if (!writeFile(folder / "fixvox.vde",
                   voiceDescriptor("fixvox, " + origin, mainVoiceKeys("fixvox, Spanish (Spain) test voice"))))
        return false;
    for (const Variant& v : kVariants) {
        if (v.needsSdeLibrary && !plugins.sdeLibrary) continue;
        std::vector<Key> keys = mainVoiceKeys(std::string(v.name) + ", fixvox " + v.what);
        setKey(keys, v.key);
        const std::string comment = std::string(v.name) + ", " + origin;
        if (!writeFile(folder / (std::string(v.name) + ".vde"), voiceDescriptor(comment, keys))) return false;
    }
    std::vector<Key> fileVoice = castilianKeys("fixfile, Spanish (Spain) test voice with a file per unit");
    fileVoice.push_back({"SignalDescriptor[0]", "*fixfile"});
    return writeFile(folder / "fixfile.vde", voiceDescriptor("fixfile, " + origin, fileVoice));
}

}  // namespace mkvoice
