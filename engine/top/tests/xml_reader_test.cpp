/*
 * Checks that marked-up text becomes the engine's 8-bit text with its inline tags, from decoding
 * through the prompt elements to the sentence marks. The fixture tests open a channel on
 * parameters and a log that the fixture itself holds, send markup through read() or prompt(), and
 * compare the result code, the returned text and the collected log messages. A language's
 * procedures are stood in for by setting the channel's function pointers before a read. The plain
 * tests near the end call the helpers behind the reader directly and need no channel.
 */
#include "top/xml_reader.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/config/settings.h"
#include "core/stage/stage_ops.h"
#include "snv/log.h"
#include "top/channel.h"
#include "top/ipa_value.h"
#include "top/prompt_dialect.h"
#include "top/stage.h"
#include "top/text_decoding.h"

namespace xml_reader_test {
namespace {

// A TOP channel of its own whose messages are collected.
struct XmlReaderTest : testing::Test {
    SNVStageShared shared{};
    SNVInstanceParams params{};
    SNVLogContext log{};
    TopChannelType* channel = nullptr;
    std::vector<std::string> messages;

    void SetUp() override {
        SNVLogInit(&log);
        log.target[0] = 0;
        log.user = this;
        // The lambda captures nothing and finds the fixture through the user pointer set just
        // above, so messages land in the test that is running.
        log.callback = [](uint32_t, const char* message, void* user) {
            static_cast<XmlReaderTest*>(user)->messages.push_back(message);
        };
        // Six one-byte characters; the last, 0xB6, is the pilcrow sign in Latin-1.
        std::strcpy(params.paragraphCharSet, ".;:!?\xB6");
        shared.top.params = &params;
        SNVChannelSetup setup{};
        setup.shared = &shared;
        setup.log = &log;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // channel without checking it.
        ASSERT_EQ(SNVOpenChannel(top::kOps, &channel, setup), SNV_OK);
    }
    // Runs before the fixture's members are destroyed, so the parameters, shared data and log
    // given to the channel still exist while it closes.
    void TearDown() override { top::kOps.closeChannel(channel); }

    // The text is a copy, so it outlives the buffer the reader allocated. A null output and an
    // empty one both read as "", and only the result code tells a refusal from an empty text.
    struct Read {
        SNVResult result;
        std::string text;
    };
    // The markup reader's 8-bit output, before the sentence tags.
    Read read(const std::string& markup, uint32_t code = 2, bool quiet = false) {
        // Drops what earlier reads logged, so that logged() speaks of the latest read alone.
        messages.clear();
        std::string input = markup;
        // A std::string guarantees a single zero byte after its text, but UTF-16 text ends at a
        // zero unit of two bytes.
        input.append(2, '\0');
        char* out = nullptr;
        // Braced initializers are evaluated from left to right, so the call has set out before the
        // second member looks at it. In parentheses that order would not be guaranteed.
        Read r{TopReadMarkup(*channel, input.data(), &out, code, quiet), out ? out : ""};
        SNVFree(out);
        return r;
    }
    Read prompt(const std::string& body) { return read("<prompt>" + body + "</prompt>"); }
    // Looks for a part of a message, so a test need not repeat the whole formatted line.
    bool logged(const std::string& message) const {
        for (const std::string& m : messages) {
            if (m.find(message) != std::string::npos) return true;
        }
        return false;
    }
};

// Gives the bytes in the host's own order, with no byte order mark and no terminator; read()
// appends the zero unit.
std::string utf16(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), 2 * text.size());
}

// A language's remapping that marks what passed through it: 'b' becomes
// 'B' (no markup of these tests holds a 'b' outside their text).
uint32_t remapB(const char* input, uint32_t, char* output, uint32_t size, void*) {
    for (uint32_t i = 0; i < size; ++i) output[i] = input[i] == 'b' ? 'B' : input[i];
    return 0;
}
// A nonzero return stands for failure, and the output is left unwritten.
uint32_t failingRemap(const char*, uint32_t, char*, uint32_t, void*) { return 1; }

