// The tagged key file: small files of value pairs and key blocks.
#include "addin/tagged_key_file.h"
#include <gtest/gtest.h>
#include <string>
#include "testsupport/tempdir.h"

namespace tagged_key_file_test {
using namespace addin;

namespace {

// Each test gets its own file_, and each load goes through a real file in the temporary folder,
// because the class takes a path and not a text. A second load within a test therefore also checks
// that nothing of the first tree is left.
class TaggedKeyFileTest : public ::testing::Test {
protected:
    // Loads text as a file; the error must be empty.
    void load(const std::string& text) {
        // The error starts non-empty, so the check passes only when a successful LoadFromFile
        // clears the string itself.
        std::string error = "not set";
        file_.LoadFromFile(dir_.write("Reseller.chl", text), error);
        EXPECT_EQ(error, "");
    }
    // Loads text without looking at the error.
    std::string loadError(const std::string& path) {
        std::string error;
        file_.LoadFromFile(path, error);
        return error;
    }

    testsupport::TempDir dir_;
    GrabBaseClass file_;
};

}  // namespace

TEST_F(TaggedKeyFileTest, PairsInNestedBlocksAreFoundByPath) {
    // The tree has Top at the root and two blocks, main and other, with colors inside main. The
    // inner block opens as KEY and closes as Key, so block tags match in any case.
    load(
        "<Top>root value</Top>\n"
        "<key section=main>\n"
        "  <Color>blue</Color>\n"
        "  <KEY group=colors>\n"
        "    <Color>red</Color>\n"
        "  </Key>\n"
        "  <Size>3</Size>\n"
        "</key>\n"
        "<key section=other><Color>green</Color></key>\n");
    struct Case {
        const char *path, *name, *value;
    };
    // A missing name gives an empty string and is not looked up in the parent: Size stands in
    // /main and is not seen from /main/colors. Paths start at the root and heed case, so /colors
    // and /Main find nothing.
    const Case cases[] = {
        {"/", "Top", "root value"},       {"/", "Color", ""},
        {"/main", "Color", "blue"},       {"/main", "Size", "3"},
        {"/main/colors", "Color", "red"}, {"/other", "Color", "green"},
        {"/main/colors", "Size", ""},     {"/Main", "Color", ""},
        {"/colors", "Color", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(file_.GetValue(c.path, c.name), c.value) << c.path << " " << c.name;

    // The tag "KEY group=colors" splits at the equals sign: group becomes Name, colors becomes
    // Value, and the path is built from the values alone.
    GBItemClass* colors = file_.Root.Find("/main/colors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->Name, "group");
    EXPECT_EQ(colors->Value, "colors");
    EXPECT_EQ(colors->Depth, 2);
    ASSERT_NE(colors->Parent, nullptr);
    EXPECT_EQ(colors->Parent->Path, "/main");
    EXPECT_EQ(colors->Parent->Parent, &file_.Root);
    // The path "/" means the item that is asked, whatever its depth, not the root of the tree.
    EXPECT_EQ(colors->Find("/"), colors);
    EXPECT_EQ(file_.Root.Path, "/");
    ASSERT_EQ(file_.Root.Children.size(), 2u);
    EXPECT_EQ(file_.Root.Children[1]->Path, "/other");
}

TEST_F(TaggedKeyFileTest, NamesIgnoreCaseAndARepeatedNameReplaces) {
    // The second COLOR takes over the value but keeps the place and the spelling of the first, so
    // the lists read Color, Width and red, 1.
    load("<Color>blue</Color><COLOR>red</COLOR><Width>1</Width>");
    EXPECT_EQ(file_.GetValue("/", "color"), "red");
    EXPECT_EQ(file_.Root.Values.Names(), (StringList{"Color", "Width"}));
    EXPECT_EQ(file_.Root.Values.Values(), (StringList{"red", "1"}));
}

TEST_F(TaggedKeyFileTest, ClosingTagMustRepeatTheOpeningTagExactly) {
    // Color has no closing tag of the same spelling, so it yields no value. Reading goes on behind
    // its opening tag, and that is why Width is still found.
    load("<Color>blue</COLOR><Width>1</Width>");
    EXPECT_EQ(file_.GetValue("/", "Color"), "");
    EXPECT_EQ(file_.GetValue("/", "Width"), "1");
}

TEST_F(TaggedKeyFileTest, LinesAreTrimmedAndJoined) {
    // Each line loses its blanks at both ends and is joined to the next with nothing between:
    // "one" and "two </Text>" become "onetwo </Text>". The blank after "two" stands inside its
    // line and stays.
    load("  <Text>one\r\n     two </Text>  \r\n\t<Next>\n3\n</Next>");
    EXPECT_EQ(file_.Text, "<Text>onetwo </Text><Next>3</Next>");
    EXPECT_EQ(file_.GetValue("/", "Text"), "onetwo ");
    EXPECT_EQ(file_.GetValue("/", "Next"), "3");
}

TEST_F(TaggedKeyFileTest, TagsThatBeginWithKeyAreBlocks) {
    // Three letters are enough to make a block, and the character after them is dropped as the
    // separator: "keyword" loses "key" and "w", which leaves the name "ord".
    load("<keyword>x</keyword><After>1</After><key plain><B>2</B></key>");
    EXPECT_EQ(file_.GetValue("/", "keyword"), "");
    EXPECT_EQ(file_.GetValue("/", "After"), "1");
    ASSERT_EQ(file_.Root.Children.size(), 2u);
    EXPECT_EQ(file_.Root.Children[0]->Name, "ord");
    // A block tag without "=" is all NAME, with an empty VALUE.
    const GBItemClass& plain = *file_.Root.Children[1];
    // With an empty Value nothing is added to the root's "/", so this block has the same path as
    // the root and is reached here through Children.
    EXPECT_EQ(plain.Name, "plain");
    EXPECT_EQ(plain.Value, "");
    EXPECT_EQ(plain.Path, "/");
    EXPECT_EQ(plain.Values.GetValue("B"), "2");
}

// Each text once made no progress or has no closing tag; each must end, with
// what came before it read.
TEST_F(TaggedKeyFileTest, UnbalancedAndTruncatedTextsEnd) {
    struct Case {
        const char* text;
        const char *path, *name, *value;
    };
    // The rows cover stray brackets, a tag cut off at the end, blocks left open and loose text
    // between tags. In the nested rows z follows the inner closing tag, so it belongs to /a
    // although /a itself is never closed. A closing tag at the root does not end the reading.
    const Case cases[] = {
        {"<A>1</A>x>y<z", "/", "A", "1"},
        {"a>b<c", "/", "a", ""},
        {"<A>1</A><B", "/", "A", "1"},
        {"<Open>no end", "/", "Open", ""},
        {"<key s=a><x>1</x>", "/a", "x", "1"},
        {"<key s=a><key s=b><y>2</y></key><z>3</z>", "/a/b", "y", "2"},
        {"<key s=a><key s=b><y>2</y></key><z>3</z>", "/a", "z", "3"},
        {"<key s=a><x>1</x></key", "/a", "x", "1"},
        {"junk<key s=a><x>1</x></key>more<R>r</R>", "/a", "x", "1"},
        {"junk<key s=a><x>1</x></key>more<R>r</R>", "/", "R", "r"},
        {"</key><A>1</A>", "/", "A", "1"},
    };
    for (const Case& c : cases) {
        // load also demands an empty error, so a broken text counts as a successful load.
        load(c.text);
        EXPECT_EQ(file_.GetValue(c.path, c.name), c.value) << c.text;
    }
}

TEST_F(TaggedKeyFileTest, NestingDeeperThanTheLimitIsRefused) {
    // Builds the given number of blocks inside one another, with V in the innermost.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "<key s=n>";
        text += "<V>deep</V>";
        for (int i = 0; i < levels; ++i) text += "</key>";
        return text;
    };
    // Exactly the limit is accepted. Each block adds "/n" to the path, so V lies under "/n"
    // repeated kMaxDepth times.
    load(nested(GBItemClass::kMaxDepth));
    std::string deepest;
    for (int i = 0; i < GBItemClass::kMaxDepth; ++i) deepest += "/n";
    EXPECT_EQ(file_.GetValue(deepest, "V"), "deep");

    // One level more refuses the whole file: the tree is empty afterwards, not filled down to the
    // limit.
    const std::string path = dir_.write("deep.chl", nested(GBItemClass::kMaxDepth + 1));
    EXPECT_EQ(loadError(path), "File:" + path + " nests key blocks deeper than 32 levels.");
    EXPECT_TRUE(file_.Root.Children.empty());
}

// Every unclosed tag once made the parser read the rest of the text again.
TEST_F(TaggedKeyFileTest, FileUpToTheSizeLimitLoadsAndALargerOneIsRefused) {
    std::string text;
    // The margin of 32 bytes leaves room for one more opening tag, at most 9 characters at these
    // counts, and the 14 characters of the Last pair, so the text ends just under the limit.
    for (int i = 0; text.size() + 32 < GrabBaseClass::kMaxFileBytes; ++i) text += "<v" + std::to_string(i) + ">";
    text += "<Last>1</Last>";
    load(text);
    EXPECT_EQ(file_.GetValue("/", "Last"), "1");
    // Names and values are parallel lists, and thousands of tags without a value must not put them
    // out of step.
    EXPECT_EQ(file_.Root.Values.Names().size(), file_.Root.Values.Values().size());

    // One byte too many is enough, and the content is only blanks, so it is the size that is
    // refused.
    const std::string path = dir_.write("large.chl", std::string(GrabBaseClass::kMaxFileBytes + 1, ' '));
    EXPECT_EQ(loadError(path), "File:" + path + " is larger than 1048576 bytes.");
}

TEST_F(TaggedKeyFileTest, FilesThatCannotBeReadGiveAnErrorAndAnEmptyTree) {
    // Fills the tree first; otherwise the empty tree after the failed load would prove nothing.
    load("<A>1</A><key s=a></key>");
    const std::string missing = dir_.file("Missing.chl");
    EXPECT_EQ(loadError(missing), "File:" + missing + " Not Found.");
    EXPECT_EQ(file_.FileName, missing);
    EXPECT_EQ(file_.GetValue("/", "A"), "");
    EXPECT_TRUE(file_.Root.Children.empty());
    // The root itself outlives a failed load and can still be searched.
    EXPECT_EQ(file_.Root.Find("/"), &file_.Root);

    // A path that exists but is no regular file gets an error that names its kind, unlike the "Not
    // Found" of a missing one.
    for (const auto& special : testsupport::specialFiles(dir_)) {
        EXPECT_EQ(loadError(special.path), "File:" + special.path + " is " + special.kind + ", not a file.")
            << special.kind;
    }
}
}  // namespace tagged_key_file_test
