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

}  // namespace addin