// Code 2 follows the prolog: the same code yields Latin-1, decoded UTF-8 or remapped ISO. The
// decoded characters come out as single bytes: CE B1 is U+03B1 and becomes E1, E2 82 AC is U+20AC
// and becomes 80.
TEST_F(XmlReaderTest, ReadsEveryMarkupCode) {
    // Bound for the whole table, though only the two ISO cases have a 'b' in their text, where the
    // capital proves that the remapping ran.
    channel->textRemapChars = remapB;
    struct Case {
        const char* why;
        std::string markup;
        uint32_t code;
        std::string expected;
    } cases[] = {
        {"ANSI, Latin-1 by default", "<prompt>caf\xE9</prompt>", 2, "caf\xE9"},
        {"ANSI, UTF-8 prolog", "<?xml version='1.0' encoding='UTF-8'?><prompt>\xCE\xB1\xE2\x82\xAC</prompt>", 2,
         "\xE1\x80"},
        {"UTF-8: Greek, euro, a 4-byte sequence gives nothing", "<prompt>\xCE\xB1\xF0\x9F\x98\x80\xE2\x82\xAC</prompt>",
         8, "\xE1\x80"},
        {"UTF-16 in host order without a mark", utf16(u"<prompt>caf\u00E9 \u03B1</prompt>"), 5, "caf\xE9 \xE1"},
        {"ISO through the language's remapping", "<prompt>abc</prompt>", 11, "aBc"},
        {"an iso-8859-7 prolog is remapped ISO",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?><prompt>ab\xE1</prompt>", 2, "aB\xE1"},
    };
    for (const Case& c : cases) {
        const Read r = read(c.markup, c.code);
        EXPECT_EQ(r.result, SNV_OK) << c.why << ": " << log.lastError;
        EXPECT_EQ(r.text, c.expected) << c.why;
    }
}

// Each refusal must give its result code, a message that names the cause, and no text. The
// over-long encoding name has to be reported whole, not cut to the field's size, and the attribute
// of 513 characters is one past the limit.
TEST_F(XmlReaderTest, RefusesWhatItCannotRead) {
    struct Case {
        const char* why;
        std::string markup;
        SNVResult result;
        const char* message;
    } cases[] = {
        {"unmanaged encoding", "<?xml version='1.0' encoding='windows-1252'?><prompt/>", SNV_ERR_MARKUP,
         "Unable to manage XML encoding \"windows-1252\""},
        {"encoding too long for its field", "<?xml version='1.0' encoding='iso-8859-1-and-more'?><prompt/>",
         SNV_ERR_MARKUP, "Unable to manage XML encoding \"iso-8859-1-and-more\""},
        {"no closing quote", "<?xml version='1.0' encoding='UTF-8?><prompt/>", SNV_ERR_MARKUP,
         "Syntax error in XML prolog"},
        {"unknown root", "<voice>x</voice>", SNV_ERR_MARKUP, "Found unknown tag: <voice>"},
        {"too long an attribute", "<prompt><sayas sub='" + std::string(513, 'a') + "'/></prompt>", SNV_ERR_REFUSED,
         "longer than 512 characters"},
    };
    for (const Case& c : cases) {
        const Read r = read(c.markup);
        EXPECT_EQ(r.result, c.result) << c.why;
        EXPECT_TRUE(logged(c.message)) << c.why << ": " << log.lastError;
        EXPECT_EQ(r.text, "") << c.why;
    }
    // An unknown root leaves the general message in lastError, so the specific one has to be
    // looked for among the collected messages, as the loop above does.
    EXPECT_EQ(read("<voice/>").result, SNV_ERR_MARKUP);
    EXPECT_STREQ(log.lastError, "Error in xml parsing\n");
}

TEST_F(XmlReaderTest, ASyntaxErrorNamesItsLineUnlessQuiet) {
    const std::string broken = "<prompt>\none\n<emp>two</prompt>";
    EXPECT_EQ(read(broken).result, SNV_WARN_MARKUP_SYNTAX);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(" at line 3\n"), std::string::npos) << messages[0];
    EXPECT_EQ(read(broken, 2, true).result, SNV_WARN_MARKUP_SYNTAX);
    EXPECT_TRUE(messages.empty());
}

