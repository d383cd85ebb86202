// The TOP tests use the engine tests' Latin-1 grapheme table.
#pragma once

#include "core/testing/latin_graphemes.h"

namespace toptest {

inline const SNVGraphemeRow* graphemes() { return enginetest::graphemes(); }

}  // namespace toptest
