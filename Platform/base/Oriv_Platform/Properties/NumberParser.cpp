#include <Oriv_Platform/Properties/NumberParser.h>

#include <QString>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cwctype>
#include <vector>

namespace kvon::Platform::Properties {

NumberParser::NumberParser(const std::locale& locale, int parserMode)
    : mode(parserMode)
{
    const auto& facet = std::use_facet<std::numpunct<wchar_t>>(locale);
    m_decimalPoint = facet.decimal_point();
    m_groupSeparator = facet.thousands_sep();
    m_grouping = facet.grouping();
}

NumberParser::~NumberParser() = default;

// Group sizes counted from the decimal separator leftwards, as numpunct gives
// them: the last size repeats; a size of 0 or CHAR_MAX ends grouping. The
// leftmost group may be shorter.
bool NumberParser::groupsValid(const std::wstring& integerPart) const
{
    std::vector<size_t> sizes(1, 0); // left to right
    for (const wchar_t c : integerPart) {
        if (c == m_groupSeparator)
            sizes.push_back(0);
        else
            ++sizes.back();
    }
    for (size_t k = 0; k + 1 < sizes.size(); ++k) {
        const int expected = static_cast<unsigned char>(m_grouping[std::min(k, m_grouping.size() - 1)]);
        if (expected <= 0 || expected == CHAR_MAX || sizes[sizes.size() - 1 - k] != size_t(expected))
            return false;
    }
    if (sizes.size() > 1) {
        const size_t k = sizes.size() - 1;
        const int limit = static_cast<unsigned char>(m_grouping[std::min(k, m_grouping.size() - 1)]);
        if (sizes.front() == 0 || (limit > 0 && limit != CHAR_MAX && sizes.front() > size_t(limit)))
            return false;
    }
    return true;
}

std::string NumberParser::normalize(const std::wstring& text, bool allowFraction) const
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::iswspace(text[begin]))
        ++begin;
    while (end > begin && std::iswspace(text[end - 1]))
        --end;

    std::string out;
    size_t i = begin;
    if (i < end && (text[i] == L'+' || text[i] == L'-')) {
        if (text[i] == L'-')
            out += '-';
        ++i;
    }

    const bool grouping = (mode & Grouping) && !m_grouping.empty() && m_groupSeparator != m_decimalPoint;
    std::wstring integerPart;
    size_t digits = 0;
    for (; i < end; ++i) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9') {
            integerPart += c;
            ++digits;
        } else if (grouping && c == m_groupSeparator && !integerPart.empty()
                   && integerPart.back() != m_groupSeparator) {
            integerPart += c;
        } else {
            break;
        }
    }
    if (!integerPart.empty() && integerPart.back() == m_groupSeparator)
        return std::string();
    if (grouping && !groupsValid(integerPart))
        return std::string();
    for (const wchar_t c : integerPart)
        if (c != m_groupSeparator)
            out += static_cast<char>(c);

    if (allowFraction && i < end && text[i] == m_decimalPoint) {
        out += '.';
        for (++i; i < end && text[i] >= L'0' && text[i] <= L'9'; ++i) {
            out += static_cast<char>(text[i]);
            ++digits;
        }
    }
    if (digits == 0)
        return std::string();

    if (allowFraction && i < end && (text[i] == L'e' || text[i] == L'E')) {
        out += 'e';
        ++i;
        if (i < end && (text[i] == L'+' || text[i] == L'-'))
            out += static_cast<char>(text[i++]);
        size_t exponentDigits = 0;
        for (; i < end && text[i] >= L'0' && text[i] <= L'9'; ++i, ++exponentDigits)
            out += static_cast<char>(text[i]);
        if (exponentDigits == 0)
            return std::string();
    }
    return i == end ? out : std::string();
}

double NumberParser::parseDouble(const std::wstring& text, bool* ok) const
{
    const std::string plain = normalize(text, true);
    double value = 0.0;
    bool read = false;
    if (!plain.empty()) {
        const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        read = result.ec == std::errc() && result.ptr == plain.data() + plain.size() && std::isfinite(value);
    }
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

int64_t NumberParser::parseInteger(const std::wstring& text, bool* ok) const
{
    const std::string plain = normalize(text, false);
    int64_t value = 0;
    bool read = false;
    if (!plain.empty()) {
        const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        read = result.ec == std::errc() && result.ptr == plain.data() + plain.size();
    }
    if (ok)
        *ok = read;
    return read ? value : 0;
}

void NumberParser::changing(const Property&, const Property&, const Dom& value, bool*, const Dom*& newValue,
                            std::unique_ptr<IContext>& context)
{
    if (!value.isString())
        return;
    const std::wstring text = QString::fromStdString(value.asString()).trimmed().toStdWString();
    Dom number;
    bool read = false;
    if (text.empty()) {
        read = (mode & EmptyIsNull) != 0;
    } else {
        if (mode & Integer) {
            const int64_t whole = parseInteger(text, &read);
            if (read)
                number = Dom(static_cast<long long>(whole));
        }
        if (!read && (mode & Decimal)) {
            const double decimal = parseDouble(text, &read);
            if (read)
                number = Dom(decimal);
        }
    }
    if (!read)
        return;
    auto replacement = std::make_unique<DomContext>(std::move(number));
    newValue = &replacement->value;
    context = std::move(replacement);
}

} // namespace kvon::Platform::Properties
