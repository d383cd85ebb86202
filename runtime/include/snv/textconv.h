/* Text routines that the engine's stages and the language modules share:
 * Unicode text to the engine's 8-bit text, accented vowels, phoneme lookups
 * by name and code, character-class tests, sorted word tables and pitch
 * scaling by semitones. Includable from C. */
#ifndef SNV_TEXTCONV_H
#define SNV_TEXTCONV_H

#include "snv/langtables.h"
#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* ---- Unicode to engine text ------------------------------------------------ */
/* Converts zero-terminated UTF-16 (16-bit units in host order; encoding
 * "UTF-16") or UTF-8 ("UTF-8"; both names in any case) into engine text:
 * Latin-1, Greek at its ISO-8859-7 positions, the euro sign as 0x80.
 * Characters the engine text cannot hold (four-byte UTF-8, surrogates, bad
 * or truncated sequences, units whose byte would be 0) give nothing and the
 * text around them is kept. *output receives at most capacity characters and
 * a terminating zero (capacity + 1 bytes); the rest is dropped.
 * Returns 0; SNV_ERR_ARGUMENT for a null argument or an unknown encoding
 * (the output, when there is one, is then empty). */
SNV_API SNVResult SNVDecodeText(const void* input, char** output, uint32_t capacity, const char* encoding);

/* ---- accents ------------------------------------------------------------------ */
/* The vowel with a grave (acute) accent, or the character unchanged. */
SNV_API uint8_t SNVGraveAccent(uint8_t character);
SNV_API uint8_t SNVAcuteAccent(uint8_t character);

/* ---- phoneme tables ------------------------------------------------------------ */
/* The code of the first row named name, provided that row is in use (nonzero
 * feature word) or reserved (code below 4); FON_CODE_UNKNOWN otherwise, and
 * for a null table or an empty name. */
SNV_API uint8_t SNVPhonemeCode(const TabellaFonemi* table, const char* name);
/* The row's name, or "" when the table has no such row. */
SNV_API const char* SNVPhonemeName(const TabellaFonemi* table, uint32_t code);

/* ---- character classes ---------------------------------------------------------- */
/* 1 when some character of word is an accented vowel by the grapheme table;
 * 0 otherwise and for a null word or table. The first argument is unused. */
SNV_API int SNVHasClassChar(const void* unused, const char* word, const SNVGraphemeRow* table);
/* 1 when text is not empty and every character is a digit or, with
 * digitsOnly clear, one of allowed (may be NULL). */
SNV_API int SNVIsNumber(const char* text, const char* allowed, int digitsOnly);

/* ---- word tables ------------------------------------------------------------------ */
/* Options of SNVTableSearch. */
#define SNV_SEARCH_EXACT  1u  /* the entry equals the word */
#define SNV_SEARCH_PREFIX 2u  /* the entry is a prefix of the word */
#define SNV_SEARCH_FOLD   4u  /* compare the word folded to lower case */
#define SNV_SEARCH_ABSENT 8u  /* the entry occurs nowhere in the word (linear) */
#define SNV_SEARCH_SUFFIX 16u /* the entry is a suffix of the word (linear) */
#define SNV_SEARCH_LINEAR 32u /* search from the first entry in table order */

/* The index of the entry of table (count texts) that matches word, or -1.
 * A table of 4 or more entries searched without ABSENT, SUFFIX or LINEAR must
 * be sorted in ascending byte order: EXACT finds an equal entry, otherwise the
 * longest entry that is a prefix of the word is found. Any other search runs
 * in table order and answers the first entry matching by the first of EXACT,
 * PREFIX, ABSENT, SUFFIX that is set (PREFIX when none is). With FOLD the
 * word's upper-case letters (grapheme table chars) compare as their lower
 * forms; the caller's word is never changed. */
SNV_API int32_t SNVTableSearch(const char* word, const char* const* table, uint32_t options, int32_t count,
                               const SNVGraphemeRow* chars);

/* ---- pitch -------------------------------------------------------------------------- */
/* value raised (positive) or lowered (negative) by tenths of a semitone;
 * saturates at 65535. */
SNV_API uint16_t SNVScaleBySemitones(uint32_t value, int32_t tenths);

SNV_END_DECLS

#endif /* SNV_TEXTCONV_H */
