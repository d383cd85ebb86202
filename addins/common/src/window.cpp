/*
 * Restores a minimised window, or brings any other to the top.
 */
#include "addin/window.h"

namespace addin {

void ActivateWindow(plat::WindowHandle window) {
    if (plat::windowIsMinimised(window)) plat::windowRestore(window);
    else plat::windowBringToTop(window);
}

}  // namespace addin
