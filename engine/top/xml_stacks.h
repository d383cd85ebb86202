// The named attribute stacks of the markup reader: what an element changed
// is pushed on the stack of its attribute, so that the element's end can put
// it back. An entry holds a number or a text of its own.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include "snv/snvdefs.h"

namespace top {

struct TextFree {
    void operator()(char* text) const;
};
using OwnedText = std::unique_ptr<char, TextFree>;

// A copy of text (SNVMalloc); null when memory runs out.
OwnedText copyOwnedText(const char* text);

// One value of a stack or the current value of an attribute.
struct XmlStackValue {
    int32_t number = 0;
    OwnedText text;  // null when the value is a number
};

// A bounded stack: what it holds is freed when popped off or reset.
class XmlAttributeStack {
public:
    static constexpr size_t kDepth = 10;

    bool push(XmlStackValue value);  // false when full
    bool push(int32_t number) { return push(XmlStackValue{number, nullptr}); }
    bool pop(XmlStackValue* value);  // false when empty
    bool popNumber(int32_t* number);
    const XmlStackValue* top() const { return used_ ? &entries_[used_ - 1] : nullptr; }
    int32_t topNumber() const { return used_ ? entries_[used_ - 1].number : 0; }  // 0 when empty
    void replaceTop(int32_t number);                                              // when not empty
    bool empty() const { return used_ == 0; }
    size_t size() const { return used_; }
    const XmlStackValue& at(size_t index) const { return entries_[index]; }  // from the bottom, below size()
    void reset();

private:
    std::array<XmlStackValue, kDepth> entries_;
    size_t used_ = 0;
};

}  // namespace top

// The list of named stacks of a channel. Every operation checks the marker,
// so that a list never set up is not read.
class TopXmlAttributeStacks {
public:
    static constexpr size_t kMaxStacks = 64;
    static constexpr uint32_t kMarker = 0x56EFAA78u;

    void init();
    // SNV_ERR_ARGUMENT for a null name, SNV_ERR_NO_STACK without the marker,
    // SNV_ERR_STACK_EXISTS for a name taken, SNV_ERR_NO_MEMORY.
    SNVResult add(const char* name);
    // Names compare ignoring the case of A to Z; null when absent.
    top::XmlAttributeStack* find(const char* name);
    // The number of the current value; -1 when the stack is absent.
    int32_t current(const char* name) const;
    const top::XmlStackValue* currentValue(const char* name) const;
    bool setCurrent(const char* name, top::XmlStackValue value);  // false when absent
    bool setCurrent(const char* name, int32_t number) { return setCurrent(name, top::XmlStackValue{number, nullptr}); }
    // Empties every stack and forgets the current values.
    void reset();
    // Frees every stack; the list is then empty and without its marker.
    void free();

private:
    struct Entry {
        std::unique_ptr<top::XmlAttributeStack> stack;  // null ends the list
        top::OwnedText name;
        top::XmlStackValue current;
    };
    const Entry* entry(const char* name) const;
    Entry* entry(const char* name) { return const_cast<Entry*>(std::as_const(*this).entry(name)); }

    std::array<Entry, kMaxStacks> entries_;
    uint32_t marker_ = 0;
};
