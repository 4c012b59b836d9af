/*
 * Turns Qt's idea of the system's number format into a std::locale, and separately keeps the
 * application's language as text. Only the decimal point and group separator are carried over; the
 * rest stays that of the classic locale. Setting the language does not touch the locale.
 */
#include "LocaleSettings.h"

#include <QLocale>
#include <QString>

#include <mutex>

namespace kvon {
namespace {

template <typename CharT>
class LsNumberPunctuation : public std::numpunct<CharT> {
public:
    LsNumberPunctuation(CharT decimalPoint, CharT groupSeparator)
        : m_decimalPoint(decimalPoint), m_groupSeparator(groupSeparator)
    {
    }

protected:
    CharT do_decimal_point() const override { return m_decimalPoint; }
    CharT do_thousands_sep() const override { return m_groupSeparator; }
    // An empty grouping means that streams insert no separators, though thousands_sep() still
    // reports the character.
    std::string do_grouping() const override { return std::string(); }

private:
    CharT m_decimalPoint;
    CharT m_groupSeparator;
};

struct LsLanguage {
    std::mutex mutex;
    std::wstring language = L"en";
};

LsLanguage& lsLanguage()
{
    static LsLanguage language;
    return language;
}

} // namespace

std::locale LocaleSettings::AppLocale()
{
    // Read from the system once, at the first call; later changes to the system's settings are not
    // seen.
    static const std::locale locale = FromQLocale(QLocale::system());
    return locale;
}

std::locale LocaleSettings::FromQLocale(const QLocale& locale)
{
    const char16_t decimal = locale.decimalPoint().unicode();
    const char16_t group = locale.groupSeparator().unicode();

    // Narrow text holds one byte per character: a non-ASCII separator gets
    // the nearest ASCII one, and the two must stay distinct.
    const char narrowDecimal = decimal < 0x80 ? static_cast<char>(decimal) : '.';
    char narrowGroup = group < 0x80 ? static_cast<char>(group) : ',';
    // With a decimal comma and a no-break space between groups, the group falls back to ',', meets
    // the decimal ',' and becomes '.'.
    if (narrowGroup == narrowDecimal)
        narrowGroup = narrowDecimal == ',' ? '.' : ',';

    // The locale owns the new facet and deletes it with its last copy.
    const std::locale narrow(std::locale::classic(),
                             new LsNumberPunctuation<char>(narrowDecimal, narrowGroup));
    // Built on `narrow`, so the result carries both the char and the wchar_t facet.
    return std::locale(narrow, new LsNumberPunctuation<wchar_t>(static_cast<wchar_t>(decimal),
                                                                static_cast<wchar_t>(group)));
}

void LocaleSettings::SetAppLang(const std::wstring& language)
{
    LsLanguage& l = lsLanguage();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.language = language;
}

void LocaleSettings::SetAppLang(const QString& language)
{
    SetAppLang(language.toStdWString());
}

std::wstring LocaleSettings::AppLang()
{
    LsLanguage& l = lsLanguage();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.language;
}

} // namespace kvon
