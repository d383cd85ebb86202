#include "addin/ole_check.h"
#include "plat/codepage.h"

namespace addin {

plat::com::HRESULT OleCheck(plat::com::HRESULT hr) {
    if (plat::com::SUCCEEDED(hr)) return hr;
    throw EOleSysError(plat::toAnsiCodePage(plat::com::takeErrorMessage(hr)), hr);
}

}  // namespace addin
