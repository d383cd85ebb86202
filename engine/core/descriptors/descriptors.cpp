// Descriptor records and the lists that hold them.
#include "core/descriptors/descriptors.h"
#include <cstring>
#include <new>
#include <string_view>
#include "core/descriptors/descriptor_text.h"
#include "snv/portable.h"
#include "snv/sync.h"

namespace {

constexpr const char* kFrequencyAndCoding = "FrequencyAndCoding";

SNVParamPair* findPair(SNVDescriptorType* record, const char* key) {
    for (uint32_t i = 0; i < record->count; ++i)
        if (SNVStrCmpNoCase(record->pairs[i].name, key) == 0) return &record->pairs[i];
    return nullptr;
}

// A copy in a buffer of whole blocks of 80 bytes, at least one byte more than
// the text.
char* copyValue(std::string_view value) {
    size_t size = (value.size() / SNV_DESCRIPTOR_VALUE_BLOCK + 1) * SNV_DESCRIPTOR_VALUE_BLOCK;
    auto* copy = static_cast<char*>(SNVMalloc(size));
    if (!copy) return nullptr;
    std::memcpy(copy, value.data(), value.size());
    copy[value.size()] = 0;
    return copy;
}

// A value that does not change is left alone: a rescan reads every record
// again while instances may be reading it, and a value they hold stays valid.
SNVResult replaceValue(SNVParamPair* pair, std::string_view value) {
    if (pair->value && value == pair->value) return SNV_OK;
    char* copy = copyValue(value);
    if (!copy) return SNV_ERR_NO_MEMORY;
    SNVFree(pair->value);
    pair->value = copy;
    return SNV_OK;
}

// FrequencyAndCoding lines add up: each token joins the list unless the list
// holds it already.
SNVResult mergeTokens(SNVParamPair* pair, const char* value) {
    std::string merged = pair->value ? pair->value : "";
    for (const std::string& token : SNVSplitTrimmed(value, ",;")) {
        if (SNVListHoldsToken(merged.c_str(), token)) continue;
        if (!merged.empty()) merged += ',';
        merged += token;
    }
    return replaceValue(pair, merged);
}

// Runs a list operation with another find callback, under the list's own
// (recursive) lock.
template <typename Operation>
uint8_t withCompare(SNVList* list, SNVListCompareFn compare, Operation operation) {
    if (!list) return 0;
    snv::Hold hold(list->lock);
    SNVListCompareFn own = list->compare;
    list->compare = compare;
    uint8_t done = operation();
    list->compare = own;
    return done;
}

}  // namespace

SNVDescriptorType* SNVNewDescriptor(const char* name) {
    auto* record = static_cast<SNVDescriptorType*>(SNVMalloc(sizeof(SNVDescriptorType)));
    if (!record) return nullptr;
    std::memset(record, 0, sizeof *record);
    std::strncpy(record->name, name ? name : "", SNV_DESCRIPTOR_NAME_SIZE - 1);
    return record;
}

void SNVFreeDescriptor(void* item) {
    auto* record = static_cast<SNVDescriptorType*>(item);
    if (!record) return;
    for (uint32_t i = 0; i < record->count; ++i) {
        SNVFree(record->pairs[i].name);
        SNVFree(record->pairs[i].value);
    }
    SNVFree(record);
}

SNVResult SNVSetDescriptorKey(SNVLogContext* log, SNVDescriptorType* record, const char* key, const char* value) {
    if (!record || !key) return SNV_ERR_ARGUMENT;
    if (!value) value = "";
    if (std::strlen(key) >= SNV_DESCRIPTOR_KEY_SIZE) {
        SNVReport(SNV_LOG_ERROR, log, "Key longer than %d characters in descriptor %s; line ignored\n",
                  static_cast<int>(SNV_DESCRIPTOR_KEY_SIZE - 1), record->name);
        return SNV_ERR_REFUSED;
    }
    try {
        if (SNVParamPair* pair = findPair(record, key)) {
            if (SNVStrCmpNoCase(key, kFrequencyAndCoding) == 0) return mergeTokens(pair, value);
            return replaceValue(pair, value);
        }
    } catch (const std::bad_alloc&) {
        return SNV_ERR_NO_MEMORY;
    }
    if (record->count >= SNV_DESCRIPTOR_MAX_PAIRS) {
        SNVReport(SNV_LOG_ERROR, log, "Too many keys in descriptor %s (at most %d); key \"%s\" ignored\n", record->name,
                  static_cast<int>(SNV_DESCRIPTOR_MAX_PAIRS), key);
        return SNV_ERR_REFUSED;
    }
    auto* name = static_cast<char*>(SNVMalloc(SNV_DESCRIPTOR_KEY_SIZE));
    char* copy = copyValue(value);
    if (!name || !copy) {
        SNVFree(name);
        SNVFree(copy);
        return SNV_ERR_NO_MEMORY;
    }
    std::strcpy(name, key);
    record->pairs[record->count++] = SNVParamPair{name, copy};
    return SNV_OK;
}

