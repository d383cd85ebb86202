// Rate rows: durations in ms by rate level and phrase length, read for
// pauses and for the scaling of durations by speed.
#pragma once

#include <cstdint>
#include "core/config/prosody.h"

constexpr int FON_RATE_ROWS = 18;
constexpr int FON_RATE_LEVELS = 11;
constexpr int FON_RATE_VALUES = 2 * FON_RATE_LEVELS;  // {normal phrase, short phrase} per level

// The built-in table (rate_table_data.cpp).
extern const uint16_t FonRateTable[FON_RATE_ROWS][FON_RATE_VALUES];

// Rate rows read for pauses.
constexpr int FON_RATE_ROW_SOS = 9;
constexpr int FON_RATE_ROW_DDE = 15;
constexpr int FON_RATE_ROW_DEFAULT_PAUSE = 16;
constexpr int FON_RATE_ROW_CNT = 17;

// A phrase of fewer syllables reads the short-phrase column.
constexpr uint32_t FON_SHORT_PHRASE_SYLLABLES = 6;

// The row's value at rate level 5, at least 5 ms; a row outside the table
// gives 5. How the speed should choose among the levels is not settled, so
// speed and range do not change the value yet.
uint16_t FonRateScale(int row, uint32_t speed, bool shortPhrase, const SNVProsodyRange& speedRange);
