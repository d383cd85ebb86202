// The chunk scanner. Each character after the first gets a kind from the
// rules below; the chunk ends before the first character whose kind differs
// from the chunk's, unless a rule keeps it in the chunk whatever its kind.
#include "les/chunk_scanner.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace {

constexpr uint8_t kPauseSign = 0xB6;
// A digit this many characters or more after the start of its chunk ends the
// chunk after itself: long digit runs come in pieces of 42.
constexpr int32_t kLongestDigitOffset = 41;
constexpr int32_t kInternetProbeChars = 63;

constexpr const char* kInternetStops = " \t\n\r\v\f;<>[]()'\"";
constexpr const char* kAlnumStops = ";<>[]()'\"";
// What may follow a '.' that ends a sentence or an abbreviation.
constexpr const char* kAfterFinalDot = ".:;,!\"?()[]{}";
constexpr const char* kAfterPunctuationDot = ".:;,!\"?()[]{}\\";
constexpr const char* kInternetPrefixes[] = {"file://", "ftp.", "ftp://", "http://", "mailto://", "news://", "www."};

// Codes 8 to 13 separate chunks just as the space does. The 0 that Text::at gives outside the text
// is not white, so rules that treat the end of the text like a space test for it separately.
bool isWhite(uint8_t c) { return c == ' ' || (c >= 8 && c <= 13); }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDash(uint8_t c) { return c == '-' || c == 0x96 || c == 0x97 || c == 0xAD; }
bool isDoubleQuote(uint8_t c) { return c == '"' || c == 0x93 || c == 0x94 || c == 0xAB || c == 0xBB; }
bool isSingleQuote(uint8_t c) { return c == '\'' || c == '`' || c == 0x91 || c == 0x92 || c == 0xB4; }
// strchr also finds the terminating null of the set, so without the first test a 0 from beyond the
// text would count as a member of any set.
bool isOneOf(uint8_t c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }
bool isClosingOrPairedPunctuation(uint8_t c) { return isOneOf(c, ";!?()[]{}") || c == 0xBF || c == 0xA1; }

// Tests another grapheme bit than LesIsLetter does; the two agree when there is no table. A
// character can thus be a letter for words and yet not count as an initial.
bool isInitialLetter(uint8_t c, const SNVGraphemeRow* graphemes) {
    return graphemes ? (graphemes[c].flags & SNV_GRAPHEME_ASCII_LETTER) != 0 : isAsciiLetter(c);
}

// A text read no further than its limit: every place outside reads as 0.
struct Text {
    const uint8_t* bytes;
    int32_t length;
    // The rules look at i - 2, i - 1 and i + 1 without checking bounds and depend on this test to
    // do it for them.
    uint8_t at(int32_t i) const { return i >= 0 && i < length ? bytes[i] : 0; }
};

// Copies nothing: the result points into the caller's text, which must outlive it. A negative
// limit gives an empty text.
Text boundedText(const char* text, int32_t limit) {
    return {reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(strnlen(text, std::max(limit, 0)))};
}

bool alnumAhead(const Text& t, int32_t from, const SNVGraphemeRow* graphemes) {
    if (!graphemes) return false;
    for (int32_t i = from; i < t.length; ++i) {
        const uint8_t c = t.at(i);
        if (graphemes[c].flags & SNV_GRAPHEME_ASCII_ALNUM) return true;
        if (isWhite(c) || isOneOf(c, kAlnumStops)) return false;
    }
    return false;
}

// "U.S." and "U.S" pass through innerDot; "J." has no dot before its end and needs the test for
// size 2. "Ab.C" fails on two letters in a row, "U..S" on two dots.
bool dottedInitials(std::string_view chunk, const SNVGraphemeRow* graphemes) {
    if (chunk.size() < 2) return false;
    auto letter = [&](size_t i) { return isInitialLetter(static_cast<uint8_t>(chunk[i]), graphemes); };
    if (chunk.size() == 2 && letter(0) && chunk[1] == '.') return true;
    bool innerDot = false;
    for (size_t i = 0; i < chunk.size(); ++i) {
        if (chunk[i] == '.') {
            if (i > 0 && chunk[i - 1] == '.') return false;
            innerDot = innerDot || i + 1 < chunk.size();
        } else if (!letter(i) || (i > 0 && letter(i - 1))) {
            return false;
        }
    }
    return innerDot;
}

