// Typed values below a base key, on a private registry file.
#include "addin/registry_enhanced.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "addin/exception.h"
#include "testsupport/tempdir.h"

namespace registry_enhanced_test {
using namespace addin;
namespace reg = plat::reg;

namespace {

// Works on a temporary registry. stored() and storeRaw() bypass the component, so that its writing
// is checked without its reading and the other way round.
class RegistryEnhancedTest : public ::testing::Test {
protected:
    RegistryEnhancedTest() { registry_.Key = "Software\\OrlamoTech\\Test"; }

    // The value as stored, read past the component.
    reg::Value stored(const std::string& path, const std::string& name, reg::Root root = reg::Root::CurrentUser) {
        reg::Value v;
        // Type 0 is set beforehand as a mark for "not found": a query that finds nothing leaves it
        // in place, and the root key test relies on that.
        v.type = reg::Type(0);
        reg::queryValue(root, path, name, &v);
        return v;
    }
    void storeRaw(const std::string& name, reg::Type type, std::vector<uint8_t> data) {
        // The key is created first because a raw write needs an existing key, and the component
        // may not have written anything yet.
        ASSERT_EQ(reg::createKey(reg::Root::CurrentUser, registry_.Key), reg::Status::Ok);
        ASSERT_EQ(reg::setValue(reg::Root::CurrentUser, registry_.Key, reg::Value{name, type, std::move(data)}),
                  reg::Status::Ok);
    }

