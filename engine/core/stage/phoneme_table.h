/* What a language's phoneme table holds beyond its rows: the feature words
 * and the packed IPA symbols. The rows themselves (FonPhonemeInfoType,
 * TabellaFonemi) are in the runtime's snv/langtables.h, because the runtime's
 * name look-ups read them too. Plain C, so that a language module can include
 * it without anything else of the engine. */
#ifndef STTS_CORE_PHONEME_TABLE_H
#define STTS_CORE_PHONEME_TABLE_H

#include <stdint.h>
#include "snv/langtables.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One packed IPA segment (see engine/phonetics/ipa.h for the layouts). */
typedef uint32_t IpaCode;
/* No symbol; so is every code whose base index is 120 or more. */
#define IPA_CODE_NONE 0xFFFFFFFFu

/* A phoneme's feature word: one of the class bits, then bits whose meaning
 * depends on the class. A row has a feature when all bits of its mask are
 * set (FonHasFeature). */
typedef uint32_t FonFeatureMask;

#define FON_FEAT_VOWEL     0x1u
#define FON_FEAT_DIPHTHONG 0x2u /* the "2_" features describe the second target */
#define FON_FEAT_CONSONANT 0x4u
#define FON_FEAT_SPECIAL   0x8u /* kept apart when phoneme sets are mapped */

/* Vowel bits (with FON_FEAT_VOWEL). */
#define FON_VOW_UNSTRESSED    0x10u
#define FON_VOW_STRESSED      0x20u
#define FON_VOW_REDUCED       0x40u
#define FON_VOW_LONG          0x80u
#define FON_VOW_NASALISED     0x100u
#define FON_VOW_RHOTACISED    0x200u
#define FON_VOW_FRONT         0x400u
#define FON_VOW_CENTRAL       0x800u
#define FON_VOW_BACK          0x1000u
#define FON_VOW_HIGH          0x2000u
#define FON_VOW_MIDHIGH_HIGH  0x4000u
#define FON_VOW_MIDHIGH       0x8000u
#define FON_VOW_MID           0x10000u
#define FON_VOW_MIDLOW        0x20000u
#define FON_VOW_MIDLOW_LOW    0x40000u
#define FON_VOW_LOW           0x80000u
#define FON_VOW_ROUNDED       0x100000u
#define FON_VOW2_FRONT        0x200000u
#define FON_VOW2_CENTRAL      0x400000u
#define FON_VOW2_BACK         0x800000u
#define FON_VOW2_HIGH         0x1000000u
#define FON_VOW2_MIDHIGH_HIGH 0x2000000u
#define FON_VOW2_MIDHIGH      0x4000000u
#define FON_VOW2_MID          0x8000000u
#define FON_VOW2_MIDLOW       0x10000000u
#define FON_VOW2_MIDLOW_LOW   0x20000000u
#define FON_VOW2_LOW          0x40000000u
#define FON_VOW2_ROUNDED      0x80000000u

/* Consonant bits (with FON_FEAT_CONSONANT): manners, places, then the rest. */
#define FON_CONS_PLOSIVE            0x10u
#define FON_CONS_NASAL              0x20u
#define FON_CONS_TRILL              0x40u
#define FON_CONS_TAPFLAP            0x80u
#define FON_CONS_FRICATIVE          0x100u
#define FON_CONS_LATERAL_FRICATIVE  0x200u
#define FON_CONS_APPROXIMANT        0x400u
#define FON_CONS_LATERAL            0x800u
#define FON_CONS_AFFRICATE          0x1000u
#define FON_CONS_BILABIAL           0x2000u
#define FON_CONS_LABIODENTAL        0x4000u
#define FON_CONS_DENTAL             0x8000u
#define FON_CONS_ALVEOLAR           0x10000u
#define FON_CONS_POSTALVEOLAR       0x20000u
#define FON_CONS_RETROFLEX          0x40000u
#define FON_CONS_PALATAL            0x80000u
#define FON_CONS_VELAR              0x100000u
#define FON_CONS_UVULAR             0x200000u
#define FON_CONS_PHARYNGEAL         0x400000u
#define FON_CONS_GLOTTAL            0x800000u
#define FON_CONS_VOICED             0x1000000u
#define FON_CONS_LOW_INITIAL_ENERGY 0x2000000u
#define FON_CONS_GEMINATE           0x4000000u
#define FON_CONS_SYLLABIC           0x8000000u
#define FON_CONS_ASPIRATED          0x10000000u
#define FON_CONS_UNRELEASED         0x20000000u
#define FON_CONS_VOICELESS          0x40000000u
#define FON_CONS_SEMICONSONANT      0x80000000u

static inline int FonHasFeature(FonFeatureMask word, FonFeatureMask mask) { return (word & mask) == mask; }

/* Reserved codes beyond those of snv/langtables.h (FON_CODE_END,
 * FON_CODE_UNKNOWN, FON_CODE_FIRST_PHONEME). */
#define FON_CODE_PAUSE       2u
#define FON_CODE_FINAL_PAUSE 3u /* the pause after a phrase of the final kind */

/* Longest phoneme name, in characters. */
#define FON_PHONEME_NAME_MAX 5

#ifdef __cplusplus
}
#endif

#endif /* STTS_CORE_PHONEME_TABLE_H */
