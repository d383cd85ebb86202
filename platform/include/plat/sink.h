// Message boxes, debugger output and the console test. Boxes never block:
// they go to a sink, stderr by default, that a test can replace.
#pragma once
#include <functional>
#include <string>
#include "plat/export.h"

namespace plat {

using TextSink = std::function<void(const std::string& caption, const std::string& text)>;

// Shows a message box with an OK button: hands caption and text to the sink.
PLAT_API void messageBox(const std::string& caption, const std::string& text);
// Replaces the sink; an empty function restores the default. Returns the old one.
PLAT_API TextSink setMessageBoxSink(TextSink sink);

// Debugger output (caption empty); silent unless a sink is set or the
// environment variable STTS_DEBUG_OUTPUT is set (then it goes to stderr).
PLAT_API void debugOutput(const std::string& text);
PLAT_API TextSink setDebugOutputSink(TextSink sink);

// True when the process can write to a console (its standard error is open).
// A test can force the answer: 1 yes, 0 no, -1 back to the real test.
PLAT_API bool consoleAvailable();
PLAT_API void forceConsoleAvailable(int answer);

}  // namespace plat
