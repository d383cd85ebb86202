// The left border rules weigh how far a crossing lies into the period against
// how much the period grows or shrinks; all arithmetic is on 16-bit lengths.
#include "sig/crossings.h"

namespace sig {
namespace {

using Wide = int64_t;

// Walking down from the last crossing to the second, the first one that the
// border rule of a shrinking period accepts, with k the preferred index.
std::optional<uint16_t> ruleR(Wide l, Wide p, const Crossings& x, uint32_t k) {
    const uint32_t n = x.count;
    if (2 * p < l) return std::nullopt;
    for (uint32_t i = n - 1; i >= 1; --i) {
        const Wide xi = x.at[i];
        if ((2 * p - l) * l < p * xi) continue;
        const bool preferred = i == k && (n + 1) / 2 >= k;
        const bool early = i < k && n < 5;
        const bool late = i > k && l * p >= xi * (2 * l - p);
        if (preferred || early || late) return x.at[i];
    }
    return std::nullopt;
}

std::optional<uint16_t> growingBorder(Wide l, Wide p, const Crossings& x) {
    if (l / 2 < p - l) return std::nullopt;
    for (uint32_t i = x.count - 1; i >= 1; --i) {
        if (static_cast<uint16_t>(l - x.at[i]) >= p - l) return x.at[i];
    }
    return std::nullopt;
}

std::optional<uint16_t> shrinkingBorder(Wide l, Wide p, const Crossings& x) {
    const uint32_t n = x.count;
    if (n < 5) return ruleR(l, p, x, 5);
    uint32_t k = 0;
    for (uint32_t i = (n + 1) / 2; i >= 1; --i) {
        if (i < n && x.at[i] <= p) {
            k = i;
            break;
        }
    }
    if (auto border = ruleR(l, p, x, k)) return border;
    if (n >= 6 && x.at[5] < p) return x.at[5];
    return std::nullopt;
}

std::optional<uint16_t> fallbackBorder(Wide l, Wide p, const Crossings& x) {
    const uint32_t n = x.count;
    const Wide g = n < kMaxCrossings ? 10 : 1;
    if (l < p) {
        for (uint32_t i = n; i-- > 0;) {
            const Wide xi = x.at[i];
            if (p >= xi + 1 + (g - 1) && l * p >= (2 * p - l) * xi) return x.at[i];
        }
        return x.at[0];
    }
    uint32_t j = 0;
    while (j < n && p >= x.at[j] + g) ++j;
    const uint16_t border = j == 0 ? x.at[0] : x.at[j - 1];
    if (border >= p) return std::nullopt;
    return border;
}

}  // namespace

Crossings findZeroCrossings(const int16_t* samples, size_t count) {
    Crossings found;
    for (size_t j = 1; j < count && found.count < kMaxCrossings; ++j) {
        const int32_t before = samples[j - 1];
        const int32_t now = samples[j];
        const bool rising = now >= 0 && before < 0 && now - before > 10;
        const bool falling = now <= 0 && before > 0 && before - now > 10;
        if (rising || falling) found.at[found.count++] = static_cast<uint16_t>(j);
    }
    return found;
}

std::optional<uint16_t> leftBorder(uint32_t source, uint32_t output, const Crossings& x) {
    if (x.count == 0) return std::nullopt;
    const Wide l = static_cast<uint16_t>(source);
    const Wide p = static_cast<uint16_t>(output);
    const auto border = l < p ? growingBorder(l, p, x) : shrinkingBorder(l, p, x);
    return border ? border : fallbackBorder(l, p, x);
}

}  // namespace sig
