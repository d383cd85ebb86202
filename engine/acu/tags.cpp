/*
 * Walks the text of control tags with SNVForEachControlTag, which passes each tag's code and value
 * to a lambda. The text takes two paths: one acts inside ACU, setting ch.speedFast or driving
 * ch.mixer, and the other gathers it in ch.block.tags, while AcuDeliverTags turns such text into
 * events. The mixer is made by the first console line, so playing an item may have to run one
 * first.
 */
#include "acu/tags.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "acu/mixer_output.h"
#include "core/text/control_tags.h"
#include "stts.h"

namespace acu {
namespace {

constexpr size_t kTagValueSize = 512;

// A console line on the channel's mixer, made by the first: the channel's
// format, no play delay (the line runs where its clip is to start), the
// instance's URL settings.
void consoleCommand(AcuChannelType& ch, const char* command) {
    if (mixerConsole(&ch.mixer, mixerFormatOf(ch), command, 0, ch.url, ch.log))
        SNVReport(SNV_LOG_ERROR, ch.log, "Mixer Capability: Fatal Error.\n");
}

// The item's samples from the voice's ".eps" file, played alone from the
// next block on.
void playItem(AcuChannelType& ch, const char* name) {
    const AcuItem* item = AcuFindItem(ch.items, name);
    if (!item) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "Prerecorded item \"%s\" not found\n", name);
        return;
    }
    // The item is added to an existing mixer, so a console line is run just to have one made;
    // without a mixer after that, the item is skipped.
    if (!ch.mixer) consoleCommand(ch, "(showtrack=NULL)");
    if (!ch.mixer) return;
    char path[SNV_PATH_SIZE + 8];
    std::snprintf(path, sizeof path, "%s.eps", ch.items->base);
    if (mixerSourceFromFile(ch.mixer, path, item->number, 0)) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Mixer Capability: Fatal Error.\n");
    }
}

// A console line that holds a "play" command: its clip plays alone.
bool playsAlone(const char* line) {
    std::string command;
    // Letters are lowered and spaces dropped until a separator or the end, where the collected
    // command is tested: "(vol=3; PLAY = x)" yields "", "vol=3" and then "play=x", which matches.
    for (const char* c = line;; ++c) {
        if (*c && *c != ';' && *c != '(' && *c != ')') {
            if (*c != ' ') command += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            continue;
        }
        if (command.rfind("play=", 0) == 0) return true;
        command.clear();
        if (!*c) return false;
    }
}

}  // namespace

void scanMarkerTags(AcuChannelType& ch, const SigSampleBlock& input) {
    const uint32_t count = input.markerCount < SIG_MARKER_SLOTS ? input.markerCount : SIG_MARKER_SLOTS;
    for (uint32_t m = 0; m < count; ++m) {
        SNVForEachControlTag<kTagValueSize>(input.markers[m].tags, [&](uint32_t code, const char* value) {
            // The last speed tag of the output wins. The value is stored unchecked; KnobElab
            // refuses what lies outside 50..150, including the 0 that atoi gives for text without
            // a number.
            if (code == SNV_TAG_SPEEDFAST) ch.speedFast = std::atoi(value);
        });
    }
}

// Only looks and runs nothing. An item the voice lacks starts no clip, though runMixerTags will
// still report it.
bool startsClip(const AcuChannelType& ch, const char* tags) {
    bool found = false;
    if (!tags) return false;
    SNVForEachControlTag<kTagValueSize>(tags, [&](uint32_t code, const char* value) {
        if (code == SNV_TAG_AUDIO) found = found || playsAlone(value);
        else if (code == SNV_TAG_SILENCE && value[0]) found = found || AcuFindItem(ch.items, value);
    });
    return found;
}

void runMixerTags(AcuChannelType& ch, const char* tags) {
    if (!tags) return;
    SNVForEachControlTag<kTagValueSize>(tags, [&](uint32_t code, const char* value) {
        if (code == SNV_TAG_AUDIO && value[0]) consoleCommand(ch, value);
        else if (code == SNV_TAG_SILENCE && value[0]) playItem(ch, value);
    });
}

void appendBlockTags(AcuChannelType& ch, const char* tags) {
    if (!tags || !tags[0]) return;
    const size_t have = std::strlen(ch.block.tags);
    const size_t add = std::strlen(tags);
    // Equality is refused too, as the terminator needs a byte. A text that doesn't fit is dropped
    // whole, and a later, shorter one may still go in: after 302 characters, another 302 are
    // refused but 202 are taken.
    if (have + add >= sizeof ch.block.tags) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "Too long control tag\n");
        return;
    }
    std::memcpy(ch.block.tags + have, tags, add + 1);
}

}  // namespace acu

void AcuDeliverTags(AcuChannelType& ch, const char* tags) {
    if (!tags || !tags[0]) return;
    SNVForEachControlTag<acu::kTagValueSize>(tags, [&](uint32_t code, const char* value) {
        if (code == SNV_TAG_BOOKMARK) SNVRaiseEvent(ch.shared, TTSEVT_BOOKMARK, reinterpret_cast<uintptr_t>(value));
        else if (code == SNV_TAG_AUDIO) SNVRaiseEvent(ch.shared, TTSEVT_AUDIO, reinterpret_cast<uintptr_t>(value));
    });
    // Raised last and unsplit, so it also shows tags that have no event of their own, such as the
    // speed tag.
    SNVRaiseEvent(ch.shared, TTSEVT_TAG, reinterpret_cast<uintptr_t>(tags));
}
