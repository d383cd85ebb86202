// The unit list of a phrase: items per algorithm, the durations and pitches
// of rebuilt halves, explicit durations, the durations written back, and
// the unit records handed to SIG with their inserts.
#include "cat/unit_list.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cat/unit_writer.h"
#include "cat_fixture.h"

namespace {

using cattest::Database;
using cattest::Phrase;

// A unit record as handed over, with its texts kept.
struct Handed {
    CatUnitType unit;
    // The texts are copied at the step that hands the unit over, so the tests do not depend on how
    // long the unit's own pointers hold. Null becomes an empty text here; a test that must tell
    // the two apart looks at the unit itself.
    std::string name;
    std::string tags;
};

// A fixture that steps CatProcess through a phrase and keeps two views of it: the item list as it
// was built and the units then handed over. Phrases and databases belong to the tests; the channel
// lasts for a whole test, so several runs can follow each other on it.
class UnitListTest : public testing::Test {
protected:
    // Runs the phrase through CAT as a text of its own, read with a voice
    // whose algorithm is the one given, and keeps every unit handed over.
    std::vector<Handed> run(Phrase& phrase, uint8_t algorithm) {
        c.ch.voiceAlgorithm = algorithm;
        // Set for each run because the runs of a test share one channel, and an algorithm tag of
        // one phrase must not reach into the next.
        c.shared.cat.newText = 1;
        items.clear();
        std::vector<Handed> units;
        // The bound ends a run that never reaches its closing unit; the checks on the results then
        // fail instead of the test hanging.
        for (int step = 0; step < 500; ++step) {
            const SNVResult r = CatProcess(c.ch, phrase.get());
            EXPECT_FALSE(SNV_IS_ERROR(r));
            // Taken at the one state where the list is complete. Only itemCount entries belong to
            // the phrase, whatever else the channel's items hold.
            if (c.ch.state == CAT_LIST_BUILT) items.assign(c.ch.items.begin(), c.ch.items.begin() + c.ch.itemCount);
            if (c.ch.state != CAT_UNIT_READY) continue;
            // A unit of kind 0 marks the end of the phrase and is not kept.
            if (c.ch.unit.kind == 0) break;
            const CatUnitType& u = c.ch.unit;
            units.push_back({u, u.name ? u.name : "", u.tags ? u.tags : ""});
        }
        return units;
    }
    std::vector<uint8_t> algorithms() const {
        std::vector<uint8_t> a;
        for (const CatItemType& item : items) a.push_back(item.algorithm);
        return a;
    }
    // In milliseconds for rebuilt items, but in percent for copies that are stretched, as 1500 in
    // the explicit durations below.
    std::vector<uint32_t> durations() const {
        std::vector<uint32_t> d;
        for (const CatItemType& item : items) d.push_back(item.duration);
        return d;
    }

