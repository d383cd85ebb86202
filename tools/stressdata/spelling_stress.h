// The stressed vowel of a written Spanish word, found from its spelling
// alone: a written accent; otherwise the last syllable but one for words
// ending in a vowel, n or s, the last syllable for the others.
#pragma once

#include <string>
#include <string_view>

namespace stressdata {

// The index in word (lower-case Latin-1) of the letter that carries the
// stress, or -1 when the word has no vowel to stress. Within a syllable an
// unaccented i or u next to a, e or o leaves the stress to the strong vowel;
// in "iu" and "ui" the second vowel carries it; the u of que, qui, gue, gui
// is silent; a final y after a vowel is a glide and so is every y that no
// vowel follows beside another vowel.
int stressedLetter(std::string_view word);

// The word without its acute accents, as typed on a keyboard without them.
std::string stripAccents(std::string_view word);

}  // namespace stressdata
