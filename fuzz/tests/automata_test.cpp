// The automaton target over a sound generated file and over every copy of it
// with one byte changed: each runs without a fault in every preset, before
// libFuzzer has found anything to keep.
#include <gtest/gtest.h>
#include <string>
#include "automa_fixture.h"
#include "fuzz_target.h"

namespace {

using automa_fixture::accept;
using automa_fixture::step;

std::string soundFile() {
    automa_fixture::Description d;
    d.symbols = {"a", "b", "c", "ab"};
    d.classes = {{"A", {1}}, {"B+x", {2, 3}}, {"", {}}, {"?", {9}}};
    d.states = {{step(0, 1, 0), step(1, 2, 2), step(2, 1, 1)},
                {accept(0, 0), accept(9, 0), step(5, 2, 1)},
                {accept(6, 1), accept(8, 2), step(4, 0, 3)}};
    return automa_fixture::write(d, {20, 60, 0}).bytes;
}

void run(const std::string& bytes) {
    ASSERT_EQ(fuzz::automata(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
}

TEST(AutomataTarget, SoundAndChangedFilesRunThrough) {
    const std::string sound = soundFile();
    run(sound);
    for (size_t at = 0; at < sound.size(); ++at) {
        for (uint8_t change : {0x01, 0x80, 0xFF}) {
            std::string changed = sound;
            changed[at] = static_cast<char>(changed[at] ^ change);
            SCOPED_TRACE(at);
            run(changed);
        }
    }
    run("");
}

}  // namespace
