// How alike two phonemes of a table sound, from their feature words: 30 for
// the same phoneme, less the further apart they are made. Unit selection
// reads it through a matrix per phoneme table, shared by the instances of a
// session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "core/stage/phoneme_table.h"
#include "snv/snvdefs.h"

constexpr uint8_t CAT_SAME_PHONEME = 30;

// 0 to 30; 0 for the end code and for codes outside the table.
uint8_t CatSimilarity(uint32_t a, uint32_t b, const TabellaFonemi* phonemes);

// The matrix of one table: entry [a * size + b] is CatSimilarity(a, b).
struct CatSimilarityMatrix {
    std::string key;
    uint32_t size;
    std::vector<uint8_t> entries;

    uint8_t at(uint32_t a, uint32_t b) const { return a < size && b < size ? entries[a * size + b] : 0; }
};

// The cache's creator (user: the phoneme table) and destroyer of matrices.
SNVResult CatBuildSimilarity(void** matrix, const char* key, void* phonemes);
void CatFreeSimilarity(void* matrix, void* user);
