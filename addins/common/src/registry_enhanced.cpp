/*
 * Reads, writes, lists and deletes registry values below a base key, using the object's RootKey
 * and Access for the root and the rights. A value's name may carry a subkey path: its last piece
 * names the value, and the pieces before it extend the base key. Each operation builds the path
 * and opens the key anew through openKey. Variants are turned into registry data by encode on the
 * way in, and read turns stored data back into a text or a 32-bit number.
 */
#include "addin/registry_enhanced.h"
#include <algorithm>
#include <array>
#include <bit>
#include "addin/brkapart.h"
#include "addin/exception.h"

namespace addin {

namespace reg = plat::reg;

namespace {

// The roots in the order of TRootKey.
constexpr std::array kRoots = {
    reg::Root::ClassesRoot,  reg::Root::CurrentConfig,   reg::Root::CurrentUser, reg::Root::DynData,
    reg::Root::LocalMachine, reg::Root::PerformanceData, reg::Root::Users,
};
// The rights in the order of TAccess.
constexpr std::array kAccessMasks = {reg::kKeyRead, reg::kKeyWrite, reg::kKeyExecute, reg::kKeyAllAccess};

// ValuePath and ValueName both split here, so they agree on where the path ends and the value's
// name begins.
StringList pathPieces(const std::string& name) {
    TBrkApart splitter;
    splitter.BaseString = name;
    splitter.BreakString = "\\";
    splitter.BreakApart();
    return splitter.StringList;
}

// Lowest byte first, whatever the machine's own order: 258 in 4 bytes gives 02 01 00 00. bytes may
// be at most 8, the width of bits.
std::vector<uint8_t> littleEndian(uint64_t bits, size_t bytes) {
    std::vector<uint8_t> out(bytes);
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
    return out;
}

// The registry form of a value; false for a type that is not stored.
bool encode(const Variant& value, reg::Value* out) {
    struct Encoder {
        reg::Value* out;
        // An empty variant has no registry form, so WriteValue leaves the registry untouched for
        // it.
        bool operator()(std::monostate) const { return false; }
        bool operator()(int32_t v) const { return number(static_cast<uint32_t>(v)); }
        bool operator()(bool v) const { return number(v ? 1 : 0); }
        // The bit pattern is kept rather than a text, so no digit of the real is lost.
        bool operator()(double v) const { return binary(std::bit_cast<uint64_t>(v)); }
        bool operator()(Currency v) const { return binary(static_cast<uint64_t>(v.scaled)); }
        bool operator()(Date v) const { return binary(std::bit_cast<uint64_t>(v.days)); }
        bool operator()(const std::string& v) const {
            out->type = reg::Type::String;
            out->data.assign(v.begin(), v.end());
            // The stored text includes its closing zero byte, as registry strings do.
            out->data.push_back(0);
            return true;
        }
        bool number(uint32_t v) const {
            out->type = reg::Type::Dword;
            out->data = littleEndian(v, 4);
            return true;
        }
        bool binary(uint64_t bits) const {
            out->type = reg::Type::Binary;
            out->data = littleEndian(bits, 8);
            return true;
        }
    };
    return std::visit(Encoder{out}, value);
}

}  // namespace

// The enum's value is the index into the table, so both must keep the same order; at() throws
// std::out_of_range for a value beyond it.
reg::Root rootOf(TRootKey key) { return kRoots.at(static_cast<size_t>(key)); }

uint32_t accessMaskOf(TAccess access) { return kAccessMasks.at(static_cast<size_t>(access)); }

// Takes off at most one backslash at each end: "\Software\App\" becomes "Software\App". A lone "\"
// becomes empty, and inner backslashes stay.
std::string TRegistryEnhanced::TrimKey(const std::string& text) {
    std::string out = text;
    if (!out.empty() && out.back() == '\\') out.pop_back();
    if (out.size() > 1 && out.front() == '\\') out.erase(0, 1);
    return out;
}

// Joins all pieces but the last, each with a backslash before it: "View\Main\Width" gives
// "\View\Main", and a plain "Width" gives an empty path.
std::string TRegistryEnhanced::ValuePath(const std::string& name) {
    StringList pieces = pathPieces(name);
    std::string path;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) path += "\\" + pieces[i];
    return path;
}

