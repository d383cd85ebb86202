// The exception base of the add-ins: every user command catches it and shows
// its message.
#pragma once
#include <exception>
#include <string>
#include <utility>

namespace addin {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// A text or value that does not convert to the type asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file copy that cannot open its source or create its destination.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace addin
