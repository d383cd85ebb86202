/* A speech-unit database as the CAT stage selects from it: the units, the
 * phonemes of each with their prosodic labels, two demiphones per phoneme
 * (where its samples lie, how long they last, their pitch), and per phoneme
 * code the occurrences that can be chosen for it. One record comes from a
 * ".sde" unit index file or whole from an sde library, which then owns it;
 * so the record is plain C, the form such a library is written against. */
#ifndef STTS_CORE_UNIT_DATABASE_H
#define STTS_CORE_UNIT_DATABASE_H

#include <stdint.h>
#include "snv/snvdefs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CAT_MAX_DATABASES      8  /* unit databases a voice may name */
#define CAT_DATABASE_NAME_SIZE 84 /* names of at most 83 characters */
#define CAT_DEFAULT_UNIT_CLASS 'D'
#define CAT_NO_LABEL           15u /* FonProsodicLabel: none */

/* The second word of a demiphone packs (duration << 10) | pitch, so a pitch
 * must stay below 1024 Hz or it runs into the duration. */
#define CAT_PITCH_BITS 10u
#define CAT_MAX_PITCH  1023u

typedef struct CatUnitRecord {
    uint32_t firstPhoneme; /* index into the database's phonemes */
    uint16_t phonemeCount;
    uint8_t classLetter; /* CAT_DEFAULT_UNIT_CLASS unless the index says otherwise */
} CatUnitRecord;

typedef struct CatUnitPhoneme {
    uint8_t code;  /* row of the voice language's TabellaFonemi; FON_CODE_UNKNOWN when unusable */
    uint8_t label; /* FonProsodicLabel, CAT_NO_LABEL for none */
} CatUnitPhoneme;

/* Positions and durations in hundredths of a millisecond from the start of
 * the unit's sample data. A half the index does not give stays {0, 0}. */
typedef struct CatDemiphone {
    uint32_t start;
    uint32_t durationPitch; /* (duration << CAT_PITCH_BITS) | pitch in Hz */
} CatDemiphone;

/* One occurrence of a phoneme: the unit and the phoneme's place in it. */
typedef struct IndiceUnita {
    uint16_t unit;
    uint16_t position;
} IndiceUnita;

typedef struct CatCandidateList {
    uint32_t count;
    IndiceUnita* entries; /* in unit order */
} CatCandidateList;

typedef struct dbunita {
    char* path; /* where it was read from (owned) */
    /* "*" and the signal descriptor's name when the units lie in that
     * descriptor's sample file (the index names no files). */
    char name[CAT_DATABASE_NAME_SIZE];
    char** unitNames; /* one per unit (runs of one name share a text); NULL without files */
    CatUnitRecord* units;
    uint32_t unitCount;
    CatUnitPhoneme* phonemes; /* all units' phonemes in index order */
    uint32_t phonemeTotal;
    CatDemiphone* demiphones;     /* 2 x phonemeTotal + 1: [2p] left, [2p + 1] right half of p */
    CatCandidateList* candidates; /* one list per phoneme code */
    uint32_t codeCount;           /* rows of the phoneme table the lists were built for */
} dbunita;

static inline uint32_t CatPackDemiphone(uint32_t duration, uint32_t pitch) {
    return (duration << CAT_PITCH_BITS) | pitch;
}
static inline uint32_t CatDemiphoneDuration(CatDemiphone d) { return d.durationPitch >> CAT_PITCH_BITS; }
static inline uint32_t CatDemiphonePitch(CatDemiphone d) { return d.durationPitch & CAT_MAX_PITCH; }

/* ---- sde libraries --------------------------------------------------------------
 * A library that hands out a whole database. Besides procedure 1 (its
 * version, SNVVersionProcedure) it offers: */
#define CAT_SDE_LIBRARY_VERSION  777u /* SNVVersionProcedure: must write CAT_SDE_VERSION_TEXT */
#define CAT_SDE_LANGUAGE_VERSION 888u /* SNVVersionProcedure: the language version it was built for */
#define CAT_SDE_GET_DATA         666u /* CatGetSdeDataProcedure */
#define CAT_SDE_VERSION_TEXT     "6.5"

/* Stores a complete database in *database; the library keeps owning it
 * until it is unloaded. 0 on success. */
typedef SNVResult (*CatGetSdeDataProcedure)(dbunita** database);

#ifdef __cplusplus
}
#endif

#endif /* STTS_CORE_UNIT_DATABASE_H */
