// What the add-ins ask of the screen and of chance: the screen's pixels per
// inch and random numbers. Both can be replaced, so that a test chooses the
// screen it runs on and the numbers it gets.
#pragma once
#include <cstdint>
#include <functional>
#include "plat/export.h"

namespace plat {

// The screen's logical pixels per inch: 96 unless a test sets another.
PLAT_API int32_t screenPixelsPerInch();
// Replaces the answer for the whole process; 0 gives the screen's own again.
PLAT_API void setScreenPixelsPerInch(int32_t pixelsPerInch);

// A number from 0 to bound - 1 (0 when bound is 0 or less).
PLAT_API int32_t randomBelow(int32_t bound);
// Replaces the source of randomBelow; an empty function gives the process's
// own generator again. The source gets the bound and must answer below it.
PLAT_API void setRandomSource(std::function<int32_t(int32_t bound)> source);

}  // namespace plat
