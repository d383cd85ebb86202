// An ACU channel opened as the runtime opens it, with the events it raises
// and the messages it reports collected, and SIG's output made up in the
// test: periodic samples with phoneme markers.
#pragma once
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "acu/blocks.h"
#include "acu/channel.h"
#include "acu/stage.h"
#include "stts.h"

namespace acu_test {

// Holds copies made while the event is being raised, so a test can compare them later, whatever
// the channel has done with its block since.
struct Event {
    uint32_t code;
    std::vector<uint8_t> bytes;  // TTSEVT_DATA: the block's samples
    uint16_t duration = 0;
    uint32_t capacity = 0;
    IpaCode ipa = IPA_CODE_NONE;
    uint8_t phonemeStart = 0;
    std::string text;  // the block's tags, or the event's text
};

// A 16-bit sine of the period (in samples) in the coding's bytes.
inline std::vector<uint8_t> periodicSamples(uint32_t count, uint32_t period, char coding);

// Drives the channel through acu::kOps alone, while ch() opens its record to direct checks. Both
// callbacks get the fixture as their user pointer and append to events and messages, which keep
// the order of arrival until a test clears them.
class AcuChannelTest : public testing::Test {
protected:
    void SetUp() override { open(false); }
    void TearDown() override { close(); }

    // An open channel must be closed first, or its pointer is overwritten and never closed. With
    // light set, the channel has no block buffer and feeding it samples fails.
    void open(bool light) {
        SNVLogInit(&log);
        log.target[0] = 0;
        // Many of the messages the tests look for are reported at the reserved level, so without
        // these bits reported() could miss them.
        log.levelMask |= SNV_LOG_RESERVED | SNV_LOG_TRACE;
        log.user = this;
        log.callback = [](uint32_t, const char* message, void* user) {
            static_cast<AcuChannelTest*>(user)->messages.push_back(message);
        };
        shared.events.user = this;
        shared.events.raise = [](uint32_t event, uintptr_t param, void* user) -> int32_t {
            static_cast<AcuChannelTest*>(user)->record(event, param);
            return 0;
        };
        SNVChannelSetup setup{};
        // The setup is local, but the log and the shared record it points to are members, so they
        // outlive the channel that TearDown closes.
        setup.log = &log;
        setup.shared = &shared;
        setup.quiet = light;
        ASSERT_EQ(acu::kOps.openChannel(&channel, &setup), SNV_OK);
    }
    void close() {
        if (channel) acu::kOps.closeChannel(channel);
        // Cleared so that TearDown does nothing after a test has closed the channel itself.
        channel = nullptr;
    }
    AcuChannelType& ch() { return *static_cast<AcuChannelType*>(channel); }

    void record(uint32_t event, uintptr_t param) {
        Event e{};
        e.code = event;
        // What param means depends on the event: a block for the data event, a C string for the
        // tag, bookmark and audio events. For other codes it is left unread and only the code is
        // kept.
        if (event == TTSEVT_DATA) {
            const auto* block = reinterpret_cast<const AcuBlockType*>(param);
            e.bytes.assign(block->samples, block->samples + block->bytes);
            e.duration = block->duration;
            e.capacity = block->capacity;
            e.ipa = block->ipa;
            e.phonemeStart = block->phonemeStart;
            e.text = block->tags;
        } else if (param && (event == TTSEVT_TAG || event == TTSEVT_BOOKMARK || event == TTSEVT_AUDIO)) {
            e.text = reinterpret_cast<const char*>(param);
        }
        events.push_back(std::move(e));
    }

    // Goes through the stage's process, which returns SNV_OK for a block with neither samples nor
    // markers before it reaches PhonBuffer; ending the text takes flush().
    SNVResult feed(SigSampleBlock& block) { return acu::kOps.process(channel, &block); }
    SNVResult flush() { return acu::kOps.flush(channel, nullptr); }
    SNVResult setAudio(uint32_t rate, char coding, const char* destination = "") {
        return acu::kOps.setAudio(channel, destination, "", rate, coding, 0);
    }

    std::vector<Event> only(uint32_t code) const {
        std::vector<Event> out;
        for (const Event& e : events) {
            if (e.code == code) out.push_back(e);
        }
        return out;
    }
    size_t count(uint32_t code) const { return only(code).size(); }
    // Joins the blocks in the order they were raised, so equality with the input shows that no
    // sample was lost, repeated or moved. That holds only when neither a speed change nor the
    // mixer alters the audio.
    std::vector<uint8_t> dataBytes() const {
        std::vector<uint8_t> all;
        for (const Event& e : only(TTSEVT_DATA)) all.insert(all.end(), e.bytes.begin(), e.bytes.end());
        return all;
    }
    // Matches any part of a message, so a test can leave out the line's end or the values it
    // doesn't care about.
    bool reported(const std::string& text) const {
        for (const std::string& m : messages) {
            if (m.find(text) != std::string::npos) return true;
        }
        return false;
    }

    SNVLogContext log{};
    SNVStageShared shared{};
    void* channel = nullptr;
    std::vector<Event> events;
    std::vector<std::string> messages;
};

// SIG's output over a slice of samples, with markers at item positions.
struct SigOutput {
    std::vector<uint8_t> bytes;
    std::vector<std::string> tags;  // kept alive for the markers
    SigSampleBlock block;

    // The block points into this object's own vector, so the object has to live until the feed is
    // over. Capacity counts bytes but length counts items, and they are set independently: a test
    // passes 200 bytes with 5000 items to see the length cut.
    SigOutput(std::vector<uint8_t> samples, uint32_t items) : bytes(std::move(samples)) {
        block.samples = bytes.data();
        block.capacity = static_cast<uint32_t>(bytes.size());
        block.length = items;
    }
    SigOutput& marker(uint32_t position, IpaCode ipa, const std::string& text = "", uint32_t pitch = 100) {
        // Reserved up front because the markers keep c_str() pointers: a growing vector would move
        // its strings, and short ones hold their characters inside the object. At most
        // SIG_MARKER_SLOTS markers may be added.
        tags.reserve(SIG_MARKER_SLOTS);
        tags.push_back(text);
        block.markers[block.markerCount++] = {ipa, text.empty() ? nullptr : tags.back().c_str(), position, pitch};
        return *this;
    }
};

// Taking i % period first makes every period of the 16-bit sine identical: with period 100,
// samples 25 and 125 are both the peak, 8000. The 8-bit codings ignore the period and count 0 to
// 250 over and over, so a second block of 2000 bytes starts at 243 and blocks in the wrong order
// would show.
inline std::vector<uint8_t> periodicSamples(uint32_t count, uint32_t period, char coding) {
    std::vector<uint8_t> out(static_cast<size_t>(count) * AcuBytesPerSample(coding));
    for (uint32_t i = 0; i < count; ++i) {
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * (i % period) / period));
        if (coding == 'l') std::memcpy(&out[2 * i], &v, 2);
        else out[i] = static_cast<uint8_t>(i % 251);
    }
    return out;
}

}  // namespace acu_test
