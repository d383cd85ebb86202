// The clipboard, one for the whole process: it holds one text or nothing.
// A window may open it to work on it over several calls; while it is open,
// the calls of everyone else fail, as they do while another program holds
// the clipboard. The calls below open and close it themselves when it is
// not open.
#pragma once
#include <string>
#include "plat/export.h"
#include "plat/window.h"

namespace plat {

// Opens the clipboard for owner (null: the calling thread without window).
// False while someone else has it open; opening it again for the same owner
// succeeds.
PLAT_API bool clipboardOpen(WindowHandle owner);
// Closes it when owner has it open; false otherwise.
PLAT_API bool clipboardClose(WindowHandle owner);

// These act for owner: they fail while the clipboard is open for someone
// else. Empty removes the text; SetText replaces it; Text answers it (empty
// when the clipboard holds none).
PLAT_API bool clipboardEmpty(WindowHandle owner = nullptr);
PLAT_API bool clipboardSetText(const std::u16string& text, WindowHandle owner = nullptr);
PLAT_API bool clipboardText(std::u16string* text, WindowHandle owner = nullptr);

}  // namespace plat