    // Declared before the component, so the temporary registry is in place first and is removed
    // last.
    testsupport::TempRegistry file_;
    TRegistryEnhanced registry_;
};

const Variant kDefault = std::string("defaultvalue");

}  // namespace

TEST_F(RegistryEnhancedTest, WritesEachTypeAndReadsItBackBothWays) {
    struct Case {
        const char* name;
        Variant value;
        reg::Type type;
        std::vector<uint8_t> bytes;
        // What ReadValue and ReadValueDef give for the same stored bytes. They differ for binary
        // values, so each has its own column.
        Variant read, readDef;
    };
    // Numbers are stored little-endian: -5 is 0xFFFFFFFB and becomes FB FF FF FF. For binary data
    // ReadValue takes the first four bytes as an integer, while ReadValueDef gives the number of
    // bytes. Hence 1.5, whose low half is zero, reads as 0 and 8, and the currency 12345678
    // (0xBC614E) reads as 12345678 and 8. A string is stored with its closing zero byte, which
    // reading drops.
    const Case cases[] = {
        {"int", int32_t(-5), reg::Type::Dword, {0xFB, 0xFF, 0xFF, 0xFF}, int32_t(-5), int32_t(-5)},
        {"true", true, reg::Type::Dword, {1, 0, 0, 0}, int32_t(1), int32_t(1)},
        {"false", false, reg::Type::Dword, {0, 0, 0, 0}, int32_t(0), int32_t(0)},
        {"double", 1.5, reg::Type::Binary, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, int32_t(0), int32_t(8)},
        {"currency",
         Currency{12345678},
         reg::Type::Binary,
         {0x4E, 0x61, 0xBC, 0, 0, 0, 0, 0},
         int32_t(12345678),
         int32_t(8)},
        {"date", Date{2.25}, reg::Type::Binary, {0, 0, 0, 0, 0, 0, 0x02, 0x40}, int32_t(0), int32_t(8)},
        {"string",
         std::string("d\xF3lar"),
         reg::Type::String,
         {'d', 0xF3, 'l', 'a', 'r', 0},
         std::string("d\xF3lar"),
         std::string("d\xF3lar")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry_.WriteValue(c.name, c.value);
        reg::Value v = stored(registry_.Key, c.name);
        EXPECT_EQ(v.type, c.type);
        EXPECT_EQ(v.data, c.bytes);
        EXPECT_EQ(registry_.ReadValue(c.name), c.read);
        EXPECT_EQ(registry_.ReadValueDef(c.name, kDefault), c.readDef);
    }
}

TEST_F(RegistryEnhancedTest, EmptyVariantOrEmptyKeyWritesNothing) {
    registry_.WriteValue("nothing", Variant{});
    // An empty variant is dropped before the key is opened, so not even the base key appears.
    EXPECT_FALSE(reg::keyExists(reg::Root::CurrentUser, registry_.Key));

    registry_.Key = "";
    registry_.WriteValue("x", int32_t(1));
    std::vector<reg::Value> rootValues;
    ASSERT_EQ(reg::values(reg::Root::CurrentUser, "", &rootValues), reg::Status::Ok);
    // Without a base key the value must not land directly below the root.
    EXPECT_TRUE(rootValues.empty());
    // Reading with no key gives an empty variant, not the default.
    EXPECT_EQ(registry_.ReadValue("x"), Variant{});
    EXPECT_EQ(registry_.ReadValueDef("x", kDefault), Variant{});
}

TEST_F(RegistryEnhancedTest, ValuePathsAreKeysBelowTheBaseKey) {
    registry_.Key = "Software\\X\\";
    registry_.WriteValue("Opts\\Size", int32_t(12));
    // The part before the last backslash names a subkey and the rest is the value name, so
    // "Opts\\Size" is the value Size in the key Opts. The closing backslash of the base key does
    // not produce an empty level.
    EXPECT_EQ(stored("\\Software\\X\\Opts", "Size").dword(), 12u);
    EXPECT_EQ(registry_.ReadValue("Opts\\Size"), Variant(int32_t(12)));
    // Backslashes at either end are ignored, and keys and values are found whatever their case.
    EXPECT_EQ(registry_.ReadValue("\\OPTS\\size\\"), Variant(int32_t(12)));
    EXPECT_EQ(registry_.ReadValue("Size"), Variant{});
}

TEST_F(RegistryEnhancedTest, StoredTypesReadAsTheirVariants) {
    std::vector<uint8_t> long_(300);
    // The bytes count up from 1, so the first four are 1, 2, 3, 4 and read as 0x04030201. The cast
    // wraps, making the byte at index 255 zero.
    for (size_t i = 0; i < long_.size(); ++i) long_[i] = static_cast<uint8_t>(i + 1);
    storeRaw("two bytes", reg::Type::Binary, {0x34, 0x12});
    storeRaw("empty", reg::Type::Binary, {});
    storeRaw("long", reg::Type::Binary, long_);
    storeRaw("expand", reg::Type::ExpandString, {'%', 'T', '%', 0});
    struct Case {
        const char* name;
        Variant read, readDef;
    };
    // Two bytes 34 12 are filled up with zeros to 0x1234. The size that ReadValueDef gives stops
    // at 256, although 300 bytes are stored. An expandable string comes back as written, with %T%
    // left in place. Only a missing value yields the default.
    const Case cases[] = {
        {"two bytes", int32_t(0x1234), int32_t(2)},
        {"empty", int32_t(0), int32_t(0)},
        {"long", int32_t(0x04030201), int32_t(256)},
        {"expand", std::string("%T%"), std::string("%T%")},
        {"missing", Variant{}, kDefault},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry_.ReadValue(c.name), c.read) << c.name;
        EXPECT_EQ(registry_.ReadValueDef(c.name, kDefault), c.readDef) << c.name;
    }
    // A binary value shorter than four bytes read after a longer one takes
    // nothing from it.
    EXPECT_EQ(registry_.ReadValue("long"), Variant(int32_t(0x04030201)));
    // Read straight after the long value: bytes left over from it would show in the upper half, as
    // 0x04031234.
    EXPECT_EQ(registry_.ReadValue("two bytes"), Variant(int32_t(0x1234)));
}

TEST_F(RegistryEnhancedTest, MissingKeyGivesTheDefault) {
    EXPECT_EQ(registry_.ReadValueDef("x", kDefault), kDefault);
    EXPECT_EQ(registry_.ReadValue("x"), Variant{});
    // Reading must not create the key it looks for.
    EXPECT_FALSE(reg::keyExists(reg::Root::CurrentUser, registry_.Key));
}

TEST_F(RegistryEnhancedTest, EachRootKeyIsItsRoot) {
    struct Case {
        TRootKey key;
        reg::Root root;
        // False for the two roots on which the component can neither write, read nor delete.
        bool usable;
    };
    const Case cases[] = {
        {TRootKey::hkClassesRoot, reg::Root::ClassesRoot, true},
        {TRootKey::hkCurrentConfig, reg::Root::CurrentConfig, true},
        {TRootKey::hkCurrentUser, reg::Root::CurrentUser, true},
        {TRootKey::hkDynData, reg::Root::DynData, false},
        {TRootKey::hkLocalMachine, reg::Root::LocalMachine, true},
        {TRootKey::hkPerformanceData, reg::Root::PerformanceData, false},
        {TRootKey::hkUsers, reg::Root::Users, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(rootOf(c.key), c.root);
        registry_.RootKey = c.key;
        const std::string name = "root" + std::to_string(static_cast<int>(c.key));
        if (c.usable) {
            registry_.WriteValue(name, std::string("here"));
            EXPECT_EQ(stored(registry_.Key, name, c.root).text(), "here");
            EXPECT_EQ(registry_.ReadValue(name), Variant(std::string("here")));
            if (c.root != reg::Root::CurrentUser) {
                // The value must be absent from the current user's root, which shows that RootKey
                // was honoured. For that root itself the check would contradict the write above.
                EXPECT_EQ(stored(registry_.Key, name, reg::Root::CurrentUser).type, reg::Type(0));
            }
            EXPECT_TRUE(registry_.DeleteValue(name));
        } else {
            // On an unusable root only writing raises. Reading falls back to the default and
            // deleting returns false.
            EXPECT_THROW(registry_.WriteValue(name, std::string("here")), Exception);
            EXPECT_EQ(registry_.ReadValueDef(name, kDefault), kDefault);
            EXPECT_FALSE(registry_.DeleteValue(name));
        }
    }
}

TEST_F(RegistryEnhancedTest, AccessDecidesWhatTheComponentMayDo) {
    struct Case {
        TAccess access;
        uint32_t mask;
        bool reads, writes;
    };
    // kExecute has the same mask as kRead and behaves the same: it reads but does not write.
    const Case cases[] = {
        {TAccess::kRead, 0x20019, true, false},
        {TAccess::kWrite, 0x20006, false, true},
        {TAccess::kExecute, 0x20019, true, false},
        {TAccess::kAllAccess, 0xF003F, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.access));
        EXPECT_EQ(accessMaskOf(c.access), c.mask);
        // Every pass starts from "old", since the writing modes change the value and delete it at
        // the end. The raw write does not depend on the component's Access.
        storeRaw("kept", reg::Type::String, {'o', 'l', 'd', 0});
        registry_.Access = c.access;
        if (c.writes) {
            registry_.WriteValue("kept", std::string("new"));
        } else {
            EXPECT_THROW(registry_.WriteValue("kept", std::string("new")), Exception);
        }
        const std::string now = c.writes ? "new" : "old";
        EXPECT_EQ(stored(registry_.Key, "kept").text(), now);
        // Missing read access looks like a missing value: the default comes back and nothing is
        // raised.
        EXPECT_EQ(registry_.ReadValueDef("kept", kDefault), c.reads ? Variant(now) : kDefault);
        StringList names = {"untouched"};
        registry_.GetValueNames("", names);
        // The list is emptied even when the access does not allow reading, so "untouched" is gone
        // in every mode.
        EXPECT_EQ(names, c.reads ? StringList{"kept"} : StringList{});
        // Deleting needs write access; without it the result is false, where WriteValue raises.
        EXPECT_EQ(registry_.DeleteValue("kept"), c.writes);
    }
}

TEST_F(RegistryEnhancedTest, ValueNamesComeInTheRegistrysOrder) {
    for (const char* name : {"b", "A", "c"}) registry_.WriteValue(name, int32_t(1));
    registry_.WriteValue("Sub\\z", int32_t(1));
    registry_.WriteValue("Sub\\y", int32_t(1));
    // "a" matches the existing "A" regardless of case, so the names keep the first spelling and
    // the first position.
    registry_.WriteValue("a", int32_t(2));  // an update keeps its place

    StringList names;
    registry_.GetValueNames("", names);
    // Only the key's own values are listed; those written to Sub do not appear.
    EXPECT_EQ(names, (StringList{"b", "A", "c"}));
    registry_.GetValueNames("\\Sub\\", names);
    EXPECT_EQ(names, (StringList{"z", "y"}));
    registry_.GetValueNames("Missing", names);
    // A subkey that does not exist leaves the list as it was, here with the names from Sub.
    // Callers that reuse a list cannot take its contents as proof that the key exists.
    EXPECT_EQ(names, (StringList{"z", "y"}));

    // Without a base key the subkey is below the root.
    registry_.Key = "";
    registry_.GetValueNames("Software\\OrlamoTech\\Test\\Sub", names);
    EXPECT_EQ(names, (StringList{"z", "y"}));
}

TEST_F(RegistryEnhancedTest, DeleteValueSaysWhetherItDeleted) {
    registry_.WriteValue("Opts\\Size", int32_t(1));
    EXPECT_TRUE(registry_.DeleteValue("Opts\\SIZE"));
    // The line above has already deleted the value under another spelling, so there is nothing
    // left to delete.
    EXPECT_FALSE(registry_.DeleteValue("Opts\\Size"));
    EXPECT_FALSE(registry_.DeleteValue("NoKey\\Size"));
    // Deleting its last value leaves the key itself in place.
    EXPECT_TRUE(reg::keyExists(reg::Root::CurrentUser, registry_.Key + "\\Opts"));
    registry_.Key = "";
    EXPECT_FALSE(registry_.DeleteValue("Software\\OrlamoTech\\Test\\Opts\\Size"));
}
}  // namespace registry_enhanced_test