// What a rule makes of a character.
struct Step {
    // Kind is compared with the chunk's kind and ends the chunk if it differs. Keep takes the
    // character without comparing, End stops before it, and Become takes it and renames the chunk
    // read so far.
    enum Action { Kind, Keep, End, Become } action;
    LesChunkKind kind = LesChunkKind::SKIP;  // Kind: the character's kind; Become: the chunk's new kind
    bool stopAfter = false;                  // the chunk ends after this character
};

Step as(LesChunkKind kind, bool stopAfter = false) { return {Step::Kind, kind, stopAfter}; }
constexpr Step kKeep{Step::Keep};
constexpr Step kKeepAndStop{Step::Keep, LesChunkKind::SKIP, true};
constexpr Step kEnd{Step::End};

// Good for one chunk: chunk_ and doubleQuotes_ carry over from character to character and are not
// reset. The rules are const and decide from them; scan alone changes them, after each decision.
class Scanner {
public:
    Scanner(Text text, int32_t start, bool subToken, bool tagsWithoutBrace, const SNVGraphemeRow* graphemes)
        : t_(text), start_(start), subToken_(subToken), tagsWithoutBrace_(tagsWithoutBrace), graphemes_(graphemes) {}

    // Reads the chunk from the start; answers its kind and where it ends.
    LesChunkKind scan(char* out, int32_t* end, bool* cut) {
        LesChunkKind kind = LesChunkKind::SKIP;
        int32_t written = 0;
        int32_t i = start_;
        for (; i < t_.length; ++i) {
            // Asked again at each character because the limit follows the kind: a word that turns
            // into a SIGLA gets the longer one. The test comes before classify, so cut is set
            // whenever text remains after a full chunk, whatever its next character. It also
            // leaves room in out for the final null.
            if (written >= mostChars()) {
                *cut = true;
                break;
            }
            const Step step = classify(i);
            if (i == start_) {
                // The first character is taken whatever its step, so a scan moves on by at least
                // one character and loops over LesNextChunk come to an end.
                kind = step.action == Step::Kind || step.action == Step::Become ? step.kind : LesChunkKind::SPECIALE;
                chunk_ = kind;
            } else if (step.action == Step::End || (step.action == Step::Kind && step.kind != chunk_)) {
                break;
            } else if (step.action == Step::Become) {
                chunk_ = step.kind;
            }
            const uint8_t c = t_.at(i);
            // Dashes are unified in the output alone; the rules go on reading the original bytes
            // through t_.
            out[written++] = static_cast<char>(isDash(c) ? '-' : c);
            if (isDoubleQuote(c)) ++doubleQuotes_;
            if (step.stopAfter) {
                // The break skips the loop's own increment, and *end must lie past the character
                // just taken.
                ++i;
                break;
            }
        }
        out[written] = 0;
        *end = i;
        // Returns chunk_ because a Become after the first character does not update kind.
        return chunk_;
    }

private:
    int32_t mostChars() const { return chunk_ == LesChunkKind::PAROLA ? les::kMaxWordChunkChars : les::kMaxChunkChars; }

    Step classify(int32_t i) const {
        const Step step = rule(i, t_.at(i));
        // Inside an initialism or address, a tag takes in what would be a special character.
        if (subToken_ && chunk_ == LesChunkKind::TAG && step.action == Step::Kind &&
            step.kind == LesChunkKind::SPECIALE)
            return kKeep;
        return step;
    }

