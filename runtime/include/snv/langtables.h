/* The tables a language module hands the engine (its grapheme table and its
 * phoneme tables), in the one layout that the module, the engine's stages
 * and the runtime's lookups all read. The module owns them; they are
 * constant while it is loaded. Includable from C. */
#ifndef SNV_LANGTABLES_H
#define SNV_LANGTABLES_H

#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* ---- grapheme table ------------------------------------------------------- */
/* 256 rows indexed by the unsigned byte of engine text. */
#define SNV_GRAPHEME_ROWS 256

/* Flag bits of a grapheme row. */
#define SNV_GRAPHEME_LETTER       0x001u
#define SNV_GRAPHEME_ASCII_LETTER 0x002u
#define SNV_GRAPHEME_ASCII_ALNUM  0x004u
#define SNV_GRAPHEME_CONSONANT    0x008u
#define SNV_GRAPHEME_VOWEL        0x010u
#define SNV_GRAPHEME_UPPER        0x020u /* folds to its lower form */
#define SNV_GRAPHEME_LOWER        0x040u
#define SNV_GRAPHEME_ACCENTED     0x080u /* vowel with an acute or grave accent */
#define SNV_GRAPHEME_MARK         0x100u

typedef struct SNVGraphemeRow {
    uint8_t lower;       /* lower-case form (the byte itself when it has none) */
    uint8_t upper;       /* upper-case form */
    uint8_t reserved[2]; /* zero */
    uint32_t flags;      /* SNV_GRAPHEME_* */
} SNVGraphemeRow;

/* ---- phoneme table ---------------------------------------------------------- */
/* Codes every phoneme table reserves: 0 ends a list of codes (the row with
 * the empty name), 1 stands for a name the table does not hold, 2 and 3 are
 * pauses. */
#define FON_CODE_END           0u
#define FON_CODE_UNKNOWN       1u
#define FON_CODE_FIRST_PHONEME 4u

/* One row; row n carries code n. */
typedef struct FonPhonemeInfoType {
    const char* name; /* at most 5 characters, compared case-sensitively */
    uint8_t code;
    uint8_t phonemeClass; /* phonetic class read by unit selection */
    uint8_t reserved[2];
    uint32_t features;     /* FonFeatureMask; 0 marks a phoneme the dialect does not use */
    uint32_t ipa;          /* IpaCode */
    uint32_t reserved2[2]; /* zero */
} FonPhonemeInfoType;

typedef struct TabellaFonemi {
    const FonPhonemeInfoType* rows;
    uint32_t count;
} TabellaFonemi;

SNV_END_DECLS

#endif /* SNV_LANGTABLES_H */
