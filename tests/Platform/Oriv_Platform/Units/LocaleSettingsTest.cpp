/*
 * Checks the conversion of a QLocale into a std::locale, so that standard streams write and read
 * numbers with the user's decimal sign but without digit grouping. It also covers the
 * application's locale, taken from the system, and the separate language code. Expected values for
 * the system locale are asked from Qt, so the test does not depend on the machine's settings.
 */
#include <Oriv_Platform/Units/LocaleSettings.h>

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <sstream>

using namespace kvon;

namespace {

// Fixed notation with two decimals, so 1234567.5 becomes 1234567.50 with the locale's own decimal
// sign.
template <typename CharT>
std::basic_string<CharT> lsWrite(const std::locale& locale, double value)
{
    std::basic_ostringstream<CharT> out;
    out.imbue(locale);
    out.setf(std::ios::fixed);
    out.precision(2);
    out << value;
    return out.str();
}

TEST(LocaleSettings, AppLocaleIsTheSystemLocaleTakenOnce)
{
    const std::locale first = LocaleSettings::AppLocale();
    EXPECT_TRUE(first == LocaleSettings::AppLocale());
    const wchar_t decimal = static_cast<wchar_t>(QLocale::system().decimalPoint().unicode());
    EXPECT_EQ(std::use_facet<std::numpunct<wchar_t>>(first).decimal_point(), decimal);
    EXPECT_EQ(lsWrite<wchar_t>(first, 1234567.5), std::wstring(L"1234567") + decimal + L"50");
}

TEST(LocaleSettings, NumbersFollowTheLocaleWithoutGrouping)
{
    const std::locale c = LocaleSettings::FromQLocale(QLocale::c());
    EXPECT_EQ(lsWrite<char>(c, 1234567.5), "1234567.50");

    const std::locale german = LocaleSettings::FromQLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(lsWrite<char>(german, 1234567.5), "1234567,50");
    EXPECT_EQ(lsWrite<wchar_t>(german, -0.25), L"-0,25");

    std::istringstream in("2,75");
    // Reading uses the same facet: with a point as decimal sign the number would end at the comma
    // and give 2.
    in.imbue(german);
    double value = 0;
    in >> value;
    EXPECT_EQ(value, 2.75);
}

TEST(LocaleSettings, NonAsciiSeparatorsKeepNarrowTextReadable)
{
    // French groups digits with a (narrow) no-break space and writes a comma.
    const QLocale french(QLocale::French, QLocale::France);
    const std::locale locale = LocaleSettings::FromQLocale(french);
    const auto& narrow = std::use_facet<std::numpunct<char>>(locale);
    const auto& wide = std::use_facet<std::numpunct<wchar_t>>(locale);
    EXPECT_EQ(narrow.decimal_point(), ',');
    // A no-break space has no single-byte form in UTF-8, so the narrow facet must use some other
    // character. It must not be the comma, or the two separators could not be told apart.
    EXPECT_NE(narrow.thousands_sep(), narrow.decimal_point());
    EXPECT_EQ(wide.thousands_sep(), static_cast<wchar_t>(french.groupSeparator().unicode()));
    EXPECT_TRUE(narrow.grouping().empty());
}

TEST(LocaleSettings, AppLang)
{
    EXPECT_EQ(LocaleSettings::AppLang(), L"en");
    LocaleSettings::SetAppLang(QString("de"));
    EXPECT_EQ(LocaleSettings::AppLang(), L"de");
    // Goes through the second overload and also puts back "en", which the first check of this test
    // expects.
    LocaleSettings::SetAppLang(std::wstring(L"en"));
    EXPECT_EQ(LocaleSettings::AppLang(), L"en");
}

} // namespace
