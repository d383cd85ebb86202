// The add-ins' settings: typed items loaded from the registry with their
// fallbacks and saved back as string values.
#include "addin/base_registry.h"
#include <gtest/gtest.h>
#include <string>
#include "addin/exception.h"
#include "addin/registry_enhanced.h"
#include "addin_fixture.h"

namespace base_registry_test {
using namespace addin;

namespace {

// The full registry key behind the Section "Parlatrix\\OutlookPlugin" that the tests set. The two
// must change together, or store() and stored() would look in a key that Load and Save do not use.
const std::string kSectionKey = "Software\\OrlamoTech\\Parlatrix\\OutlookPlugin";

// Works on the settings from two sides: through TRegClass, and straight in the registry with
// store() and stored(). A test can so plant a text before Load, or look at what Save left, without
// relying on the other half of the round trip.
class SettingsTest : public addintest::AddinTest {
protected:
    SettingsTest() { settings.Section = "Parlatrix\\OutlookPlugin"; }

    // Writes past the settings items, so a test can plant texts that Save would not produce, such
    // as "12px" for an integer.
    void store(const std::string& key, const std::string& name, const Variant& value) {
        TRegistryEnhanced r;
        r.Key = key;
        r.WriteValue(name, value);
    }
    Variant stored(const std::string& key, const std::string& name) {
        TRegistryEnhanced r;
        r.Key = key;
        return r.ReadValue(name);
    }
    template <class Item>
    Item& item(const std::string& name) {
        return dynamic_cast<Item&>(*settings.FindItem(name));
    }

