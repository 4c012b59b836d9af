#pragma once

// The application's number locale and language.
//
// AppLocale is made once per process, on first use, from the user's regional
// settings (QLocale::system(), which the application's QLocale::setDefault
// does not change): their decimal point, and no digit grouping, so that
// written numbers keep their digits together (stations are cut at the
// decimal point). Thread-safe.

#include <locale>
#include <string>

class QLocale;
class QString;

namespace kvon {

class LocaleSettings {
public:
    static std::locale AppLocale();

    // The number conventions of `locale` as a std::locale (classic otherwise):
    // its decimal point and group separator (for narrow text an ASCII
    // stand-in when the locale's character is not ASCII), and no grouping.
    static std::locale FromQLocale(const QLocale& locale);

    // The application language, such as "en" (the default) or "de".
    static void SetAppLang(const std::wstring& language);
    static void SetAppLang(const QString& language);
    static std::wstring AppLang();
};

} // namespace kvon
