/*
 * Keeps a fixed list of named, bounded stacks, with a current value beside each, and the texts
 * they own. init has to come before add; lookups by name go through entry, which finds nothing
 * unless the marker is set. Slots fill from the front and none is taken out singly, so the first
 * one without a stack ends a scan. Values are moved in and out, so a text has one owner at a time
 * and is freed with it.
 */
#include "top/xml_stacks.h"
#include <cstring>
#include <new>
#include <utility>
#include "core/descriptors/descriptor_text.h"
#include "snv/portable.h"

namespace top {

void TextFree::operator()(char* text) const { SNVFree(text); }

OwnedText copyOwnedText(const char* text) {
    const size_t size = std::strlen(text) + 1;
    OwnedText copy(static_cast<char*>(SNVMalloc(size)));
    if (copy) std::memcpy(copy.get(), text, size);
    return copy;
}

bool XmlAttributeStack::push(XmlStackValue value) {
    // The refused value already belongs to this call and dies with it, text included.
    if (used_ == kDepth) return false;
    entries_[used_++] = std::move(value);
    return true;
}

bool XmlAttributeStack::pop(XmlStackValue* value) {
    if (!used_) return false;
    *value = std::move(entries_[--used_]);
    return true;
}

bool XmlAttributeStack::popNumber(int32_t* number) {
    XmlStackValue value;
    if (!pop(&value)) return false;
    *number = value.number;
    return true;
}

// The new value has no text, so one held by the old top is freed here.
void XmlAttributeStack::replaceTop(int32_t number) {
    if (used_) entries_[used_ - 1] = XmlStackValue{number, nullptr};
}

void XmlAttributeStack::reset() {
    for (size_t i = 0; i < used_; ++i) entries_[i] = XmlStackValue{};
    used_ = 0;
}

}  // namespace top

void TopXmlAttributeStacks::init() {
    free();
    marker_ = kMarker;
}

const TopXmlAttributeStacks::Entry* TopXmlAttributeStacks::entry(const char* name) const {
    if (marker_ != kMarker || !name) return nullptr;
    for (const Entry& e : entries_) {
        if (!e.stack) break;
        if (SNVEqualNoCase(e.name.get(), name)) return &e;
    }
    return nullptr;
}

SNVResult TopXmlAttributeStacks::add(const char* name) {
    if (!name) return SNV_ERR_ARGUMENT;
    if (marker_ != kMarker) return SNV_ERR_NO_STACK;
    if (entry(name)) return SNV_ERR_STACK_EXISTS;
    for (Entry& e : entries_) {
        if (e.stack) continue;
        e.name = top::copyOwnedText(name);
        e.stack.reset(new (std::nothrow) top::XmlAttributeStack);
        if (e.name && e.stack) return SNV_OK;
        // Either allocation may have failed: clearing the slot frees the other and leaves the null
        // stack that entry takes as the end of the list.
        e = Entry{};
        return SNV_ERR_NO_MEMORY;
    }
    // A list with all 64 slots taken answers like failed memory.
    return SNV_ERR_NO_MEMORY;
}

top::XmlAttributeStack* TopXmlAttributeStacks::find(const char* name) {
    Entry* e = entry(name);
    return e ? e->stack.get() : nullptr;
}

int32_t TopXmlAttributeStacks::current(const char* name) const {
    const Entry* e = entry(name);
    return e ? e->current.number : -1;
}

const top::XmlStackValue* TopXmlAttributeStacks::currentValue(const char* name) const {
    const Entry* e = entry(name);
    return e ? &e->current : nullptr;
}

bool TopXmlAttributeStacks::setCurrent(const char* name, top::XmlStackValue value) {
    Entry* e = entry(name);
    if (!e) return false;
    e->current = std::move(value);
    return true;
}

void TopXmlAttributeStacks::reset() {
    if (marker_ != kMarker) return;
    for (Entry& e : entries_) {
        if (!e.stack) break;
        e.stack->reset();
        e.current = top::XmlStackValue{};
    }
}

void TopXmlAttributeStacks::free() {
    for (Entry& e : entries_) e = Entry{};
    marker_ = 0;
}
