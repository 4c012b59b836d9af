#pragma once

// The value of one hexadecimal digit (0-9, a-f, A-F), or -1 for any other
// character. Takes char and wchar_t alike: a negative char (a byte of UTF-8)
// widens to a code that is no digit.

namespace kvon::StringUtils {

constexpr int HexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    return -1;
}

} // namespace kvon::StringUtils
