// The templates of the default ConfigTonoInt (questions): even numbers
// serve questions ended by '?', odd ones the other question kinds. Items:
// anchor kind, phoneme offset, reserved, pitch in tenths of a semitone above
// the Baseline default.
//
// PLACEHOLDER DATA for templates 0 and 1, which the default procedure never
// chooses: 0 holds the single neutral anchor (1, 0, 0) and 1 is empty, as in
// the Spanish module's own table. Replace this file as a whole.
#include "fon/tone_templates.h"

using fon::toneTemplate;

const FonToneTemplate FonDefaultIntTemplates[FON_DEFAULT_INT_TEMPLATES] = {
    toneTemplate({{1, 0, 0, 0}}),                                                                   // 0, placeholder
    toneTemplate({}),                                                                               // 1, placeholder
    toneTemplate({{1, 0, 0, 4}, {5, -3, 0, 10}, {5, 0, 0, 124}}),                                   // 2
    toneTemplate({{1, 0, 0, 8}, {5, -3, 0, 8}, {5, 0, 0, 114}}),                                    // 3
    toneTemplate({{1, 0, 0, 70}, {9, 1, 0, 94}, {5, 0, 0, -2}}),                                    // 4
    toneTemplate({{1, 0, 0, 40}, {9, 1, 0, 78}, {5, 0, 0, 6}}),                                     // 5
    toneTemplate({{1, 0, 0, 42}, {9, 3, 0, 98}, {10, -1, 0, 34}}),                                  // 6
    toneTemplate({{1, 0, 0, 64}, {9, 3, 0, 110}, {10, -1, 0, 38}}),                                 // 7
    toneTemplate({{1, 0, 0, 24}, {9, -2, 0, 18}, {9, 2, 0, 106}, {10, -1, 0, 36}}),                 // 8
    toneTemplate({{1, 0, 0, 34}, {9, -2, 0, 28}, {9, 2, 0, 100}, {10, -1, 0, 40}}),                 // 9
    toneTemplate({{1, 0, 0, 46}, {9, -2, 0, 24}, {9, 1, 0, 60}, {10, -1, 0, 10}}),                  // 10
    toneTemplate({{1, 0, 0, 42}, {9, -2, 0, 22}, {9, 1, 0, 68}, {10, -1, 0, 26}}),                  // 11
    toneTemplate({{1, 0, 0, 16}, {5, -3, 0, 10}, {9, 0, 0, 10}, {5, 0, 0, 86}}),                    // 12
    toneTemplate({{1, 0, 0, 16}, {5, -3, 0, -4}, {9, 0, 0, -4}, {5, 0, 0, 36}}),                    // 13
    toneTemplate({{1, 0, 0, 16}, {9, 1, 0, 44}, {5, 0, 0, -12}}),                                   // 14
    toneTemplate({{1, 0, 0, 12}, {9, 1, 0, 46}, {5, 0, 0, 0}}),                                     // 15
    toneTemplate({{1, 0, 0, 22}, {9, 2, 0, 50}, {10, -1, 0, 16}}),                                  // 16
    toneTemplate({{1, 0, 0, 26}, {9, 2, 0, 54}, {10, -1, 0, 16}}),                                  // 17
    toneTemplate({{1, 0, 0, 22}, {9, 1, 0, 54}, {9, 3, 0, 20}, {10, -1, 0, 16}}),                   // 18
    toneTemplate({{1, 0, 0, 26}, {9, 1, 0, 58}, {9, 3, 0, 26}, {10, -1, 0, 20}}),                   // 19
    toneTemplate({{1, 0, 0, 92}, {9, 1, 0, 52}, {10, 1, 0, 42}, {11, -1, 0, 12}}),                  // 20
    toneTemplate({{1, 0, 0, 26}, {9, 1, 0, 60}, {10, 1, 0, 54}, {11, -1, 0, 18}}),                  // 21
    toneTemplate({{1, 0, 0, 20}, {9, 1, 0, 44}, {10, 1, 0, 40}, {10, 3, 0, 20}, {11, -1, 0, 20}}),  // 22
    toneTemplate({{1, 0, 0, 26}, {9, 1, 0, 52}, {10, 1, 0, 50}, {10, 3, 0, 18}, {11, -1, 0, 18}}),  // 23
};
