// Automation calls as the add-ins make them: a failed result becomes an
// exception that carries the callee's own description of the failure.
#pragma once
#include "addin/exception.h"
#include "plat/com.h"

namespace addin {

// A call of an automation object that failed: the description the object
// left as error info (else the result's own text) and the result.
class EOleException : public Exception {
public:
    EOleException(std::string message, plat::com::HRESULT code) : Exception(std::move(message)), ErrorCode(code) {}
    plat::com::HRESULT ErrorCode;
};

// The object's server has gone away: the connection to it is lost, and only a
// new one can reach a server again.
class EOleDisconnected : public EOleException {
public:
    using EOleException::EOleException;
};

// Raises the exception of a failed hr; a success passes.
void OleCheck(plat::com::HRESULT hr);

}  // namespace addin