const char* SNVDescriptorValue(const SNVDescriptorType* record, const char* key) {
    if (!record || !key) return nullptr;
    const SNVParamPair* pair = findPair(const_cast<SNVDescriptorType*>(record), key);
    if (!pair) return nullptr;
    return pair->value ? pair->value : "";
}

bool SNVIsVoiceDescriptor(const SNVDescriptorType* record) {
    return SNVDescriptorValue(record, "SignalDescriptor[0]") != nullptr;
}

uint8_t SNVDescriptorFind(void** match, void* item, void* key) {
    auto* record = static_cast<SNVDescriptorType*>(item);
    auto* text = static_cast<const char*>(key);
    if (!record || !text) return 0;
    const char* language = SNVDescriptorValue(record, "Language");
    bool found = SNVEqualNoCase(record->name, text) || (language && SNVEqualNoCase(language, text)) ||
                 SNVListHoldsToken(SNVDescriptorValue(record, "SubLanguage"), text);
    if (found && match) *match = item;
    return found ? 1 : 0;
}

uint8_t SNVSameItem(void** match, void* item, void* key) {
    if (item != key) return 0;
    if (match) *match = item;
    return 1;
}

SNVDescriptorType* SNVFindDescriptorByName(SNVList* list, const char* name) {
    if (!name) return nullptr;
    SNVDescriptorType* found = nullptr;
    SNVForEachDescriptor(list, [&](SNVDescriptorType* record) {
        if (SNVEqualNoCase(record->name, name)) found = record;
        return found == nullptr;
    });
    return found;
}

// The lists' find callback matches languages too, so neither SNVListAppend
// (which refuses an item the callback matches) nor SNVListRemove (which takes
// the first match) can be trusted with one particular record: a language
// "Spanish" added after a voice of that language would be refused, and a
// voice named like a sub-language could remove the language. These two go by
// the record itself.
bool SNVAppendDescriptor(SNVList* list, SNVDescriptorType* record) {
    return withCompare(list, SNVSameItem, [&] { return SNVListAppend(list, record); }) != 0;
}

void SNVRemoveDescriptor(SNVList* list, SNVDescriptorType* record) {
    withCompare(list, SNVSameItem, [&] { return SNVListRemove(list, record); });
}

void SNVRetireDescriptor(SNVList* list, SNVDescriptorType* record) {
    if (!list) return;
    snv::Hold hold(list->lock);
    auto* retired = static_cast<SNVList*>(list->user);
    if (!retired || !SNVListAppend(retired, record)) {
        SNVRemoveDescriptor(list, record);
        return;
    }
    const SNVListFreeFn owner = list->freeItem;
    list->freeItem = nullptr;
    SNVRemoveDescriptor(list, record);
    list->freeItem = owner;
}

void SNVCatalogueForgetScan(SNVSessionCatalogue* catalogue) {
    if (!catalogue->descriptors) return;
    snv::Hold hold(catalogue->descriptors->lock);
    catalogue->scanned = 0;
}

bool SNVCatalogueCreate(SNVSessionCatalogue* catalogue) {
    catalogue->scanned = 0;
    SNVList* retired = nullptr;
    if (!SNVListCreateList(&retired, nullptr, SNVFreeDescriptor, nullptr, SNVSameItem)) return false;
    if (SNVListCreateList(&catalogue->descriptors, retired, SNVFreeDescriptor, nullptr, SNVDescriptorFind)) return true;
    SNVListDestroyList(retired);
    return false;
}

void SNVCatalogueDestroy(SNVSessionCatalogue* catalogue) {
    if (!catalogue) return;
    if (catalogue->descriptors) SNVListDestroyList(static_cast<SNVList*>(catalogue->descriptors->user));
    SNVListDestroyList(catalogue->descriptors);
    catalogue->descriptors = nullptr;
    catalogue->scanned = 0;
}

bool SNVCreateInstanceDescriptorList(SNVList** list, void* engine) {
    return SNVListCreateList(list, engine, nullptr, nullptr, SNVDescriptorFind) != 0;
}
