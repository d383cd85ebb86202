// Typed values below a base key of the registry. A value name may carry a
// key path in front of the name, separated by backslashes: the value
// "Opts\Size" of the base key "Software\X" is "Size" in "\Software\X\Opts".
// Every call opens its key with the component's rights and closes it again.
#pragma once
#include <cstdint>
#include <string>
#include "addin/text.h"
#include "addin/variant.h"
#include "plat/registry.h"

namespace addin {

enum class TRootKey : uint8_t {
    hkClassesRoot,
    hkCurrentConfig,
    hkCurrentUser,
    hkDynData,
    hkLocalMachine,
    hkPerformanceData,
    hkUsers,
};
enum class TAccess : uint8_t { kRead, kWrite, kExecute, kAllAccess };

plat::reg::Root rootOf(TRootKey key);
uint32_t accessMaskOf(TAccess access);

class TRegistryEnhanced {
public:
    // Largest binary value read; longer ones are cut to their start.
    static constexpr size_t kBinaryBufferBytes = 256;

    TAccess Access = TAccess::kAllAccess;
    std::string Key;  // the base key below the root
    TRootKey RootKey = TRootKey::hkCurrentUser;

    // One trailing, then one leading backslash removed.
    static std::string TrimKey(const std::string& text);
    // "A\B\C" gives the path "\A\B" and the name "C"; a name without a path
    // gives an empty path and itself.
    static std::string ValuePath(const std::string& name);
    static std::string ValueName(const std::string& name);

    // Writes an integer or a boolean as a 32-bit number, a string as a
    // string, a double, currency or date as its 8 bytes of binary; an empty
    // variant writes nothing, and so does an empty Key. The key is created
    // when missing. Throws Exception when the value cannot be written.
    void WriteValue(const std::string& name, const Variant& value) const;

    // A string value as its text, a 32-bit number as an integer, a binary
    // value as the number of its bytes (at most kBinaryBufferBytes). A
    // missing key or value, another type or a failing read gives
    // defaultValue; an empty Key gives an empty variant.
    Variant ReadValueDef(const std::string& name, const Variant& defaultValue) const;
    // As ReadValueDef, with an empty variant for a missing key or value, and
    // a binary value as its first four bytes read as a little-endian
    // number (zeros where it is shorter).
    Variant ReadValue(const std::string& name) const;

    // Replaces list with the value names of Key\subKey in the registry's
    // order (none when Access does not allow reading); leaves it as it is
    // when that key cannot be opened.
    void GetValueNames(const std::string& subKey, StringList& list) const;

    // Whether the value was there and is now deleted.
    bool DeleteValue(const std::string& name) const;

private:
    enum class BinaryAs { ByteCount, Number };

    std::string keyOf(const std::string& name) const;
    plat::reg::Status openKey(const std::string& path, bool create, plat::reg::OpenKey* key) const;
    Variant read(const std::string& name, const Variant& fallback, BinaryAs binary) const;
};

}  // namespace addin
