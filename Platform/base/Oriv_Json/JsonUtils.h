#pragma once

#include <string>

namespace kvon {

class JsonUtils {
public:
    // The text as the inside of a JSON string: quotes, backslashes and
    // control characters escaped; no surrounding quotes.
    static std::string EscapedString(const std::string& text);
    // The escapes of the inside of a JSON string removed; text whose escapes
    // are malformed comes back as it was.
    static std::string UnescapedString(const std::string& text);
};

} // namespace kvon
