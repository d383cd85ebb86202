// Choosing demiphones on hand-built databases: the score's terms, ties,
// whole-phrase units, and a phrase's steps through the channel.
#include "cat/selection.h"
#include <gtest/gtest.h>
#include "cat_fixture.h"

namespace {

using cattest::Database;
using cattest::Phone;
using cattest::Phrase;

// The target points into the phrase and the matrix, so both must outlive it. The count leaves out
// the end record.
cat::SelectionTarget targetOf(Phrase& phrase, const CatSimilarityMatrix* similarity) {
    return {phrase.get()->phonemes, phrase.count(), phrase.get()->modality, &cattest::kTable, similarity};
}

// The matrix is built once for each test from the fixture's table, and the unique_ptr deletes it
// as CatFreeSimilarity would. Results of a selection land in item and parts.
class SelectionTest : public testing::Test {
protected:
    SelectionTest() {
        void* m = nullptr;
        CatBuildSimilarity(&m, "test", const_cast<TabellaFonemi*>(&cattest::kTable));
        matrix.reset(static_cast<CatSimilarityMatrix*>(m));
    }
    // Overwrites item and parts, so a test must check them before it selects again. The default
    // arguments mean nothing chosen before and the default rules.
    bool select(Phrase& phrase, std::vector<const dbunita*> dbs, uint32_t t, const cat::PreviousChoice& previous = {},
                cat::SelectionRules rules = {}) {
        return cat::selectDemiphone(targetOf(phrase, matrix.get()), {dbs.data(), static_cast<uint32_t>(dbs.size())}, t,
                                    previous, rules, &item, &parts);
    }
    std::unique_ptr<CatSimilarityMatrix> matrix;
    cat::SelectedItem item{};
    cat::ScoreParts parts{};
};

TEST_F(SelectionTest, AlikeAloneTheScoreIsTheLabelTermAndOneTimesTen) {
    Database db({{{{"a"}}}});
    Phrase phrase({"a"});
    ASSERT_TRUE(select(phrase, {db.get()}, 0));
    // Label U against U is 25, times 10; the similarity sum starts at 1.
    EXPECT_EQ(parts.label, 250);
    EXPECT_EQ(parts.similarity, 1);
    EXPECT_EQ(parts.join, 0) << "nothing chosen before";
    EXPECT_EQ(parts.multiplier, 10);
    // The terms are added before they are multiplied: (250 + 1 + 0) x 10.
    EXPECT_EQ(parts.score, 2510);
    EXPECT_EQ(item.length, 1);
    EXPECT_EQ(item.firstDemiphone, 0u);
}

// Demiphone 0 starts at sample 1 and lasts 1000, so the previous choice ends at 1001, just where
// demiphone 1 starts.
TEST_F(SelectionTest, ContinuingTheSameUnitAddsOneAndJoinsWithoutAGap) {
    Database db({{{{"a"}}}});
    Phrase phrase({"a"});
    const CatDemiphone& left = db.get()->demiphones[0];
    const cat::PreviousChoice previous{true, db.get(), 0, 0, left.start + CatDemiphoneDuration(left)};
    ASSERT_TRUE(select(phrase, {db.get()}, 1, previous));
    EXPECT_EQ(parts.similarity, 2) << "1, and 1 for going on where the previous choice ended";
    // Same pitch: 600; durations in proportion 1: 200 - 100.
    EXPECT_EQ(parts.join, 700);
    EXPECT_EQ(parts.multiplier, 5) << "a one-demiphone right half";
    // 252 is the label term of 250 and the similarity of 2; the whole comes to 4760.
    EXPECT_EQ(parts.score, 5 * (252 + 700));
    EXPECT_EQ(item.firstDemiphone, 1u);
}

// The last number of each candidate is the target demiphone, counted two to a phoneme: 2 is the
// left half of the phrase's a, 5 the right half of its n. The previous choice has a pitch of 100.
TEST_F(SelectionTest, TheJoinWeighsPitchAndDurationsAndSoftensConsonants) {
    // Unit 0 is the previous choice; unit 1 offers the candidates.
    Database db({{{{"a", FON_LABEL_U, 100}}},
                 {{{"l", FON_LABEL_U, 150}, {"a", FON_LABEL_U, 150}}},
                 {{{"a", FON_LABEL_U, 100}, {"n", FON_LABEL_U, 100}}}});
    const CatDemiphone& p = db.get()->demiphones[0];
    const cat::PreviousChoice previous{true, db.get(), 0, 0, p.start + CatDemiphoneDuration(p)};
    Phrase phrase({"s", "a", "n"});
    const cat::SelectionTarget target = targetOf(phrase, matrix.get());
    // 50 Hz apart: (300 - 150) x 2, and 100 for durations in proportion.
    EXPECT_EQ(cat::joinScore(target, {db.get(), 1, 1, 2}, previous), 400);
    // A nasal after the third demiphone without voiced neighbours: x 3 / 5.
    EXPECT_EQ(cat::joinScore(target, {db.get(), 2, 1, 5}, previous), 700 * 3 / 5);
    EXPECT_EQ(cat::joinScore(target, {db.get(), 1, 1, 2}, {}), 0) << "nothing chosen before";
}

// Four candidates score the same. The search meets database 1 before database 0 and unit 0 before
// unit 1, so letting an equal score replace the best one would change the result.
TEST_F(SelectionTest, OfEqualCandidatesTheFirstMetWinsLaterDatabasesFirst) {
    Database first({{{{"a"}}}, {{{"a"}}}});
    Database second({{{{"a"}}}, {{{"a"}}}});
    Phrase phrase({"a"});
    ASSERT_TRUE(select(phrase, {first.get(), second.get()}, 0));
    EXPECT_EQ(item.database, 1);
    EXPECT_EQ(item.unit, 0u);
}

// Units 0 to 3 offer each phoneme with its label, so a choice piece by piece is possible and the
// phrase units have to outscore it. Units 4 and 5 hold the same phonemes; only the class letter, D
// or i, tells them apart for the modality.
TEST_F(SelectionTest, APhraseUnitOfTheModalityIsTakenWhole) {
    const std::vector<Phone> phrasePhones = {
        {"#", FON_LABEL_P}, {"`o", FON_LABEL_S}, {"l"}, {"a", FON_LABEL_Y}, {"@", FON_LABEL_P}};
    Database db({{{{"`o", FON_LABEL_S}}},
                 {{{"l"}}},
                 {{{"a", FON_LABEL_Y}}},
                 {{{"@", FON_LABEL_P}}},
                 {phrasePhones, 'D'},
                 {phrasePhones, 'i'}});
    for (const auto& [modality, unit] : {std::pair{'I', 5u}, std::pair{'D', 4u}}) {
        Phrase phrase({"`o/S", "l", "a/Y", "@/P"}, modality);
        ASSERT_TRUE(select(phrase, {db.get()}, 0)) << modality;
        EXPECT_EQ(item.unit, unit) << modality;
        // Three phonemes of two halves each; the final pause is not part of the item.
        EXPECT_EQ(item.length, 6) << "the phrase between the unit's pauses";
        EXPECT_GT(parts.score, 4999999) << modality;
    }
}

// Starting at the left half of a, the item grows to both halves only if the rule is on and what
// follows in the unit can stand before what follows in the phrase. Here l passes for the final
// pause but not for p.
TEST_F(SelectionTest, ParityExtensionTakesTheRightHalfBeforeAFinalPause) {
    Database db({{{{"a"}, {"l"}}}});
    Phrase phrase({"a", "@"});
    cat::SelectionRules rules;
    rules.parityExtension = true;
    ASSERT_TRUE(select(phrase, {db.get()}, 0, {}, rules));
    EXPECT_EQ(item.length, 2) << "the unit's last phoneme but one, before the phrase's final pause";
    Phrase before({"a", "p"});
    ASSERT_TRUE(select(before, {db.get()}, 0, {}, rules));
    EXPECT_EQ(item.length, 1) << "l and p cannot stand for each other";
    rules.parityExtension = false;
    ASSERT_TRUE(select(phrase, {db.get()}, 0, {}, rules));
    EXPECT_EQ(item.length, 1);
}

// Drives CatProcess step by step on one channel, as a test of the states as well as of the choices
// made.
class ChannelTest : public testing::Test {
protected:
    // Runs the channel until it hands SIG the end of the phrase.
    std::vector<SNVResult> run(Phrase& phrase) {
        std::vector<SNVResult> results;
        // The limit of 100 steps keeps a channel that never reaches the end of its phrase from
        // hanging the test.
        for (int step = 0; step < 100 && !(c.ch.state == CAT_UNIT_READY && c.ch.unit.kind == 0); ++step) {
            results.push_back(CatProcess(c.ch, phrase.get()));
            // The list is measured in the state where it stands built, not after the run. If that
            // state is never seen, lengths stays 0 and the checks on it fail.
            if (c.ch.state == CAT_LIST_BUILT) lengths = selectedLengths();
        }
        return results;
    }
    uint32_t selectedLengths() const {
        uint32_t sum = 0;
        for (uint32_t n = 0; n < c.ch.selectedCount; ++n) sum += c.ch.selected[n].length;
        return sum;
    }
    cattest::Channel c;
    uint32_t lengths = 0;
};

TEST_F(ChannelTest, APhraseIsSelectedOneDemiphoneAStepThenItsEndGoesToSig) {
    Database db({{{{"a"}, {"l"}}}, {{{"o"}}}});
    c.use({db.get()});
    Phrase phrase({"a", "l", "o"});
    const std::vector<SNVResult> results = run(phrase);
    EXPECT_EQ(lengths, 6u) << "two demiphones a phoneme";
    EXPECT_EQ(c.events, std::vector<uint32_t>{12u}) << "the phoneme event, once";
    EXPECT_EQ(c.ch.unit.kind, 0) << "the end of the phrase";
    for (SNVResult r : results) EXPECT_EQ(r, SNV_OK);
    // Once the end has been handed over, it takes one more step before the channel asks for input.
    EXPECT_EQ(CatProcess(c.ch, phrase.get()), SNV_OK);
    EXPECT_EQ(c.ch.state, CAT_NEEDS_INPUT);
}

// Each half of p is missed on its own, hence two warnings; the two a phonemes still give 2 x 2 = 4
// demiphones.
TEST_F(ChannelTest, APhonemeNoDatabaseHoldsIsSkippedAndTheNextHasNoJoin) {
    Database db({{{{"a"}}}});
    c.use({db.get()});
    // The trace lines checked below are written only when the selection trace is on.
    c.params.traceSelection = 'S';
    Phrase phrase({"a", "p", "a"});
    const std::vector<SNVResult> results = run(phrase);
    EXPECT_EQ(std::count(results.begin(), results.end(), SNV_WARN_CAT_MISSING_PHONEME), 2);
    EXPECT_TRUE(c.log.saw("Missing phoneme <p> (code 10) in speech database\n")) << c.log.all();
    EXPECT_TRUE(c.log.saw("p   <BUCO>\n")) << c.log.all();
    EXPECT_TRUE(c.log.saw("a   SS <{ a } > D\n")) << c.log.all();
    EXPECT_EQ(lengths, 4u);
}

TEST_F(ChannelTest, SelectionTagsSwitchTheRulesUntilTheDefaults) {
    Database db({{{{"a"}}}});
    c.use({db.get()});
    Phrase phrase({"a"});
    // The phrase keeps just a pointer to this array, so it has to last through the run.
    char tags[] = "\\Cc\\Cx\\CE";
    phrase[0].tags = tags;
    run(phrase);
    // One tag string holds three tags: the first two switch a rule off, the third switches one on.
    EXPECT_FALSE(c.ch.rules.joinCost);
    EXPECT_FALSE(c.ch.rules.continuation);
    EXPECT_TRUE(c.ch.rules.parityExtension);
    CatSetDefaults(c.ch);
    EXPECT_TRUE(c.ch.rules.joinCost);
    EXPECT_TRUE(c.ch.rules.continuation);
}

TEST_F(ChannelTest, TheLastItemOfAFullListIsWrittenOverWithAWarning) {
    Database db({{{{"a"}}}});
    c.use({db.get()});
    Phrase phrase({"a", "a"});
    ASSERT_EQ(CatProcess(c.ch, phrase.get()), SNV_OK);
    // Sets the count one short of full instead of selecting that many items. The next step fills
    // the last place and already warns; the one after it writes over that place and leaves the
    // count alone.
    c.ch.selectedCount = CAT_MAX_ITEMS - 1;
    EXPECT_EQ(CatProcess(c.ch, phrase.get()), SNV_WARN_CAT_LIST_FULL) << "the 2047th item";
    EXPECT_EQ(c.ch.selectedCount, CAT_MAX_ITEMS);
    EXPECT_EQ(CatProcess(c.ch, phrase.get()), SNV_WARN_CAT_LIST_FULL);
    EXPECT_EQ(c.ch.selectedCount, CAT_MAX_ITEMS);
}

TEST_F(ChannelTest, WithoutDatabasesAPhraseEndsAtOnce) {
    Phrase phrase({"a"});
    // A speaker of "*" only brings a warning, and the phrase is passed over. A named speaker
    // without databases is an error, and the log names its descriptor file.
    std::strcpy(c.ch.speaker, "*");
    EXPECT_EQ(CatProcess(c.ch, phrase.get()), SNV_WARN_CAT_NO_VOICE);
    EXPECT_EQ(c.ch.state, CAT_UNIT_READY);
    EXPECT_EQ(CatProcess(c.ch, phrase.get()), SNV_OK);
    EXPECT_EQ(c.ch.state, CAT_NEEDS_INPUT) << "the next phrase may come";
    std::strcpy(c.ch.speaker, "Voz");
    std::strcpy(c.ch.descriptorPath, "/data/Voz.vde");
    EXPECT_EQ(CatProcess(c.ch, phrase.get()), SNV_ERR_CAT_NO_DATABASE);
    EXPECT_TRUE(c.log.saw("SignalDescriptor[0] keyword(s) missed in file: /data/Voz.vde\n"));
}

}  // namespace
