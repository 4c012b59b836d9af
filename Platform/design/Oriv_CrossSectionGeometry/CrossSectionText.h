#pragma once

// UTF-8 of the JSON records to the wide ids the styles library uses and
// back, without a text library (wchar_t holds a code point here).

#include <string>

namespace kvon::ComponentModel {

class CrossSectionText {
public:
    // Malformed bytes become U+FFFD.
    static std::wstring Wide(const std::string& utf8);
    // Code points past U+10FFFF and surrogates become U+FFFD.
    static std::string Utf8(const std::wstring& wide);
};

} // namespace kvon::ComponentModel
