#include "addin/ole.h"
#include "plat/codepage.h"

namespace addin {

using namespace plat::com;

void OleCheck(HRESULT hr) {
    if (SUCCEEDED(hr)) return;
    std::string message = plat::toAnsiCodePage(takeErrorMessage(hr));
    if (hr == RPC_E_DISCONNECTED || hr == RPC_S_SERVER_UNAVAILABLE) throw EOleDisconnected(std::move(message), hr);
    throw EOleException(std::move(message), hr);
}

}  // namespace addin
