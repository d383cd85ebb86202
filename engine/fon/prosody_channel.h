// What the prosody of a phrase reads and changes beyond the sentence record:
// the current speed, Monotonic pitch, Articulation and volume, the voice's
// ranges and the scales through which tags give values, and the bound
// intonation procedures. The FON channel holds one of these and points it at
// its sentence; the syllable, duration, pitch and volume passes take it.
#pragma once

#include <cstdint>
#include "core/config/prosody.h"
#include "core/stage/language_module.h"
#include "core/stage/stage_records.h"

// The engine's own intonation choice when a language offers none.
SNVResult FonDefaultConfigTonoDic(FonSentenceType* sentence, const FonToneTemplate** chosen, uint8_t phraseKind,
                                  uint8_t sentenceKind, uint32_t position, uint32_t nextStress, uint32_t stressAfter,
                                  uint8_t accentClass, int16_t stressesFrom, int16_t stressesBefore,
                                  const TabellaFonemi* voicePhonemes);
SNVResult FonDefaultConfigTonoInt(FonSentenceType* sentence, const FonToneTemplate** chosen, uint8_t phraseKind,
                                  uint8_t sentenceKind, uint32_t position, uint32_t nextStress, uint32_t stressAfter,
                                  uint8_t accentClass, int16_t stressesFrom, int16_t stressesBefore,
                                  const TabellaFonemi* voicePhonemes);

namespace fon {

// Articulation modes the tags choose.
constexpr uint32_t kArticulationNormal = 0;
constexpr uint32_t kArticulationSpelled = 1;
constexpr uint32_t kArticulationWordByWord = 3;

constexpr uint16_t kNominalVolume = 13107;

struct ProsodyChannel {
    FonSentenceType* sentence = nullptr;

    // Current prosody; a tag changes it from the phoneme that carries it on.
    uint32_t speed = 128;
    uint32_t monotonic = 0;  // Hz; 0 when off
    uint32_t articulation = kArticulationNormal;
    uint32_t volume = kNominalVolume;

    SNVProsodyRange speedRange = {50, 500, 128};
    SNVProsodyRange baselineRange = {50, 500, 100};  // Hz
    SNVProsodyRange volumeRange = {0, 26214, kNominalVolume};
    SNVProsodyScale speedScale = {0, 100, 50};
    SNVProsodyScale pitchScale = {0, 100, 50};
    SNVProsodyScale volumeScale = {0, 100, 50};

    SNVConfigTonoProcedure configTonoDic = FonDefaultConfigTonoDic;
    SNVConfigTonoProcedure configTonoInt = FonDefaultConfigTonoInt;
};

}  // namespace fon
