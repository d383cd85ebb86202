#include "addin/base_registry.h"
#include "addin/exception.h"
#include "addin/registry_enhanced.h"
#include "addin/text.h"
#include "addin/utils.h"
#include "plat/sink.h"

namespace addin {

namespace {

TRegistryEnhanced registryAt(const std::string& key) {
    TRegistryEnhanced registry;
    registry.RootKey = TRootKey::hkCurrentUser;
    registry.Access = TAccess::kAllAccess;
    registry.Key = key;
    return registry;
}

template <class Item>
std::unique_ptr<BaseRegClass> make(const std::string& name, TRegLocation location, const std::string& altName) {
    return std::make_unique<Item>(name, location, altName);
}

}  // namespace

BaseRegClass* TBaseRegistryClass::AddItem(const std::string& name, TRegLocation location, const std::string& altName,
                                          const Variant& defaultValue, int itemType) {
    std::unique_ptr<BaseRegClass> item;
    switch (itemType) {
        case kRegInt: item = make<regInt>(name, location, altName); break;
        case kRegReal: item = make<regReal>(name, location, altName); break;
        case kRegBool: item = make<regBool>(name, location, altName); break;
        case kRegString: item = make<regString>(name, location, altName); break;
        case kRegList: item = make<regList>(name, location, altName); break;
        default: return nullptr;
    }
    item->SetDefault(defaultValue);
    Items.push_back(std::move(item));
    return Items.back().get();
}

BaseRegClass* TBaseRegistryClass::FindItem(const std::string& name) const {
    for (const auto& item : Items)
        if (sameText(item->Name, name)) return item.get();
    plat::messageBox(UtilsClass::AppName(), "No such registry item as name between equals =" + name + "=");
    return nullptr;
}

Variant TBaseRegistryClass::GetValue(const std::string& name) const {
    const BaseRegClass* item = FindItem(name);
    return item ? item->GetValue() : Variant{};
}

void TBaseRegistryClass::SetValue(const std::string& name, const Variant& value) {
    if (BaseRegClass* item = FindItem(name)) item->SetValue(value);
}

std::string TBaseRegistryClass::keyOf(const BaseRegClass& item) const {
    std::string key = kRootKey;
    if (item.Location != TRegLocation::kRoot) key += "\\" + Section;
    return key;
}

// The item's text from the first place that has one: the registry, the
// reader's "Reseller.chl", the root value AltName (location 1), the default.
std::string TBaseRegistryClass::storedText(const BaseRegClass& item) const {
    std::string text = textOf(registryAt(keyOf(item)).ReadValueDef(item.Name, std::string(kMissing)));
    if (text != kMissing) return text;
    if (std::string reseller = UtilsClass::GetResellerValue(item.Name); !reseller.empty()) return reseller;
    if (item.Location == TRegLocation::kSectionOrAltName)
        text = textOf(registryAt(kRootKey).ReadValueDef(item.AltName, std::string(kMissing)));
    return text == kMissing ? item.GetDefaultAsString() : text;
}

void TBaseRegistryClass::loadItem(BaseRegClass& item) const {
    const std::string text = storedText(item);
    try {
        item.SetAsString(text);
    } catch (const EConvertError& e) {
        UtilsClass::Log("Setting " + item.Name + ": " + e.Message + "; its default " + item.GetDefaultAsString() +
                        " is used");
        item.UseDefault();
    }
}

void TBaseRegistryClass::loadList(regList& list) const {
    const TRegistryEnhanced registry = registryAt(keyOf(list) + "\\List" + list.Name);
    list.Items.clear();
    StringList names;
    registry.GetValueNames("", names);
    for (const std::string& name : names) list.Items.push_back(textOf(registry.ReadValue(name)));
}

void TBaseRegistryClass::Load() {
    for (const auto& item : Items) {
        if (auto* list = dynamic_cast<regList*>(item.get())) loadList(*list);
        else loadItem(*item);
    }
}

void TBaseRegistryClass::saveList(const regList& list) const {
    const TRegistryEnhanced registry = registryAt(keyOf(list) + "\\List" + list.Name);
    StringList old;
    registry.GetValueNames("", old);
    for (const std::string& name : old) registry.DeleteValue(name);
    for (size_t i = 0; i < list.Items.size(); ++i) registry.WriteValue(std::to_string(i), list.Items[i]);
}

void TBaseRegistryClass::Save() const {
    for (const auto& item : Items) {
        if (const auto* list = dynamic_cast<const regList*>(item.get())) {
            saveList(*list);
            continue;
        }
        const std::string text = item->GetAsString();
        registryAt(keyOf(*item)).WriteValue(item->Name, text);
        // Written at every save, so that the fallback follows the item.
        if (item->Location == TRegLocation::kSectionOrAltName) registryAt(kRootKey).WriteValue(item->AltName, text);
    }
}

}  // namespace addin
