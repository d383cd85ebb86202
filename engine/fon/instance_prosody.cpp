// FON's prosody in the instance's parameters, where the API setters and the
// instance keywords read and change it.
#include "fon/fon_channel.h"

namespace {

bool operator==(const SNVProsodyRange& a, const SNVProsodyRange& b) {
    return a.minimum == b.minimum && a.maximum == b.maximum && a.defaultValue == b.defaultValue;
}

bool operator==(const SNVProsodyScale& a, const SNVProsodyScale& b) {
    return a.low == b.low && a.high == b.high && a.middle == b.middle;
}

// The channel's side of one control.
struct ControlView {
    SNVProsodyRange& range;
    SNVProsodyScale& scale;
    uint32_t& value;
};

struct Controls {
    ControlView pitch, speed, volume;
};

Controls controlsOf(FonChannelType& channel) {
    fon::ProsodyChannel& p = channel.prosody;
    return {{p.baselineRange, p.pitchScale, channel.pitch},
            {p.speedRange, p.speedScale, p.speed},
            {p.volumeRange, p.volumeScale, p.volume}};
}

// seen is the parameters' value when FON last met them. Loading takes a
// value changed there since; storing writes a value FON changed since.
template <class T>
void follow(T& mine, T& theirs, T& seen, bool load) {
    if (load && !(theirs == seen)) mine = theirs;
    if (!load && !(mine == seen)) theirs = mine;
    seen = theirs;
}

void follow(ControlView mine, SNVProsodyControl& theirs, SNVProsodyControl& seen, bool load) {
    follow(mine.range, theirs.range, seen.range, load);
    follow(mine.scale, theirs.scale, seen.scale, load);
    follow(mine.value, theirs.value, seen.value, load);
}

void followAll(FonChannelType& channel, bool load) {
    Controls mine = controlsOf(channel);
    SNVStageProsody& theirs = channel.params->fonProsody;
    SNVStageProsody& seen = channel.seenProsody;
    follow(mine.pitch, theirs.pitch, seen.pitch, load);
    follow(mine.speed, theirs.speed, seen.speed, load);
    follow(mine.volume, theirs.volume, seen.volume, load);
    auto articulation = static_cast<int32_t>(channel.prosody.articulation);
    auto monotonic = static_cast<int32_t>(channel.prosody.monotonic);
    follow(articulation, channel.params->articulation, channel.seenArticulation, load);
    follow(monotonic, channel.params->monotonic, channel.seenMonotonic, load);
    channel.prosody.articulation = static_cast<uint32_t>(articulation);
    channel.prosody.monotonic = static_cast<uint32_t>(monotonic);
}

}  // namespace

void FonLoadProsody(FonChannelType& channel) { followAll(channel, true); }

void FonStoreProsody(FonChannelType& channel) { followAll(channel, false); }
