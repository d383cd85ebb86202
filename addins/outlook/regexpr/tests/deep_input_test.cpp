// Deep matching: the loop stack of 10 levels, and repetitions of longer atoms
// over inputs far longer than the matcher may nest, run on a 1 MB stack: a
// clean error or a match, never a crashed host.
#include <functional>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include "regexpr.h"

namespace {

using outlook::ERegExpr;
using outlook::TRegExpr;

// The host's stack may be as small as 1 MB; under a sanitizer, unoptimised,
// each frame is larger, so the same depth takes more room. g++ names a
// sanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define REGEXPR_TEST_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define REGEXPR_TEST_SANITIZED
#endif
#endif
#ifdef REGEXPR_TEST_SANITIZED
constexpr size_t kHostStack = 4 << 20;
#else
constexpr size_t kHostStack = 1 << 20;
#endif

void runOnStack(const std::function<void()>& body) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, kHostStack), 0);
    pthread_t thread;
    auto call = [](void* arg) -> void* {
        try {
            (*static_cast<const std::function<void()>*>(arg))();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// n groups, each a counted loop around the next: "((...(a){1,2}...){1,2}){1,2}".
std::string nestedLoops(int n) {
    std::string pattern = "a";
    for (int i = 0; i < n; ++i) pattern = "(" + pattern + "){1,2}";
    return pattern;
}

TEST(RegExprLoopStackTest, TenNestedLoopsMatchTheEleventhRaises1014) {
    TRegExpr re;
    re.SetExpression(nestedLoops(10));
    EXPECT_TRUE(re.Exec("aa"));
    EXPECT_EQ(re.Match(0), "aa");
    re.SetExpression(nestedLoops(11));
    try {
        re.Exec("aa");
        FAIL() << "no error";
    } catch (const ERegExpr& e) {
        EXPECT_EQ(e.ErrorCode(), 1014);
        EXPECT_STREQ(e.what(), "TRegExpr(exec): Loop Stack Exceeded");
    }
    EXPECT_EQ(re.MatchPos(0), -1);
    re.SetExpression("a");  // the object works on
    EXPECT_TRUE(re.Exec("ba"));
}

struct LongInput {
    const char* pattern;
    std::string unit;
};

void PrintTo(const LongInput& c, std::ostream* out) { *out << "/" << c.pattern << "/"; }

class RegExprDeepInputTest : public ::testing::TestWithParam<LongInput> {};

TEST_P(RegExprDeepInputTest, AMegabyteRaises1014OrMatchesOnASmallStack) {
    std::string input;
    while (input.size() < (1u << 20)) input += GetParam().unit;
    int code = 0;
    bool matched = false;
    runOnStack([&] {
        TRegExpr re;
        re.SetExpression(GetParam().pattern);
        try {
            matched = re.Exec(input) && re.MatchLen(0) == static_cast<int>(input.size());
        } catch (const ERegExpr& e) {
            code = e.ErrorCode();
        }
    });
    EXPECT_TRUE(matched || code == 1014) << code;
}

TEST_P(RegExprDeepInputTest, AShortInputMatchesWhole) {
    std::string input;
    for (int i = 0; i < 300; ++i) input += GetParam().unit;
    runOnStack([&] {
        TRegExpr re;
        re.SetExpression(GetParam().pattern);
        EXPECT_TRUE(re.Exec(input));
        EXPECT_EQ(re.MatchLen(0), static_cast<int>(input.size()));
    });
}

const LongInput kLongInputs[] = {
    {"(ab)*", "ab"},      {"(a|b)+", "ab"},   {"(ab)*?$", "ab"},
    {"(ab){1,}", "ab"},   {"(a|b)+?$", "ab"}, {"(\\s{0,}\\r\\n){3,}", " \r\n"},
    {"(ab|cd)*", "abcd"},
};
INSTANTIATE_TEST_SUITE_P(Patterns, RegExprDeepInputTest, ::testing::ValuesIn(kLongInputs));

TEST(RegExprDeepInputTest, ABlankRunIsCountedWithoutNesting) {
    std::string input(1 << 20, ' ');
    input += "x";
    runOnStack([&] {
        TRegExpr re;
        re.SetExpression("\\s{0,}x");
        EXPECT_TRUE(re.Exec(input));
        EXPECT_EQ(re.MatchLen(0), static_cast<int>(input.size()));
    });
}

// Nested repetitions over a text they do not match try about 2^n ways to
// split its n characters: the search gives up with 1014 instead of running
// for hours, and the object works on. The same patterns match at once where
// the text lets them. The text holds the "!" the patterns need, so that the
// search cannot rule the text out before it tries.
TEST(RegExprBacktrackingTest, NestedRepetitionsThatCannotMatchRaise1014) {
    const std::string letters(40, 'a');
    for (const char* pattern : {"([a-z]+)*!", "(a|aa)+!", "((ab|a)+b?)*!", "([a\\xE0-\\xFF]+)*!"}) {
        SCOPED_TRACE(pattern);
        TRegExpr re;
        re.SetExpression(pattern);
        try {
            re.Exec(letters + "1!");
            FAIL() << "no error";
        } catch (const ERegExpr& e) {
            EXPECT_EQ(e.ErrorCode(), 1014);
        }
        EXPECT_EQ(re.MatchPos(0), -1);
        EXPECT_TRUE(re.Exec(letters + "!"));
    }
}

}  // namespace
