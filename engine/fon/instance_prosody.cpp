// FON's prosody in the instance's parameters, where the API setters and the
// instance keywords read and change it. A text's tags change FON's own
// values only: the instance's are the interface's and the voice's.
#include "fon/channel.h"

namespace {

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
// value changed there since, taking takes every value; storing writes a
// value FON changed since.
enum class Follow { Load, Take, Store };

template <class T>
void follow(T& mine, T& theirs, T& seen, Follow how) {
    if (how == Follow::Take || (how == Follow::Load && theirs != seen)) mine = theirs;
    if (how == Follow::Store && mine != seen) theirs = mine;
    seen = theirs;
}

void follow(ControlView mine, SNVProsodyControl& theirs, SNVProsodyControl& seen, Follow how) {
    follow(mine.range, theirs.range, seen.range, how);
    follow(mine.scale, theirs.scale, seen.scale, how);
    follow(mine.value, theirs.value, seen.value, how);
}

void followAll(FonChannelType& channel, Follow how) {
    Controls mine = controlsOf(channel);
    SNVStageProsody& theirs = channel.params->fonProsody;
    SNVStageProsody& seen = channel.seenProsody;
    follow(mine.pitch, theirs.pitch, seen.pitch, how);
    follow(mine.speed, theirs.speed, seen.speed, how);
    follow(mine.volume, theirs.volume, seen.volume, how);
    auto articulation = static_cast<int32_t>(channel.prosody.articulation);
    auto monotonic = static_cast<int32_t>(channel.prosody.monotonic);
    follow(articulation, channel.params->articulation, channel.seenArticulation, how);
    follow(monotonic, channel.params->monotonic, channel.seenMonotonic, how);
    channel.prosody.articulation = static_cast<uint32_t>(articulation);
    channel.prosody.monotonic = static_cast<uint32_t>(monotonic);
}

}  // namespace

void FonLoadProsody(FonChannelType& channel) { followAll(channel, Follow::Load); }

void FonTakeInstanceProsody(FonChannelType& channel) { followAll(channel, Follow::Take); }

void FonStoreProsody(FonChannelType& channel) { followAll(channel, Follow::Store); }
