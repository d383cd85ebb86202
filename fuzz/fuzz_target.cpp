/*
 * Pairs each target's name with its function in one constant table, given out whole or searched by
 * name. A function declared in the header but without a row here is reached by neither way.
 */
#include "fuzz_target.h"
#include <cstring>

namespace fuzz {

namespace {
// One target a line, so that targets added side by side merge cleanly.
// clang-format off
constexpr Target kTargets[] = {
    {"plain_text", plainText},
    {"markup", markup},
    {"lexicon_file", lexiconFile},
    {"lexicon_line", lexiconLine},
    {"regex_lexicon", regexLexicon},
    {"descriptor_file", descriptorFile},
    {"session_source", sessionSource},
    {"unit_index", unitIndex},
    {"spanish_numbers", spanishNumbers},
    {"phoneme_text", phonemeText},
    {"lexicon_api", lexiconApi},
    {"item_list", itemList},
    {"tagged_key_file", taggedKeyFile},
    {"audio_source", audioSource},
    {"automata", automata},
    {"guid_text", guidText},
    {"sapi_phone_ids", sapiPhoneIds},
    {"outlook_pattern", outlookPattern},
    {"setting_text", settingText},
    {"mixer_commands", mixerCommands},
    {"sampa_value", sampaValue},
    {"stage_text", stageText},
    {"outlook_html", outlookHtml},
    {"sapi_texts", sapiTexts},
};
// clang-format on
}  // namespace

std::span<const Target> targets() { return kTargets; }

// Linear search by strcmp, so case counts and a null name is not allowed.
const Target* findTarget(const char* name) {
    // Bound by reference because the address returned must be the table's own entry; a copy would
    // dangle after the loop.
    for (const Target& t : kTargets)
        if (std::strcmp(t.name, name) == 0) return &t;
    return nullptr;
}

}  // namespace fuzz
