// Lexicon handles through the C interface, on the test voices with the real
// TOP and LES and stub stages after them: attaching and detaching files,
// descriptor keys, entries edited, saved and read back, failures that leave
// a lexicon as it was, lexicon tags in a text, and edits while a text is read.
#include <atomic>
#include <cstdio>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/handle/instance_handle.h"
#include "core/handle/lexicon_handles.h"
#include "core/session/voice_cache.h"
#include "les/stage.h"
#include "stts.h"
#include "stts.hpp"
#include "test_voices_session.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"
#include "top/regex_lexicon.h"
#include "top/stage.h"

namespace lexicons_test {
namespace {

using testing::HasSubstr;

// Arguments for ttsRead, in the order read() passes them. read() gathers the blocks as soon as the
// call returns, so it depends on the blocking mode.
constexpr uint32_t kBuffer = 1, kAnsi = 1, kMultiLine = 1, kBlocking = 2;

// A single word, a phrase of two words and, marked by \r, a regular expression that matches both
// color and colour. The literal is split after \xED because a hex escape takes in every hex digit
// that follows, and the "a" of "as" is one.
constexpr const char* kLexicon =
    "\"casa\" = \"hogar\"\n"
    "\"buenos d\xED"
    "as\" = \"hola\"\n"
    "\"\\rcolou?r\" = \"color\"\n";

// Builds a session record by hand on the stub pipeline, then an instance and the voice Lucia
// through the public calls. Tests act through the C interface and look into the records behind the
// handles to check what it did.
struct LexiconHandleTest : testing::Test {
    stubs::Pipeline pipeline;
    testsupport::TempDir dir;
    bool withLes = true;  // the reading tests keep the stub LES, which hands TOP's text on
    // Stays null if SetUp stops at a failed assertion, which is how TearDown knows there is
    // nothing to delete.
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;

    void SetUp() override {
        SNVSessionRecord* session = pipeline.session;
        std::snprintf(session->settings.dataPath, sizeof session->settings.dataPath, "%s", API_TEST_VOICES);
        std::snprintf(session->settings.libraryPath, sizeof session->settings.libraryPath, "%s",
                      testsupport::libDir().c_str());
        ASSERT_TRUE(SNVCatalogueCreate(&session->catalogue));
        ASSERT_TRUE(SNVVoiceCacheInit(&session->voices));
        // The real stages replace the stubs before the instance is created. withLes is read here,
        // so a derived fixture must set it earlier, as LexiconHandleReadingTest does in its
        // constructor.
        SNVSetStage(SNV_TOP, &top::kOps);
        if (withLes) SNVSetStage(SNV_LES, &les::kOps);
        ASSERT_EQ(ttsNewInstance(&instance, SNVToHandle(pipeline.sessionHandle), nullptr), TTS_OK);
        ASSERT_EQ(ttsNewVoice(&voice, instance, "Lucia", 16000, "l"), TTS_OK) << ttsGetError(instance);
    }
    // Only the instance is deleted. Most tests leave the voice and its lexicons attached, so the
    // deletion must succeed with them still there.
    void TearDown() override {
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
    }

