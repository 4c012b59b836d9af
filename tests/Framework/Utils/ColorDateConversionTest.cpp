/*
 * Converts colours and dates to another representation and back, comparing each step with literal
 * values. The colour half checks two packed 32-bit layouts and a four-byte struct against one
 * QColor, so swapped channels show. The date half goes through ISO 8601 text and also feeds in
 * dates that do not exist.
 */
#include <Framework/Utils/ColorConversion.h>
#include <Framework/Utils/DateConversion.h>

#include <gtest/gtest.h>

using kvon::ColorConversion;

TEST(ColorConversion, PackedOrdersRoundTrip)
{
    QColor color;
    // Alpha is the top byte here: 0x80 gives 128 and 0xFF gives red 255. The RGBA form of the same
    // colour has alpha in the lowest byte, 0xFF000080.
    ColorConversion::ARGB2QColor(0x80FF0000u, color);
    EXPECT_EQ(color, QColor(255, 0, 0, 128));
    EXPECT_EQ(ColorConversion::QColor2ARGB(color), 0x80FF0000u);
    QColor fromRgba;
    ColorConversion::RGBA2QColor(0xFF000080u, fromRgba);
    EXPECT_EQ(fromRgba, color);
    EXPECT_EQ(ColorConversion::QColor2RGBA(color), 0xFF000080u);

    kvon::Color bytes;
    ColorConversion::QColor2Color4B(QColor(1, 2, 3, 4), bytes);
    EXPECT_EQ(bytes, kvon::Color(1, 2, 3, 4));
    QColor back;
    ColorConversion::Color4B2QColor(bytes, back);
    EXPECT_EQ(back, QColor(1, 2, 3, 4));

    // Other colour models give their RGB components; invalid colours zero.
    EXPECT_EQ(ColorConversion::QColor2ARGB(QColor::fromHsv(120, 255, 255)), 0xFF00FF00u);
    EXPECT_EQ(ColorConversion::QColor2ARGB(QColor()), 0u);
    EXPECT_EQ(ColorConversion::QColor2RGBA(QColor()), 0u);
    // Filled with nines first, so the zeros can only come from the conversion writing them.
    bytes = kvon::Color(9, 9, 9, 9);
    ColorConversion::QColor2Color4B(QColor(), bytes);
    EXPECT_EQ(bytes, kvon::Color());
}

TEST(DateConversion, ThroughIsoText)
{
    EXPECT_EQ(kvon::fdo2qtDate(kvon::DateTime(L"2024-03-05T10:20:30")), QDate(2024, 3, 5));
    EXPECT_EQ(kvon::fdo2qtDateTime(kvon::DateTime(L"2024-03-05T10:20:30")),
              QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    EXPECT_EQ(kvon::qt2fdoDate(QDate(1999, 12, 31)).ToISO8601(false), L"1999-12-31");
    EXPECT_EQ(kvon::qt2fdoDateTime(QDateTime(QDate(2000, 1, 2), QTime(3, 4, 5))).ToISO8601(false),
              L"2000-01-02T03:04:05");
    EXPECT_FALSE(kvon::qt2fdoDateTime(QDateTime()).IsValid());
    EXPECT_FALSE(kvon::qt2fdoDate(QDate()).IsValid());
    // 30 February is well-formed text but no calendar day, so the result must be invalid and not
    // roll over into March.
    EXPECT_FALSE(kvon::fdo2qtDate(kvon::DateTime(L"2024-02-30")).isValid());
    EXPECT_FALSE(kvon::fdo2qtDateTime(kvon::DateTime(L"yesterday")).isValid());
}