    cattest::Channel c;
    std::vector<CatItemType> items;  // as the phrase's list was built
};

using Algorithms = std::vector<uint8_t>;

TEST_F(UnitListTest, RunsCarryTheAlgorithmOnTheirLastItemUnlessAPhonemeHasTags) {
    // Each phoneme gives two items, one for each half, so o is items 4 and 5. In the expected
    // lists 0 goes with COPIA, 1 with CONCATENAZIONE and 2 with SEQUENS. With two units the runs
    // are a l and o, and so the 1 stands on items 3 and 5.
    Database one({{{{"a"}, {"l"}, {"o"}}}});
    Database two({{{{"a"}, {"l"}}}, {{{"o"}}}});
    // The first and last of these change the algorithm from their phoneme on; the middle one
    // changes only the speed, yet is enough to mark the whole run.
    char cs[] = "\\Cs", v[] = "\\v+", cp[] = "\\Cp";
    const struct {
        const char* what;
        Database* db;
        uint8_t algorithm;
        char* tagsOfO;
        Algorithms items;
    } cases[] = {
        {"COPIA, one unit", &one, CAT_COPIA, nullptr, {0, 0, 0, 0, 0, 0}},
        {"CONCATENAZIONE, one unit", &one, CAT_CONCATENAZIONE, nullptr, {0, 0, 0, 0, 0, 1}},
        {"RIAGGIUSTA, as CONCATENAZIONE", &one, CAT_RIAGGIUSTA, nullptr, {0, 0, 0, 0, 0, 1}},
        {"two units: a run each", &two, CAT_CONCATENAZIONE, nullptr, {0, 0, 0, 1, 0, 1}},
        {"a tagged phoneme: the whole run", &one, CAT_CONCATENAZIONE, v, {1, 1, 1, 1, 1, 1}},
        {"SEQUENS from o on closes the run", &one, CAT_COPIA, cs, {0, 0, 0, 1, 2, 2}},
        {"COPIA from o on", &one, CAT_SEQUENS, cp, {2, 2, 2, 2, 0, 0}},
    };
    for (const auto& k : cases) {
        c.use({k.db->get()});
        Phrase phrase({"a", "l", "o"});
        phrase[2].tags = k.tagsOfO;
        run(phrase, k.algorithm);
        EXPECT_EQ(algorithms(), k.items) << k.what;
    }
}

// An algorithm tag holds for the rest of its text, not for the next one:
// a later text starts with the voice's algorithm again.
TEST_F(UnitListTest, AnAlgorithmTagEndsWithItsText) {
    Database db({{{{"a"}, {"l"}, {"o"}}}});
    c.use({db.get()});
    char cs[] = "\\Cs";
    Phrase tagged({"a", "l", "o"});
    tagged[2].tags = cs;
    run(tagged, CAT_COPIA);
    ASSERT_EQ(algorithms(), (Algorithms{0, 0, 0, 1, 2, 2})) << "SEQUENS from o on";
    // A new phrase on the same channel, so whatever the tag left behind there would show in its
    // items.
    Phrase plain({"a", "l", "o"});
    run(plain, CAT_COPIA);
    EXPECT_EQ(algorithms(), (Algorithms{0, 0, 0, 0, 0, 0})) << "the next text";
}

TEST_F(UnitListTest, PausesAreRebuiltOneByOneInAnyAlgorithm) {
    // The unit holds both pauses next to a, so they could have been copied along with it; their
    // items carry 2 all the same.
    Database db({{{{"#"}, {"a"}, {"#"}}}});
    c.use({db.get()});
    Phrase phrase({"#", "a", "#"});
    run(phrase, CAT_COPIA);
    EXPECT_EQ(algorithms(), (Algorithms{2, 2, 0, 1, 2, 2})) << "the run of a, closed by the pause after it";
}

TEST_F(UnitListTest, RebuiltHalvesShareThePhonemesDurationAndPitchMovement) {
    Database db({{{{"a"}, {"l"}, {"o"}}}});
    c.use({db.get()});
    // a: left half 5 ms, right half 10 ms.
    CatDemiphone& left = db.get()->demiphones[0];
    // Durations in the database count 1/100 ms, so 500 is 5 ms.
    left.durationPitch = CatPackDemiphone(500, 100);
    // The right half is moved up to the new end of the left one, so that no gap opens between
    // them.
    db.get()->demiphones[1].start = left.start + 500;
    Phrase phrase({"a", "l", "o"});
    phrase[0].duration = 91;
    phrase[0].pitch = 100;
    phrase[1].pitch = 201;
    phrase[1].duration = 100;
    phrase[2].pitch = 103;
    phrase[2].duration = 0;
    // A phoneme's pitch moves towards that of the next one, so the last phoneme needs the end
    // record's pitch as its goal.
    phrase[3].pitch = 100;  // the end record
    run(phrase, CAT_SEQUENS);
    ASSERT_EQ(items.size(), 6u);
    const struct {
        // The left half counts on from the phoneme's pitch, the right half back from the next
        // one's. For a that is 100 + 34 and 201 - 67, both 134. For o each half moves by -1.5,
        // rounded to -2, so the left one ends at 101 while the right one starts at 102.
        uint32_t duration, start, end;
    } expected[] = {
        {30, 100, 134},                 // 500 x 91 / 1500; 101 x 500 / 1500 = 33.7
        {61, 134, 201},                 // 1000 x 91 / 1500 = 60.7
        {50, 201, 152},                 // -98 / 2 = -49
        {50, 152, 103}, {0, 103, 101},  // -3 / 2 = -1.5, away from zero
        {0, 102, 100},
    };
    for (uint32_t i = 0; i < 6; ++i) {
        const CatItemType& item = items[i];
        EXPECT_EQ(item.duration, expected[i].duration) << i;
        EXPECT_EQ(item.startPitch, expected[i].start) << i;
        EXPECT_EQ(item.endPitch, expected[i].end) << i;
    }
    run(phrase, CAT_SEQUENSSOLOTONO);
    // The 91, 100 and 0 ms asked for have no effect here: each half keeps its length from the
    // database, 5 ms for the one shortened above.
    EXPECT_EQ(durations(), (std::vector<uint32_t>{5, 10, 10, 10, 10, 10})) << "the recorded durations";
    EXPECT_EQ(algorithms(), (Algorithms{2, 2, 2, 2, 2, 2}));
}

TEST_F(UnitListTest, ExplicitDurationsRescaleTheirSpan) {
    Database db({{{{"a"}, {"l"}, {"o"}, {"a"}}}});
    c.use({db.get()});
    char start600[] = "\\dur=600", start50[] = "\\dur=50", end[] = "\\durEnd";
    // A span runs from the phoneme with the start tag up to the one with the end tag, which is
    // itself outside: with the end on o only a and l are stretched. 50 ms for their 200 would be
    // 25 percent, so that case leaves them as they are.
    const struct {
        const char* what;
        uint8_t algorithm;
        char* startTags;
        uint16_t phonemeDuration;
        std::vector<uint32_t> durations;
        Algorithms items;
    } cases[] = {
        // a and l: four halves of 50 ms, 200 ms asked three times over.
        {"SEQUENS", CAT_SEQUENS, start600, 100, {150, 150, 150, 150, 50, 50, 50, 50}, {7, 7, 7, 7, 2, 2, 2, 2}},
        {"below 30 percent", CAT_SEQUENS, start50, 100, {50, 50, 50, 50, 50, 50, 50, 50}, {2, 2, 2, 2, 2, 2, 2, 2}},
        // Every item of a and l lasts 0 ms: nothing to stretch.
        {"a span of 0 ms", CAT_SEQUENS, start600, 0, {0, 0, 0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 2}},
        // Recorded 40 ms, 600 asked: 1500 percent.
        {"COPIA", CAT_COPIA, start600, 100, {1500, 1500, 1500, 1500, 0, 0, 0, 0}, {6, 6, 6, 6, 0, 0, 0, 0}},
    };
    for (const auto& k : cases) {
        Phrase phrase({"a", "l", "o", "a"});
        for (uint32_t n = 0; n < 4; ++n) phrase[n].duration = k.phonemeDuration;
        phrase[0].tags = k.startTags;
        phrase[2].tags = end;
        run(phrase, k.algorithm);
        EXPECT_EQ(durations(), k.durations) << k.what;
        EXPECT_EQ(algorithms(), k.items) << k.what;
    }
}

TEST_F(UnitListTest, WrittenBackDurationsAreWhatTheUnitsLastAtTheSpeedInForce) {
    Database db({{{{"a"}, {"l"}, {"o"}}}});
    c.use({db.get()});
    char slower[] = "\\v=50%";
    const struct {
        const char* what;
        uint8_t algorithm;
        char* tagsOfL;
        std::vector<uint16_t> written;
    } cases[] = {
        {"SEQUENS", CAT_SEQUENS, nullptr, {90, 70, 100}},
        {"SEQUENS, l and o at half speed", CAT_SEQUENS, slower, {90, 140, 200}},
        {"COPIA: the recordings", CAT_COPIA, nullptr, {20, 20, 20}},
        {"COPIA at half speed", CAT_COPIA, slower, {20, 40, 40}},
    };
    for (const auto& k : cases) {
        Phrase phrase({"a", "l", "o"});
        phrase[0].duration = 90;
        phrase[1].duration = 70;
        // The tag stands on l but holds on for o, so both double: 70 to 140 and 100 to 200, while
        // a before it keeps 90.
        phrase[1].tags = k.tagsOfL;
        const std::vector<Handed> units = run(phrase, k.algorithm);
        std::vector<uint16_t> written;
        for (uint32_t n = 0; n < 3; ++n) written.push_back(phrase[n].duration);
        EXPECT_EQ(written, k.written) << k.what;
        // 128 is normal speed, so half speed is 64.
        EXPECT_EQ(c.ch.textProsody.speed.value, k.tagsOfL ? 64u : 128u) << "the speed of the last unit handed";
        EXPECT_EQ(c.params.catProsody.speed.value, 128u) << "the instance's: a tag's speed is the text's";
        ASSERT_EQ(units.size(), 6u) << k.what;
        // Only rebuilt units give their duration in milliseconds; that of a copy can be a
        // percentage, so its halves would not add up to the phoneme's duration.
        if (k.algorithm == CAT_SEQUENS) {
            for (uint32_t n = 0; n < 3; ++n)
                EXPECT_EQ(units[2 * n].unit.duration + units[2 * n + 1].unit.duration, written[n]) << k.what << n;
        }
    }
}

TEST_F(UnitListTest, HandedUnitsCarryTheProsodyInForce) {
    Database db({{{{"a"}, {"l"}}}});
    c.use({db.get()});
    char tags[] = "\\v=50%\\t=200Hz\\V50";
    Phrase phrase({"a", "l"});
    phrase[0].tags = tags;
    phrase[0].word = 7;
    const std::vector<Handed> units = run(phrase, CAT_CONCATENAZIONE);
    ASSERT_EQ(units.size(), 4u);
    const CatUnitType& first = units[0].unit;
    EXPECT_EQ(first.kind, 1) << "a descriptor's sample file";
    EXPECT_EQ(units[0].name, "test");
    EXPECT_EQ(units[0].tags, tags);
    // The tag text goes out with the first half only, so that it is not acted on twice.
    EXPECT_EQ(units[1].tags, "") << "the same phoneme";
    EXPECT_EQ(first.word, 7u);
    EXPECT_EQ(first.algorithm, CAT_SCALING) << "a copy at another speed is scaled";
    EXPECT_EQ(first.duration, 200u) << "percent";
    EXPECT_EQ(first.startPitch, 200u);
    EXPECT_EQ(first.endPitch, 200u);
    // Half of 13107, the gain of 1.0, with the fraction of 6553.5 cut off.
    EXPECT_EQ(first.startGain, 6553u);
    EXPECT_EQ(first.start, 1u);
    // From 1 to 1001 in 1/100 ms: the 10 ms of the recorded half.
    EXPECT_EQ(first.end, 1001u);
    EXPECT_EQ(first.meanPitch, 100u);
    EXPECT_EQ(first.voicing, '0');
    EXPECT_EQ(first.pitchMarks, 1);
    EXPECT_EQ(first.phoneme, cattest::code("a"));
}

TEST_F(UnitListTest, InsertsComeBeforeTheirPhonemesUnit) {
    Database db({{{{"a"}, {"s"}}}});
    c.use({db.get()});
    // The insert beep has only a start; far.raw has a start, a length and, after the semicolon, a
    // gain. The speed tag between them makes no unit.
    char tags[] = "\\xbeep,0.5\\v+\\wfar.raw,1.25,0.5;0.5 ";
    Phrase phrase({"a", "s"});
    phrase[1].tags = tags;
    const std::vector<Handed> units = run(phrase, CAT_COPIA);
    // Two halves of a, the two inserts in the order of the text, then two halves of s.
    ASSERT_EQ(units.size(), 6u);
    const CatUnitType& x = units[2].unit;
    EXPECT_EQ(x.kind, 1);
    EXPECT_EQ(units[2].name, "beep");
    EXPECT_EQ(x.start, 50000u);
    // An end one below the start stands for a missing length.
    EXPECT_EQ(x.end, 49999u) << "no length: to the end of the samples";
    EXPECT_EQ(x.startGain, 13107u);
    EXPECT_EQ(x.phoneme, FON_CODE_UNKNOWN);
    EXPECT_EQ(x.tags, nullptr);
    const CatUnitType& w = units[3].unit;
    EXPECT_EQ(w.kind, 2);
    EXPECT_EQ(units[3].name, "far.raw");
    EXPECT_EQ(w.start, 125000u);
    // 1.25 s is 125000 in 1/100 ms, and the length of 0.5 s adds 50000.
    EXPECT_EQ(w.end, 175000u);
    EXPECT_EQ(w.startGain, 6553u);
    EXPECT_EQ(w.endGain, 6553u);
    EXPECT_EQ(units[4].tags, tags) << "then the phoneme's own unit";
    EXPECT_EQ(units[4].unit.voicing, 'u');
}

TEST_F(UnitListTest, TheTapWritesAUnitAsAKeyedBlock) {
    Database db({{{{"a"}}}});
    c.use({db.get()});
    Phrase phrase({"a"});
    char tags[] = "\\t+";  // a semitone up: 105 Hz, 105 percent
    phrase[0].tags = tags;
    phrase[0].pitch = 120;
    c.ch.algorithm = CAT_SEQUENS;
    std::string text;
    // The trace is passed as a plain function, which a lambda can become only without captures, so
    // it reaches the text through this static pointer. It is set before the first write and points
    // to a local of this test.
    static std::string* sink;
    sink = &text;
    auto trace = [](const char* line, FILE*) -> void* {
        *sink += line;
        return nullptr;
    };
    // Stops at the first unit, the left half of a, whose borders 1 and 1001 are written in seconds
    // as 0.000010 and 0.010010. The pitch of 120 at 105 percent gives the 126 in the F0 line.
    for (int step = 0; step < 20 && !(c.ch.state == CAT_UNIT_READY); ++step) CatProcess(c.ch, phrase.get());
    // The trace ignores the stream it is given, so nothing reaches stdout.
    SNVWriteCatUnit(stdout, c.ch, trace);
    EXPECT_EQ(text,
              "BEGIN\nPRELOADED = test\nALGO = SEQUENS\nFONEMA = a\nIPACODE = -1\nESCAPE = \\t+\n"
              "CONFINI = 0.000010 0.010010\nDURATA = 50\nF0 = 126 115\nGUADAGNO = 1.000000 1.000000\n"
              "TIPOVOC = 0\nNMARKERS = 1\nEND\n\n");
    text.clear();
    // An emptied unit has kind 0, the same mark at which run() stops.
    c.ch.unit = {};
    SNVWriteCatUnit(stdout, c.ch, trace);
    EXPECT_EQ(text, "") << "the end of a phrase is not written";
}

}  // namespace
