// The templates of the default ConfigTonoDic (statements, exclamations).
// Items: anchor kind, phoneme offset, reserved, pitch in tenths of a
// semitone above the Baseline default.
//
// PLACEHOLDER DATA for the templates the default procedure never chooses
// (all but 0, 23, 26, 28, 29, 30, 33, 34, 35, 38 and 42): each holds the
// single neutral anchor (1, 0, 0) until the real ones replace them. Replace
// this file as a whole.
#include "fon/tone_templates.h"

using fon::toneTemplate;

// A row's position is its template number: statementTemplate returns these numbers and choose
// indexes the table with them unchecked, so rows cannot be inserted, removed or reordered without
// changing the procedure. The highest number it returns is 42, which needs 43 rows. Pitches may be
// negative: row 33 starts at 20, two semitones above the default, peaks at 45 and ends at -60, six
// semitones below it. Where an anchor kind repeats in a row, its phoneme offsets ascend, as in row
// 26, where kind 9 has -1, 0 and 1 with pitches 50, 40 and -45.
const FonToneTemplate FonDefaultDicTemplates[FON_DEFAULT_DIC_TEMPLATES] = {
    toneTemplate({{1, 0, 0, 0}}),                                                                // 0
    toneTemplate({{1, 0, 0, 0}}),                                                                // 1, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 2, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 3, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 4, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 5, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 6, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 7, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 8, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 9, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 10, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 11, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 12, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 13, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 14, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 15, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 16, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 17, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 18, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 19, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 20, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 21, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 22, placeholder
    toneTemplate({{3, 0, 0, 17}, {8, 1, 0, 20}, {9, 0, 0, 10}, {9, 1, 0, -26}, {5, 0, 0, 69}}),  // 23
    toneTemplate({{1, 0, 0, 0}}),                                                                // 24, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                                                // 25, placeholder
    toneTemplate({{3, 0, 0, 0}, {8, 1, 0, 46}, {9, -1, 0, 50}, {9, 0, 0, 40}, {9, 1, 0, -45}, {5, 0, 0, -40}}),  // 26
    toneTemplate({{1, 0, 0, 0}}),                                  // 27, placeholder
    toneTemplate({{1, 0, 0, 0}, {9, -2, 0, 15}, {9, 1, 0, 45}}),   // 28
    toneTemplate({{1, 0, 0, 10}, {9, -2, 0, 0}, {9, 1, 0, 40}}),   // 29
    toneTemplate({{1, 0, 0, -4}, {9, 1, 0, -45}, {5, 0, 0, 16}}),  // 30
    toneTemplate({{1, 0, 0, 0}}),                                  // 31, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                  // 32, placeholder
    toneTemplate(
        {{1, 0, 0, 20}, {9, -2, 0, 10}, {9, 1, 0, 45}, {10, 0, 0, 30}, {10, 1, 0, -45}, {5, 0, 0, -60}}),  // 33
    toneTemplate({{1, 0, 0, 10}, {9, -2, 0, 15}, {9, 1, 0, 45}}),                                          // 34
    toneTemplate({{1, 0, 0, 10}, {9, -1, 0, 20}, {9, 1, 0, -25}}),                                         // 35
    toneTemplate({{1, 0, 0, 0}}),                                   // 36, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                   // 37, placeholder
    toneTemplate({{9, 0, 0, -4}, {9, 1, 0, -45}, {5, 0, 0, -45}}),  // 38
    toneTemplate({{1, 0, 0, 0}}),                                   // 39, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                   // 40, placeholder
    toneTemplate({{1, 0, 0, 0}}),                                   // 41, placeholder
    toneTemplate({{1, 0, 0, 0}, {9, -1, 0, 10}, {9, 0, 0, 55}, {9, 2, 0, 0}, {5, -3, 0, -20}, {5, 0, 0, -40}}),  // 42
};
