/*
 * Converts between UTF-8 and wide strings one code point at a time, putting U+FFFD in place of
 * whatever is malformed instead of failing. Well-formed text survives the trip both ways, but a
 * replaced byte or code point cannot be recovered.
 */
#include "CrossSectionText.h"

namespace kvon::ComponentModel {

std::wstring CrossSectionText::Wide(const std::string& utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t more = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            code = lead & 0x07;
        } else {
            // A stray continuation byte or an invalid lead; stepping over just this byte lets
            // decoding pick up again at the next valid lead.
            out.push_back(wchar_t(0xFFFD));
            ++i;
            continue;
        }
        // Checked before any continuation byte is read, so a sequence cut off by the end of the
        // string is never indexed past it.
        bool ok = i + more < utf8.size();
        // Each continuation byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives
        // U+00E9.
        for (size_t k = 1; ok && k <= more; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                ok = false;
            else
                code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last one are refused.
        static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of continuation bytes: C0 80 decodes to 0, below
        // 0x80, and is refused. Only the lead is skipped then, so the 80 yields a second U+FFFD.
        if (!ok || code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(wchar_t(0xFFFD));
            ++i;
            continue;
        }
        out.push_back(wchar_t(code));
        i += more + 1;
    }
    return out;
}

std::string CrossSectionText::Utf8(const std::wstring& wide)
{
    std::string out;
    out.reserve(wide.size());
    for (const wchar_t c : wide) {
        char32_t code = char32_t(c);
        // Replaced before the length is chosen, so the four-byte branch never gets more than 21
        // bits.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

} // namespace kvon::ComponentModel