// Code 11 is the ISO reading, which passes the text through textRemapChars; a single character is
// enough to reach the failure.
TEST_F(XmlReaderTest, AFailingRemappingRefusesTheText) {
    channel->textRemapChars = failingRemap;
    EXPECT_EQ(read("<prompt>x</prompt>", 11).result, SNV_ERR_REFUSED);
    EXPECT_TRUE(logged("TextRemapChars failure"));
}

// A language's conversion from UTF-8 that writes '?' for every byte of a
// sequence; "fail" in the text fails it.
SNVResult questionMarks(int32_t* length, const void* input, char** output, const char*, void*) {
    // Built from the given length, without relying on a terminator in the input.
    const std::string text(static_cast<const char*>(input), static_cast<size_t>(*length));
    // Returns before anything is written, so the output buffer holds no usable text on this path.
    if (text.find("fail") != std::string::npos) return SNV_ERR_ARGUMENT;
    // Writes one byte for each byte read and then a zero, so the caller's buffer must hold *length
    // + 1 bytes. The buffer is filled in place, not replaced.
    for (int32_t i = 0; i < *length; ++i) (*output)[i] = text[i] & 0x80 ? '?' : text[i];
    (*output)[*length] = 0;
    return SNV_OK;
}

// The accented letter is the two bytes C3 A9, hence two question marks. On failure the procedure's
// own code, SNV_ERR_ARGUMENT, must come through unchanged, with a message and no text.
TEST_F(XmlReaderTest, TheLanguagesConversionMakesTheOutput8Bit) {
    channel->unicode2Byte = questionMarks;
    Read r = read("<prompt>caf\xC3\xA9</prompt>", 8);
    EXPECT_EQ(r.result, SNV_OK);
    EXPECT_EQ(r.text, "caf??");
    r = read("<prompt>fail</prompt>", 8);
    EXPECT_EQ(r.result, SNV_ERR_ARGUMENT);
    EXPECT_TRUE(logged("Error in Tokenizer function"));
    EXPECT_EQ(r.text, "");
}

// Unlike read(), this goes through XMLParser, which marks sentences after the markup is read. The
// mark follows the blank after the full stop, and the last sentence gets none. The output belongs
// to the caller, who frees it with SNVFree.
TEST_F(XmlReaderTest, XmlParserMarksTheSentencesOfMarkup) {
    char* out = nullptr;
    const char markup[] = "<prompt>Uno. Dos</prompt>";
    ASSERT_EQ(XMLParser(*channel, markup, &out, 2, false), SNV_OK);
    EXPECT_STREQ(out, "Uno. \\{$ Dos");
    SNVFree(out);
}

