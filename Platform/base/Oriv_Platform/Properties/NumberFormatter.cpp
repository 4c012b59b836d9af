#include <Oriv_Platform/Properties/NumberFormatter.h>

#include <QString>

#include <algorithm>
#include <charconv>

namespace kvon::Platform::Properties {

NumberFormatter::NumberFormatter(const std::locale& locale)
    : m_decimalPoint(std::use_facet<std::numpunct<wchar_t>>(locale).decimal_point())
{
}

NumberFormatter::~NumberFormatter() = default;

std::wstring NumberFormatter::wformat(double value, int decimals, bool fixed) const
{
    // Locale-independent digits first; the separator is put in afterwards.
    char buffer[400];
    const std::to_chars_result written =
        decimals < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                     : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                     std::min(decimals, 50));
    std::string text(buffer, written.ptr);

    const size_t point = text.find('.');
    if (!fixed && point != std::string::npos) {
        const size_t last = text.find_last_not_of('0');
        text.erase(last == point ? point : last + 1);
    }
    // A value that rounds to zero is written without a sign.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);

    std::wstring result(text.begin(), text.end());
    std::replace(result.begin(), result.end(), L'.', m_decimalPoint);
    return result;
}

std::string NumberFormatter::format(double value, int decimals, bool fixed) const
{
    return QString::fromStdWString(wformat(value, decimals, fixed)).toStdString();
}

void NumberFormatter::changing(const Property&, const Property&, const Dom& value, bool*, const Dom*& newValue,
                               std::unique_ptr<IContext>& context)
{
    if (!value.isNumber())
        return;
    std::string text;
    if (value.isInt() && precision < 0)
        text = std::to_string(value.asInt());
    else
        text = format(value.asDouble(), precision, fixedDecimals);
    auto replacement = std::make_unique<DomContext>(Dom(std::move(text)));
    newValue = &replacement->value;
    context = std::move(replacement);
}

} // namespace kvon::Platform::Properties
