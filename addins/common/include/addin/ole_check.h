// Calls of COM interfaces as the add-ins make them: a failed result becomes
// an exception that carries the callee's message.
#pragma once
#include "addin/exception.h"
#include "plat/com.h"

namespace addin {

// A call that answered a failed result.
class EOleSysError : public Exception {
public:
    EOleSysError(std::string message, plat::com::HRESULT errorCode)
        : Exception(std::move(message)), ErrorCode(errorCode) {}

    plat::com::HRESULT ErrorCode;
};

// Raises EOleSysError for a failed result, with the error info the callee
// left on this thread (else the result's own text); answers hr otherwise.
plat::com::HRESULT OleCheck(plat::com::HRESULT hr);

}  // namespace addin