    Step rule(int32_t i, uint8_t c) const {
        if (isWhite(c)) return kEnd;
        // The rest of a word cut at its limit is no address of its own.
        if (i == start_ && !subToken_ && !(LesIsLetter(c, graphemes_) && LesIsLetter(t_.at(i - 1), graphemes_)) &&
            LesIsInternetChunk(reinterpret_cast<const char*>(t_.bytes + i), t_.length - i))
            return as(LesChunkKind::INTERNET);
        if (isDigit(c)) {
            if (inside(LesChunkKind::TAG) || inside(LesChunkKind::INTERNET)) return kKeep;
            // The offset counts signs and separators as well as digits. A number ended this way
            // does not set cut.
            return as(LesChunkKind::NUMERO, i - start_ >= kLongestDigitOffset);
        }
        if (LesIsLetter(c, graphemes_)) return letter(i);
        // A backslash that fails this test reaches the last line of the rule: SPECIALE, unless a
        // tag or an address keeps it.
        if (c == '\\' && (tagsWithoutBrace_ || t_.at(i + 1) == '{')) return backslash(i);
        if (isDoubleQuote(c)) return doubleQuote(i);
        if (isSingleQuote(c)) return singleQuote(i);
        if (c == '+' || isDash(c)) return plusOrDash(i, c);
        if (c == ',' || c == ':') return separator(i);
        if (c == '.') return dot(i);
        if (c == '/') return slash();
        if (c == kPauseSign) {
            if (subToken_) return as(LesChunkKind::SPECIALE);
            // Does not go through keptOr, so outside sub-tokens this sign ends a tag or an address
            // even when more of it follows.
            return endsAfterLetterAndDot(i) ? kEnd : as(LesChunkKind::PUNTEGGIATURA);
        }
        if (isClosingOrPairedPunctuation(c)) {
            if (subToken_) return as(LesChunkKind::SPECIALE);
            if (endsAfterLetterAndDot(i)) return kEnd;
            return keptOr(LesChunkKind::PUNTEGGIATURA, i);
        }
        return keptOr(LesChunkKind::SPECIALE, i);
    }

    Step letter(int32_t i) const {
        if (inside(LesChunkKind::TAG) || inside(LesChunkKind::INTERNET)) return kKeep;
        const uint8_t before = t_.at(i - 1);
        if (i == start_ && t_.at(i + 1) == '.' && (i == 0 || isWhite(before) || isDoubleQuote(before)))
            return as(LesChunkKind::SIGLA);
        // Separates an initial from a name written against it: in "J.Smith" the S is at offset 2
        // with a letter after it, so the chunk is "J." and "Smith" comes next. In "U.S." a dot
        // follows the S, which stays.
        if (inside(LesChunkKind::SIGLA)) return i - start_ == 2 && LesIsLetter(t_.at(i + 1), graphemes_) ? kEnd : kKeep;
        return as(LesChunkKind::PAROLA);
    }

    Step backslash(int32_t i) const {
        // Tags written back to back, as in "\a\b", become two chunks.
        if (inside(LesChunkKind::TAG)) return kEnd;
        // Looks both ways so that both characters of a doubled backslash are SPECIALE and neither
        // starts a tag.
        if (t_.at(i + 1) == '\\' || t_.at(i - 1) == '\\') return as(LesChunkKind::SPECIALE);
        return as(LesChunkKind::TAG);
    }

    Step doubleQuote(int32_t i) const {
        if (subToken_) return as(LesChunkKind::SPECIALE);
        if (inside(LesChunkKind::TAG)) return kKeep;
        if (inside(LesChunkKind::INTERNET) && alnumAhead(t_, i, graphemes_)) return kKeep;
        // doubleQuotes_ does not yet include this quote, so the second one of a chunk closes it:
        // two quotes and a full stop give the pair, then the stop.
        return as(LesChunkKind::PUNTEGGIATURA, doubleQuotes_ == 1);
    }

    Step singleQuote(int32_t i) const {
        if (subToken_) return as(LesChunkKind::SPECIALE);
        if (i == start_) return as(LesChunkKind::PUNTEGGIATURA);
        // Keeps "don't" whole, and also a word's final apostrophe, as in "dogs'".
        if (inside(LesChunkKind::PAROLA)) return kKeep;
        // After other punctuation the quote differs in kind and ends that chunk; the next scan
        // then starts at it and makes it PUNTEGGIATURA.
        return keptInTag(LesChunkKind::SPECIALE);
    }

    Step plusOrDash(int32_t i, uint8_t c) const {
        if (subToken_) return as(LesChunkKind::SPECIALE);
        const uint8_t before = t_.at(i - 1);
        const uint8_t after = t_.at(i + 1);
        // A hyphen between letters splits the word: "well-known" gives "well", "-" and "known".
        // Addresses are exempt and reach keptOr below.
        if (!inside(LesChunkKind::INTERNET) && LesIsLetter(before, graphemes_) && LesIsLetter(after, graphemes_))
            return keptInTag(LesChunkKind::SPECIALE);
        // Makes "-5" a number and keeps "10-20" in one chunk. A plus has no such right inside a
        // number: "10+5" is cut into "10", "+" and "5".
        if (i == 0 || isWhite(before) || (isDash(c) && inside(LesChunkKind::NUMERO))) {
            if (isDigit(after)) return as(LesChunkKind::NUMERO);
            return as(c == '+' ? LesChunkKind::SPECIALE : LesChunkKind::PUNTEGGIATURA);
        }
        if (endsAfterLetterAndDot(i)) return kEnd;
        return keptOr(LesChunkKind::PUNTEGGIATURA, i);
    }

