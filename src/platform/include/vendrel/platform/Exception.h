#pragma once

#include <exception>
#include <string>
#include <utility>

namespace vendrel::platform {

// Root of the program's own exception family. The application object shows
// the message of any exception of this family that escapes an event handler.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that does not convert to a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The text that the error display shows for a message: a "." is appended when
// the message is not empty and its last character's code is above that of ".".
std::string ErrorDisplayText(const std::string& message);

} // namespace vendrel::platform
