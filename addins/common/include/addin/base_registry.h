// An add-in's settings: a list of typed items kept as string values under
// HKEY_CURRENT_USER "Software\OrlamoTech" and the add-in's section. A value
// missing there comes from the reader application's "Reseller.chl", then
// (location 1) from the root value AltName, then from the item's default.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "addin/reg_types.h"
#include "addin/variant.h"

namespace addin {

// The item types AddItem knows, by number.
enum TRegItemType : int { kRegInt = 0, kRegReal = 1, kRegBool = 2, kRegString = 3, kRegList = 4 };

class TBaseRegistryClass {
public:
    // The registry key below HKEY_CURRENT_USER that holds every add-in's
    // settings, and the text that stands for a missing value.
    static constexpr const char* kRootKey = "Software\\OrlamoTech";
    static constexpr const char* kMissing = "defaultvalue";

    TBaseRegistryClass() = default;
    virtual ~TBaseRegistryClass() = default;
    TBaseRegistryClass(const TBaseRegistryClass&) = delete;
    TBaseRegistryClass& operator=(const TBaseRegistryClass&) = delete;

    // Appends an item of that type whose value is 0, false, empty or an
    // empty list and whose Default is defaultValue converted to the type
    // (EConvertError when it does not convert). Another type number adds
    // nothing and gives null.
    BaseRegClass* AddItem(const std::string& name, TRegLocation location, const std::string& altName,
                          const Variant& defaultValue, int itemType);
    // The first item of that name, ignoring case. When none has it, a
    // message box says so and the result is null.
    BaseRegClass* FindItem(const std::string& name) const;
    // The item's value; empty (after the box) when there is no such item.
    Variant GetValue(const std::string& name) const;
    // Sets the item's value (EConvertError when its type cannot hold it).
    void SetValue(const std::string& name, const Variant& value);

    // Reads every item in list order. A value that is missing, or stored as
    // "defaultvalue", falls back as above; a stored text that the item cannot
    // convert gives the default, and the debug log says so.
    void Load();
    // Writes every item as a string value; a list replaces the values of its
    // key. An item of location 1 also writes its text to the root value
    // AltName. Throws Exception when a value cannot be written.
    void Save() const;

    virtual std::string GetVersion() const { return "0.0"; }

    std::vector<std::unique_ptr<BaseRegClass>> Items;
    std::string Section = "change this";

private:
    std::string keyOf(const BaseRegClass& item) const;
    std::string storedText(const BaseRegClass& item) const;
    void loadList(regList& list) const;
    void loadItem(BaseRegClass& item) const;
    void saveList(const regList& list) const;
};

// The Outlook add-in's settings and the band's.
class TRegClass : public TBaseRegistryClass {};
class TIEClientBandRegClass : public TBaseRegistryClass {};

}  // namespace addin
