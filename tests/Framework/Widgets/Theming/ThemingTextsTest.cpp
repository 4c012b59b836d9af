// The text of range and break values in the theming models.

#include <Framework/Widgets/Theming/ThemingTexts.h>

#include <gtest/gtest.h>

// Checks that RangeValueText swaps a null or zero-length string for the EmptyValue marker and
// passes other text through as it is, so "0" and a single space, which do hold a character, show
// as themselves.
TEST(ThemingTexts, EmptyValuesShowAsEmptyMarker)
{
    const struct {
        QString value;
        QString shown;
    } cases[] = {
        {QString(), QStringLiteral("<empty>")},
        {QStringLiteral(""), QStringLiteral("<empty>")},
        {QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral(" "), QStringLiteral(" ")},
        {QStringLiteral("12.5"), QStringLiteral("12.5")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvon::ThemingTexts::RangeValueText(c.value), c.shown) << c.value.toStdString();
    EXPECT_EQ(kvon::ThemingTexts::EmptyValue, QStringLiteral("<empty>"));
}
