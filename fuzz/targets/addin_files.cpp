// The add-ins' tagged key file ("Reseller.chl") and the stored texts of their
// settings.
#include "addin/base_registry.h"
#include "addin/exception.h"
#include "addin/tagged_key_file.h"
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "plat/locale.h"

namespace fuzz {

int taggedKeyFile(const uint8_t* data, size_t size) {
    const std::string path = writeInput(data, size, ".chl");
    addin::GrabBaseClass file;
    std::string error;
    file.LoadFromFile(path, error);
    for (const char* node : {"/", "/main", "/a/b"}) file.GetValue(node, "Color");
    return 0;
}

// The first byte chooses the user's decimal separator (odd: ','); the rest is
// a stored text that every item type reads and converts.
int settingText(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    plat::LocaleFormats formats = plat::localeFormats();
    formats.decimalSeparator = data[0] & 1 ? ',' : '.';
    plat::setLocaleFormats(&formats);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    addin::TRegClass settings;
    for (int type : {addin::kRegInt, addin::kRegReal, addin::kRegBool, addin::kRegString, addin::kRegList}) {
        addin::BaseRegClass* item = settings.AddItem("Item", addin::TRegLocation::kSection, "", addin::Variant{}, type);
        try {
            item->SetAsString(text);
            item->SetAsString(item->GetAsString());  // and reads again what it would save
        } catch (const addin::EConvertError&) {}
        try {
            item->SetValue(text);
        } catch (const addin::EConvertError&) {}
    }
    plat::setLocaleFormats(nullptr);
    return 0;
}

}  // namespace fuzz