    // ',' and ':': thousands and time separators inside numbers.
    Step separator(int32_t i) const {
        if (subToken_) return as(LesChunkKind::SPECIALE);
        if (endsAfterLetterAndDot(i)) return kEnd;
        if (inside(LesChunkKind::TAG) || (inside(LesChunkKind::INTERNET) && alnumAhead(t_, i, graphemes_)))
            return kKeep;
        // "1,000" and "12:30" stay whole, while the comma of "3, 4" is left to the next chunk.
        if (inside(LesChunkKind::NUMERO)) return isDigit(t_.at(i + 1)) ? kKeep : kEnd;
        return as(LesChunkKind::PUNTEGGIATURA);
    }

    Step dot(int32_t i) const {
        if (subToken_) return as(LesChunkKind::SPECIALE);
        const uint8_t after = t_.at(i + 1);
        switch (chunk_) {
            case LesChunkKind::SIGLA:
                if (after == 0 || isWhite(after)) {
                    const auto withDot =
                        std::string_view(reinterpret_cast<const char*>(t_.bytes) + start_, i + 1 - start_);
                    // The last dot belongs to real initials only: "U.S." keeps it, but "ab.cd."
                    // gives "ab.cd" and a separate full stop.
                    return dottedInitials(withDot, graphemes_) ? kKeep : kEnd;
                }
                if (LesIsLetter(after, graphemes_) || isDigit(after)) return kKeep;
                // Here the dot is kept without asking for initials. Stopping matters when another
                // dot follows: in "U.S..a" the second dot has a letter after it and would be kept
                // too.
                if (isOneOf(after, kAfterFinalDot)) return kKeepAndStop;
                return kEnd;
            case LesChunkKind::INTERNET: return alnumAhead(t_, i, graphemes_) ? kKeep : kEnd;
            case LesChunkKind::TAG:
            // Keeps "..." in one chunk, even straight after a word.
            case LesChunkKind::PUNTEGGIATURA: return kKeep;
            default:
                if (after == 0 || isWhite(after) || isOneOf(after, kAfterPunctuationDot))
                    return as(LesChunkKind::PUNTEGGIATURA);
                if (inside(LesChunkKind::NUMERO) && isDigit(after)) return kKeep;
                // The word was no initialism until this dot: "ab.c" begins as PAROLA, turns into
                // SIGLA here, and the c is then judged by the SIGLA rules.
                if (inside(LesChunkKind::PAROLA) && LesIsLetter(after, graphemes_))
                    return {Step::Become, LesChunkKind::SIGLA};
                // Reached by a dot with text right after it that joins nothing, such as the one in
                // ".5" or "3.x".
                return as(LesChunkKind::SPECIALE);
        }
    }

    Step slash() const {
        // Keeps "1/2" and the paths of addresses whole; in "and/or" the slash stands alone.
        if (!subToken_ && (inside(LesChunkKind::NUMERO) || inside(LesChunkKind::TAG) || inside(LesChunkKind::INTERNET)))
            return kKeep;
        return as(LesChunkKind::SPECIALE);
    }

    // Punctuation after an abbreviation's dot ("etc.,") is a chunk of its own.
    bool endsAfterLetterAndDot(int32_t i) const {
        // The letter lies before the current chunk, so this reads the text and not the output.
        // Without it the dot and comma of "etc.," would merge, both being PUNTEGGIATURA.
        return inside(LesChunkKind::PUNTEGGIATURA) && LesIsLetter(t_.at(i - 2), graphemes_) && t_.at(i - 1) == '.';
    }

    Step keptInTag(LesChunkKind kind) const { return inside(LesChunkKind::TAG) ? kKeep : as(kind); }

    Step keptOr(LesChunkKind kind, int32_t i) const {
        if (inside(LesChunkKind::TAG) || (inside(LesChunkKind::INTERNET) && alnumAhead(t_, i, graphemes_)))
            return kKeep;
        return as(kind);
    }

