// The fragments of the application's text as engine input: the state of
// each fragment becomes control tags, its words get the bridge's word
// markers (and a SAPI lexicon's pronunciation where it has one), and each
// sentence its sentence marker, so that the audio blocks bring the places
// of the application's text back with them.
#include <algorithm>
#include "tts_engine.h"

namespace sapi {

using namespace plat::com;
using namespace plat::sapi;

namespace {

// The tags written around the text of a fragment of a context category,
// the first entry the category begins with (any case) in this order.
struct Category {
    std::u16string_view prefix;
    const char* before;
    const char* after;
};
constexpr Category kCategories[] = {
    {u"date_mdy", "\\Ndmdy ", "\\Nd , "},
    {u"date_dmy", "\\Nddmy ", "\\Nd , "},
    {u"date_ymd", "\\Ndymd ", "\\Nd , "},
    {u"date_ym", "\\Ndym ", "\\Nd , "},
    {u"date_my", "\\Ndmy ", "\\Nd , "},
    {u"date_dm", "\\Nddm ", "\\Nd , "},
    {u"date_md", "\\Ndmd ", "\\Nd , "},
    {u"date_year", "\\Ndy ", "\\Nd , "},
    {u"time", "\\Nh ", ""},
    {u"number_cardinal", "\\Nr ", ""},
    {u"number_digit", "\\Nx ", ""},
    {u"number_decimal", "\\Nr ", ""},
    {u"phone_number", "\\Nt ", ""},
    {u"currency", "", " "},
    {u"number_fraction", "", ""},
    {u"web_url", "", ""},
    {u"e-mail", "", ""},
    {u"E-mail_Address", "", ""},
    {u"address_postal", "\\s ", ""},
};

// The tags of a part of speech, when the fragment has one the engine knows.
const char* partOfSpeechTag(SPPARTOFSPEECH part) {
    switch (part) {
        case SPPS_Noun: return "\\POSSOST ";
        case SPPS_Verb: return "\\POSVERBO ";
        case SPPS_Function: return "\\POSPREPS ";
        default: return "";
    }
}

constexpr const char* kEmphasisStart = "\\t+ \\v- \\v- \\v- \\v- \\V200 ";
constexpr const char* kEmphasisEnd = "\\t \\v \\V ";

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool beginsWithAnyCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char16_t a, char16_t b) { return lower(a) == lower(b); });
}

// The marks a word's length leaves out.
bool isWordEndMark(char16_t c) { return c == u',' || c == u'.' || c == u':' || c == u';'; }

bool onlyBlanksFrom(std::u16string_view text, size_t from) {
    return std::all_of(text.begin() + static_cast<ptrdiff_t>(std::min(from, text.size())), text.end(), isBlank);
}

uint32_t nonBlankCount(std::u16string_view text) {
    return static_cast<uint32_t>(std::count_if(text.begin(), text.end(), [](char16_t c) { return !isBlank(c); }));
}

bool sameNameAnyCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && beginsWithAnyCase(a, b);
}

// A marker as the engine reads it in the chunk: as it stands in plain text,
// in a document as the element the markup reader makes it of.
void appendMarker(Chunk& chunk, const std::string& marker, bool markup) {
    appendText(chunk.text, markup ? documentMarker(marker) : marker);
}

// The markers before a word: its sentence's when a sentence starts with it
// (the count of the sentence before it is then complete), and its own, whose
// length leaves out a final mark.
void markWord(std::u16string_view word, uint64_t offset, WordMode mode, bool markup, Chunk& chunk,
              bool& sentenceStarts) {
    if (sentenceStarts) {
        if (chunk.countAt != std::u16string::npos) fillSentenceCount(chunk.text, chunk.countAt, chunk.covered);
        appendMarker(chunk, sentenceMarker(offset), markup);
        chunk.countAt = chunk.text.size() - kSentenceCountWidth - (markup ? kDocumentMarkerEnd.size() : 0);
        chunk.covered = 0;
        sentenceStarts = false;
    }
    const size_t length = isWordEndMark(word.back()) ? word.size() - 1 : word.size();
    appendMarker(chunk, wordMarker(offset, length, mode == WordMode::kSpell && !markup), markup);
}

// The elements of a document that may hold nothing but text.
constexpr std::u16string_view kTextOnlyElements[] = {u"say-as", u"sub", u"phoneme", u"sayas"};

bool isTextOnly(std::u16string_view element) {
    return std::ranges::any_of(kTextOnlyElements, [&](std::u16string_view e) { return sameNameAnyCase(element, e); });
}

// Where the tag that begins at at ends, after its '>' (a comment's "-->");
// the end of the text when it does not.
size_t tagEnd(std::u16string_view text, size_t at) {
    const bool comment = text.substr(at).starts_with(u"<!--");
    const size_t close = comment ? text.find(u"-->", at) : text.find(u'>', at);
    return close == std::u16string_view::npos ? text.size() : close + (comment ? 3 : 1);
}