TEST_F(XmlReaderTest, WritesThePromptElements) {
    // Relative values count from these start values, and an end tag writes back the value that
    // held outside. With rate 100, '+10%' writes 110 and then 100; inside a rate of 50 it writes
    // 55 and then 50, and '+1' writes 51. Volume 80 with '-5' gives 75.
    TopMarkupProsody& start = shared.top.markupProsody;
    start.pitch = 120;
    start.rate = 100;
    start.volume = 80;
    // Some cases pin what unusual values do. An unknown emp level writes no opening tag, yet its
    // end still writes the closing one. A percentage without a sign changes nothing, but the end
    // restores the rate all the same. The date rewriting stops with its element: the 20240101
    // after the closed builtin stays as it is.
    struct Case {
        std::string body;
        std::string expected;
    } cases[] = {
        {"<break msecs='250'/>", "\\{cPAU\\{p250 ; "},
        {"<break size='medium'/>", "\\{cPAU\\{p700 ; "},
        {"<break size='none'/><break size='huge'/>", "\\{cPAU\\{p0 ; \\{cPAU\\{p1000 ; "},
        {"<break time='3'/>", "\\{cPAU\\{p1000 ; "},
        {"<div>a</div><div/><div/>", "\\{p0 ; a\\{p0 ; \\{p0 ; \\{p0 ; \\{p0 ; \\{p0 ; "},
        {"<emp level='strong'>a</emp>", "\\{Cs \\{aENF a\\{Cr "},
        {"<emp level='moderate'>a</emp>", "\\{Cs \\{aACC a\\{Cr "},
        {"<emp level='reduced'>a</emp><emp level='loud'>b</emp>", "\\{aDEA a\\{Cr b\\{Cr "},
        {"<pros rate='+10%'>a</pros>", "\\{v110 a\\{v100 "},
        {"<pros vol='-5' pitch='150'>a</pros>", "\\{V75 \\{t150 a\\{t120 \\{V80 "},
        {"<pros rate='reset'>a</pros><pros rate=''>b</pros><pros rate='10%'>c</pros>",
         "\\{v a\\{v100 b\\{v100 c\\{v100 "},
        {"<pros rate='50'><pros rate='+10%'>a</pros>b<pros rate='+1'>c</pros></pros>",
         "\\{v50 \\{v55 a\\{v50 b\\{v51 c\\{v50 \\{v100 "},
        {"<sayas sub='cinco'>5</sayas>", "cinco"},
        {"<sayas class='phone'>123</sayas>", "\\{Nt 123"},
        {"<sayas class='digits'>12</sayas><sayas class='number'>3</sayas>", "\\{Nx 12\\{Nr 3"},
        {"<sayas class='literal'>ab</sayas><sayas class='time'>9</sayas>", "\\{s ab\\{Nh 9"},
        {"<sayas class='other'>x</sayas>", "x"},
        {"<sayas class='date'>20240315</sayas>.", "\\{Ndymd 2024/03/15\\{Nd ."},
        {"<sayas class='vxmldate'>2024??15</sayas>", "\\{Ndyd 2024/15\\{Nd "},
        {"<sayas class='currency'>EUR10.50</sayas>", "10.50EUR"},
        {"<sayas phon='a b'>ab</sayas>", "\\{ipa=a%20b=ab "},
        {"<builtin type='date'>????0315</builtin> 20240101", "\\{Ndmd 03/15\\{Nd  20240101"},
        {"<builtin type='number'>7</builtin>", "7"},
        {"<builtin name='d' type='date'>20240101</builtin>", "\\{Ndymd 2024/01/01\\{Nd "},
    };
    for (const Case& c : cases) {
        const Read r = prompt(c.body);
        EXPECT_EQ(r.result, SNV_OK) << c.body << ": " << log.lastError;
        EXPECT_EQ(r.text, c.expected) << c.body;
    }
}

// A reader's own markers reach the text as tags in every dialect, where
// the text is not dropped; nothing else of the element does.
TEST_F(XmlReaderTest, MarkerElementsWriteTheirMarkers) {
    // Element and attribute names match in any letter case, and blanks after the marker are
    // dropped. A sub attribute replaces the element's content, so a marker inside it disappears
    // with the rest.
    struct Case {
        std::string markup;
        std::string expected;
    } cases[] = {
        {"<prompt>a <x-sonavira-marker name='#wd2,1'/>b</prompt>", "a \\{#wd2,1 b"},
        {"<prompt><X-Sonavira-Marker NAME='#sn0,00003  '/>ab.</prompt>", "\\{#sn0,00003 ab."},
        {"<prompt><sayas sub='uno'><x-sonavira-marker name='#wd0,1'/>1</sayas></prompt>", "uno"},
        {"<prompt><pros rate='+1'><x-sonavira-marker name='#v-3'/>a</pros></prompt>", "\\{v101 \\{#v-3 a\\{v100 "},
        {"<sapi>a<x-sonavira-marker name='#wd1,1'/>b<other/></sapi>", "a\\{#wd1,1 b"},
    };
    // The base for the '+1' case, which therefore writes 101 and returns to 100.
    shared.top.markupProsody.rate = 100;
    for (const Case& c : cases) {
        const Read r = read(c.markup);
        EXPECT_EQ(r.result, SNV_OK) << c.markup << ": " << log.lastError;
        EXPECT_EQ(r.text, c.expected) << c.markup;
    }
}

