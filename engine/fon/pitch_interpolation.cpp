// Pitches between two anchors follow the time elapsed: computed in 32 and 64
// bits, since a span of a few hundred ms or Hz overflows 16.
#include <algorithm>
#include "fon/phrase_view.h"
#include "fon/pitch.h"

namespace fon {

uint16_t toPitch(int64_t hz) { return static_cast<uint16_t>(std::clamp<int64_t>(hz, 0, UINT16_MAX)); }

}  // namespace fon

void FonInterpolatePitch(FonSentenceType& sentence, uint32_t first, uint32_t last, int32_t from, int32_t to) {
    last = std::min(last, fon::phonemeCount(sentence));
    if (last <= first + 1) return;
    int64_t total = 0;
    for (uint32_t k = first; k < last; ++k) total += sentence.phonemes[k].duration;
    if (total == 0) total = 1;
    const int64_t base = sentence.phonemes[first].pitch;
    int64_t elapsed = sentence.phonemes[first].duration;
    for (uint32_t k = first + 1; k < last; ++k) {
        int64_t percent = 100 * elapsed / total;
        sentence.phonemes[k].pitch = fon::toPitch(base + (static_cast<int64_t>(to) - from) * percent / 100);
        elapsed += sentence.phonemes[k].duration;
    }
}
