// A paragraph rewritten by regular-expression lexicons a window at a time and
// handed on in pieces gives exactly the text and the replacement map that
// rewriting it whole gives: matches right before and after the cuts, anchors
// at the paragraph's ends, tags set aside and kept near the cuts, a
// replacement ending in a tag at a cut, an expression given up on a match
// too long, the last replacement a paragraph may have, and lexicons whose
// expressions leave no place to cut.
#include "top/paragraph_pieces.h"
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "graphemes.h"
#include "snv/portable.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"

namespace {

struct LexiconDeleter {
    void operator()(TopRegexLexiconType* lexicon) const { TopFreeRegexLexicon(lexicon); }
};
using Lexicon = std::unique_ptr<TopRegexLexiconType, LexiconDeleter>;
using top::isWhite;

constexpr size_t kWhole = size_t{1} << 30;

// What a paragraph became, and what each hand-on gave LES on the way.
struct HandedOn {
    std::string text;
    std::vector<TopReplacement> map;  // sets 0 to 2
    int partial = 0;                  // hand-ons that left more to come
    std::vector<std::string> messages;
};

class ParagraphPiecesTest : public testing::Test {
protected:
    Lexicon load(const std::string& name, const std::string& lines) {
        const std::string path = dir.write(name, lines);
        TopRegexLexiconType* lexicon = nullptr;
        EXPECT_EQ(TopOpenRegexLexicon(&lexicon, path.c_str(), setting), SNV_OK) << lines;
        return Lexicon(lexicon);
    }

    // Hands the paragraph on through the passes, pieceChars at a time,
    // checking every hand-on: the text given before stays as it was, and a
    // partial text ends with white space.
    HandedOn handOn(const std::string& paragraph, const std::vector<top::RegexPassPlan>& plan, size_t pieceChars) {
        HandedOn result;
        log.messages.clear();
        TopCommonInstanceType common{};
        common.log = &log.ctx;
        top::ParagraphPieces pieces;
        EXPECT_TRUE(pieces.start(paragraph, plan, nullptr, pieceChars, common));
        std::string before;
        for (int guard = 0; guard < 100000; ++guard) {
            EXPECT_TRUE(pieces.handOn(common, plan, &log.ctx));
            const std::string text = common.paragraph ? common.paragraph : "";
            EXPECT_EQ(text.compare(0, before.size(), before), 0) << "a text handed on changed";
            if (!common.partial) break;
            ++result.partial;
            EXPECT_TRUE(!text.empty() && isWhite(static_cast<unsigned char>(text.back()))) << text;
            before = text;
        }
        EXPECT_FALSE(pieces.active());
        result.text = common.paragraph ? common.paragraph : "";
        for (int set = 0; set < 3; ++set)
            result.map.insert(result.map.end(), std::begin(common.replacements[set]),
                              std::end(common.replacements[set]));
        SNVFree(common.paragraph);
        result.messages = log.messages;
        return result;
    }

    // The paragraph in pieces of every size up to most, against the whole.
    void expectPiecesAsWhole(const std::string& paragraph, const std::vector<top::RegexPassPlan>& plan,
                             size_t most = 40) {
        const HandedOn whole = handOn(paragraph, plan, kWhole);
        EXPECT_EQ(whole.partial, 0);
        for (size_t pieceChars = 1; pieceChars <= most; ++pieceChars) {
            const HandedOn pieces = handOn(paragraph, plan, pieceChars);
            EXPECT_EQ(pieces.text, whole.text) << "pieces of " << pieceChars;
            EXPECT_EQ(pieces.messages, whole.messages) << "pieces of " << pieceChars;
            ASSERT_EQ(pieces.map.size(), whole.map.size());
            for (size_t r = 0; r < whole.map.size(); ++r) {
                EXPECT_EQ(pieces.map[r].position, whole.map[r].position)
                    << "record " << r << ", pieces of " << pieceChars;
                EXPECT_EQ(pieces.map[r].shift, whole.map[r].shift) << "record " << r << ", pieces of " << pieceChars;
            }
        }
    }

