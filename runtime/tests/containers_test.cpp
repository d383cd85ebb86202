// Object cache, string space, stack and list.
#include "snv/containers.h"
#include <atomic>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "testsupport/wait.h"

namespace {

// ---- object cache ---------------------------------------------------------------

// Records what the cache asks of its callbacks; objects are heap strings
// holding the name they were made for.
struct Factory {
    // The counters are atomic because some tests run the callbacks on other threads.
    std::atomic<int> created{0};
    std::atomic<int> destroyed{0};
    // Anything but SNV_OK makes makeObject fail with this code until a test sets it back.
    SNVResult failWith = SNV_OK;
    // Holds the addresses in the order of destruction. The objects are already deleted, so the
    // addresses may be compared but not followed. The vector has no lock of its own; the tests do
    // their releases from one thread at a time.
    std::vector<void*> destroyedObjects;
};

// Create callback. The user pointer must be a Factory, so each call that falls back to this
// callback has to pass one. A failure leaves the object slot and the counter untouched, which
// means created counts successes only.
SNVResult makeObject(void** object, const char* name, void* user) {
    auto* f = static_cast<Factory*>(user);
    if (f->failWith != SNV_OK) return f->failWith;
    ++f->created;
    *object = new std::string(name);
    return SNV_OK;
}

// Destroy callback, the counterpart of makeObject. It deletes the object as a std::string, so it
// must never be given an object that another create callback made in another way.
void dropObject(void* object, void* user) {
    auto* f = static_cast<Factory*>(user);
    ++f->destroyed;
    f->destroyedObjects.push_back(object);
    delete static_cast<std::string*>(object);
}

class CacheTest : public ::testing::Test {
protected:
    // Sets makeObject and dropObject as the cache's defaults, used whenever an acquire gives no
    // callbacks of its own.
    void SetUp() override { ASSERT_EQ(SNVCacheInit(&cache_, makeObject, dropObject), SNV_OK); }
    // Runs before the members are destroyed, so the factory is still alive here.
    void TearDown() override { SNVCacheDestroy(&cache_); }

    // Acquires with the default callbacks and the fixture's factory as user pointer. Each call
    // takes one reference, and the test has to match it with one release.
    void* acquire(const char* name, const char* secondKey = nullptr) {
        void* object = nullptr;
        EXPECT_EQ(SNVCacheAcquireEx(&cache_, &object, name, secondKey, nullptr, nullptr, &factory_), SNV_OK);
        return object;
    }