// Only a marker is written: a name that could be a tag of the engine's, or
// start another, refuses the document.
TEST_F(XmlReaderTest, AMarkerElementWithoutAMarkerIsRefused) {
    // These fail in different ways: nothing after the hash, no hash, a digit straight after it, a
    // blank inside, a backslash or braces that could form a tag, and a length of 64 characters.
    const std::string names[] = {
        "", "#", "wd0,1", "#0", "#wd0,1 \\lexicon=/x", "#wd0,1\\{p5000", "#k{x}", "#wd0 1", "#" + std::string(63, 'w')};
    for (const std::string& name : names) {
        // The loop variable is a std::string so that "<" + root joins text; two character pointers
        // cannot be added.
        for (const std::string root : {"prompt", "sapi"}) {
            const Read r = read("<" + root + "><x-sonavira-marker name='" + name + "'/>a</" + root + ">");
            EXPECT_EQ(r.result, SNV_ERR_MARKUP_INVALID) << name;
            EXPECT_TRUE(logged("The \"name\" attribute of \"x-sonavira-marker\" is no marker")) << name;
            EXPECT_EQ(r.text, "") << name;
        }
    }
    // A missing attribute is refused just as an empty one is.
    EXPECT_EQ(read("<prompt><x-sonavira-marker/>a</prompt>").result, SNV_ERR_MARKUP_INVALID);
    // The hash and 62 letters make 63 characters, the longest length accepted here, one less than
    // the last refused name.
    EXPECT_EQ(read("<prompt><x-sonavira-marker name='#" + std::string(62, 'w') + "'/>a</prompt>").result, SNV_OK);
}

TEST_F(XmlReaderTest, NestingPastTenIsRefused) {
    std::string ten, eleven;
    // Wraps from the inside out, so after ten rounds the innermost element has nine around it.
    for (int i = 0; i < 10; ++i) ten = "<pros rate='+1'>" + ten + "</pros>";
    EXPECT_EQ(prompt(ten).result, SNV_OK) << log.lastError;
    // One more level needs an eleventh saved rate, and a stack holds ten.
    eleven = "<pros rate='+1'>" + ten + "</pros>";
    EXPECT_EQ(prompt(eleven).result, SNV_ERR_REFUSED);
    EXPECT_TRUE(logged("Too many nested attributes"));
}

// In the first case &#50; is the digit 2 and splits the amount, but EUR or USD has to move behind
// the whole of it, so a rewrite piece by piece would put it in the wrong place. In the first date
// &#48; is a 0, and the line end between month and day counts as a separator: 2024, 03, 15.
TEST_F(XmlReaderTest, AnElementsTextIsRewrittenWholeWhateverItsPieces) {
    // Character references and line ends make the parser hand text in pieces.
    struct Case {
        std::string body;
        std::string expected;
    } cases[] = {
        {"<sayas class='currency'>USD1&#50;34.56</sayas>", "1234.56USD"},
        {"<sayas class='currency'>12.50\nUSD</sayas>", "12.50\nUSD"},
        {"<sayas class='date'>2024&#48;3\n15</sayas>", "\\{Ndymd 2024/03/15\\{Nd "},
        {"<sayas class='date'>15 de marzo&#44; 2024</sayas>", "\\{Nd 15 de marzo, 2024\\{Nd "},
    };
    for (const Case& c : cases) {
        const Read r = prompt(c.body);
        EXPECT_EQ(r.result, SNV_OK) << c.body;
        EXPECT_EQ(r.text, c.expected) << c.body;
    }
}

