// The record of one voice or language descriptor, as the stages and the
// language modules read it; the descriptor code (core/descriptors/) makes,
// lists and queries these records.
#pragma once
#include <cstddef>
#include <cstdint>
#include "snv/config.h"

constexpr size_t SNV_DESCRIPTOR_NAME_SIZE = 512;
constexpr uint32_t SNV_DESCRIPTOR_MAX_PAIRS = 200;

// One voice or language. The name comes first, so that a record handed to a
// list's find callback as the key (SNVListAppend does) reads as its name.
// Pairs keep the order in which their keys first appeared; the first is
// "Speaker" with the record's name. Keys and values come from SNVMalloc; the
// pairs are read with SNVGetParam.
struct SNVDescriptorType {
    char name[SNV_DESCRIPTOR_NAME_SIZE];
    uint32_t count;
    SNVParamPair pairs[SNV_DESCRIPTOR_MAX_PAIRS];
};