// The name of the element a tag starts or ends; empty for a comment, a
// declaration or a processing instruction.
std::u16string_view elementName(std::u16string_view tag) {
    const size_t start = tag.starts_with(u"</") ? 2 : 1;
    size_t end = start;
    while (end < tag.size() && !isBlank(tag[end]) && tag[end] != u'/' && tag[end] != u'>') ++end;
    const std::u16string_view name = tag.substr(start, end - start);
    return name.empty() || name[0] == u'!' || name[0] == u'?' ? std::u16string_view{} : name;
}

// The root element's start tag: its name, and where the root's content
// begins (0 when no start tag is found).
struct DocumentRoot {
    std::u16string_view name;
    size_t contentStart = 0;
};
DocumentRoot documentRoot(std::u16string_view text) {
    for (size_t at = text.find(u'<'); at != std::u16string_view::npos; at = text.find(u'<', at)) {
        const size_t end = tagEnd(text, at);
        const std::u16string_view name = elementName(text.substr(at, end - at));
        if (!name.empty()) return {name, end};
        at = end;
    }
    return {};
}

// Where the end tag of the element begins, from from on; npos when none.
size_t endTagOf(std::u16string_view text, std::u16string_view element, size_t from) {
    for (size_t at = text.find(u"</", from); at != std::u16string_view::npos; at = text.find(u"</", at + 2)) {
        if (sameNameAnyCase(elementName(text.substr(at, tagEnd(text, at) - at)), element)) return at;
    }
    return std::u16string_view::npos;
}

// A name of the engine's phonemes as the value of an attribute.
std::u16string attributeValue(std::string_view value) {
    std::u16string escaped;
    for (char c : value) {
        switch (c) {
            case '&': escaped += u"&amp;"; break;
            case '<': escaped += u"&lt;"; break;
            case '"': escaped += u"&quot;"; break;
            default: escaped += static_cast<char16_t>(static_cast<unsigned char>(c));
        }
    }
    return escaped;
}

}  // namespace

// A tag of a document, from its '<', copied whole; a marker element the
// application wrote is left out, since only the bridge places markers. An
// element that may hold only text is copied whole with its text, and the
// markers of its words go before it: the markup reader takes no element
// inside it.
size_t CTTSEngine::copyTag(const SPVTEXTFRAG& fragment, size_t at, Chunk& chunk, bool& sentenceStarts) {
    const std::u16string_view text = fragment.text;
    size_t end = tagEnd(text, at);
    const std::u16string_view tag = text.substr(at, end - at);
    const std::u16string_view element = elementName(tag);
    if (sameNameAnyCase(element, u"" TTS_MARKER_ELEMENT)) return end;
    if (!tag.starts_with(u"</") && !tag.ends_with(u"/>") && isTextOnly(element)) {
        if (const size_t close = endTagOf(text, element, end); close != std::u16string_view::npos) {
            for (size_t i = end; i < close;) {
                if (isBlank(text[i])) {
                    ++i;
                    continue;
                }
                const size_t start = i;
                while (i < close && !isBlank(text[i])) ++i;
                markWord(text.substr(start, i - start), uint64_t{fragment.ulTextSrcOffset} + start, WordMode::kSay,
                         true, chunk, sentenceStarts);
            }
            end = tagEnd(text, close);
        }
    }
    const std::u16string_view copied = text.substr(at, end - at);
    chunk.text.append(copied);
    chunk.covered += nonBlankCount(copied);
    return end;
}

size_t CTTSEngine::TranslateFragment(const SPVTEXTFRAG& fragment, size_t position, Chunk& chunk) {
    const std::u16string& text = fragment.text;
    const SPVSTATE& state = fragment.State;
    // Only a text that is spoken can be a document; an empty one (a silence,
    // say) converts as markup too, but is none.
    const bool spoken = state.eAction == SPVA_Speak || state.eAction == SPVA_SpellOut;
    const bool markup = spoken && !text.empty() &&
                        engineApi().validateXML(instance_, text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_UTF16) == TTS_OK;
    if (markup && !chunk.text.empty()) {
        // Markup is read as a chunk of its own: what is pending goes first,
        // or its plain text would be read as markup.
        chunk.complete = true;
        return position;
    }
    engineApi().setInstanceParam(instance_, "ReadingMode", markup ? "ssml" : "multiline");
    if (!markup) {
        appendText(chunk.text, volumeMarker(state.Volume));
        appendText(chunk.text, "\\t" + std::to_string(int64_t{state.PitchAdj} + 10) + " ");
        appendText(chunk.text, rateMarker(state.RateAdj));
    }
    const bool speakPunctuation = speakFlags_ & SPF_NLP_SPEAK_PUNC;
    size_t stop = kFragmentDone;
    switch (state.eAction) {
        case SPVA_Speak: {
            std::string after;
            // A document is the whole chunk: no tag may stand outside its root.
            if (!markup) {
                appendText(chunk.text, speakPunctuation ? "\\sp1 " : "\\sp0 ");
                writeCategoryStart(state, chunk, &after);
            }
            stop = MarkWords(fragment, position, chunk, WordMode::kSay, sentenceStart_, markup);
            appendText(chunk.text, after);
            break;
        }
        case SPVA_Silence: appendText(chunk.text, "\\p" + std::to_string(state.SilenceMSecs) + " ;"); break;
        case SPVA_Pronounce: appendText(chunk.text, PhoneIdsToPhonetic(state.PhoneIds) + " "); break;
        case SPVA_Bookmark: chunk.text += u"\\k" + SanitizeBookmarkName(text) + u" "; break;
        case SPVA_SpellOut:
            if (speakPunctuation && !markup) appendText(chunk.text, "\\sp1 ");
            stop = MarkWords(fragment, position, chunk, WordMode::kSpell, sentenceStart_, markup);
            if (!markup) appendText(chunk.text, "\\sp ");
            break;
        default: break;
    }
    if (markup) chunk.complete = true;
    return stop;
}

