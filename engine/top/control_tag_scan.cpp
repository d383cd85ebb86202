#include "top/control_tag_scan.h"
#include <cstdio>
#include <cstring>
#include "core/text/control_tags.h"
#include "top/text_layout.h"

namespace top {
namespace {

bool concernsTop(int code) {
    switch (code) {
        case SNV_TAG_VOICE_SHORT:
        case SNV_TAG_VOICE:
        case SNV_TAG_LANGUAGE:
        case SNV_TAG_CONFIGURATION:
        case SNV_TAG_LEXICON:
        case SNV_TAG_PLUGIN: return true;
        default: return false;
    }
}

const char* emptyValueMeaning(int code) {
    if (code == SNV_TAG_LANGUAGE) return "RESTORE";
    // "Remove the last one": an empty text would read as no switch at all.
    if (code == SNV_TAG_LEXICON || code == SNV_TAG_PLUGIN) return "REMOVELAST";
    return "";
}

}  // namespace
}  // namespace top

int TopScanControlTag(bool taggedText, char* value, size_t size, const char* text, int32_t* position) {
    const char* start = text + *position;
    if (*start != '\\') return SNV_TAG_NONE;
    char word[TOP_TAG_TEXT_MAX + 1];
    size_t length = 1;
    word[0] = '\\';
    while (length < TOP_TAG_TEXT_MAX && start[length] && start[length] != '\\' &&
           !top::isWhite(static_cast<unsigned char>(start[length]))) {
        word[length] = start[length];
        ++length;
    }
    word[length] = 0;
    // The sentence marks the text front end writes come once a sentence and
    // never concern TOP: no need to parse them.
    if (!std::strcmp(word, TOP_SENTENCE_TAG)) return SNV_TAG_NONE;
    int code = SNV_TAG_NONE;
    bool brace = false;
    char tagValue[TOP_TAG_TEXT_MAX + 1] = "";
    SNVParseControlTag(SNV_TAG_FORMAT, word, &code, tagValue, sizeof tagValue, &brace);
    if (!top::concernsTop(code) || (!taggedText && !brace)) return SNV_TAG_NONE;
    std::snprintf(value, size, "%s", tagValue[0] ? tagValue : top::emptyValueMeaning(code));
    *position += static_cast<int32_t>(length);
    return code;
}
