// A roundabout's pieces as its record lays them out. Hand-worked for an
// inscribed circle of radius 20, apron 15, island 13 round (100, 200) and
// four arms of half width 3.6 with their blend points 27 out; circles of 72
// segments hold (72 / 2 pi) sin 5 deg = 0.998731 of the true circle's area:
// - island: pi 13^2 = 530.93, as drawn 530.26;
// - apron 2 m wide: pi (15^2 - 13^2) = 175.93, as drawn 175.71;
// - roadway 5 m wide: pi (20^2 - 15^2) = 549.78, as drawn 549.08, and each
//   arm from the circle (sqrt(20^2 - 3.6^2) = 19.6733) to its blend point,
//   7.2 x 7.3267 = 52.752: 760.09 in all;
// - splitters: from 20 + 0.15 x 7 = 21.05 to 20 + 0.85 x 7 = 25.95, 1.8
//   wide at the circle: 4.41 each.

#include <Oriv_Data/RoundaboutLayout.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using kvon::RoundaboutLayout;
using kvon::Vec3d;

QJsonObject rltRecord()
{
    QJsonArray arms;
    for (const auto& d : {QJsonArray{1.0, 0.0, 0.0}, QJsonArray{0.0, 1.0, 0.0}, QJsonArray{-1.0, 0.0, 0.0},
                          QJsonArray{0.0, -1.0, 0.0}})
        arms.append(QJsonObject{{"direction", d}, {"halfWidth", 3.6}, {"blendDistance", 27.0}});
    return QJsonObject{{"kind", 1},          {"reference", QJsonArray{100.0, 200.0, 5.0}},
                       {"offset", QJsonArray{0.0, 0.0, 0.0}}, {"icdRadius", 20.0},
                       {"apronRadius", 15.0}, {"islandRadius", 13.0},
                       {"arms", arms}};
}

std::wstring rltText(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)).toStdWString();
}

double rltArea(const std::vector<Vec3d>& t)
{
    double area = 0.0;
    for (size_t k = 0; k + 2 < t.size(); k += 3)
        area += std::abs((t[k + 1].x - t[k].x) * (t[k + 2].y - t[k].y) - (t[k + 1].y - t[k].y) * (t[k + 2].x - t[k].x)) / 2.0;
    return area;
}

TEST(RoundaboutLayoutTest, ItsPiecesHaveTheHandWorkedAreasAndRadii)
{
    const auto layout = RoundaboutLayout::FromRecord(rltText(rltRecord()));
    ASSERT_TRUE(layout);
    EXPECT_DOUBLE_EQ(layout->roadwayWidth(), 5.0);
    EXPECT_DOUBLE_EQ(layout->apronWidth(), 2.0);
    std::map<RoundaboutLayout::Piece, double> area;
    std::map<RoundaboutLayout::Piece, std::pair<double, double>> radii; // nearest, furthest from the centre
    for (const RoundaboutLayout::Part& part : layout->parts(72)) {
        area[part.piece] += rltArea(part.triangles);
        auto& r = radii.emplace(part.piece, std::pair{1e300, 0.0}).first->second;
        for (const Vec3d& p : part.triangles) {
            const double d = std::hypot(p.x - 100.0, p.y - 200.0);
            r = {std::min(r.first, d), std::max(r.second, d)};
        }
    }
    using P = RoundaboutLayout::Piece;
    const struct {
        P piece;
        double area, nearest, furthest;
    } expected[] = {
        {P::Island, 530.26, 0.0, 13.0},
        {P::Apron, 175.71, 13.0, 15.0},
        // The arms reach their blend points' corners, sqrt(27^2 + 3.6^2) out.
        {P::Roadway, 760.09, 15.0, 27.2389},
        // Their corners at the circle 0.9 beside the centreline: hypot(21.05, 0.9).
        {P::Splitter, 4 * 4.41, 21.0692, 25.95},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(int(e.piece));
        EXPECT_NEAR(area[e.piece], e.area, 0.01 * e.area);
        EXPECT_NEAR(radii[e.piece].first, e.nearest, 1e-3);
        EXPECT_NEAR(radii[e.piece].second, e.furthest, 1e-3);
    }
    // Raised over the roadway: the island and splitters by their curbs, the
    // mountable apron less.
    EXPECT_GT(RoundaboutLayout::RiseOf(P::Island), RoundaboutLayout::RiseOf(P::Apron));
    EXPECT_GT(RoundaboutLayout::RiseOf(P::Apron), RoundaboutLayout::RiseOf(P::Roadway));
    EXPECT_EQ(RoundaboutLayout::RiseOf(P::Splitter), RoundaboutLayout::RiseOf(P::Island));
}

// The outline is the circle between the arms (no chord across from one arm
// to the next) and each arm's edges out to its blend point.
TEST(RoundaboutLayoutTest, ItsOutlineFollowsTheCircleBetweenTheArms)
{
    const auto layout = RoundaboutLayout::FromRecord(rltText(rltRecord()));
    ASSERT_TRUE(layout);
    const std::vector<Vec3d> outline = layout->outline(72);
    int onCircle = 0, corners = 0;
    double twice = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec3d& p = outline[i];
        const double d = std::hypot(p.x - 100.0, p.y - 200.0);
        onCircle += std::abs(d - 20.0) < 1e-9;
        corners += std::abs(d - std::hypot(27.0, 3.6)) < 1e-9;
        const Vec3d& q = outline[(i + 1) % outline.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    EXPECT_EQ(corners, 8);
    EXPECT_EQ(onCircle + corners, int(outline.size()));
    // The quarter circles between the arms at 5 degrees: about 14 points each.
    EXPECT_GT(onCircle, 4 * 12);
    // Counter-clockwise, enclosing the circle and the four arm stubs.
    EXPECT_GT(twice, 0.0);
    EXPECT_NEAR(twice / 2.0, 3.14159265 * 400.0 + 4 * 52.752, 0.01 * (3.14159265 * 400.0));
}

TEST(RoundaboutLayoutTest, ARecordThatIsNoNestedRoundelHasNoLayout)
{
    const auto with = [](const char* key, const QJsonValue& value) {
        QJsonObject o = rltRecord();
        o.insert(QLatin1String(key), value);
        return rltText(o);
    };
    const struct {
        const char* what;
        std::wstring record;
    } cases[] = {
        {"an intersection", with("kind", 0)},
        {"an island over the apron", with("islandRadius", 15.0)},
        {"an apron over the circle", with("apronRadius", 21.0)},
        {"no island", with("islandRadius", 0.0)},
        {"no arms", with("arms", QJsonArray())},
        {"an arm without a direction", with("arms", QJsonArray{QJsonObject{{"direction", QJsonArray{0.0, 0.0, 0.0}}}})},
        {"no JSON", L"{"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(RoundaboutLayout::FromRecord(c.record)) << c.what;
}

} // namespace
