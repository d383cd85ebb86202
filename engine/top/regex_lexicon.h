// Regular-expression lexicons: the "\r" entries of a lexicon file, each a
// pattern and a replacement, which TOP applies to every paragraph before LES
// sees it. Control tags that do not concern the expressions are held out of
// their way while they match, and every replacement is recorded in the
// paragraph's replacement map, so that LES can map positions back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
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

// Writes the entries back in the file's line form, so that reading the file
// again gives the same entries; answers the number written.
int32_t TopSaveRegexLexicon(const TopRegexLexiconType* lexicon, FILE* file);