TEST(RewriteCharacterData, RewritesByTheFlags) {
    struct Case {
        uint32_t flags;
        const char* text;
        const char* expected;
    } cases[] = {
        {TOP_XML_CURRENCY, "EUR10.50", "10.50EUR"},
        {TOP_XML_CURRENCY, "USD1234.56", "1234.56USD"},
        {TOP_XML_CURRENCY, "12.50 USD", "12.50 USD"},
        {TOP_XML_CURRENCY, " EUR1*5 rest", " 1.5EUR rest"},
        {TOP_XML_CURRENCY, "EURO", "EURO"},
        {TOP_XML_CURRENCY | TOP_XML_SUB, "EUR1", "1EUR"},
        {TOP_XML_SUB, "gone", ""},
        {TOP_XML_DATE, "2024 03 15", "ymd 2024/03/15"},
        {TOP_XML_DATE, "2024????", "y 2024"},
        {TOP_XML_DATE, "????03??", "m 03"},
        {TOP_XML_DATE, "15 de marzo de 2024", " 15 de marzo de 2024"},
        {TOP_XML_DATE, "2024031", " 2024031"},
        {TOP_XML_TIME, "0930a", "09:30\\s am"},
        {TOP_XML_TIME, "12 45p", "12: 45\\s pm"},
        {TOP_XML_TIME, "1015h tail", "10:15"},
        {TOP_XML_TIME, "08?5", "08:"},
        {TOP_XML_X_AS_BLANK, "1x2X3", "1 2 3"},
        {TOP_XML_STAR_AS_DOT, "3*14", "3.14"},
        {0, "as it is", "as it is"},
        // Which rule holds when an element's flags carry several: currency,
        // then sub, then date; the others apply together, character by
        // character.
        {TOP_XML_SUB | TOP_XML_DATE, "20240315", ""},
        {TOP_XML_CURRENCY | TOP_XML_DATE, "EUR10.50", "10.50EUR"},
        {TOP_XML_DATE | TOP_XML_TIME, "20240315", "ymd 2024/03/15"},
        {TOP_XML_DATE | TOP_XML_X_AS_BLANK, "2024x03x15", " 2024x03x15"},
        {TOP_XML_X_AS_BLANK | TOP_XML_STAR_AS_DOT, "2x3*5 X", "2 3.5  "},
        {TOP_XML_TIME | TOP_XML_STAR_AS_DOT, "0930p", "09:30\\s pm"},
        {TOP_XML_TIME | TOP_XML_X_AS_BLANK, "1x45", "1 4:5"},  // an x made a blank counts as one
        // Flags that steer no text: the element's end pops its stacks.
        {TOP_XML_POP_RATE | TOP_XML_POP_VOL | TOP_XML_POP_PITCH | TOP_XML_PHON | TOP_XML_CLASS, "a*x", "a*x"},
    };
    for (const Case& c : cases) {
        // A fresh output for each case, so no text from the one before can remain.
        top::XmlText out;
        ASSERT_TRUE(top::rewriteCharacterData(c.flags, c.text, std::strlen(c.text), out));
        // Compared as a C string, so the output must end in a zero even when a rule drops all of
        // the text.
        EXPECT_STREQ(out.data(), c.expected) << c.text;
    }
}

// The second argument is the base for signed values and the third the one to fall back on: "+10%"
// of 100 is 110, "-7" is 93, while an empty value gives 50 without a tag. "reset" asks for a tag
// without a value. The word is matched by case, so "Reset" is read as a number and gives 0.
TEST(XMLPromptProsodyValue, ReadsEachForm) {
    struct Case {
        const char* value;
        TopPromptProsody expected;
    } cases[] = {
        {"", {false, false, 50}},    {"+10%", {true, false, 110}}, {"-25%", {true, false, 75}},
        {"10%", {false, false, 50}}, {"+7", {true, false, 107}},   {"-7", {true, false, 93}},
        {"reset", {true, true, 50}}, {"Reset", {true, false, 0}},  {"80", {true, false, 80}},
    };
    for (const Case& c : cases) {
        const TopPromptProsody p = XMLPromptProsodyValue(c.value, 100, 50);
        EXPECT_EQ(p.tag, c.expected.tag) << c.value;
        EXPECT_EQ(p.valueless, c.expected.valueless) << c.value;
        EXPECT_EQ(p.value, c.expected.value) << c.value;
    }
}

