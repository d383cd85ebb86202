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

}  // namespace

size_t CTTSEngine::TranslateFragment(const SPVTEXTFRAG& fragment, size_t position, Chunk& chunk) {
    const std::u16string& text = fragment.text;
    // An empty text (a silence, say) converts as markup too, but is none.
    const bool markup =
        !text.empty() && engineApi().validateXML(instance_, text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_UTF16) == TTS_OK;
    if (markup && !chunk.text.empty()) {
        // Markup is read as a chunk of its own: what is pending goes first,
        // or its plain text would be read as markup.
        chunk.complete = true;
        return position;
    }
    const SPVSTATE& state = fragment.State;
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
            if (!markup) appendText(chunk.text, speakPunctuation ? "\\sp1 " : "\\sp0 ");
            std::string after;
            writeCategoryStart(state, chunk, &after);
            stop = MarkWords(fragment, position, chunk, WordMode::kSay, sentenceStart_, markup);
            appendText(chunk.text, after);
            break;
        }
        case SPVA_Silence: appendText(chunk.text, "\\p" + std::to_string(state.SilenceMSecs) + " ;"); break;
        case SPVA_Pronounce: appendText(chunk.text, PhoneIdsToPhonetic(state.PhoneIds) + " "); break;
        case SPVA_Bookmark: chunk.text += u"\\k" + SanitizeBookmarkName(text) + u" "; break;
        case SPVA_SpellOut:
            if (speakPunctuation) appendText(chunk.text, "\\sp1 ");
            stop = MarkWords(fragment, position, chunk, WordMode::kSpell, sentenceStart_, markup);
            appendText(chunk.text, "\\sp ");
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

size_t CTTSEngine::MarkWords(const SPVTEXTFRAG& fragment, size_t position, Chunk& chunk, WordMode mode, bool& chunkEnd,
                             bool markup) {
    const std::u16string_view text = fragment.text;
    size_t i = std::min(position, text.size());
    if (markup && i == 0) {
        // The root's start tag whole, so that no marker lands inside it.
        const size_t root = text.find(u"<speak");
        const size_t close = root == std::u16string_view::npos ? root : text.find(u'>', root);
        if (close != std::u16string_view::npos) {
            chunk.text.append(text.substr(0, close + 1));
            i = close + 1;
        }
    }
    for (; i < text.size() && isBlank(text[i]); ++i) chunk.text += u' ';
    if (chunkEnd && i < text.size()) {
        appendText(chunk.text, sentenceMarker(uint64_t{fragment.ulTextSrcOffset} + i));
        chunk.countAt = chunk.text.size() - kSentenceCountWidth;
        chunk.covered = 0;
        chunkEnd = false;
    }
    while (i < text.size()) {
        if (isBlank(text[i])) {
            chunk.text += u' ';
            ++i;
            continue;
        }
        if (markup && text[i] == u'<') {
            // A tag is copied whole, blanks and all.
            const size_t close = text.find(u'>', i);
            const size_t end = close == std::u16string_view::npos ? text.size() : close + 1;
            chunk.text.append(text.substr(i, end - i));
            chunk.covered += nonBlankCount(text.substr(i, end - i));
            i = end;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && !(markup && text[i] == u'<')) ++i;
        const std::u16string_view word = text.substr(start, i - start);
        writeWord(word, uint64_t{fragment.ulTextSrcOffset} + start, mode, chunk);
        chunk.covered += nonBlankCount(word);
        if (!markup && endsSentence(word.back())) {
            chunkEnd = true;
            break;
        }
        // Markup is read whole: a piece of a document would be no document.
        if (!markup && chunk.text.size() > kMaxChunkUnits) {
            chunkEnd = true;
            break;
        }
    }
    if (markup && i >= text.size()) chunkEnd = true;
    if (chunkEnd) chunk.complete = true;
    return onlyBlanksFrom(text, i) ? kFragmentDone : i;
}

// A word's marker, then the word: its pronunciation from the SAPI lexicons
// where they have one, else its text; a final mark after it.
void CTTSEngine::writeWord(std::u16string_view word, uint64_t offset, WordMode mode, Chunk& chunk) {
    const bool marked = isWordEndMark(word.back());
    const std::u16string_view bare = marked ? word.substr(0, word.size() - 1) : word;
    appendText(chunk.text, wordMarker(offset, bare.size(), mode == WordMode::kSpell));
    std::vector<SPWORDPRONUNCIATION> found;
    std::string phonetic;
    if (lexicon_ && !bare.empty() &&
        lexicon_->GetPronunciations(std::u16string(bare), language(), eLEXTYPE_USER | eLEXTYPE_APP, &found) == S_OK) {
        std::vector<PhoneIds> pronunciations;
        for (const SPWORDPRONUNCIATION& p : found) pronunciations.push_back(p.PhoneIds);
        phonetic = PronunciationToPhonetic(pronunciations);
    }
    if (phonetic.empty()) chunk.text.append(bare);
    else appendText(chunk.text, phonetic);
    if (marked) chunk.text += word.back();
}

}  // namespace sapi
