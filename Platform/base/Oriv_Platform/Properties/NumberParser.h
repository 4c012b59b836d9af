#pragma once

// Reads numbers written in a locale (its wide numpunct facet): an optional
// sign, digits with the locale's decimal separator and, for decimals, an
// exponent; blanks around the text are ignored. As a binding handler it turns
// text into numbers by its mode; text it cannot read, and values that are no
// text, pass unchanged so that the validators after it can judge them.

#include <Oriv_Platform/Properties/IModificator.h>

#include <cstdint>
#include <locale>
#include <string>

namespace kvon::Platform::Properties {

class NumberParser : public IModificator {
public:
    // Mode bits. The modes in use: 5 whole numbers and 6 decimals, where a
    // blank entry passes as text; 21 and 22 the same with a blank entry
    // clearing the value; 23 either kind, blank clears (editable fields and
    // their Qt validators).
    enum : int {
        Integer = 1,     // whole numbers give an integer value
        Decimal = 2,     // numbers give a double value (with Integer: those that are not whole)
        Grouping = 4,    // the locale's group separator may stand between digit groups
        EmptyIsNull = 16 // blank text gives the null value (clears the property)
    };

    NumberParser(const std::locale& locale, int mode);
    ~NumberParser() override;

    int mode;

    // Any number (whole or not); *ok (may be null) tells whether the whole
    // text was read.
    double parseDouble(const std::wstring& text, bool* ok) const;
    // A whole number without decimals or exponent that fits 64 bits.
    int64_t parseInteger(const std::wstring& text, bool* ok) const;

protected:
    void changing(const Property& source, const Property& target, const Dom& value, bool* veto,
                  const Dom*& newValue, std::unique_ptr<IContext>& context) override;

private:
    // The text as plain ASCII digits ("-1234.5e3"), or empty when it is not
    // a number in this locale.
    std::string normalize(const std::wstring& text, bool allowFraction) const;
    bool groupsValid(const std::wstring& integerPart) const;

    wchar_t m_decimalPoint;
    wchar_t m_groupSeparator;
    std::string m_grouping;
};

} // namespace kvon::Platform::Properties