    testsupport::TempDir dir;
    testsupport::LogCapture log;
    SNVUrlSettings url{};
    top::RegexLexiconSetting setting{toptest::graphemes(), &log.ctx, &url};
};

// Commas are the only characters the expressions below take in nowhere.
const char* const kEntries =
    "\"\\r^uno\" = \"UNO\"\n"
    "\"\\rfin$\" = \"END\"\n"
    "\"\\r\\<ab\\>\" = \"[&]\"\n"
    "\"\\rx+y\" = \"XY\"\n"
    "\"\\r(c)(d)?\" = \"\\2\\1\"\n"
    "\"\\rzz\" = \"w \\{Nm\"\n"
    "\"\\r\\{k5 q\" = \"k\"\n"
    "\"\\retc\\. +([A-Z])\" = \"etcetera. \\1\"\n";

std::string paragraph(int times) {
    const char* const parts[] = {"uno ab,ab ,xxy, zz,cd,c ", "\\{$ ab,\\{p200 ab, \\zz9 xy,zz ",
                                 "etc. \\{$ Y,  fin, ab\tab, ", "ab,c,d,e \\{k5 q,zz,, "};
    std::string text;
    for (int i = 0; i < times; ++i) text += parts[i % std::size(parts)];
    return text + "al fin";
}

TEST_F(ParagraphPiecesTest, OnePassCutAtItsBreaksRewritesAsWhole) {
    const Lexicon lexicon = load("one.lex", kEntries);
    ASSERT_NE(lexicon, nullptr);
    expectPiecesAsWhole(paragraph(12), {{lexicon.get(), 0}});

    // The whole is what the lexicon makes of the paragraph at once.
    TopCommonInstanceType common{};
    char* once = TopApplyRegexLexicon(&common, 0, paragraph(12).c_str(), lexicon.get());
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(handOn(paragraph(12), {{lexicon.get(), 0}}, kWhole).text, once);
    SNVFree(once);
}

// The second pass reads what the first wrote: a replacement that ends in a
// tag right before a comma leaves no cut there for it.
TEST_F(ParagraphPiecesTest, PassesAfterPassesRewriteAsWhole) {
    const Lexicon first = load("first.lex", kEntries);
    const Lexicon second =
        load("second.lex", "\"\\rw\" = \"ww\"\n\"\\rNm\" = \"nm\"\n\"\\r\\<etcetera\\>\" = \"etc\"\n");
    const Lexicon third = load("third.lex", "\"\\rab\" = \"zz\"\n");
    ASSERT_TRUE(first && second && third);
    expectPiecesAsWhole(paragraph(12), {{third.get(), 2}, {first.get(), 2}, {second.get(), 1}});
}

// After its 98th replacement a paragraph keeps the rest as it stands; an
// expression whose first match is too long finds nothing more in it.
TEST_F(ParagraphPiecesTest, LimitsOfAParagraphCarryOverItsPieces) {
    const Lexicon many = load("many.lex", "\"\\rab\" = \"AB\"\n");
    ASSERT_NE(many, nullptr);
    std::string abs;
    for (int i = 0; i < 150; ++i) abs += "ab, ";
    expectPiecesAsWhole(abs, {{many.get(), 0}}, 12);
    EXPECT_EQ(handOn(abs, {{many.get(), 0}}, 5).messages,
              std::vector<std::string>{"Too many regular expressions in a single paragraph\n"});

    const Lexicon tooLong = load("long.lex", "\"\\rq[a-z ]*q\" = \"Q\"\n");
    ASSERT_NE(tooLong, nullptr);
    const std::string text = "q " + std::string(600, 'a') + " q, qq, q a q, " + paragraph(4);
    expectPiecesAsWhole(text, {{tooLong.get(), 0}}, 12);
    EXPECT_NE(handOn(text, {{tooLong.get(), 0}}, 3).text.find("qq,"), std::string::npos);
}

// An expression that takes in any character, or may match nothing at all,
// leaves no place to cut: the paragraph is rewritten whole, and handed on at
// once.
TEST_F(ParagraphPiecesTest, AnExpressionThatCanCrossAnyCutLeavesThePieceWhole) {
    for (const char* entries : {"\"\\rb.c\" = \"X\"\n", "\"\\r[^q]b\" = \"X\"\n", "\"\\r,?\" = \"-\"\n"}) {
        const Lexicon lexicon = load("any.lex", entries);
        ASSERT_NE(lexicon, nullptr);
        const HandedOn pieces = handOn(paragraph(8), {{lexicon.get(), 0}}, 1);
        EXPECT_EQ(pieces.partial, 0) << entries;
        EXPECT_EQ(pieces.text, handOn(paragraph(8), {{lexicon.get(), 0}}, kWhole).text) << entries;
    }
}

// Without lexicons a long paragraph is handed on at once.
TEST_F(ParagraphPiecesTest, WithoutLexiconsTheParagraphGoesWhole) {
    const HandedOn pieces = handOn(paragraph(8), {}, 1);
    EXPECT_EQ(pieces.partial, 0);
    EXPECT_EQ(pieces.text, paragraph(8));
}

}  // namespace
