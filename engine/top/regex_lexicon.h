// Regular-expression lexicons: the "\r" entries of a lexicon file, each a
// pattern and a replacement, which TOP applies to every paragraph before LES
// sees it. Control tags that do not concern the expressions are held out of
// their way while they match, and every replacement is recorded in the
// paragraph's replacement map, so that LES can map positions back.
#pragma once

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include "core/stage/channel_records.h"
#include "snv/langtables.h"
#include "snv/log.h"
#include "snv/url.h"
#include "top/regexp.h"

struct TopRegexLexiconType {
    std::string path;
    std::vector<TopRegExpPtr> entries;  // in file order
    SNVLogContext* log = nullptr;
};

namespace top {

// What loading a lexicon needs of the TOP channel.
struct RegexLexiconSetting {
    const SNVGraphemeRow* graphemes;  // the language's, for case folding and word tests; kept by the entries
    SNVLogContext* log;
    SNVUrlSettings* url;       // the instance's, to open a path that is an address
    bool namedByText = false;  // a text's tag named the file (SonUrlBounds)
};

}  // namespace top

// Reads the "\r" entries of the file at path into a new lexicon in *lexicon.
// A pattern that begins with "\x" is matched as written; the letters of any
// other match in either case. A file that cannot be opened or is stored
// scrambled fails with TOP_ERR_LEXICON_FILE, a malformed line or pattern
// with TOP_ERR_LEXICON_SYNTAX, after a message into setting.log; *lexicon is
// then null and nothing is kept.
SNVResult TopOpenRegexLexicon(TopRegexLexiconType** lexicon, const char* path, const top::RegexLexiconSetting& setting);
// Accepts null.
void TopFreeRegexLexicon(TopRegexLexiconType* lexicon);

// Rewrites a paragraph with the lexicon's expressions and records the
// replacements in set `set` (0 to 2) of common's replacement map, which is
// cleared first. Repeatedly the expression whose match starts first (the
// longest among equal starts, then the earlier entry) is replaced; tags of
// the kind set aside, and backslash words that name no tag, are taken out of
// the text the expressions see and put back: those inside a match stand
// before its replacement. A match that starts inside a tag left in the text
// is passed over. After 98 replacements the rest of the paragraph is copied
// unchanged (reported into common.log at level 8).
// Answers the new paragraph, from SNVMalloc, for the caller to free with
// SNVFree (the old one stays the caller's); null when memory runs out or the
// set is out of range. The lexicon's expressions keep their last match, so a
// lexicon serves one thread at a time.
char* TopApplyRegexLexicon(TopCommonInstanceType* common, int32_t set, const char* paragraph,
                           TopRegexLexiconType* lexicon);

// One lexicon's pass over a paragraph that is rewritten piece by piece: what
// it carries from one piece to the next, so that the pieces rewritten in turn
// give what the whole paragraph rewritten at once would.
struct TopRegexPass {
    TopRegexLexiconType* lexicon = nullptr;
    // Where each replacement starts in the paragraph as this pass rewrote it,
    // as TopApplyRegexLexicon records them.
    TopReplacement records[TOP_REPLACEMENTS_PER_SET];
    int32_t replacements = 0;
    int32_t written = 0;         // characters of the paragraph rewritten so far
    bool stopped = false;        // a match came after the last replacement allowed: the rest stays as it is
    std::vector<uint8_t> spent;  // per entry: no usable match left in the paragraph
};

// Starts a pass of the lexicon over a new paragraph. False when memory runs
// out.
bool TopStartRegexPass(TopRegexPass& pass, TopRegexLexiconType* lexicon);
// Rewrites the next piece of the paragraph, appending it to out. next is the
// first character of the piece that follows, 0 after the last one: one of
// the lexicon's breaks (TopNarrowPieceBreaks), with no control tag running
// into it. False when memory runs out.
bool TopRewritePiece(TopRegexPass& pass, std::string_view piece, char next, SNVLogContext* log, std::string& out);

// Clears in breaks every character before which this lexicon does not let a
// paragraph be cut into pieces for TopRewritePiece: a character an expression
// may take into a match, a word or letter character that its word tests
// read, white space, a backslash, an apostrophe and 0; and every character
// when an expression may match the empty text.
void TopNarrowPieceBreaks(const TopRegexLexiconType& lexicon, std::bitset<256>& breaks);

// Writes the entries back in the file's line form, so that reading the file
// again gives the same entries; answers the number written.
int32_t TopSaveRegexLexicon(const TopRegexLexiconType* lexicon, FILE* file);
