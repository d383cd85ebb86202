/*
 * Parses a voice's item text file into a list in memory and looks items up by name. The reader
 * skips ahead to the count line, then reads that many entries; a failure at any step frees what
 * was made and leaves the caller's pointer null. Lookup returns pointers into the list, so they
 * hold only until the list is changed or freed.
 */
#include "acu/item_list.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kLineSize = 1024;

// The count of an "Items=<count>" line; false for any other line.
bool countLine(const char* line, int32_t* count) {
    const char* equals = std::strchr(line, '=');
    // Exactly five characters must precede '=', which also keeps the copy below within name:
    // "Items=12" passes, " Items=12" has six and fails.
    if (!equals || equals - line != 5) return false;
    char name[6];
    std::memcpy(name, line, 5);
    name[5] = 0;
    if (SNVStrCmpNoCase(name, "Items") != 0) return false;
    char* end = nullptr;
    const long n = std::strtol(equals + 1, &end, 10);
    // A value without digits leaves end where it began; text after the digits is ignored, so "12
    // x" counts as 12.
    if (end == equals + 1 || n < 0 || n > INT32_MAX) return false;
    *count = static_cast<int32_t>(n);
    return true;
}

bool readItems(FILE* file, AcuItemList* list) {
    char line[kLineSize];
    bool counted = false;
    while (!counted && SNVFileGets(line, sizeof line, file)) counted = countLine(line, &list->count);
    if (!counted) return false;
    for (int32_t i = 0; i < list->count; ++i) {
        AcuItem item{};
        long number = 0;
        if (!SNVFileGets(line, sizeof line, file)) return false;
        // The width 255 leaves room for the terminator in name; a blank line among the entries
        // fails the whole list.
        if (std::sscanf(line, "%ld %255s", &number, item.name) != 2) return false;
        item.number = static_cast<int32_t>(number);
        list->items.push_back(item);
    }
    return true;
}

}  // namespace

SNVResult AcuReadItemList(void** list, const char* base, void* log) {
    *list = nullptr;
    char path[SNV_PATH_SIZE + 8];
    std::snprintf(path, sizeof path, "%s.epd", base);
    FILE* file = SNVFileOpen(path, "r");
    if (!file) {
        SNVReport(SNV_LOG_RESERVED, static_cast<SNVLogContext*>(log), "Unable to open file %s\n", path);
        return SNV_ERR_DATA_FILE;
    }
    auto* items = new (std::nothrow) AcuItemList;
    if (!items) {
        SNVFileClose(file);
        return SNV_ERR_NO_MEMORY;
    }
    std::snprintf(items->base, sizeof items->base, "%s", base);
    const bool read = readItems(file, items);
    SNVFileClose(file);
    if (!read) {
        SNVReport(SNV_LOG_RESERVED, static_cast<SNVLogContext*>(log), "Bad item list %s\n", path);
        delete items;
        return SNV_ERR_DATA_FILE;
    }
    *list = items;
    return SNV_OK;
}

void AcuFreeItemList(void* list, void*) { delete static_cast<AcuItemList*>(list); }

const AcuItem* AcuFindItem(const AcuItemList* list, const char* name) {
    if (!list || !name) return nullptr;
    // Of duplicate names the earliest entry wins.
    for (const AcuItem& item : list->items) {
        if (SNVStrCmpNoCase(item.name, name) == 0) return &item;
    }
    return nullptr;
}