    // Whether a chunk of this kind is under way (never at its first character,
    // where the chunk's kind is still SKIP).
    bool inside(LesChunkKind kind) const { return chunk_ == kind; }

    Text t_;
    int32_t start_;
    bool subToken_;
    bool tagsWithoutBrace_;
    const SNVGraphemeRow* graphemes_;
    LesChunkKind chunk_ = LesChunkKind::SKIP;  // SKIP until the first character is read
    int32_t doubleQuotes_ = 0;
};

}  // namespace

LesChunkKind LesNextChunk(const char* text, int32_t limit, char* out, int32_t* position, bool subToken,
                          bool tagsWithoutBrace, const SNVGraphemeRow* graphemes, bool* cut) {
    bool ignored = false;
    if (!cut) cut = &ignored;
    *cut = false;
    // Emptied before the other checks, so that out holds an empty string whenever FINE is
    // returned.
    if (out) out[0] = 0;
    if (!text || !out || !position) return LesChunkKind::FINE;
    const Text t = boundedText(text, limit);
    int32_t start = std::max(*position, 0);
    while (start < t.length && isWhite(t.at(start))) ++start;
    // The position is left at or past the end, so a further call answers FINE again.
    if (start >= t.length) {
        *position = std::max(start, *position);
        return LesChunkKind::FINE;
    }
    Scanner scanner(t, start, subToken, tagsWithoutBrace, graphemes);
    return scanner.scan(out, position, cut);
}

const char* LesChunkKindName(LesChunkKind kind) {
    // With no default, compilers can warn when a kind is added without a name; values outside the
    // enumeration drop to the last return.
    switch (kind) {
        case LesChunkKind::SKIP: return "SKIP";
        case LesChunkKind::NUMERO: return "NUMERO";
        case LesChunkKind::SPECIALE: return "SPECIALE";
        case LesChunkKind::PAROLA: return "PAROLA";
        case LesChunkKind::SIGLA: return "SIGLA";
        case LesChunkKind::TAG: return "TAG";
        case LesChunkKind::PUNTEGGIATURA: return "PUNTEGGIATURA";
        case LesChunkKind::FINE: return "FINE";
        case LesChunkKind::INTERNET: return "INTERNET";
    }
    return "ERRORE";
}

bool LesIsInternetChunk(const char* text, int32_t left) {
    // A leading backslash is left to the tag rules, even with an '@' further on.
    if (!text || left <= 0 || text[0] == '\\') return false;
    const Text t = boundedText(text, std::min(left, kInternetProbeChars));
    int32_t n = 0;
    while (n < t.length && !isOneOf(t.at(n), kInternetStops)) ++n;
    // The probe ends at the first stop, so in "Mario(a@b)" the '@' after the bracket does not make
    // "Mario" an address. Prefixes are compared with case.
    const std::string_view probe(text, n);
    if (probe.find('@') != std::string_view::npos) return true;
    return std::any_of(std::begin(kInternetPrefixes), std::end(kInternetPrefixes),
                       [&](const char* prefix) { return probe.starts_with(prefix); });
}

bool LesIsDottedInitials(const char* chunk, const SNVGraphemeRow* graphemes) {
    return chunk && dottedInitials(chunk, graphemes);
}

bool LesIsAlnumAhead(LesChunkKind kind, const char* text, int32_t position, const SNVGraphemeRow* graphemes) {
    if (kind != LesChunkKind::INTERNET || !text || position < 0) return false;
    const Text t = boundedText(text, INT32_MAX);
    return alnumAhead(t, position, graphemes);
}

// The table must have a row for each of the 256 byte values, since c indexes it directly.
bool LesIsLetter(uint8_t c, const SNVGraphemeRow* graphemes) {
    return graphemes ? (graphemes[c].flags & SNV_GRAPHEME_LETTER) != 0 : isAsciiLetter(c);
}

int32_t LesCountChunks(const char* text, const SNVGraphemeRow* graphemes) {
    if (!text) return 0;
    // Pieces of a long word count separately: 100 letters in a row make two chunks, of 63 and 37.
    char chunk[LES_CHUNK_TEXT_SIZE];
    int32_t position = 0;
    int32_t count = 0;
    while (LesNextChunk(text, INT32_MAX, chunk, &position, false, true, graphemes) != LesChunkKind::FINE) ++count;
    return count;
}
