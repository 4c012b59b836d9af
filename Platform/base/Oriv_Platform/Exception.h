#pragma once

#include <stdexcept>
#include <string>

namespace kvon {

// The platform's exception: a wide-character message for the user, thrown for
// fatal conditions and caught at the boundaries that show or log it.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::wstring& message);
    const std::wstring& message() const { return m_message; }

private:
    std::wstring m_message;
};

} // namespace kvon
