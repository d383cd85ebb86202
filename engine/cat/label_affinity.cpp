// How well two prosodic labels stand for each other: rows and columns in
// label order P S U C W F Y X M N V Z A B E, then none.
#include "cat/scoring.h"

namespace cat {

namespace {

constexpr int kLabels = 16;

constexpr uint8_t kAffinity[kLabels][kLabels] = {
    {20, 0, 0, 0, 0, 2, 10, 19, 0, 0, 0, 0, 0, 0, 2, 0},   // P
    {0, 20, 5, 2, 0, 0, 1, 2, 5, 1, 1, 0, 10, 2, 0, 0},    // S
    {0, 5, 25, 0, 0, 0, 1, 1, 2, 0, 2, 0, 5, 0, 0, 0},     // U
    {0, 2, 0, 20, 5, 0, 1, 2, 1, 5, 0, 1, 2, 10, 0, 0},    // C
    {0, 0, 0, 5, 25, 0, 1, 1, 0, 2, 0, 2, 0, 5, 0, 0},     // W
    {2, 0, 0, 0, 0, 25, 2, 2, 16, 16, 0, 0, 0, 0, 10, 0},  // F
    {10, 1, 1, 1, 1, 2, 20, 10, 0, 0, 0, 0, 1, 1, 2, 0},   // Y
    {19, 2, 1, 2, 1, 2, 10, 20, 0, 0, 0, 0, 2, 2, 2, 0},   // X
    {0, 5, 2, 1, 0, 16, 0, 0, 25, 2, 5, 0, 5, 1, 16, 0},   // M
    {0, 1, 0, 5, 2, 16, 0, 0, 2, 25, 2, 5, 1, 5, 16, 0},   // N
    {0, 1, 2, 0, 0, 0, 0, 0, 5, 0, 25, 0, 1, 0, 0, 0},     // V
    {0, 0, 0, 1, 2, 0, 0, 0, 0, 5, 0, 25, 0, 1, 0, 0},     // Z
    {0, 10, 5, 2, 0, 0, 1, 2, 5, 1, 1, 0, 20, 2, 0, 0},    // A
    {0, 2, 0, 10, 5, 0, 1, 2, 1, 5, 0, 1, 2, 20, 0, 0},    // B
    {2, 0, 0, 0, 0, 10, 2, 2, 16, 16, 0, 0, 0, 0, 20, 0},  // E
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // none
};

constexpr uint8_t kCompatible = 10;

}  // namespace

uint8_t labelAffinity(uint8_t target, uint8_t unit) {
    return target < kLabels && unit < kLabels ? kAffinity[target][unit] : 0;
}

bool compatibleLabels(uint8_t target, uint8_t unit) { return labelAffinity(target, unit) >= kCompatible; }

}  // namespace cat