// The tags of the fragment's context category, else of its emphasis or its
// part of speech; *after gets those that close them after the text.
void CTTSEngine::writeCategoryStart(const SPVSTATE& state, Chunk& chunk, std::string* after) const {
    if (!state.Category.empty()) {
        for (const Category& c : kCategories) {
            if (!beginsWithAnyCase(state.Category, c.prefix)) continue;
            appendText(chunk.text, c.before);
            *after = c.after;
            return;
        }
        return;
    }
    if (state.EmphAdj == 1) {
        appendText(chunk.text, kEmphasisStart);
        *after = kEmphasisEnd;
        return;
    }
    appendText(chunk.text, partOfSpeechTag(state.ePartOfSpeech));
}

// chunkEnd says that a sentence starts with the next word: plain text ends
// its chunk there, a document (read whole) places the sentence's marker.
size_t CTTSEngine::MarkWords(const SPVTEXTFRAG& fragment, size_t position, Chunk& chunk, WordMode mode, bool& chunkEnd,
                             bool markup) {
    const std::u16string_view text = fragment.text;
    size_t i = std::min(position, text.size());
    const DocumentRoot root = markup ? documentRoot(text) : DocumentRoot{};
    if (markup && i == 0) {
        // The prolog and the root's start tag whole: a marker stands inside the root.
        chunk.text.append(text.substr(0, root.contentStart));
        i = root.contentStart;
    }
    const TextKind kind = !markup                                ? TextKind::kPlain
                          : sameNameAnyCase(root.name, u"speak") ? TextKind::kSsml
                                                                 : TextKind::kDocument;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            chunk.text += u' ';
            ++i;
            continue;
        }
        if (markup && text[i] == u'<') {
            i = copyTag(fragment, i, chunk, chunkEnd);
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && !(markup && text[i] == u'<')) ++i;
        const std::u16string_view word = text.substr(start, i - start);
        markWord(word, uint64_t{fragment.ulTextSrcOffset} + start, mode, markup, chunk, chunkEnd);
        writeWord(word, kind, chunk);
        chunk.covered += nonBlankCount(word);
        if (endsSentence(word.back()) && (i == text.size() || isBlank(text[i]))) chunkEnd = true;
        // Markup is read whole: a piece of a document would be no document.
        if (markup) continue;
        if (chunk.text.size() > kMaxChunkUnits) chunkEnd = true;
        if (chunkEnd) break;
    }
    if (markup && i >= text.size()) chunkEnd = true;
    if (chunkEnd) chunk.complete = true;
    return onlyBlanksFrom(text, i) ? kFragmentDone : i;
}

// A word: its pronunciation from the SAPI lexicons where they have one, else
// its text; a final mark after it. Plain text is the application's, never
// tags; a document's text stays as written, and a pronunciation goes into
// it only where SSML's phoneme element can carry it.
void CTTSEngine::writeWord(std::u16string_view word, TextKind kind, Chunk& chunk) {
    const bool marked = isWordEndMark(word.back());
    const std::u16string_view bare = marked ? word.substr(0, word.size() - 1) : word;
    std::vector<SPWORDPRONUNCIATION> found;
    std::string phonetic;
    if (kind != TextKind::kDocument && lexicon_ && !bare.empty() &&
        lexicon_->GetPronunciations(std::u16string(bare), language(), eLEXTYPE_USER | eLEXTYPE_APP, &found) == S_OK) {
        std::vector<PhoneIds> pronunciations;
        for (const SPWORDPRONUNCIATION& p : found) pronunciations.push_back(p.PhoneIds);
        phonetic = PronunciationToPhonetic(pronunciations);
    }
    // The phonetic text is the tag "f", the phoneme names and a blank; in
    // SSML the names are the value of the phoneme element.
    const std::string_view names =
        phonetic.size() > 3 ? std::string_view(phonetic).substr(2, phonetic.size() - 3) : std::string_view{};
    if (kind == TextKind::kPlain && !phonetic.empty()) {
        appendText(chunk.text, phonetic);
    } else if (kind == TextKind::kPlain) {
        appendPlainText(chunk.text, bare);
    } else if (kind == TextKind::kSsml && !names.empty()) {
        chunk.text += u"<phoneme alphabet=\"x-sonavira\" ph=\"" + attributeValue(names) + u"\">";
        chunk.text.append(bare);
        chunk.text += u"</phoneme>";
    } else {
        chunk.text.append(bare);
    }
    if (marked) chunk.text += word.back();
}

}  // namespace sapi
