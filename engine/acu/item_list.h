// The prerecorded items of a voice: "<base>.epd" lists them by name with the
// offset of each one's samples in "<base>.eps". One list per base name is
// shared by every channel of a session through the session's cache.
#pragma once
#include <cstdint>
#include <vector>
#include "snv/containers.h"
#include "snv/log.h"
#include "snv/portable.h"

constexpr size_t ACU_ITEM_NAME_SIZE = 256;

struct AcuItem {
    char name[ACU_ITEM_NAME_SIZE];
    int32_t number;  // start offset of the item in the ".eps" file
};

struct AcuItemList {
    int32_t count = 0;
    std::vector<AcuItem> items;
    char base[SNV_PATH_SIZE] = {};  // path without extension
};

// Reads base + ".epd": a line "Items=<count>" (the name in any case, no blank
// before "="), then exactly that many lines "<number> <name>". A missing file
// or any other shape is SNV_ERR_DATA_FILE. Cache creation callback; the
// cache's user value is the log context.
SNVResult AcuReadItemList(void** list, const char* base, void* log);
void AcuFreeItemList(void* list, void* user);

// The item of that name (any case), or null.
const AcuItem* AcuFindItem(const AcuItemList* list, const char* name);