    // Built after the base class has set up the temporary registry and folder, and destroyed
    // before they are put back.
    TRegClass settings;
};

}  // namespace

// A new settings object has no usable Section; its owner has to set one before loading or saving,
// as the constructor of SettingsTest does.
TEST_F(SettingsTest, CreatedEmptyWithAPlaceholderSection) {
    TIEClientBandRegClass band;
    EXPECT_TRUE(band.Items.empty());
    EXPECT_EQ(band.Section, "change this");
    EXPECT_EQ(band.GetVersion(), "0.0");
}

// The order is the stored value, then Reseller.chl, then, for kSectionOrAltName alone, the root
// value AltName, and at last the default passed to AddItem.
TEST_F(SettingsTest, AValueComesFromTheFirstPlaceThatHasIt) {
    struct Case {
        const char* name;
        TRegLocation location;
        const char* inSection;   // null: not in the registry
        const char* inReseller;  // null: not in "Reseller.chl"
        const char* inAltName;   // the root value AltName; null: absent
        const char* loaded;
    };
    const auto kRoot = TRegLocation::kRoot, kAlt = TRegLocation::kSectionOrAltName, kOwn = TRegLocation::kSection;
    // The rows differ in small ways that matter. "then the default" has an AltName value in the
    // registry, but its location is kSection, so that value is ignored. The stored text
    // "defaultvalue" is treated as if nothing were stored, while a stored empty text is kept and
    // even beats "reseller".
    const Case cases[] = {
        {"registry first", kOwn, "registry", "reseller", nullptr, "registry"},
        {"then Reseller.chl", kOwn, nullptr, "reseller", nullptr, "reseller"},
        {"an empty value in Reseller.chl counts as none", kOwn, nullptr, "", nullptr, "default"},
        {"then the default", kOwn, nullptr, nullptr, "alt", "default"},
        {"the root value AltName before the default", kAlt, nullptr, nullptr, "alt", "alt"},
        {"Reseller.chl before AltName", kAlt, nullptr, "reseller", "alt", "reseller"},
        {"a stored defaultvalue counts as missing", kOwn, "defaultvalue", nullptr, nullptr, "default"},
        {"a stored defaultvalue falls back to AltName", kAlt, "defaultvalue", nullptr, "alt", "alt"},
        {"an empty stored value is a value", kOwn, "", "reseller", nullptr, ""},
        {"location 0 lives under the root key", kRoot, "registry", nullptr, nullptr, "registry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir caseDir;  // an empty folder and registry for each case
        testsupport::TempRegistry caseRegistry;
        // The fixture has already pointed the module at its own folder. Without this call Load
        // would look for Reseller.chl there and miss the one written for this case.
        UtilsClass::SetModuleName(caseDir.file("PXForOutlook.dll"));
        const std::string key = c.location == kRoot ? TBaseRegistryClass::kRootKey : kSectionKey;
        // A null pointer plants nothing and "" plants an empty value; the two lead to different
        // results.
        if (c.inSection) store(key, "Caption", std::string(c.inSection));
        // The element is named after the item. An empty inReseller gives "<Caption></Caption>",
        // which Load treats as no value.
        if (c.inReseller) caseDir.write("Reseller.chl", std::string("<Caption>") + c.inReseller + "</Caption>");
        // The alternative value sits under the root key and not under the section, whatever the
        // location of the item.
        if (c.inAltName) store(TBaseRegistryClass::kRootKey, "OldCaption", std::string(c.inAltName));
        TRegClass s;
        s.Section = "Parlatrix\\OutlookPlugin";
        s.AddItem("Caption", c.location, "OldCaption", std::string("default"), kRegString);
        s.Load();
        EXPECT_EQ(s.GetValue("Caption"), Variant(std::string(c.loaded)));
    }
}

TEST_F(SettingsTest, NothingStoredGivesEveryDefaultAndSavingKeepsThem) {
    settings.AddItem("Visible", TRegLocation::kSection, "", true, kRegBool);
    settings.AddItem("Left", TRegLocation::kSection, "", int32_t(-1), kRegInt);
    settings.AddItem("Zoom", TRegLocation::kSection, "", 1.25, kRegReal);
    settings.AddItem("CurrentVoiceCaption", TRegLocation::kSection, "", std::string("Parlatrix Voices"), kRegString);
    // The type 5 is none that AddItem knows: it returns null and adds nothing, so the count below
    // stays at four. Callers that use the returned item have to allow for null.
    EXPECT_EQ(settings.AddItem("Odd", TRegLocation::kSection, "", int32_t(0), 5), nullptr);
    EXPECT_EQ(settings.Items.size(), 4u);
    settings.Load();
    EXPECT_EQ(settings.GetValue("Visible"), Variant(true));
    EXPECT_EQ(settings.GetValue("Left"), Variant(int32_t(-1)));
    EXPECT_EQ(settings.GetValue("Zoom"), Variant(1.25));
    EXPECT_EQ(settings.GetValue("CurrentVoiceCaption"), Variant(std::string("Parlatrix Voices")));

    // Saving writes the defaults out as ordinary values, so the next Load finds them in the
    // registry and no longer asks Reseller.chl or the defaults.
    settings.Save();
    EXPECT_EQ(stored(kSectionKey, "Visible"), Variant(std::string("true")));
    EXPECT_EQ(stored(kSectionKey, "Left"), Variant(std::string("-1")));
    EXPECT_EQ(stored(kSectionKey, "Zoom"), Variant(std::string("1.25")));
}

// Position goes from the default 1 to 3 through Reseller.chl, then to 7 through SetValue and Save.
// The file still says 3 at the second Load, but the stored 7 comes first.
TEST_F(SettingsTest, OnceSavedTheRegistryWinsOverReseller) {
    dir.write("Reseller.chl", "<Position>3</Position>");
    settings.AddItem("Position", TRegLocation::kSection, "", int32_t(1), kRegInt);
    settings.Load();
    EXPECT_EQ(settings.GetValue("Position"), Variant(int32_t(3)));
    settings.SetValue("Position", int32_t(7));
    settings.Save();
    // Changes the value in memory after saving, so that the 7 below can only come from the
    // registry.
    settings.SetValue("Position", int32_t(0));
    settings.Load();
    EXPECT_EQ(settings.GetValue("Position"), Variant(int32_t(7)));
}

TEST_F(SettingsTest, EachTypeConvertsItsText) {
    struct Case {
        const char* stored;
        int type;
        Variant loaded;
        const char* saved;
    };
    // A boolean is true just for the word "true" in any letter case, with no blanks trimmed: "
    // true" loads as false. An integer may have blanks around it and a plus sign. A real is saved
    // with up to 15 significant digits, so 0.000012345678901234567 comes back as
    // "1.23456789012346E-05" and loses its last digits.
    const Case cases[] = {
        {"True", kRegBool, true, "true"},
        {"TRUE", kRegBool, true, "true"},
        {"yes", kRegBool, false, "false"},
        {"1", kRegBool, false, "false"},
        {" true", kRegBool, false, "false"},
        {"-2147483648", kRegInt, int32_t(INT32_MIN), "-2147483648"},
        {" 42 ", kRegInt, int32_t(42), "42"},
        {"+7", kRegInt, int32_t(7), "7"},
        {"0.1", kRegReal, 0.1, "0.1"},
        {"-1.5E3", kRegReal, -1500.0, "-1500"},
        {"0.000012345678901234567", kRegReal, 0.000012345678901234567, "1.23456789012346E-05"},
        {"d\xF3lar", kRegString, std::string("d\xF3lar"), "d\xF3lar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TRegClass s;
        s.Section = settings.Section;
        // An empty Variant is accepted as the default of each of these types, unlike a text that
        // does not convert, which makes AddItem throw.
        s.AddItem("Item", TRegLocation::kSection, "", Variant{}, c.type);
        store(kSectionKey, "Item", std::string(c.stored));
        s.Load();
        EXPECT_EQ(s.GetValue("Item"), c.loaded);
        // Nothing is set between Load and Save, so the saved text shows the normal form of the
        // loaded value: " 42 " is written back as "42".
        s.Save();
        EXPECT_EQ(stored(kSectionKey, "Item"), Variant(std::string(c.saved)));
    }
}

// The separator applies in both directions: "2,75" loads as 2.75, and 1.125 is saved as "1,125". A
// text saved under one separator may therefore not load under another.
TEST_F(SettingsTest, ARealUsesTheUsersDecimalSeparator) {
    setDecimalSeparator(',');
    settings.AddItem("Rate", TRegLocation::kSection, "", 0.5, kRegReal);
    store(kSectionKey, "Rate", std::string("2,75"));
    settings.Load();
    EXPECT_EQ(settings.GetValue("Rate"), Variant(2.75));
    settings.SetValue("Rate", 1.125);
    settings.Save();
    EXPECT_EQ(stored(kSectionKey, "Rate"), Variant(std::string("1,125")));

    store(kSectionKey, "Rate", std::string("2.75"));  // a point is no separator here
    settings.Load();
    // The result is the default 0.5 and not the 1.125 still held from before: a failed conversion
    // resets the item.
    EXPECT_EQ(settings.GetValue("Rate"), Variant(0.5));
}

TEST_F(SettingsTest, ABadNumberTakesTheDefaultAndTheLoadGoesOn) {
    settings.AddItem("Left", TRegLocation::kSection, "", int32_t(-1), kRegInt);
    settings.AddItem("Zoom", TRegLocation::kSection, "", 1.5, kRegReal);
    settings.AddItem("Position", TRegLocation::kSection, "", int32_t(1), kRegInt);
    settings.AddItem("Visible", TRegLocation::kSection, "", true, kRegBool);
    // The text must be a number as a whole; the leading 12 is not taken.
    store(kSectionKey, "Left", std::string("12px"));
    store(kSectionKey, "Zoom", std::string("big"));
    // Above the largest 32-bit integer, 2147483647. It is refused like a malformed text and does
    // not wrap round.
    store(kSectionKey, "Position", std::string("99999999999"));
    settings.Load();
    EXPECT_EQ(settings.GetValue("Left"), Variant(int32_t(-1)));
    EXPECT_EQ(settings.GetValue("Zoom"), Variant(1.5));
    EXPECT_EQ(settings.GetValue("Position"), Variant(int32_t(1)));
    EXPECT_EQ(settings.GetValue("Visible"), Variant(true));  // the items after them load as well
    // The lines follow the order in which the items were added, stamped with the fixed clock and
    // date format of the fixture. Visible has no stored value and leaves just its name.
    EXPECT_EQ(log(),
              "07/03/2026 09:05:04 - Setting Left: '12px' is not a valid integer value; its default -1 is used\r\n"
              "07/03/2026 09:05:04 - Setting Zoom: 'big' is not a valid floating point value; its default 1.5 is "
              "used\r\n"
              "07/03/2026 09:05:04 - Setting Position: '99999999999' is not a valid integer value; its default 1 is "
              "used\r\n"
              "07/03/2026 09:05:04 - ValName=Visible\r\n");
}

TEST_F(SettingsTest, AListKeepsItsOrderThroughSaveAndLoad) {
    // AddItem returns the base type, so the cast is needed to reach the strings. The item belongs
    // to settings; the reference stays good through the saves and loads below.
    auto& voices = dynamic_cast<regList&>(*settings.AddItem("Voices", TRegLocation::kSection, "", Variant{}, kRegList));
    settings.Load();
    EXPECT_TRUE(voices.Items.empty());  // no key yet
    voices.Items = {"Pablo", "Carmen", "Jorge"};
    settings.Save();
    // A list has its own subkey, "List" plus the item's name, with one value for each entry, named
    // by its index from "0".
    const std::string listKey = kSectionKey + "\\ListVoices";
    EXPECT_EQ(stored(listKey, "0"), Variant(std::string("Pablo")));
    EXPECT_EQ(stored(listKey, "2"), Variant(std::string("Jorge")));

    voices.Items = {"Lucia"};  // a shorter list leaves no old entries behind
    settings.Save();
    // Load has to replace the entries in memory, not add to them. Had the second Save left "1" and
    // "2" in the key, Carmen and Jorge would turn up after Lucia.
    voices.Items = {"stale"};
    settings.Load();
    EXPECT_EQ(voices.Items, StringList{"Lucia"});

    // A list does not take part in GetValue and SetValue: the first gives 0, the second changes
    // nothing, and neither throws. Its strings are reached through Items.
    settings.SetValue("Voices", std::string("ignored"));
    EXPECT_EQ(settings.GetValue("Voices"), Variant(int32_t(0)));
    EXPECT_EQ(voices.Items, StringList{"Lucia"});
}

// Two rounds show that the root value follows each Save and is not just filled in once when it is
// absent.
TEST_F(SettingsTest, LocationOneWritesTheRootValueAltNameAtEverySave) {
    settings.AddItem("Caption", TRegLocation::kSectionOrAltName, "OldCaption", std::string("x"), kRegString);
    settings.Load();
    for (const char* text : {"first", "second"}) {
        settings.SetValue("Caption", std::string(text));
        settings.Save();
        EXPECT_EQ(stored(kSectionKey, "Caption"), Variant(std::string(text)));
        EXPECT_EQ(stored(TBaseRegistryClass::kRootKey, "OldCaption"), Variant(std::string(text)));
    }
}

TEST_F(SettingsTest, FindItemIgnoresCaseAndShowsABoxForAMissingItem) {
    settings.AddItem("CurrentVoiceCaption", TRegLocation::kSection, "", std::string("Parlatrix Voices"), kRegString);
    // Compares addresses: FindItem gives the stored item itself, not a copy.
    EXPECT_EQ(settings.FindItem("currentvoicecaption"), settings.Items[0].get());
    EXPECT_TRUE(boxes.empty());

    // A missing name is reported but does not throw: FindItem returns null, GetValue an empty
    // Variant, and SetValue drops the value. Each of the three calls shows one box, hence three
    // equal texts.
    EXPECT_EQ(settings.FindItem("Missing"), nullptr);
    EXPECT_EQ(settings.GetValue("Missing"), Variant{});
    settings.SetValue("Missing", int32_t(1));
    const std::string box = "No such registry item as name between equals =Missing=";
    EXPECT_EQ(boxes, (std::vector<std::string>{box, box, box}));
}

TEST_F(SettingsTest, SetValueConvertsTheVariantOrRefusesIt) {
    settings.AddItem("Left", TRegLocation::kSection, "", int32_t(0), kRegInt);
    settings.AddItem("Visible", TRegLocation::kSection, "", false, kRegBool);
    settings.AddItem("Caption", TRegLocation::kSection, "", std::string(), kRegString);
    settings.SetValue("Left", 2.5);  // halves round to even
    EXPECT_EQ(settings.GetValue("Left"), Variant(int32_t(2)));
    settings.SetValue("Left", std::string("-12"));
    EXPECT_EQ(settings.GetValue("Left"), Variant(int32_t(-12)));
    // SetValue throws on a text that Load would replace by the default, so a caller passing user
    // input has to catch EConvertError.
    EXPECT_THROW(settings.SetValue("Left", std::string("twelve")), EConvertError);
    EXPECT_THROW(settings.SetValue("Left", 3e10), EConvertError);
    settings.SetValue("Visible", std::string("True"));
    EXPECT_EQ(settings.GetValue("Visible"), Variant(true));
    // Stricter than Load, which reads a stored "yes" as false.
    EXPECT_THROW(settings.SetValue("Visible", std::string("yes")), EConvertError);
    settings.SetValue("Caption", int32_t(5));
    EXPECT_EQ(settings.GetValue("Caption"), Variant(std::string("5")));
    // The default goes through the same conversion, so a wrong one fails when the item is added
    // and not later at Load.
    EXPECT_THROW(settings.AddItem("Top", TRegLocation::kSection, "", std::string("top"), kRegInt), EConvertError);
}
}  // namespace base_registry_test
