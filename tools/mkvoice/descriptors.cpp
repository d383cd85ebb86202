// The language descriptor and the voice descriptors. Lucia and Jorge are
// voices of a tone only, which the catalogue lists; they name the Spanish
// lexicons, written beside them. fixvox is the main test voice with both
// unit databases and names no lexicon, so that the front end's tests see the
// engine alone; its variants differ from it in one key and read its files
// (their "Name" is fixvox's, so that the catalogue reads the files' names as
// fixvox's); fixfile reads units from files of their own.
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

struct ToneVoice {
    const char* name;
    const char* subLanguage;
    const char* gender;
    const char* winLangid;
    const char* description;
};

constexpr ToneVoice kToneVoices[] = {
    {"Lucia", "castilian", "female", "3082", "Lucia, Spanish (Spain) female test voice"},
    {"Jorge", "mexican", "male", "2058", "Jorge, Spanish (Mexico) male test voice"},
};

std::string toneVoiceDescriptor(const ToneVoice& v) {
    std::string text =
        std::string("; ") + v.name + ", a test voice written by mkvoice: its samples are a tone, not speech.\n";
    for (const Key& k : std::vector<Key>{{"include", "*Spanish.lde"},
                                         {"SubLanguage", v.subLanguage},
                                         {"Gender", v.gender},
                                         {"WinLangid", v.winLangid},
                                         {"Description", v.description},
                                         {"SignalDescriptor[0]", std::string("*") + v.name}})
        text += line(k);
    return text + voicefiles::spanishLexiconLines();
}

// The keys every castilian test voice shares.
std::vector<Key> castilianKeys(const std::string& description) {
    return {{"include", "*Spanish.lde"},  {"SubLanguage", "castilian"}, {"Gender", "female"},   {"WinLangid", "3082"},
            {"Description", description}, {"Baseline", "70,100,200"},   {"Speed", "64,128,256"}};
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
};

const Variant kVariants[] = {
    {"fixcopy", "with the algorithm COPIA", {"Algorithm", "COPIA"}},
    {"fixconcat", "with the algorithm CONCATENAZIONE", {"Algorithm", "CONCATENAZIONE"}},
    {"fixpsola", "with the algorithm SEQUENS", {"Algorithm", "SEQUENS"}},
    {"fixsolo", "with the algorithm SEQUENSSOLOTONO", {"Algorithm", "SEQUENSSOLOTONO"}},
    {"fixnopmk", "without run-time pitch marks", {"PMKFileName[0]", "null"}},
    {"fixnobin", "without loading its second sample file", {"BINLoad[1]", "ignore"}},
    {"fixsdelib", "with its first database from an sde library", {"SDELibraryName[0]", "sdegood"}},
};

std::string voiceDescriptor(const std::string& comment, const std::vector<Key>& keys) {
    std::string text = "; " + comment + "\n";
    for (const Key& k : keys) text += line(k);
    return text;
}

}  // namespace

bool writeDescriptors(const std::filesystem::path& folder) {
    if (!writeFile(folder / voicefiles::kSpanishLanguageFile, voicefiles::kSpanishLanguageDescriptor) ||
        !voicefiles::writeSpanishLexicons(folder))
        return false;
    for (const ToneVoice& voice : kToneVoices) {
        if (!writeFile(folder / (std::string(voice.name) + ".vde"), toneVoiceDescriptor(voice))) return false;
    }
    const std::string origin = "a test voice written by mkvoice: its samples are formulas, not speech.";
    if (!writeFile(folder / "fixvox.vde",
                   voiceDescriptor("fixvox, " + origin, mainVoiceKeys("fixvox, Spanish (Spain) test voice"))))
        return false;
    for (const Variant& v : kVariants) {
        std::vector<Key> keys = mainVoiceKeys(std::string(v.name) + ", fixvox " + v.what);
        keys.push_back(v.key);
        const std::string comment = std::string(v.name) + ", " + origin;
        if (!writeFile(folder / (std::string(v.name) + ".vde"), voiceDescriptor(comment, keys))) return false;
    }
    std::vector<Key> fileVoice = castilianKeys("fixfile, Spanish (Spain) test voice with a file per unit");
    fileVoice.push_back({"SignalDescriptor[0]", "*fixfile"});
    return writeFile(folder / "fixfile.vde", voiceDescriptor("fixfile, " + origin, fileVoice));
}

}  // namespace mkvoice