// Blanks become %20 and other non-ASCII characters become hexadecimal references: CA 83 decodes to
// U+0283 and is written &#x283;. A value that ends in a reference gets a %20 after it, as
// "t&#x283;%20" shows; one followed by a letter does not.
TEST(IpaTagValue, IsOneWordOfAscii) {
    struct Case {
        const char* phonetic;
        const char* expected;
    } cases[] = {
        {"ka sa", "ka%20sa"},
        {"\xCA\x83o", "&#x283;o"},
        {"t\xCA\x83", "t&#x283;%20"},
        {"\xF0\x9D\x90\x80", "&#x1D400;%20"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const top::OwnedText value = top::ipaTagValue(c.phonetic);
        // Must hold for the empty phonetic too, which gives an empty text and not null.
        ASSERT_TRUE(value);
        EXPECT_STREQ(value.get(), c.expected) << c.phonetic;
    }
}

// A null text and an encoding that is not managed give different warnings, so a caller can tell
// them apart.
TEST(XMLToByteText, RefusesWhatIsNoDocumentText) {
    char text[] = "x";
    EXPECT_EQ(XMLToByteText(nullptr, "UTF-8"), SNV_WARN_MARKUP_SYNTAX);
    EXPECT_EQ(XMLToByteText(text, "windows-1252"), SNV_WARN_MARKUP_CONTENT);
    EXPECT_EQ(XMLToByteText(text, "us-ascii"), SNV_OK);
}

TEST(TopXmlAttributeStacks, KeepsNamedStacksBehindTheirMarker) {
    TopXmlAttributeStacks stacks;
    // Before init() even a valid name is refused.
    EXPECT_EQ(stacks.add("rate"), SNV_ERR_NO_STACK) << "never set up";
    stacks.init();
    EXPECT_EQ(stacks.add(nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(stacks.add("rate"), SNV_OK);
    // Names are compared without regard to case, so this is the same stack as "rate".
    EXPECT_EQ(stacks.add("RATE"), SNV_ERR_STACK_EXISTS);
    // An unknown name reads as -1, and setting it fails without creating a stack.
    EXPECT_EQ(stacks.current("voice"), -1);
    EXPECT_FALSE(stacks.setCurrent("voice", 3));
    ASSERT_TRUE(stacks.setCurrent("Rate", 7));
    EXPECT_EQ(stacks.current("rate"), 7);

    top::XmlAttributeStack* rate = stacks.find("rAte");
    ASSERT_NE(rate, nullptr);
    // The value set by setCurrent takes none of the ten places: all ten pushes succeed after it,
    // and the next one fails.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(rate->push(top::XmlStackValue{i, top::copyOwnedText("owned")}));
    EXPECT_FALSE(rate->push(10)) << "ten deep at most";
    top::XmlStackValue top;
    // The last value pushed comes off first, and its text passes to the local variable, which
    // keeps it through the reset below.
    ASSERT_TRUE(rate->pop(&top));
    EXPECT_EQ(top.number, 9);
    EXPECT_STREQ(top.text.get(), "owned");
    stacks.reset();  // frees the texts still held
    // reset() empties the stacks but keeps them, so the pointer found earlier is still good here.
    // After free() the name is gone and the pointer must not be used.
    EXPECT_TRUE(rate->empty());
    stacks.free();
    EXPECT_EQ(stacks.find("rate"), nullptr);
}

}  // namespace
}  // namespace xml_reader_test
