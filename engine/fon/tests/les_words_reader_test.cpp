#include "fon/les_words_reader.h"
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include "core/text/labels.h"

namespace {

// A file holding the text, a word block and a string space to read into.
class Reader {
public:
    explicit Reader(const std::string& text, size_t space = 2048)
        : file_(std::tmpfile()), space_(SNVSpaceAlloc(space)) {
        std::fputs(text.c_str(), file_);
        std::rewind(file_);
        for (LesWordType& w : words) w.offset = 77;
    }
    ~Reader() {
        std::fclose(file_);
        SNVSpaceFree(space_);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    uint8_t read() {
        uint8_t end = 0;
        EXPECT_EQ(SNVReadLesWords(file_, words, space_, &end), SNV_OK);
        return end;
    }
    LesWordType words[LES_SENTENCE_WORDS] = {};

private:
    FILE* file_;
    SNVSpace* space_;
};

TEST(ReadLesWords, FieldsAndTheirDefaults) {
    Reader r("hello ACC GCL \\{p0\n; a comment\n// another\n\nworld\n(DUMMY) SKP DIC\n");
    EXPECT_EQ(r.read(), 0);
    EXPECT_STREQ(r.words[0].text, "hello");
    EXPECT_EQ(r.words[0].accent, SNV_ACCENT_ACC);
    EXPECT_EQ(r.words[0].boundary, SNV_BOUNDARY_GCL);
    EXPECT_STREQ(r.words[0].tags, "\\{p0");
    // The form has no stress or classes.
    EXPECT_EQ(r.words[0].stress, -1);
    EXPECT_EQ(r.words[0].class1, SNV_POS_NONTRO);
    EXPECT_EQ(r.words[0].class2, SNV_CLASS_X);
    EXPECT_EQ(r.words[0].class3, SNV_POS_NONTRO);
    // A word alone: unknown classes.
    EXPECT_STREQ(r.words[1].text, "world");
    EXPECT_EQ(r.words[1].tags, nullptr);
    EXPECT_EQ(r.words[1].accent, SNV_ACCENT_UNKNOWN);
    EXPECT_EQ(r.words[1].boundary, SNV_BOUNDARY_UNKNOWN);
    // DIC completes the sentence; the end record follows it.
    EXPECT_EQ(r.words[2].text, nullptr);
    EXPECT_EQ(r.words[2].boundary, SNV_BOUNDARY_DIC);
    EXPECT_EQ(r.words[3].text, nullptr);
    EXPECT_EQ(r.words[3].boundary, SNV_BOUNDARY_FIN);
    for (const LesWordType& w : r.words) EXPECT_EQ(w.offset, 0);
    // Nothing more: the end record alone and the end flag.
    EXPECT_EQ(r.read(), 1);
    EXPECT_EQ(r.words[0].boundary, SNV_BOUNDARY_FIN);
}

TEST(ReadLesWords, ALastLineWithoutLineEndKeepsItsLastCharacter) {
    for (const char* text : {"word ACC GCL", "word ACC GCL\r\n", "word ACC GCL\n"}) {
        Reader r(text);
        EXPECT_EQ(r.read(), 0) << text;
        EXPECT_STREQ(r.words[0].text, "word");
        EXPECT_EQ(r.words[0].boundary, SNV_BOUNDARY_GCL) << text;
        EXPECT_EQ(r.words[1].boundary, SNV_BOUNDARY_FIN);
    }
}

TEST(ReadLesWords, AFullStringSpaceEndsTheInput) {
    Reader r("first\nsecond-word-that-does-not-fit\n", 8);
    EXPECT_EQ(r.read(), 1);
    EXPECT_STREQ(r.words[0].text, "first");
    EXPECT_EQ(r.words[1].text, nullptr);
    EXPECT_EQ(r.words[1].accent, SNV_ACCENT_NO_TEXT);
    EXPECT_EQ(r.words[1].boundary, SNV_BOUNDARY_ABO);
}

TEST(ReadLesWords, StopsAtTheMostWords) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += "w\n";
    Reader r(text);
    EXPECT_EQ(r.read(), 0);
    EXPECT_STREQ(r.words[LES_SENTENCE_WORDS - 2].text, "w");
    EXPECT_EQ(r.words[LES_SENTENCE_WORDS - 1].text, nullptr);
    EXPECT_EQ(r.words[LES_SENTENCE_WORDS - 1].boundary, SNV_BOUNDARY_FIN);
}

// A line longer than the reader's buffer gives one word; the rest of it is
// passed over instead of being read as words of its own.
TEST(ReadLesWords, ALongLineIsOneWord) {
    const std::string tags = "\\Pp=" + std::string(700, '9');
    Reader r("hello ACC GCL " + tags + "\nworld ACC DIC\n");
    EXPECT_EQ(r.read(), 0);
    EXPECT_STREQ(r.words[0].text, "hello");
    ASSERT_NE(r.words[0].tags, nullptr);
    EXPECT_EQ(tags.substr(0, std::strlen(r.words[0].tags)), r.words[0].tags);
    EXPECT_STREQ(r.words[1].text, "world");
    EXPECT_EQ(r.words[1].boundary, SNV_BOUNDARY_DIC);
    EXPECT_EQ(r.words[2].boundary, SNV_BOUNDARY_FIN);
}

// Words typed on the console come in its code page (850): "ni\xA4o" is
// "ni\xF1o"; from any other file they are taken as they are.
TEST(ReadLesWords, StandardInputComesInTheOemCodePage) {
    char path[] = "/tmp/les_words_stdinXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "ni\xA4o ACC DIC\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    ASSERT_NE(std::freopen(path, "r", stdin), nullptr);
    LesWordType words[LES_SENTENCE_WORDS] = {};
    SNVSpace* space = SNVSpaceAlloc(256);
    uint8_t end = 9;
    EXPECT_EQ(SNVReadLesWords(stdin, words, space, &end), SNV_OK);
    EXPECT_STREQ(words[0].text, "ni\xF1o");
    Reader other(text);
    other.read();
    EXPECT_STREQ(other.words[0].text, "ni\xA4o");
    SNVSpaceFree(space);
    std::remove(path);
}

}  // namespace
