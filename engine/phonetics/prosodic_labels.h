// The engine's own prosodic labelling of a phoneme list, used where the
// language module offers none (its procedure 29): FON labels each phrase with
// it, and CAT the units of an index that gives no labels.
#pragma once

#include <cstdint>
#include "core/stage/phoneme_table.h"
#include "snv/snvdefs.h"

// codes: phoneme codes ended by 0; labels: one byte a code, read for the
// word-end mark (FON_LABEL_Y) and rewritten. The last phoneme of a list
// ending in a pause is the one before the pause; a question ('I') labels as
// a phrase that is not final. Always 0.
SNVResult FonDefaultCalcProsLab(const uint8_t* codes, uint8_t* labels, char modality,
                                const TabellaFonemi* voicePhonemes);
