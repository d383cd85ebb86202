// Bringing a window of another program forward.
#pragma once
#include "plat/window.h"

namespace addin {

// Restores the window when it is minimised, else brings it to the top.
void ActivateWindow(plat::WindowHandle window);

}  // namespace addin
