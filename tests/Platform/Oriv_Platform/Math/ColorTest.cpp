/*
 * Pins down kvon::Color as four bytes: their order in memory and in the packed 32-bit value, how
 * float channels turn into bytes, and the conversion to and from QColor. The tests share no state.
 */
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/ColorQt.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using kvon::Color;

namespace {

TEST(Color, BytesAreRedGreenBlueAlphaInMemory)
{
    const Color c(1, 117, 57, 200);
    unsigned char bytes[4];
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 117);
    EXPECT_EQ(bytes[2], 57);
    EXPECT_EQ(bytes[3], 200);
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(9, 8, 7).a, 255);
}

TEST(Color, PackedValueHasRedInTheLowestByte)
{
    EXPECT_EQ(Color::fromPacked(0xFF0000FFu), Color(255, 0, 0, 255));
    // Red 0x12 lands in the lowest byte and alpha 0x78 in the highest, so the hex value reads
    // backwards.
    EXPECT_EQ(Color(0x12, 0x34, 0x56, 0x78).packed(), 0x78563412u);
    EXPECT_EQ(Color::fromPacked(0xB3FFFFFFu).packed(), 0xB3FFFFFFu);
}

TEST(Color, FloatsBecomeRoundedClampedBytes)
{
    struct Case {
        float in;
        int out;
    } const cases[] = {
        {0.0f, 0},   {1.0f, 255},  {0.5f, 128}, {0.2f, 51}, {0.999f, 255},
        {-0.1f, 0},  {1.5f, 255},  {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        // The four-float overload is read at red and the vector overload at alpha, covering both.
        // For 0.5, 127.5 rounds up to 128; NaN becomes 0.
        EXPECT_EQ(Color::fromFloats(c.in, 0, 0, 0).r, c.out) << c.in;
        EXPECT_EQ((Color::fromFloats(kvon::Vec<4, float>(0, 0, 0, c.in)).a), c.out) << c.in;
    }
    const kvon::Vec<4, float> f = Color(255, 0, 51, 128).toFloats();
    EXPECT_FLOAT_EQ(f.x, 1.0f);
    EXPECT_FLOAT_EQ(f.z, 0.2f);
    EXPECT_EQ(Color::fromFloats(f), Color(255, 0, 51, 128)); // round trip is exact
}

TEST(Color, QColorConversions)
{
    const QColor q = kvon::toQColor(Color(1, 117, 57, 200));
    EXPECT_EQ(q, QColor(1, 117, 57, 200));
    EXPECT_EQ(kvon::toColor(q), Color(1, 117, 57, 200));

    EXPECT_EQ(kvon::toColor(QColor()), Color()); // invalid: all four bytes 0
    EXPECT_EQ(kvon::toColor(QColor::fromHsv(0, 255, 255)), Color(255, 0, 0, 255));
    // Qt reads this number as alpha, red, green, blue from the top byte down, unlike packed().
    EXPECT_EQ(kvon::toColor(QColor::fromRgba(0x80FF8000u)), Color(255, 128, 0, 128));
}

} // namespace