    SNVInstanceRecord* engine() { return SNVAsInstance(instance)->engine; }
    // Goes through the voice's handle, so neither this nor lexiconCount() may be called once a
    // test has deleted the voice.
    SNVList* voiceLexicons() { return SNVAsVoice(voice)->lexicons; }
    int32_t lexiconCount() { return voiceLexicons()->count; }
    // Returns null when attaching fails, after recording a failure that does not stop the test.
    ttsHandleType attach(const std::string& name) {
        ttsHandleType lexicon = nullptr;
        EXPECT_EQ(ttsNewLexicon(&lexicon, voice, name.c_str()), TTS_OK) << ttsGetError(instance);
        return lexicon;
    }
    // A word that is not found is no error: the call succeeds with an empty string. The buffer
    // starts as "unset" so that a call which wrote nothing is not mistaken for that.
    std::string entry(ttsHandleType lexicon, const char* word) {
        char out[TTS_LEXICON_ENTRY_SIZE] = "unset";
        EXPECT_EQ(ttsGetLexiconEntry(lexicon, word, out), TTS_OK);
        return out;
    }
    // The expressions are kept apart from the plain entries, and the pointer may be null, which
    // counts as zero.
    size_t expressionCount(ttsHandleType lexicon) {
        const TopRegexLexiconType* regex = SNVAsLexicon(lexicon)->entry->regex;
        return regex ? regex->entries.size() : 0;
    }
    // A call on a handle that must be refused as no longer valid.
    static bool refused(SNVResult (*call)(ttsHandleType), ttsHandleType handle) {
        // The refused call reports on the standard error stream, so its output is captured and
        // dropped. Only the invalid handle code counts as refused; another failure gives false.
        testing::internal::CaptureStderr();
        const SNVResult r = call(handle);
        testing::internal::GetCapturedStderr();
        return r == TTS_E_INVALID_HANDLE;
    }
};

TEST_F(LexiconHandleTest, AMissingFileIsCreatedEmptyAndTheVoicesListIsConsulted) {
    const std::string path = dir.file("new.lex");
    ttsHandleType lexicon = attach(path);
    ASSERT_NE(lexicon, nullptr);
    EXPECT_NE(std::fopen(path.c_str(), "r"), nullptr) << "the empty file was made";
    EXPECT_EQ(lexiconCount(), 1);
    // Both stages point at the voice's own list, not at copies, so one change to that list is seen
    // by LES and TOP alike.
    EXPECT_EQ(engine()->shared.les.lexiconHandles, voiceLexicons());
    EXPECT_EQ(engine()->shared.top.lexiconHandles, voiceLexicons());
    EXPECT_EQ(entry(lexicon, "casa"), "");

    ttsHandleType none = nullptr;
    EXPECT_EQ(ttsNewLexicon(&none, voice, ""), TTS_E_INVALID_ARGUMENT);
    EXPECT_THAT(ttsGetError(voice), HasSubstr("Invalid lexicon filename"));
}

// Attaching a path that is already in the list drops the older lexicon together with its handle,
// so the count stays at 1 and only the newer handle works. A leading star detaches the file
// instead, and yields success with a null handle even if it was not attached.
TEST_F(LexiconHandleTest, AttachingTwiceReplacesTheFirstAndAStarDetaches) {
    const std::string path = dir.write("words.lex", kLexicon);
    ttsHandleType first = attach(path);
    ttsHandleType second = attach(path);
    EXPECT_THAT(ttsGetError(voice), HasSubstr("already loaded in this voice"));
    EXPECT_EQ(lexiconCount(), 1);
    EXPECT_TRUE(refused(ttsDeleteLexicon, first)) << "the first lexicon's handle went with it";
    EXPECT_EQ(entry(second, "casa"), "hogar");

    ttsHandleType none = nullptr;
    ASSERT_EQ(ttsNewLexicon(&none, voice, ("*" + path).c_str()), TTS_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(lexiconCount(), 0);
    EXPECT_TRUE(refused(ttsDeleteLexicon, second));
    EXPECT_EQ(ttsNewLexicon(&none, voice, ("*" + path).c_str()), TTS_OK) << "nothing to detach";
}

TEST_F(LexiconHandleTest, AFileThatDoesNotLoadLeavesTheListAsItWas) {
    ttsHandleType kept = attach(dir.write("words.lex", kLexicon));
    ttsHandleType none = nullptr;
    // The expression is a lone opening parenthesis, which cannot be compiled. The load fails with
    // SNV_ERR_NO_MEMORY, so it is the message that tells what happened.
    const std::string broken = dir.write("broken.lex", "\"\\r(\" = \"x\"\n");
    EXPECT_EQ(ttsNewLexicon(&none, voice, broken.c_str()), SNV_ERR_NO_MEMORY);
    EXPECT_THAT(ttsGetError(voice), HasSubstr("Unable to load lexicon"));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(lexiconCount(), 1);
    EXPECT_EQ(entry(kept, "casa"), "hogar");
}

TEST_F(LexiconHandleTest, ADescriptorKeyNamesTheFileAndRemoveLastSparesIt) {
    const std::string named = dir.write("named.lex", "\"perro\" = \"can\"\n");
    SNVDescriptorType* lucia = SNVFindDescriptorByName(pipeline.session->catalogue.descriptors, "Lucia");
    ASSERT_NE(lucia, nullptr);
    // The key is set when the voice already exists, and attach() still finds it. A leading
    // question mark makes the rest of the name a descriptor key whose value is the file's path.
    ASSERT_EQ(SNVSetDescriptorKey(&engine()->log, lucia, "UserLexicon", named.c_str()), SNV_OK);

    ttsHandleType fromKey = attach("?UserLexicon");
    ASSERT_NE(fromKey, nullptr);
    EXPECT_EQ(entry(fromKey, "perro"), "can");
    ttsHandleType none = nullptr;
    // A key the descriptor lacks is not an error: the call succeeds, attaches nothing and leaves
    // the handle null.
    EXPECT_EQ(ttsNewLexicon(&none, voice, "?NoSuchKey"), TTS_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(lexiconCount(), 1);

    ttsHandleType plain = attach(dir.write("words.lex", kLexicon));
    // The list goes from two lexicons to one here. The second REMOVELAST finds only the lexicon
    // named by the descriptor, leaves it in place and still returns SNV_OK.
    ASSERT_EQ(engine()->switchLexicon(engine(), "REMOVELAST"), SNV_OK);
    EXPECT_TRUE(refused(ttsDeleteLexicon, plain));
    ASSERT_EQ(engine()->switchLexicon(engine(), "REMOVELAST"), SNV_OK);
    EXPECT_EQ(lexiconCount(), 1) << "a lexicon the descriptor named stays";
    EXPECT_EQ(entry(fromKey, "perro"), "can");
}

TEST_F(LexiconHandleTest, EntriesAreAddedReplacedRemovedAndSavedWithTheExpressions) {
    ttsHandleType lexicon = attach(dir.write("words.lex", kLexicon));
    struct Lookup {
        const char* word;
        const char* right;
    };
    // Lookup ignores case and matches the whole entry: "CASA" finds "casa", but "buenos" alone
    // does not find the phrase, nor does "casa casa" find the single word.
    for (const Lookup& l : {Lookup{"casa", "hogar"}, Lookup{"CASA", "hogar"},
                            Lookup{"buenos d\xED"
                                   "as",
                                   "hola"},
                            Lookup{"buenos", ""}, Lookup{"casa casa", ""}}) {
        EXPECT_EQ(entry(lexicon, l.word), l.right) << l.word;
    }

    ASSERT_EQ(ttsAddLexiconEntry(lexicon, "perro", "can"), TTS_OK) << ttsGetError(lexicon);
    // Adding a word that is already there replaces its right side; it is neither refused nor
    // doubled.
    ASSERT_EQ(ttsAddLexiconEntry(lexicon, "casa", "vivienda"), TTS_OK) << ttsGetError(lexicon);
    ASSERT_EQ(ttsRemoveLexiconEntry(lexicon,
                                    "buenos d\xED"
                                    "as"),
              TTS_OK);
    EXPECT_EQ(entry(lexicon, "perro"), "can");
    EXPECT_EQ(entry(lexicon, "casa"), "vivienda");
    EXPECT_EQ(entry(lexicon,
                    "buenos d\xED"
                    "as"),
              "");
    EXPECT_EQ(expressionCount(lexicon), 1u) << "an added entry keeps the expressions";
    EXPECT_EQ(lexiconCount(), 1);

    const std::string saved = dir.file("saved.lex");
    ASSERT_EQ(ttsSaveLexicon(lexicon, saved.c_str()), TTS_OK);
    EXPECT_THAT(dir.read("saved.lex"), HasSubstr("\"\\rcolou?r\" = \"color\""));
    // The copy has a path of its own, so it is attached beside the edited lexicon rather than
    // replacing it. Its entries therefore come from the saved file, which proves that edits and
    // expressions were both written.
    ttsHandleType reloaded = attach(saved);
    EXPECT_EQ(entry(reloaded, "perro"), "can");
    EXPECT_EQ(entry(reloaded, "casa"), "vivienda");
    EXPECT_EQ(expressionCount(reloaded), 1u);
}

TEST_F(LexiconHandleTest, FailedEditsAreReportedAndLeaveTheLexiconWhole) {
    ttsHandleType lexicon = attach(dir.write("words.lex", kLexicon));
    // The rows run in turn on one lexicon. "casa" cannot be a transcription because it is already
    // a word of the list, and the quote in a"b would end the quoted right side early when the line
    // is read back.
    struct Failure {
        const char* what;
        std::function<SNVResult()> call;
        SNVResult expected;
        const char* message;
    } failures[] = {
        {"a transcription that is a word", [&] { return ttsAddLexiconEntry(lexicon, "gato", "casa"); },
         LES_ERR_LEXICON_MULTIPLE, "SNVAddLexiconEntry: Multiple entry casa"},
        {"a line that does not read back", [&] { return ttsAddLexiconEntry(lexicon, "casa", "a\"b"); },
         SNV_ERR_WRITE_FILE, "SNVAddLexiconEntry: Lexicon corrupted! Do not save it"},
        {"a word not there", [&] { return ttsRemoveLexiconEntry(lexicon, "gato"); }, LES_ERR_LEXICON_NO_ENTRY,
         "SNVRemoveLexiconEntry: \"gato\" not found"},
        {"a file that cannot be written", [&] { return ttsSaveLexicon(lexicon, dir.file("no/such/dir.lex").c_str()); },
         SNV_ERR_WRITE_FILE, "SNVSaveLexicon: Error opening file"},
    };
    for (const Failure& f : failures) {
        EXPECT_EQ(f.call(), f.expected) << f.what;
        EXPECT_THAT(ttsGetError(lexicon), HasSubstr(f.message)) << f.what;
        // These checks run after each row, so damage shows up under the failure that caused it.
        // The second row tried to replace "casa", so finding "hogar" means the old entry survived;
        // "gato" must stay absent after the refused addition.
        EXPECT_EQ(entry(lexicon, "casa"), "hogar") << f.what;
        EXPECT_EQ(entry(lexicon,
                        "buenos d\xED"
                        "as"),
                  "hola")
            << f.what;
        EXPECT_EQ(entry(lexicon, "gato"), "") << f.what;
        EXPECT_EQ(expressionCount(lexicon), 1u) << f.what;
    }
}

TEST_F(LexiconHandleTest, DeletingTheVoiceDetachesItsLexicons) {
    ttsHandleType lexicon = attach(dir.write("words.lex", kLexicon));
    ASSERT_EQ(ttsDeleteVoice(voice), TTS_OK);
    EXPECT_TRUE(refused(ttsDeleteLexicon, lexicon));
    // Both stages must let go of the list when the voice goes, or the next text would be looked up
    // through a pointer to a list that no longer belongs to a voice.
    EXPECT_EQ(engine()->shared.les.lexiconHandles, nullptr);
    EXPECT_EQ(engine()->shared.top.lexiconHandles, nullptr);
}

// Reading with the real TOP: what ACU receives is TOP's paragraph.
struct LexiconHandleReadingTest : LexiconHandleTest {
    // Filled by collect() and emptied and joined by read(). Both take blocksLock, because the
    // callback may run on a thread other than the reader's.
    std::vector<std::string> blocks;
    std::mutex blocksLock;

    LexiconHandleReadingTest() { withLes = false; }
    void SetUp() override {
        LexiconHandleTest::SetUp();
        // The fixture passes itself as the user value, which collect() casts back. TearDown
        // deletes the instance before the fixture's members are destroyed.
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(collect), reinterpret_cast<intptr_t>(this), 0),
                  TTS_OK);
    }
    // Static, because the C interface takes a plain function pointer. Events other than data are
    // ignored, and the block's text is copied into a string so that it does not depend on the
    // block after the callback returns.
    static int32_t TTSAPI collect(uint32_t event, uintptr_t param, intptr_t user) {
        if (event != TTSEVT_DATA) return 0;
        auto* self = reinterpret_cast<LexiconHandleReadingTest*>(user);
        std::lock_guard hold(self->blocksLock);
        self->blocks.emplace_back(reinterpret_cast<const AcuBlockType*>(param)->tags);
        return 0;
    }
    std::string read(const std::string& text) {
        {
            // The inner scope releases the lock before ttsRead starts. Holding it during the
            // blocking call would stall collect(), which needs the same lock to deliver its
            // blocks.
            std::lock_guard hold(blocksLock);
            blocks.clear();
        }
        EXPECT_EQ(ttsRead(instance, text.c_str(), kBuffer, kAnsi, kMultiLine, kBlocking), TTS_OK);
        std::lock_guard hold(blocksLock);
        std::string all;
        for (const std::string& b : blocks) all += b;
        return all;
    }
};

TEST_F(LexiconHandleReadingTest, ALexiconTagAttachesItsFileToTheActiveVoice) {
    const std::string path = dir.write("animals.lex", "\"\\rdog\" = \"wolf\"\n");
    EXPECT_THAT(read("the dog"), HasSubstr("the dog"));
    // The tag is handled while the text is read, so the result is not needed here. The list is
    // checked next, and then a later text in which "dog" has become "wolf".
    read("\\lexicon=" + path + " one\n");
    ASSERT_EQ(lexiconCount(), 1);
    EXPECT_THAT(read("the dog"), HasSubstr("the wolf"));
    read("\\lexicon= two\n");
    EXPECT_EQ(lexiconCount(), 0) << "an empty lexicon tag removes the last lexicon";
    EXPECT_THAT(read("the dog"), HasSubstr("the dog"));
}

// One thread adds 20 expressions while this one keeps reading texts of 50 paragraphs, so edits and
// lookups overlap on the same lexicon.
TEST_F(LexiconHandleReadingTest, EntriesAddedWhileATextIsReadReachTheNextParagraphs) {
    ttsHandleType lexicon = attach(dir.write("animals.lex", "\"\\rdog\" = \"wolf\"\n"));
    std::atomic<bool> done{false};
    std::thread editor([&] {
        for (int i = 0; i < 20; ++i) {
            const std::string word = "\\rcat" + std::to_string(i);
            EXPECT_EQ(ttsAddLexiconEntry(lexicon, word.c_str(), "lion"), TTS_OK) << ttsGetError(lexicon);
        }
        // Set after the last addition, so the reading loop goes on until every edit has been made.
        done = true;
    });
    std::string text;
    for (int i = 0; i < 50; ++i) text += "the dog cat3\n";
    while (!done) read(text);
    // The thread uses locals of this test by reference and changes the lexicon, so it must have
    // ended before the expressions are counted: the original "dog" plus cat0 to cat19 makes 21.
    editor.join();
    EXPECT_EQ(expressionCount(lexicon), 21u);
    EXPECT_THAT(read("the dog cat3"), HasSubstr("the wolf lion"));
}

// The wrapper on the engine's own stages, with a session and instance of the
// voice's own: entries edited through it, a failure thrown with its reason.
TEST(LexiconWrapperTest, EditsReachTheLexiconAndAFailureThrowsItsReason) {
    testsupport::TempDir dir;
    const std::string source = api_test::writeVoicesSession(dir);
    CttsVoice voice(source.c_str(), "fixvox", 16000, "l");
    // Declared after the voice it is attached to, so it is destroyed first.
    CttsLexicon lexicon(&voice, dir.write("words.lex", "\"casa\" = \"hogar\"\n").c_str());
    lexicon.AddEntry("perro", "can");
    char right[TTS_LEXICON_ENTRY_SIZE] = "";
    lexicon.GetEntry("perro", right);
    EXPECT_STREQ(right, "can");
    lexicon.GetEntry("casa", right);
    EXPECT_STREQ(right, "hogar");
    try {
        lexicon.RemoveEntry("gato");
        // Reached only if nothing was thrown. "gato" was never added, so the wrapper has to turn
        // the engine's code and message, newline included, into a CttsError.
        ADD_FAILURE() << "no entry gato";
    } catch (const CttsError& e) {
        EXPECT_EQ(e.GetCode(), LES_ERR_LEXICON_NO_ENTRY);
        EXPECT_STREQ(e.GetText(), "SNVRemoveLexiconEntry: \"gato\" not found\n");
    }
}

}  // namespace
}  // namespace lexicons_test
