// The errors this program raises of its own making. The start-up error box shows
// an error's kind and the code address where it was raised.
#pragma once

#include <QString>

#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message, const char* kind = "Exception");
    QString Message() const { return QString::fromUtf8(what()); }
    const char* ClassName() const { return m_kind; }
    // A code address inside the program where the error was raised.
    const void* Address() const { return m_address; }

private:
    const char* m_kind;
    const void* m_address;
};

// Raised when a window description names something that does not exist.
class EReadError : public Exception {
public:
    explicit EReadError(const QString& message) : Exception(message, "EReadError") {}
};

// Raised by an operation that the window's state does not allow.
class EInvalidOperation : public Exception {
public:
    explicit EInvalidOperation(const QString& message) : Exception(message, "EInvalidOperation") {}
};
