#pragma once

// Writes numbers in a locale: the locale's decimal separator (its wide
// numpunct facet), no digit grouping, so the digits before the separator stay
// together. As a binding handler it turns numbers into text with `precision`
// decimals; other values pass unchanged.

#include <Oriv_Platform/Properties/IModificator.h>

#include <locale>
#include <string>

namespace kvon::Platform::Properties {

class NumberFormatter : public IModificator {
public:
    explicit NumberFormatter(const std::locale& locale);
    ~NumberFormatter() override;

    // Decimals written by the handler; negative means as many as the value
    // needs (integers are then written as integers).
    int precision = -1;
    // Handler: exactly `precision` decimals when true; when false, trailing
    // zeros (and a bare separator) are dropped.
    bool fixedDecimals = true;

    // The value with `decimals` decimals (negative: as many as it needs),
    // trailing zeros dropped unless `fixed`. UTF-8.
    std::string format(double value, int decimals, bool fixed) const;
    std::wstring wformat(double value, int decimals, bool fixed) const;

protected:
    void changing(const Property& source, const Property& target, const Dom& value, bool* veto,
                  const Dom*& newValue, std::unique_ptr<IContext>& context) override;

private:
    wchar_t m_decimalPoint;
};

} // namespace kvon::Platform::Properties
