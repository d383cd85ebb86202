// The message body of a report: printf conversions written into at most
// SNV_LOG_BODY_MAX characters (not exported).
#pragma once
#include <cstdarg>
#include <cstddef>
#include "snv/log.h"

namespace snv {

struct LogBody {
    char text[SNV_LOG_BODY_MAX + 1] = {};
    size_t length = 0;
};

// Ordinary characters are copied until the body is full; a text ("%s") is cut
// to the room left; any other converted value that would not fit is dropped
// and ends the body. Arguments are taken exactly as printf takes them.
void formatBody(LogBody* body, const char* format, va_list args);

}  // namespace snv
