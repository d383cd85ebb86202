// The typed items of the add-ins' settings. Each item is stored in the
// registry as a string value and converts between its value and that text.
#pragma once
#include <cstdint>
#include <string>
#include "addin/text.h"
#include "addin/variant.h"

namespace addin {

// Where an item's value lives below the root key "Software\OrlamoTech".
enum class TRegLocation : uint8_t {
    kRoot = 0,              // under the root key itself
    kSectionOrAltName = 1,  // in the section, with the root value AltName as a fallback
    kSection = 2,           // in the section only
};

class BaseRegClass {
public:
    BaseRegClass(std::string name, TRegLocation location, std::string altName)
        : Name(std::move(name)), Location(location), AltName(std::move(altName)) {}
    virtual ~BaseRegClass() = default;
    BaseRegClass(const BaseRegClass&) = delete;
    BaseRegClass& operator=(const BaseRegClass&) = delete;

    // SetAsString and SetValue throw EConvertError for what the item's type
    // cannot hold.
    virtual void SetAsString(const std::string& text) = 0;
    virtual std::string GetAsString() const = 0;
    virtual std::string GetDefaultAsString() const = 0;
    virtual Variant GetValue() const = 0;
    virtual void SetValue(const Variant& value) = 0;
    // Sets Default from the variant given when the item was added.
    virtual void SetDefault(const Variant& value) = 0;
    // Makes Value the Default.
    virtual void UseDefault() = 0;

    std::string Name;
    TRegLocation Location;
    std::string AltName;
};

// A 32-bit integer, stored in decimal.
class regInt : public BaseRegClass {
public:
    using BaseRegClass::BaseRegClass;
    void SetAsString(const std::string& text) override { Value = parseInteger(text); }
    std::string GetAsString() const override { return std::to_string(Value); }
    std::string GetDefaultAsString() const override { return std::to_string(Default); }
    Variant GetValue() const override { return Value; }
    void SetValue(const Variant& value) override { Value = integerOf(value); }
    void SetDefault(const Variant& value) override { Default = integerOf(value); }
    void UseDefault() override { Value = Default; }

    int32_t Value = 0;
    int32_t Default = 0;
};

// A double, stored with 15 significant digits and the user's decimal
// separator.
class regReal : public BaseRegClass {
public:
    using BaseRegClass::BaseRegClass;
    void SetAsString(const std::string& text) override { Value = parseReal(text); }
    std::string GetAsString() const override { return realText(Value); }
    std::string GetDefaultAsString() const override { return realText(Default); }
    Variant GetValue() const override { return Value; }
    void SetValue(const Variant& value) override { Value = realOf(value); }
    void SetDefault(const Variant& value) override { Default = realOf(value); }
    void UseDefault() override { Value = Default; }

    double Value = 0;
    double Default = 0;
};

// A boolean, stored as "true" or "false"; any text but "true" in some case
// reads as false.
class regBool : public BaseRegClass {
public:
    using BaseRegClass::BaseRegClass;
    void SetAsString(const std::string& text) override { Value = lowerCase(text) == "true"; }
    std::string GetAsString() const override { return Value ? "true" : "false"; }
    std::string GetDefaultAsString() const override { return Default ? "true" : "false"; }
    Variant GetValue() const override { return Value; }
    void SetValue(const Variant& value) override { Value = booleanOf(value); }
    void SetDefault(const Variant& value) override { Default = booleanOf(value); }
    void UseDefault() override { Value = Default; }

    bool Value = false;
    bool Default = false;
};

class regString : public BaseRegClass {
public:
    using BaseRegClass::BaseRegClass;
    void SetAsString(const std::string& text) override { Value = text; }
    std::string GetAsString() const override { return Value; }
    std::string GetDefaultAsString() const override { return Default; }
    Variant GetValue() const override { return Value; }
    void SetValue(const Variant& value) override { Value = textOf(value); }
    void SetDefault(const Variant& value) override { Default = textOf(value); }
    void UseDefault() override { Value = Default; }

    std::string Value;
    std::string Default;
};

// A list of texts, stored as the values of a key of its own; it has no text
// and no value of its own, and takes none.
class regList : public BaseRegClass {
public:
    using BaseRegClass::BaseRegClass;
    void SetAsString(const std::string&) override {}
    std::string GetAsString() const override { return ""; }
    std::string GetDefaultAsString() const override { return ""; }
    Variant GetValue() const override { return int32_t(0); }
    void SetValue(const Variant&) override {}
    void SetDefault(const Variant&) override {}
    void UseDefault() override {}

    StringList Items;
};

}  // namespace addin