    SNVCache cache_{};
    Factory factory_;
};

// An entry counts its users. The second acquire returns the same object without calling create,
// the first release only lowers the count, and the second one destroys the object and takes the
// entry out of the list.
TEST_F(CacheTest, TwoAcquiresCreateOnceAndTwoReleasesDestroyOnceAtTheSecond) {
    void* a = acquire("voice");
    void* b = acquire("voice");
    EXPECT_EQ(a, b);
    EXPECT_EQ(factory_.created, 1);
    SNVCacheRelease(&cache_, "voice", &factory_);
    EXPECT_EQ(factory_.destroyed, 0);
    SNVCacheRelease(&cache_, "voice", &factory_);
    EXPECT_EQ(factory_.destroyed, 1);
    EXPECT_EQ(cache_.head, nullptr);
    EXPECT_EQ(cache_.count, 0);
    // Gone for good: the next acquire makes it anew.
    acquire("voice");
    EXPECT_EQ(factory_.created, 2);
    SNVCacheRelease(&cache_, "voice", &factory_);
}

// The two spellings make two entries with separate objects. Releasing a name that was never
// acquired must not touch either of them.
TEST_F(CacheTest, NamesAreCaseSensitiveAndUnknownReleasesAreIgnored) {
    void* lower = acquire("lex");
    void* upper = acquire("LEX");
    EXPECT_NE(lower, upper);
    SNVCacheRelease(&cache_, "other", &factory_);
    EXPECT_EQ(factory_.destroyed, 0);
    SNVCacheRelease(&cache_, "lex", &factory_);
    SNVCacheRelease(&cache_, "LEX", &factory_);
    EXPECT_EQ(factory_.destroyed, 2);
}

TEST_F(CacheTest, FailedCreateIsReturnedAndRetriedLater) {
    factory_.failWith = SNV_ERR_DATA_FILE;
    void* object = nullptr;
    EXPECT_EQ(SNVCacheAcquire(&cache_, &object, "units", &factory_), SNV_ERR_DATA_FILE);
    // The failed create left no entry behind. If one stayed, the next acquire would share it
    // instead of calling the callback again.
    EXPECT_EQ(cache_.head, nullptr);
    factory_.failWith = SNV_OK;
    EXPECT_EQ(SNVCacheAcquire(&cache_, &object, "units", &factory_), SNV_OK);
    EXPECT_EQ(factory_.created, 1);
    SNVCacheRelease(&cache_, "units", &factory_);
    EXPECT_EQ(factory_.destroyed, 1);
}

// The second key splits one name into several entries, with the newest first in the list. The 08a
// entry is used twice, by its own acquire and by the one without a key, so it takes two plain
// releases to destroy it. The 16l entry is untouched until it is released by its key.
TEST_F(CacheTest, SecondKeys) {
    void* at16 = acquire("file", "16l");
    void* at8 = acquire("file", "08a");
    EXPECT_NE(at16, at8);
    // Without a key on acquire, the newest entry of the name is shared.
    EXPECT_EQ(acquire("file"), at8);
    SNVCacheRelease(&cache_, "file", &factory_);  // undoes that acquire
    // A key given on acquire but not on release releases the first entry of
    // the name, the newest.
    SNVCacheRelease(&cache_, "file", &factory_);
    EXPECT_EQ(factory_.destroyedObjects, std::vector<void*>{at8});
    SNVCacheReleaseEx(&cache_, "file", "16l", &factory_);
    EXPECT_EQ(factory_.destroyedObjects, (std::vector<void*>{at8, at16}));
}

// The rule is not the same both ways: a release without a key takes an entry that has one, but a
// release with a key skips an entry that has none.
TEST_F(CacheTest, ReleaseWithSecondKeyDoesNotMatchAnEntryWithoutOne) {
    acquire("lexicon");
    SNVCacheReleaseEx(&cache_, "lexicon", "key", &factory_);
    EXPECT_EQ(factory_.destroyed, 0);
    SNVCacheRelease(&cache_, "lexicon", &factory_);
    EXPECT_EQ(factory_.destroyed, 1);
}

TEST_F(CacheTest, GivenCallbacksOverrideTheDefaults) {
    // Static because lambdas passed as plain function pointers cannot capture, though they can use
    // a static local. It keeps its value between runs in one process, so it is set to 0 before
    // use.
    static int ownDestroyed;
    ownDestroyed = 0;
    auto ownMake = [](void** object, const char*, void*) -> SNVResult {
        *object = reinterpret_cast<void*>(uintptr_t{0x1234});
        return SNV_OK;
    };
    auto ownDrop = [](void* object, void*) {
        EXPECT_EQ(object, reinterpret_cast<void*>(uintptr_t{0x1234}));
        ++ownDestroyed;
    };
    void* object = nullptr;
    ASSERT_EQ(SNVCacheAcquireEx(&cache_, &object, "x", nullptr, ownMake, ownDrop, &factory_), SNV_OK);
    EXPECT_EQ(object, reinterpret_cast<void*>(uintptr_t{0x1234}));
    // No callback is given here, so the cache must have kept ownDrop with the entry. Falling back
    // to dropObject would delete an address that was never allocated.
    SNVCacheRelease(&cache_, "x", &factory_);
    EXPECT_EQ(ownDestroyed, 1);
    // Both counters are 0, so neither default callback ran.
    EXPECT_EQ(factory_.created + factory_.destroyed, 0);
}

// A voice made through the cache acquires its lexicon from the same cache
// while the cache's lock is held.
struct Nested {
    // User pointer for the voice callbacks. It carries the factory as well, because the lexicon
    // goes through the default callbacks, which expect a Factory and not a Nested.
    SNVCache* cache;
    Factory* factory;
};

// Takes the lexicon before making the voice, so a failed lexicon fails the voice with the same
// code and leaves nothing to undo. The voice is not counted in the factory.
SNVResult makeVoice(void** object, const char* name, void* user) {
    auto* n = static_cast<Nested*>(user);
    void* lexicon = nullptr;
    SNVResult r = SNVCacheAcquireEx(n->cache, &lexicon, "lexicon", nullptr, nullptr, nullptr, n->factory);
    if (r == SNV_OK) *object = new std::string(name);
    return r;
}

// Gives back the one lexicon reference that makeVoice took. Without it the lexicon would outlive
// its voice.
void dropVoice(void* object, void* user) {
    auto* n = static_cast<Nested*>(user);
    SNVCacheReleaseEx(n->cache, "lexicon", nullptr, n->factory);
    delete static_cast<std::string*>(object);
}

TEST_F(CacheTest, CallbacksMayComeBackIntoTheSameCache) {
    Nested nested{&cache_, &factory_};
    std::atomic<bool> done{false};
    // Runs on a thread of its own so that a deadlock shows as a failed wait below instead of
    // hanging the test.
    std::thread worker([&] {
        void* voice = nullptr;
        EXPECT_EQ(SNVCacheAcquireEx(&cache_, &voice, "voice", nullptr, makeVoice, dropVoice, &nested), SNV_OK);
        // The user pointer must be the Nested again, since dropVoice casts what the release hands
        // it.
        SNVCacheRelease(&cache_, "voice", &nested);
        done = true;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done.load(); }))
        << "re-entering the cache from its callback deadlocked";
    worker.join();
    // These counts are the lexicon's alone: it was made once with the voice and destroyed once
    // with it.
    EXPECT_EQ(factory_.created, 1);
    EXPECT_EQ(factory_.destroyed, 1);
    EXPECT_EQ(cache_.head, nullptr);
}

