/* Read-only word tables for language modules: sorted tables of word endings
 * with packed codes and continuation lists (a language's stress predictor
 * is built on them), and transcription tables loaded from "word=transcription"
 * files. Plain functions over caller-owned data; nothing is kept between
 * calls. Includable from C. */
#ifndef SNV_LEXICAL_H
#define SNV_LEXICAL_H

#include "snv/log.h"
#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* ---- tables of word endings -------------------------------------------------- */
/* Fields of an entry's code. */
#define SNV_LEX_DEFAULT_MASK 0x003Fu /* bits 0-5: the value when no list item matches */
#define SNV_LEX_ITEM_SHIFT   6       /* bits 6-11: the value of a matching item without digits */
#define SNV_LEX_ITEM_MASK    0x003Fu
#define SNV_LEX_LENGTH_SHIFT 12 /* bits 12-15: the key length, 1 to 15 */
#define SNV_LEX_CODE(defaultValue, itemValue, keyLength)                            \
    ((uint16_t)(((unsigned)(defaultValue)&SNV_LEX_DEFAULT_MASK) |                   \
                (((unsigned)(itemValue)&SNV_LEX_ITEM_MASK) << SNV_LEX_ITEM_SHIFT) | \
                ((unsigned)(keyLength) << SNV_LEX_LENGTH_SHIFT)))

/* One entry of a table sorted by key in ascending (unsigned) byte order, keys
 * unique. The table must hold a one-character key for every character that
 * begins a longer key and can begin a searched word.
 * list: items, each ended by one blank. An item is letters that must follow
 * the key in the word, then optionally '$' (the word must end right after
 * them), then optionally one or two digits (the value). Digits alone match
 * every word. Null or empty: the code's default value. */
typedef struct SNVLexEntry {
    const char* key;
    const char* list;
    uint16_t code;     /* SNV_LEX_CODE */
    uint16_t reserved; /* zero */
} SNVLexEntry;

/* The index of the entry whose key equals word, else of the entry whose key
 * is the longest prefix of word. 0 for an empty table, a word that sorts
 * before every key, or when no key is a prefix: the caller checks that the
 * entry found begins with the word's first character. */
SNV_API int16_t SNVLexLookup(const char* word, const SNVLexEntry* entries, uint16_t count);
/* The value that list chooses for word, judged from the word's character
 * after the key (the code gives the key length). The first matching item
 * decides; no match, or an empty list, gives the code's default value. */
SNV_API int32_t SNVLexCode(const char* word, const char* list, uint16_t code);

/* ---- transcription tables ------------------------------------------------------ */
typedef struct SNVTranscriptionPair {
    char* word; /* both point into the table's text */
    char* transcription;
} SNVTranscriptionPair;

typedef struct SNVTranscriptionTable {
    char* name; /* copy of the file name */
    uint32_t count;
    SNVTranscriptionPair* pairs; /* in file order */
    char* text;                  /* the whole file, lines cut in place */
} SNVTranscriptionTable;

/* Loads a file of "word=transcription" lines (separated by any run of LF and
 * CR; split at the first '='; sorted by word for SNVTranscriptionFind) into
 * a new table stored in *table (null on failure). A null name stores null
 * and returns 0. Errors (level 1 into log): SNV_ERR_TRANSCRIPTION_OPEN when
 * the file cannot be opened or read, or is stored scrambled (first two bytes
 * 1: such files cannot be deciphered here); SNV_ERR_TRANSCRIPTION_LINE for a
 * line without '=' (its number counted from 1); SNV_ERR_TRANSCRIPTION_MEMORY. */
SNV_API SNVResult SNVTranscriptionLoad(SNVTranscriptionTable** table, const char* name, SNVLogContext* log);
/* Frees the table and everything in it; null is accepted. */
SNV_API void SNVTranscriptionFree(SNVTranscriptionTable* table);
/* The index of the pair whose word equals word (byte comparison), or -1, also
 * for a null or empty table. */
SNV_API int32_t SNVTranscriptionFind(const char* word, const SNVTranscriptionTable* table);

SNV_END_DECLS

#endif /* SNV_LEXICAL_H */
