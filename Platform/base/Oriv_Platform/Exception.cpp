/*
 * The base class gets UTF-8 text for what(), while message() keeps the wide original.
 */
#include "Exception.h"

#include <QString>

namespace kvon {

Exception::Exception(const std::wstring& message)
    : std::runtime_error(QString::fromStdWString(message).toStdString())
    , m_message(message)
{
}

} // namespace kvon
