// Time values, the log's date stamp and sleep.
#include <cstdio>
#include "plat/thread.h"
#include "snv/log.h"
#include "snv/sync.h"

extern "C" {

SNV_API int SNVTimeNow(SNVTime* now) {
    if (!now) return 0;
    plat::WallTime t = plat::wallClock();
    now->seconds = static_cast<uint32_t>(t.seconds);
    now->milliseconds = t.milliseconds;
    return 1;
}

// Unsigned wraparound absorbs a negative millisecond part: 5 s 100 ms minus 4 s 900 ms gives 1000
// - 800 = 200. If a is earlier than b, the result wraps to a huge value.
SNV_API uint32_t SNVTimeDiffMs(SNVTime a, SNVTime b) {
    return (a.seconds - b.seconds) * 1000u + (a.milliseconds - b.milliseconds);
}

SNV_API void SNVTimeAddMs(SNVTime a, uint32_t milliseconds, SNVTime* result) {
    if (!result) return;
    result->seconds = a.seconds + milliseconds / 1000u;
    result->milliseconds = a.milliseconds + milliseconds % 1000u;
    // One carry is enough while a.milliseconds is below 1000, as the sum is then at most 1998.
    if (result->milliseconds >= 1000u) {
        result->milliseconds -= 1000u;
        ++result->seconds;
    }
}

// The buffer must have room for SNV_TIME_STAMP_SIZE bytes; the day comes before the month.
SNV_API char* SNVTimeStamp(char* buffer) {
    if (!buffer) return nullptr;
    plat::LocalTime t = plat::localTime();
    std::snprintf(buffer, SNV_TIME_STAMP_SIZE, "%02d/%02d/%04d - %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
    return buffer;
}

SNV_API void SNVSleep(uint32_t milliseconds) { plat::sleepMs(milliseconds); }

}  // extern "C"
