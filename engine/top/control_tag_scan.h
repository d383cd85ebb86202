// The control tags TOP acts on: the voice, language, configuration, lexicon
// and plug-in switches a text asks for.
#pragma once
#include <cstddef>
#include <cstdint>

// Longest tag TOP reads, without the terminating zero.
constexpr size_t TOP_TAG_TEXT_MAX = 511;

// When a backslash stands at text[*position] and starts one of the tags
// "!", "voice=", "lang=", "@", "lexicon=" or "plugin=", returns its code,
// copies its value into value (size bytes, size > 0) and moves *position past
// the tag. An empty "lang=" reads as "RESTORE", an empty "lexicon=" or
// "plugin=" as "REMOVELAST". Without taggedText only tags written with "{"
// count. Any other text: 0, with *position unchanged.
int TopScanControlTag(bool taggedText, char* value, size_t size, const char* text, int32_t* position);
