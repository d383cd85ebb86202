/*
 * Keeps the table of markers that goes with a block of output samples. Control tags gather in
 * pendingTags until a unit opens a phoneme or markPendingTags places them at the end of the
 * output. When only part of the output is handed on, setAsideStraddling must run before
 * restoreStraddling, with the same handed count, so that later markers reappear in the next block.
 */
#include "sig/markers.h"
#include <algorithm>

namespace sig {
namespace {

// The last slot stays free: a full table means markers are being lost.
constexpr uint32_t kMaxMarkers = SIG_MARKER_SLOTS - 1;

void storeMarker(SigChannelType& ch, IpaCode ipa, uint32_t position, uint32_t pitch, const std::string& tags) {
    SigSampleBlock& out = ch.output;
    if (out.markerCount >= kMaxMarkers) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Too many demiphones. Real time synchronization will be lost\n");
        return;
    }
    const uint32_t slot = out.markerCount++;
    // The marker points into this copy, so it outlives the caller's clearing of pendingTags.
    ch.markerTags[slot] = tags;
    out.markers[slot] = {ipa, tags.empty() ? nullptr : ch.markerTags[slot].c_str(), position, pitch};
}

}  // namespace

SNVResult addPendingTags(SigChannelType& ch, const char* tags) {
    if (!tags || !tags[0]) return SNV_OK;
    SNVReport(SNV_LOG_TRACE, ch.log, "* SYSTEM: command = %s\n", tags);
    if (ch.pendingTags.size() + std::char_traits<char>::length(tags) > SIG_MAX_PENDING_TAGS) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Too long control tag\n");
        return SNV_ERR_SIG_STRINGS;
    }
    ch.pendingTags += tags;
    return SNV_OK;
}

void unitBegins(SigChannelType& ch, const CatUnitType& unit) {
    const bool inserted = unit.kind == 2;
    // An odd count means the unit is the second half of a phoneme: it gets no marker, and pending
    // tags wait for the next one.
    if (!inserted && ch.phonemeHalves % 2) return;
    storeMarker(ch, inserted ? 0 : unit.ipa, ch.joinPosition, unit.meanPitch, ch.pendingTags);
    ch.pendingTags.clear();
}

void unitEnds(SigChannelType& ch, const CatUnitType& unit) {
    ch.phonemeHalves = unit.kind == 2 ? 0 : ch.phonemeHalves + 1;
}

void markPendingTags(SigChannelType& ch, IpaCode ipa) {
    if (ch.pendingTags.empty()) return;
    storeMarker(ch, ipa, ch.outputLength, 0, ch.pendingTags);
    ch.pendingTags.clear();
}

void setAsideStraddling(SigChannelType& ch, uint32_t handed) {
    SigSampleBlock& out = ch.output;
    uint32_t kept = 0;
    for (uint32_t n = 0; n < out.markerCount; ++n) {
        if (out.markers[n].position >= handed) {
            ch.straddling.push_back(out.markers[n]);
            ch.straddlingTags.push_back(ch.markerTags[n]);
        } else {
            ++kept;
        }
    }
    // Only the count is lowered and no entry moves, which relies on the markers before handed
    // standing first.
    out.markerCount = kept;
}

void restoreStraddling(SigChannelType& ch, uint32_t handed) {
    clearMarkers(ch);
    for (size_t n = 0; n < ch.straddling.size(); ++n) {
        const SigMarker& m = ch.straddling[n];
        // Positions are rebased to the new block: 5200 with 5000 handed becomes 200.
        storeMarker(ch, m.ipa, m.position - handed, m.pitch, ch.straddlingTags[n]);
    }
    ch.straddling.clear();
    ch.straddlingTags.clear();
}

void clearMarkers(SigChannelType& ch) {
    for (SigMarker& m : ch.output.markers) m = {};
    ch.output.markerCount = 0;
}

}  // namespace sig
