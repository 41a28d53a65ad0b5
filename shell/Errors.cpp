#include "Errors.h"

Exception::Exception(const QString& message, const char* kind)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_address(__builtin_return_address(0))
{
}