std::string TRegistryEnhanced::ValueName(const std::string& name) {
    StringList pieces = pathPieces(name);
    return pieces.size() < 2 ? name : pieces.back();
}

// With Key "\Software\App\" and name "View\Width" this is "\Software\App\View"; trimming Key first
// keeps the joints from doubling their backslashes.
std::string TRegistryEnhanced::keyOf(const std::string& name) const { return "\\" + TrimKey(Key) + ValuePath(name); }

reg::Status TRegistryEnhanced::openKey(const std::string& path, bool create, reg::OpenKey* key) const {
    return reg::OpenKey::open(rootOf(RootKey), path, accessMaskOf(Access), create, key);
}

// Creates the key if needed. An empty Key or a variant without a registry form is passed over
// silently, while a failed open or write throws.
void TRegistryEnhanced::WriteValue(const std::string& name, const Variant& value) const {
    if (Key.empty()) return;
    reg::Value stored;
    if (!encode(value, &stored)) return;
    stored.name = ValueName(name);
    const std::string path = keyOf(name);
    reg::OpenKey key;
    if (openKey(path, true, &key) != reg::Status::Ok || key.setValue(stored) != reg::Status::Ok)
        throw Exception("Failed to set data for '" + stored.name + "' in key '" + path + "'");
}

// A missing key, a missing value or a type not handled here gives fallback; an empty Key gives an
// empty variant instead. The parameter binary decides whether binary data is answered as its
// length or as a number.
Variant TRegistryEnhanced::read(const std::string& name, const Variant& fallback, BinaryAs binary) const {
    if (Key.empty()) return {};
    reg::OpenKey key;
    reg::Value stored;
    if (openKey(keyOf(name), false, &key) != reg::Status::Ok) return fallback;
    if (key.queryValue(ValueName(name), &stored) != reg::Status::Ok) return fallback;
    switch (stored.type) {
        case reg::Type::String:
        case reg::Type::ExpandString: return stored.text();
        case reg::Type::Dword: return static_cast<int32_t>(stored.dword());
        case reg::Type::Binary: break;
        default: return fallback;
    }
    const size_t bytes = std::min(stored.data.size(), kBinaryBufferBytes);
    if (binary == BinaryAs::ByteCount) return static_cast<int32_t>(bytes);
    // A value shorter than four bytes counts as padded with zeros.
    uint32_t number = 0;
    // The first byte is the lowest: 2C 01 gives 0x12C, which is 300. Bytes after the fourth are
    // ignored.
    for (size_t i = 0; i < std::min<size_t>(bytes, 4); ++i) number |= uint32_t(stored.data[i]) << (8 * i);
    return static_cast<int32_t>(number);
}

Variant TRegistryEnhanced::ReadValueDef(const std::string& name, const Variant& defaultValue) const {
    return read(name, defaultValue, BinaryAs::ByteCount);
}

Variant TRegistryEnhanced::ReadValue(const std::string& name) const { return read(name, {}, BinaryAs::Number); }

// Here an empty Key is allowed and the path starts at the root. If the key can't be opened, list
// keeps its old content.
void TRegistryEnhanced::GetValueNames(const std::string& subKey, StringList& list) const {
    std::string path;
    if (!Key.empty()) path += "\\" + TrimKey(Key);
    if (!subKey.empty()) path += "\\" + TrimKey(subKey);
    reg::OpenKey key;
    if (openKey(path, false, &key) != reg::Status::Ok) return;
    list.clear();
    std::vector<reg::Value> values;
    key.values(&values);  // a key opened without the right to read lists nothing
    for (const reg::Value& v : values) list.push_back(v.name);
}

bool TRegistryEnhanced::DeleteValue(const std::string& name) const {
    if (Key.empty()) return false;
    reg::OpenKey key;
    if (openKey(keyOf(name), false, &key) != reg::Status::Ok) return false;
    return key.deleteValue(ValueName(name)) == reg::Status::Ok;
}

}  // namespace addin
