/*
 * Turns a unit's name and positions into 16-bit samples held by the channel. findSamples comes
 * first, since fileSamples and readUnitSamples both work on the file it leaves in unitBin. The
 * length from fileSamples bounds the range that sampleRange computes, and readUnitSamples then
 * fills ch.unit. The file stays held until a unit with another name or none arrives, so successive
 * units from one file do not open it again.
 */
#include "sig/sample_fetch.h"
#include <algorithm>
#include <cstdio>
#include <new>
#include "core/config/settings.h"
#include "sig/codings.h"
#include "snv/portable.h"

namespace sig {
namespace {

constexpr uint32_t kUnitToEnd = 0xFFFFFFFFu;

void dropHeldFile(SigChannelType& ch) {
    SNVBinClose(ch.prerecorded);
    ch.prerecorded = nullptr;
    // unitBin may point to the file just closed, so it is cleared with it. unitFile stays null for
    // an inserted file, which keeps that file's marks out of the session's cache.
    ch.unitBin = nullptr;
    ch.unitFile = nullptr;
    ch.heldName.clear();
}

bool openPrerecorded(SigChannelType& ch, const char* name) {
    char path[SNV_PATH_SIZE];
    const char* directory = ch.session ? ch.session->prerecordedPath : "";
    if (name[0] == '/' || !directory[0]) std::snprintf(path, sizeof path, "%s", name);
    else SNVMakePath(path, directory, name);
    if (SNVBinOpen(&ch.prerecorded, 'm', ch.log, path, nullptr)) return false;
    ch.unitBin = ch.prerecorded;
    return true;
}

bool cloneDatabaseFile(SigChannelType& ch, const char* name) {
    for (const SigSampleFile& entry : ch.nucleo) {
        if (entry.file && entry.name == name) {
            if (SNVBinClone(ch.cursor, entry.file)) return false;
            // The address of the list's own entry is kept, so ch.nucleo must not move its entries
            // while the file is held.
            ch.unitFile = &entry;
            ch.unitBin = ch.cursor;
            return true;
        }
    }
    return false;
}

bool byteSwapped(const SigChannelType& ch) { return ch.params && ch.params->bytesSwap; }

}  // namespace

uint32_t sampleIndex(uint32_t position, uint32_t rate) {
    // 100000 positions make a second: position 1250 (12.5 ms) at 11025 Hz gives 137, rounded down.
    return static_cast<uint32_t>(static_cast<uint64_t>(position) * rate / 100000);
}

SampleRange sampleRange(uint32_t startPosition, uint32_t endPosition, uint32_t rate, uint32_t length) {
    SampleRange r;
    r.start = std::min(sampleIndex(startPosition, rate), length);
    r.end = endPosition == kUnitToEnd ? length : std::min(sampleIndex(endPosition, rate), length);
    // With 1000 samples, a start of 500 and an end of 300 give 500 to 1000. The start is already
    // cut to length, so end is never below start.
    if (r.end == 0 || r.end < r.start) r.end = length;
    return r;
}

bool findSamples(SigChannelType& ch, const CatUnitType& unit) {
    if (!unit.name || !unit.name[0]) {
        dropHeldFile(ch);
        SNVReport(SNV_LOG_RESERVED, ch.log, "Unknown speech unit\n");
        return false;
    }
    if (ch.unitBin && ch.heldName == unit.name) return true;
    dropHeldFile(ch);
    const bool found = unit.kind == 2 ? openPrerecorded(ch, unit.name) : cloneDatabaseFile(ch, unit.name);
    if (!found) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "Invalid speech unit: %s\n", unit.name);
        return false;
    }
    ch.heldName = unit.name;
    ch.unitName = unit.name;
    return true;
}

uint32_t fileSamples(const SigChannelType& ch) {
    if (!ch.unitBin) return 0;
    // A decoder derives the sample count from the size in bytes; if it fails, the file counts as
    // empty.
    if (ch.decoder.decodedSize) {
        uint32_t samples = 0;
        if (ch.decoder.decodedSize(static_cast<uint32_t>(SNVBinSize(ch.unitBin, 1)), &samples)) return 0;
        return samples;
    }
    return static_cast<uint32_t>(SNVBinSize(ch.unitBin, bytesPerSample(ch.coding)));
}

SNVResult readUnitSamples(SigChannelType& ch, uint32_t from, uint32_t to) {
    SigUnitSamples& u = ch.unit;
    // The file index of values[0], which may lie before the unit's own start when the caller reads
    // extra samples for a join.
    u.first = from;
    const uint32_t count = to > from ? to - from : 0;
    try {
        u.values.resize(count);  // every value is written below
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory in Sequens\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (count == 0) return SNV_OK;
    if (ch.decoder.decode) {
        std::fill(u.values.begin(), u.values.end(), int16_t{0});  // silence where a decoder writes nothing
        return ch.decoder.decode(ch.decoder.handle, from, count, u.values.data(), ch.unitBin);
    }
    const size_t width = bytesPerSample(ch.coding);
    const auto* stored = static_cast<const uint8_t*>(SNVBinGetBuffer(ch.unitBin, from, count, width));
    if (!stored) {
        // The values still number count, all silent, and the warning tells the caller that the
        // read failed.
        std::fill(u.values.begin(), u.values.end(), int16_t{0});
        return SNV_WARN_SIG_SYNC;
    }
    expandSamples(stored, 0, count, ch.coding, byteSwapped(ch), u.values.data());
    return SNV_OK;
}

}  // namespace sig