// The pause keeps the first create running long enough for the other threads to arrive, which is
// when a cache that did not make them wait would create a second object.
SNVResult slowMake(void** object, const char* name, void* user) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return makeObject(object, name, user);
}

TEST_F(CacheTest, ConcurrentAcquiresOfOneNameCreateOnce) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so the slot addresses they are given stay valid, and each
    // thread writes only its own slot.
    std::vector<void*> got(4, nullptr);
    for (size_t i = 0; i < got.size(); ++i)
        threads.emplace_back(
            [&, i] { SNVCacheAcquireEx(&cache_, &got[i], "voice", nullptr, slowMake, nullptr, &factory_); });
    // The slots are read only after all threads have ended.
    for (auto& t : threads) t.join();
    EXPECT_EQ(factory_.created, 1);
    for (void* o : got) EXPECT_EQ(o, got[0]);
    // Four acquires took four references on one entry, so four releases are needed, and only the
    // last destroys the object.
    for (size_t i = 0; i < got.size(); ++i) SNVCacheRelease(&cache_, "voice", &factory_);
    EXPECT_EQ(factory_.destroyed, 1);
}

// Initialising a null cache is accepted, yet acquiring from one is refused. So is a zero-filled
// cache that never went through SNVCacheInit.
TEST(Cache, RefusesWhatIsNotInitialisedOrNamed) {
    EXPECT_EQ(SNVCacheInit(nullptr, nullptr, nullptr), SNV_OK);
    SNVCache blank{};
    void* object = nullptr;
    EXPECT_EQ(SNVCacheAcquire(&blank, &object, "x", nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(SNVCacheAcquire(nullptr, &object, "x", nullptr), SNV_ERR_ARGUMENT);
    SNVCache cache{};
    ASSERT_EQ(SNVCacheInit(&cache, nullptr, nullptr), SNV_OK);
    EXPECT_EQ(SNVCacheAcquire(&cache, &object, nullptr, nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(SNVCacheAcquire(&cache, nullptr, "x", nullptr), SNV_ERR_ARGUMENT);
    // Without any create callback the caller's object is entered as it is.
    object = &cache;
    // The slot is input here: with no callback to fill it, the pointer already in it becomes the
    // entry's object.
    EXPECT_EQ(SNVCacheAcquire(&cache, &object, "given", nullptr), SNV_OK);
    ASSERT_NE(cache.head, nullptr);
    EXPECT_EQ(cache.head->object, &cache);
    // Destroying with an entry left forgets it (its object is the owner's).
    SNVCacheDestroy(&cache);
    EXPECT_EQ(cache.head, nullptr);
    SNVCacheDestroy(&cache);  // a second destroy does no harm
}

// ---- string space and stack --------------------------------------------------------

TEST(Space, AddsUntilFullAndResetsAsAWhole) {
    // Ten bytes hold the nine digits and their terminator exactly.
    SNVSpace* space = SNVSpaceAlloc(10);
    ASSERT_NE(space, nullptr);
    char* first = SNVSpaceAdd("123456789", space);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "123456789");
    // Even an empty string needs a byte for its terminator, and none is left.
    EXPECT_EQ(SNVSpaceAdd("", space), nullptr);
    EXPECT_EQ(space->used, 10u);
    // Frees the room of all strings at once. Pointers handed out earlier must not be used
    // afterwards, because the next adds reuse their bytes.
    SNVSpaceReset(space);
    char* a = SNVSpaceAdd("ab", space);
    char* b = SNVSpaceAdd("cd", space);
    EXPECT_STREQ(a, "ab");
    // Strings lie one behind another: "ab" and its terminator take 3 bytes, so the next one starts
    // at offset 3.
    EXPECT_EQ(b, a + 3);
    // Six bytes are used and four are left, while this text needs nine. The check after it shows
    // that the refused add did not disturb its neighbour.
    EXPECT_EQ(SNVSpaceAdd("too long", space), nullptr);
    EXPECT_STREQ(b, "cd");
    EXPECT_EQ(SNVSpaceAdd(nullptr, space), nullptr);
    SNVSpaceFree(space);
    SNVSpaceFree(nullptr);
}

TEST(Stack, IsBoundedAndLastInFirstOut) {
    SNVStack* stack = SNVStackCreate(2);
    ASSERT_NE(stack, nullptr);
    int32_t v = 0;
    // Pop and top both answer 0 on an empty stack, so callers must look at the result before they
    // use the value.
    EXPECT_EQ(SNVStackPop(stack, &v), 0);
    EXPECT_EQ(SNVStackTop(stack, &v), 0);
    EXPECT_EQ(SNVStackPush(stack, 10), 1);
    EXPECT_EQ(SNVStackPush(stack, -20), 1);
    // The stack holds 2 and does not grow. The refused 30 is not stored, as the top is still -20.
    EXPECT_EQ(SNVStackPush(stack, 30), 0);
    EXPECT_EQ(SNVStackTop(stack, &v), 1);
    EXPECT_EQ(v, -20);
    EXPECT_EQ(SNVStackPop(stack, &v), 1);
    EXPECT_EQ(v, -20);
    EXPECT_EQ(SNVStackPop(stack, &v), 1);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(SNVStackPop(stack, &v), 0);
    SNVStackPush(stack, 1);
    SNVStackReset(stack);
    EXPECT_EQ(SNVStackTop(stack, &v), 0);
    EXPECT_EQ(SNVStackPush(nullptr, 1), 0);
    SNVStackDestroy(stack);
}

// ---- list --------------------------------------------------------------------------

// Items are heap strings; the list holds its own copies.
std::vector<std::string> freed;

// The text is recorded before the memory goes, so freed shows both which items were freed and in
// what order.
void freeText(void* item) {
    freed.push_back(static_cast<char*>(item));
    delete[] static_cast<char*>(item);
}

// Copy callback: the list holds a new array that freeText later deletes, so the two must keep
// using the same form of allocation. The text "refused" stands for a copy that fails and lets a
// test see the append fail.
uint8_t copyText(void** held, void* item, void*) {
    const char* text = static_cast<const char*>(item);
    if (std::strcmp(text, "refused") == 0) return 0;
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    *held = copy;
    return 1;
}

// Matches equal texts and, like most callers, stores the match when asked.
uint8_t sameText(void** match, void* item, void* key) {
    if (std::strcmp(static_cast<char*>(item), static_cast<char*>(key)) != 0) return 0;
    // Some callers pass no slot, as in a find that only asks whether the key is there.
    if (match) *match = item;
    return 1;
}

// Matches without storing anything into the slot.
uint8_t sameTextSilent(void**, void* item, void* key) {
    return std::strcmp(static_cast<char*>(item), static_cast<char*>(key)) == 0;
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is shared by all list tests and also collects what each TearDown frees, so it
        // has to start empty.
        freed.clear();
        ASSERT_EQ(SNVListCreateList(&list_, nullptr, freeText, copyText, sameText), 1);
    }
    // Also reached with a null list, when a test has destroyed the list itself.
    void TearDown() override { SNVListDestroyList(list_); }

    void append(std::initializer_list<const char*> items) {
        // The cast only fits the list's untyped parameter; copyText reads the literal and does not
        // change it.
        for (const char* i : items) ASSERT_EQ(SNVListAppend(list_, const_cast<char*>(i)), 1) << i;
    }
    std::string current() {
        void* item = nullptr;
        return SNVListCurrent(list_, &item, nullptr) ? static_cast<char*>(item) : "<none>";
    }
    // Walks with the list's own cursor, since the next call takes no position. This moves the
    // cursor, so a test that checks current() has to do so before it calls this or backward().
    std::vector<std::string> forward() {
        std::vector<std::string> out;
        void* item = nullptr;
        if (SNVListFirst(list_, &item, nullptr)) do
                out.push_back(static_cast<char*>(item));
            while (SNVListNext(list_, &item));
        return out;
    }
    // Follows the links the other way. Comparing both walks shows that a change to the list mended
    // the links in both directions.
    std::vector<std::string> backward() {
        std::vector<std::string> out;
        void* item = nullptr;
        if (SNVListLast(list_, &item)) do
                out.push_back(static_cast<char*>(item));
            while (SNVListPrevious(list_, &item));
        return out;
    }

    SNVList* list_ = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(ListTest, AppendsCopiesInOrderAndWalksBothWays) {
    char original[] = "a";
    ASSERT_EQ(SNVListAppend(list_, original), 1);
    append({"b", "c"});
    // An append leaves the new item as the current one.
    EXPECT_EQ(current(), "c");
    // The list holds the copy, so the caller's array may change or go away.
    EXPECT_NE(list_->head->item, static_cast<void*>(original));
    EXPECT_EQ(forward(), (Texts{"a", "b", "c"}));
    EXPECT_EQ(backward(), (Texts{"c", "b", "a"}));
    EXPECT_EQ(list_->count, 3);
}

TEST_F(ListTest, EqualItemsAndRefusedCopiesAreNotAdded) {
    append({"a", "b"});
    // An equal item counts as success although nothing is added, so a result of 1 does not mean
    // the list grew. Only the refused copy answers 0.
    EXPECT_EQ(SNVListAppend(list_, const_cast<char*>("a")), 1);
    EXPECT_EQ(SNVListAppend(list_, const_cast<char*>("refused")), 0);
    EXPECT_EQ(list_->count, 2);
    EXPECT_EQ(forward(), (Texts{"a", "b"}));
}

TEST_F(ListTest, FindMakesTheMatchCurrentOrLeavesNoCursor) {
    append({"a", "b", "c"});
    void* match = nullptr;
    ASSERT_EQ(SNVListFind(list_, &match, const_cast<char*>("b")), 1);
    EXPECT_STREQ(static_cast<char*>(match), "b");
    EXPECT_EQ(current(), "b");
    // A search that fails does not restore the old position: the cursor on b is lost, and
    // advancing from there is refused too.
    EXPECT_EQ(SNVListFind(list_, nullptr, const_cast<char*>("z")), 0);
    EXPECT_EQ(current(), "<none>");
    EXPECT_EQ(SNVListAdvance(list_), 0);
}

TEST_F(ListTest, RemoveFreesTheMatchAndMovesTheCursorBack) {
    struct Case {
        const char* key;
        Texts left;
        const char* current;
    } cases[] = {
        {"b", {"a", "c"}, "a"},  // the previous node becomes current
        {"a", {"b", "c"}, "b"},  // the new head when the head goes
        {"c", {"a", "b"}, "b"},
    };
    for (const auto& c : cases) {
        SNVListClear(list_);
        append({"a", "b", "c"});
        // Clearing the list freed the items left by the previous case, so the record is emptied to
        // leave only what the removal frees.
        freed.clear();
        EXPECT_EQ(SNVListRemove(list_, const_cast<char*>(c.key)), 1) << c.key;
        EXPECT_EQ(freed, Texts{c.key});
        // Checked before the walks below, which move the cursor.
        EXPECT_EQ(current(), c.current) << c.key;
        EXPECT_EQ(forward(), c.left) << c.key;
        EXPECT_EQ(backward(), Texts(c.left.rbegin(), c.left.rend())) << c.key;
    }
    // Like a failed find, a failed removal leaves no current item.
    EXPECT_EQ(SNVListRemove(list_, const_cast<char*>("z")), 0);
    EXPECT_EQ(current(), "<none>");
}

TEST_F(ListTest, RemovingTheOnlyItemEmptiesTheList) {
    append({"only"});
    EXPECT_EQ(SNVListRemove(list_, const_cast<char*>("only")), 1);
    EXPECT_EQ(list_->head, nullptr);
    EXPECT_EQ(list_->tail, nullptr);
    EXPECT_EQ(list_->current, nullptr);
    EXPECT_EQ(list_->count, 0);
    EXPECT_EQ(SNVListIsEmpty(list_), 1);
    // Removing from an empty list answers 1, unlike a key that is missing from a list with items,
    // which answers 0.
    EXPECT_EQ(SNVListRemove(list_, const_cast<char*>("only")), 1);  // empty list
}

// The compare callback reports a match but leaves the slot alone. The item to free must therefore
// come from the list's own node, or x would leak or a wrong pointer would be freed.
TEST(List, RemoveFreesTheItemWhenTheCompareCallbackStoresNothing) {
    freed.clear();
    SNVList* list = nullptr;
    ASSERT_EQ(SNVListCreateList(&list, nullptr, freeText, copyText, sameTextSilent), 1);
    SNVListAppend(list, const_cast<char*>("x"));
    EXPECT_EQ(SNVListRemove(list, const_cast<char*>("x")), 1);
    EXPECT_EQ(freed, Texts{"x"});
    SNVListDestroyList(list);
}

// On an empty list both answer 0. From a, b, c, d the first call takes a and makes the new head b
// current, and the second takes d and makes the new tail c current.
TEST_F(ListTest, RemoveFirstAndLastTakeTheEnds) {
    EXPECT_EQ(SNVListRemoveFirst(list_), 0);
    EXPECT_EQ(SNVListRemoveLast(list_), 0);
    append({"a", "b", "c", "d"});
    EXPECT_EQ(SNVListRemoveFirst(list_), 1);
    EXPECT_EQ(current(), "b");
    EXPECT_EQ(SNVListRemoveLast(list_), 1);
    EXPECT_EQ(current(), "c");
    EXPECT_EQ(freed, (Texts{"a", "d"}));
    EXPECT_EQ(forward(), (Texts{"b", "c"}));
}

TEST_F(ListTest, DestroyFreesEveryItemFromHeadToTail) {
    append({"a", "b", "c"});
    SNVListDestroyList(list_);
    // Keeps TearDown from destroying the same list a second time.
    list_ = nullptr;
    EXPECT_EQ(freed, (Texts{"a", "b", "c"}));
}

TEST_F(ListTest, VisitorsAnswerForFirstAndCurrent) {
    append({"a"});
    auto visitor = [](void** out, void* item, void*) -> uint8_t {
        if (out) *out = static_cast<char*>(item);
        return 7;
    };
    void* got = nullptr;
    // The visitor's own answer, 7, is passed through by SNVListFirst, while SNVListCurrent with
    // the same visitor answers a plain 1.
    EXPECT_EQ(SNVListFirst(list_, &got, visitor), 7);
    EXPECT_STREQ(static_cast<char*>(got), "a");
    EXPECT_EQ(SNVListCurrent(list_, nullptr, visitor), 1);
}

// A null list counts as empty, and both removals answer 1 for it. SNVListRemoveFirst answers 0 for
// a list that exists but has no items, so the two cases are not the same to a caller.
TEST(List, NullListAnswers) {
    void* item = nullptr;
    EXPECT_EQ(SNVListAppend(nullptr, &item), 0);
    EXPECT_EQ(SNVListFirst(nullptr, &item, nullptr), 0);
    EXPECT_EQ(SNVListNext(nullptr, &item), 0);
    EXPECT_EQ(SNVListIsEmpty(nullptr), 1);
    EXPECT_EQ(SNVListRemove(nullptr, nullptr), 1);
    EXPECT_EQ(SNVListRemoveFirst(nullptr), 1);
    SNVListClear(nullptr);
    SNVListDestroyList(nullptr);
}

TEST(List, WithoutCallbacksHoldsTheItemsThemselves) {
    SNVList* list = nullptr;
    // With no callbacks the list stores the pointers it is given and frees nothing, which is why
    // it can hold addresses of local variables. They must outlive its use.
    ASSERT_EQ(SNVListCreateList(&list, nullptr, nullptr, nullptr, nullptr), 1);
    int a = 1, b = 2;
    SNVListAppend(list, &a);
    SNVListAppend(list, &a);  // no compare callback: duplicates are kept
    SNVListAppend(list, &b);
    EXPECT_EQ(list->count, 3);
    // Without a compare callback nothing can match, not even the very pointer that was added, so
    // neither find nor remove works on such a list.
    EXPECT_EQ(SNVListFind(list, nullptr, &a), 0);
    EXPECT_EQ(SNVListRemove(list, &a), 0);
    void* item = nullptr;
    ASSERT_EQ(SNVListLast(list, &item), 1);
    EXPECT_EQ(item, &b);
    SNVListDestroyList(list);
}

}  // namespace
