// Length and angle items of item models: shown with their suffix, edited
// with or without it.

#include <Framework/Utils/UnitConverterQt.h>

#include <gtest/gtest.h>

using kvon::UnitConverterQt;

namespace unitconverterqttest {

TEST(UnitConverterQt, SuffixHasASpaceBeforeTheAbbreviation)
{
    const QString metres = UnitConverterQt::Suffix(kvon::UOM_Meter);
    ASSERT_FALSE(metres.isEmpty());
    EXPECT_EQ(metres.at(0), QLatin1Char(' '));
    // A unit without an abbreviation gives an empty text and not a lone space.
    EXPECT_EQ(UnitConverterQt::Suffix(kvon::UOM_None), QString());
}

TEST(UnitConverterQt, ToDoubleCutsTheSuffixCaseSensitively)
{
    // The text is cut at the first occurrence of the suffix: "3 ft 4 ft" leaves "3". Cutting only
    // at the end would leave "3 ft 4", which is no number and would give 0. Text without the
    // suffix is read as it stands, and text that is no number gives 0.
    const struct {
        QVariant value;
        QString suffix;
        double want;
    } cases[] = {
        {QStringLiteral("12.5 m"), QStringLiteral(" m"), 12.5},
        {QStringLiteral("12.5"), QStringLiteral(" m"), 12.5},
        {QStringLiteral("12.5 M"), QStringLiteral(" m"), 0.0}, // other case: the whole text is no number
        {QStringLiteral("3 ft 4 ft"), QStringLiteral(" ft"), 3.0},
        {QVariant(7.25), QString(), 7.25},
        {QStringLiteral("abc"), QStringLiteral(" m"), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitConverterQt::ToDouble(c.value, c.suffix), c.want) << c.value.toString().toStdString();
}

TEST(UnitConverterQt, UnitItemShowsAndTakesEdits)
{
    const QString suffix = UnitConverterQt::Suffix(kvon::UOM_Meter);
    // The value passed in is in metres whatever the display unit, as the foot item below shows.
    // The text has eight decimals, while the edit role gives the bare number.
    UnitConverterQt::UnitItem item(kvon::UOM_Meter, 1.0);
    EXPECT_EQ(item.data(Qt::DisplayRole).toString(), QStringLiteral("1.00000000") + suffix);
    EXPECT_EQ(item.data(Qt::EditRole).toDouble(), 1.0);

    item.setData(QStringLiteral("12.5") + suffix, Qt::EditRole);
    EXPECT_EQ(item.currValueInDisplayUnits(), 12.5);
    // The display role takes edits too, and the suffix may be left out.
    item.setData(QStringLiteral("4"), Qt::DisplayRole);
    EXPECT_EQ(item.currValueInMeters(), 4.0);
    // QVariant would convert true to 1.0, so the item has to look at the type and not just at
    // whether a conversion works.
    item.setData(QVariant(true), Qt::EditRole); // no number: the value stays
    EXPECT_EQ(item.currValueInDisplayUnits(), 4.0);
    item.setData(QVariant(9.0), Qt::UserRole); // another role: the value stays
    EXPECT_EQ(item.currValueInDisplayUnits(), 4.0);
    EXPECT_EQ(item.data(Qt::UserRole).toDouble(), 9.0);

    const UnitConverterQt::UnitItem copy(item);
    EXPECT_EQ(copy.currValueInDisplayUnits(), 4.0);
    EXPECT_EQ(copy.data(Qt::DisplayRole), item.data(Qt::DisplayRole));

    UnitConverterQt::UnitItem feet(kvon::UOM_Foot, 0.3048);
    // 0.3048 m is one foot. The conversion may round, hence the tolerance.
    EXPECT_NEAR(feet.currValueInDisplayUnits(), 1.0, 1e-12);
    EXPECT_NEAR(feet.currValueInMeters(), 0.3048, 1e-12);
}

TEST(UnitConverterQt, AngleItemShowsThreeDecimals)
{
    UnitConverterQt::AngleItem angle(QStringLiteral(" deg"), 90.0);
    EXPECT_EQ(angle.data(Qt::DisplayRole).toString(), QStringLiteral("90.000 deg"));
    angle.setData(QStringLiteral("45.5 deg"), Qt::EditRole);
    EXPECT_EQ(angle.currValueInDegrees(), 45.5);
    // Starts at 0, so the 45.5 can only come from the assignment.
    UnitConverterQt::AngleItem other(QStringLiteral(" deg"), 0.0);
    other = angle;
    EXPECT_EQ(other.currValueInDegrees(), 45.5);
}

} // namespace unitconverterqttest
