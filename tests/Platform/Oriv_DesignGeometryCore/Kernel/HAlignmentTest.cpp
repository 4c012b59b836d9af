// The horizontal alignment against hand-computed values: tangent lengths,
// stations, points and directions of arcs and spirals, projection, edits and
// their refusals.

#include <Oriv_DesignGeometryCore/Kernel/Clothoid.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

using namespace kvon::DesignGeom;
using kvon::Vec2d;

// For values worked out by hand in metres. Checks of the alignment against itself use tighter
// limits.
constexpr double halignTestTol = 1e-6;
const double halignDeg = M_PI / 180.0;

// Unit vector for an angle in radians, counterclockwise from +x.
Vec2d halignTestDir(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

// Only type and radius are set; the spiral lengths keep the defaults of CurveValues.
CurveValues halignArc(double r)
{
    CurveValues v;
    v.curveType = 1;
    v.radius = r;
    return v;
}

// ls1 belongs to the spiral on the incoming side, ls2 to the one on the outgoing side. Unequal
// lengths show up any mix-up of the two.
CurveValues halignScs(double r, double ls1, double ls2)
{
    CurveValues v;
    v.curveType = 2;
    v.radius = r;
    v.spiralLength1 = ls1;
    v.spiralLength2 = ls2;
    return v;
}

void halignExpectNear(const Vec2d& a, const Vec2d& b, double tol = halignTestTol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// Angles equal up to whole turns.
void halignExpectSameAngle(double a, double b, double tol = 1e-9)
{
    // remainder brings the difference into -pi to pi, so 359 degrees and -1 degree compare as
    // equal, where a plain difference would be a whole turn off.
    EXPECT_NEAR(std::remainder(a - b, 2.0 * M_PI), 0.0, tol);
}

// Consecutive elements meet in position and direction, and stations add up.
void halignExpectContinuous(const HAlignment& a)
{
    const auto& e = a.elements();
    // Summed from the element lengths independently of the stored stations, so an element with a
    // stale start station is found.
    double station = a.startStation();
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_NEAR(e[i].getStartStation(), station, 1e-9) << "element " << i;
        station += e[i].getLength();
        halignExpectNear(e[i].pointAt(0.0), e[i].getStartPoint(), 1e-9);
        halignExpectNear(e[i].pointAt(e[i].getLength()), e[i].getEndPoint(), 1e-9);
        // The last element has no successor. The heading check also means that this helper suits
        // only alignments with a curve at every PI; a bare corner would fail it.
        if (i + 1 < e.size()) {
            halignExpectNear(e[i].getEndPoint(), e[i + 1].getStartPoint(), 1e-8);
            halignExpectSameAngle(e[i].headingAt(e[i].getLength()), e[i + 1].headingAt(0.0), 1e-9);
        }
    }
    EXPECT_NEAR(a.length(), station - a.startStation(), 1e-9);
}

// PI at (100, 0), incoming along +x, outgoing turned by `deflection` (left
// positive), legs of 100 m.
HAlignment halignOnePi(double deflection, double start = 0.0)
{
    // With 60 degrees the end point is (150, 86.6). A start station other than 0 shows whether
    // distances and stations are kept apart.
    return HAlignment({{0, 0}, {100, 0}, Vec2d(100, 0) + halignTestDir(deflection) * 100.0}, start);
}

TEST(HAlignment, TangentArcTangentMatchesHandValues)
{
    // 60 degrees left, R 50: T = 50 tan 30, arc length 50 pi / 3.
    HAlignment a = halignOnePi(60 * halignDeg, 1000.0);
    ASSERT_EQ(a.setPICurveValues(1, halignArc(50)), StatusCode::Ok);
    // The half angle is 30 degrees, so T is about 28.87 and the arc 52.36. The whole line is 2 *
    // 71.13 + 52.36 = 194.62 m long and ends at station 1194.62.
    const double t = 50.0 * std::tan(30 * halignDeg);
    const double lc = 50.0 * M_PI / 3.0;
    EXPECT_NEAR(t, 28.867513459481287, 1e-12);
    EXPECT_NEAR(a.tangentIn(1), t, halignTestTol);
    EXPECT_NEAR(a.tangentOut(1), t, halignTestTol);
    ASSERT_EQ(a.elements().size(), 3u);
    EXPECT_EQ(a.elements()[1].getHCurveType(), HCurveType::Arc);
    EXPECT_NEAR(a.elements()[1].getLength(), lc, halignTestTol);
    EXPECT_NEAR(a.length(), 2 * (100 - t) + lc, halignTestTol);
    EXPECT_NEAR(a.endStation(), 1000.0 + 2 * (100 - t) + lc, halignTestTol);

    struct Row {
        double station;
        Vec2d point;
        double heading;
    };
    // The arc's centre is (71.13, 50), above the PC. Half of the arc turns 30 degrees, which moves
    // the point 50 sin 30 = 25 along x and up to 50 - 50 cos 30 = 6.70.
    const Row rows[] = {
        {1000.0, {0, 0}, 0.0},
        {1050.0, {50, 0}, 0.0},
        {1000.0 + 100 - t, {100 - t, 0}, 0.0},                          // PC
        {1000.0 + 100 - t + lc / 2, {100 - t + 25, 50 - 25 * std::sqrt(3.0)}, 30 * halignDeg}, // mid arc
        {1000.0 + 100 - t + lc, Vec2d(100, 0) + halignTestDir(60 * halignDeg) * t, 60 * halignDeg}, // PT
        {a.endStation(), Vec2d(100, 0) + halignTestDir(60 * halignDeg) * 100.0, 60 * halignDeg},
    };
    for (const Row& row : rows) {
        Vec2d p;
        double h = 0;
        ASSERT_TRUE(a.pointAt(row.station, p, &h)) << row.station;
        halignExpectNear(p, row.point);
        halignExpectSameAngle(h, row.heading);
    }
    Vec2d p;
    // Stations outside the line are refused, not clamped to the nearest end.
    EXPECT_FALSE(a.pointAt(999.0, p));
    EXPECT_FALSE(a.pointAt(a.endStation() + 0.01, p));
    halignExpectContinuous(a);
}

TEST(HAlignment, PiWithoutCurveKeepsTheCorner)
{
    HAlignment a = halignOnePi(-40 * halignDeg);
    ASSERT_EQ(a.elements().size(), 2u);
    EXPECT_EQ(a.getHorizontalConstraintType(1), HorizontalConstraintType::None);
    // A tolerance of zero asks for exact equality: without a curve no tangent length may be left
    // over at all.
    EXPECT_NEAR(a.tangentIn(1), 0.0, 0.0);
    EXPECT_NEAR(a.length(), 200.0, 1e-12);
    Vec2d p;
    double h = 0;
    ASSERT_TRUE(a.pointAt(100.0, p, &h));
    halignExpectNear(p, {100, 0});
    halignExpectSameAngle(h, -40 * halignDeg); // the later element at a shared end
    ASSERT_TRUE(a.pointAt(150.0, p, &h));
    halignExpectNear(p, Vec2d(100, 0) + halignTestDir(-40 * halignDeg) * 50.0);
}

TEST(HAlignment, SpiralArcSpiralWithUnequalSpiralsMatchesTextbookFormulas)
{
    // Right turn of 50 degrees, R 200, spirals 40 and 80.
    const double r = 200;
    const double ls1 = 40;
    const double ls2 = 80;
    const double delta = 50 * halignDeg;
    // The deflection is negated because a right turn is clockwise. The 300 m legs leave room for
    // both tangents.
    HAlignment a({{0, 0}, {300, 0}, Vec2d(300, 0) + halignTestDir(-delta) * 300.0});
    ASSERT_EQ(a.setPICurveValues(1, halignScs(r, ls1, ls2)), StatusCode::Ok);

    // Spiral ends by the truncated textbook series, then the shifts.
    auto xy = [&](double ls, double& x, double& y) {
        // Angle turned by a spiral of this length: 40 / 400 = 0.1 rad and 80 / 400 = 0.2 rad. For
        // angles this small the terms left out of the series are far below the tolerance.
        const double th = ls / (2 * r);
        x = ls * (1 - th * th / 10 + std::pow(th, 4) / 216 - std::pow(th, 6) / 9360);
        y = ls * (th / 3 - std::pow(th, 3) / 42 + std::pow(th, 5) / 1320);
    };
    double x1, y1, x2, y2;
    xy(ls1, x1, y1);
    xy(ls2, x2, y2);
    const double th1 = ls1 / (2 * r);
    const double th2 = ls2 / (2 * r);
    // p is how far the arc, carried on until it runs parallel to the tangent, stays off that
    // tangent; k is the distance along the tangent to that place. Here p1 is about 0.33 and p2
    // 1.33, k1 about 20 and k2 40.
    const double p1 = y1 - r * (1 - std::cos(th1));
    const double k1 = x1 - r * std::sin(th1);
    const double p2 = y2 - r * (1 - std::cos(th2));
    const double k2 = x2 - r * std::sin(th2);
    // The last term balances the different shifts of the two sides and changes sign between them.
    // The results are about 114.7 for the side with the short spiral and 132.5 for the other.
    const double t1 = (r + p1) * std::tan(delta / 2) + k1 - (p1 - p2) / std::sin(delta);
    const double t2 = (r + p2) * std::tan(delta / 2) + k2 + (p1 - p2) / std::sin(delta);
    EXPECT_NEAR(a.tangentIn(1), t1, halignTestTol);
    EXPECT_NEAR(a.tangentOut(1), t2, halignTestTol);
    EXPECT_GT(std::fabs(t1 - t2), 1.0); // unequal spirals do give unequal tangents

    const auto& e = a.elements();
    ASSERT_EQ(e.size(), 5u);
    const HCurveType kinds[] = {HCurveType::Line, HCurveType::Spiral, HCurveType::Arc, HCurveType::Spiral,
                                HCurveType::Line};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(e[i].getHCurveType(), kinds[i]);
    // The first spiral starts one tangent length before the PI, and the incoming tangent lies on
    // the x axis, hence y = 0.
    const Vec2d ts(300 - t1, 0);
    halignExpectNear(e[1].getStartPoint(), ts);
    halignExpectNear(e[1].getEndPoint(), ts + Vec2d(x1, -y1)); // SC, to the right
    const Vec2d st = Vec2d(300, 0) + halignTestDir(-delta) * t2;
    halignExpectNear(e[3].getEndPoint(), st);
    // CS seen from ST looking back along the outgoing tangent.
    const Vec2d back = halignTestDir(-delta + M_PI);
    // Rotating (x, y) to (-y, x) turns left by 90 degrees. Looking back from the end of a right
    // turn, the curve lies on the left, so y2 is added along this vector.
    const Vec2d backLeft(-back.y, back.x);
    halignExpectNear(e[3].getStartPoint(), st + back * x2 + backLeft * y2);
    // The spirals use up 0.1 and 0.2 rad of the turn of 0.8727 rad, which leaves 0.5727 * 200 =
    // 114.53 m for the arc.
    EXPECT_NEAR(e[2].getLength(), r * (delta - th1 - th2), halignTestTol);
    EXPECT_NEAR(e[2].getRadius(), r, 0.0);
    halignExpectSameAngle(e[2].headingAt(0), -th1);
    halignExpectSameAngle(e[3].headingAt(ls2), -delta);
    // Right turns have negative curvature. Where spiral and arc meet the spiral must have reached
    // the arc's full curvature, the first one at its end and the second at its start.
    EXPECT_NEAR(e[1].curvatureAt(ls1), -1.0 / r, 1e-12);
    EXPECT_NEAR(e[3].curvatureAt(0), -1.0 / r, 1e-12);
    EXPECT_NEAR(a.length(), (300 - t1) + ls1 + e[2].getLength() + ls2 + (300 - t2), halignTestTol);
    halignExpectContinuous(a);
}

TEST(HAlignment, ReverseCurvesTurnBothWaysAndJoinSmoothly)
{
    HAlignment a({{0, 0}, {200, 0}, {350, 120}, {550, 120}});
    ASSERT_EQ(a.setPICurveValues(1, halignScs(150, 30, 45)), StatusCode::Ok);
    ASSERT_EQ(a.setPICurveValues(2, halignArc(120)), StatusCode::Ok);
    EXPECT_GT(a.deflection(1), 0.0);
    EXPECT_LT(a.deflection(2), 0.0);
    // The first and the last leg both run along +x, so the two turns cancel: atan2(120, 150) =
    // 38.66 degrees to the left, then as much to the right.
    EXPECT_NEAR(a.deflection(1), -a.deflection(2), 1e-12);
    // The half angle's tangent is 0.3508, which gives about 42.09 m. The absolute value is needed
    // because the deflection of a right turn is negative.
    const double t = 120 * std::tan(std::fabs(a.deflection(2)) / 2);
    EXPECT_NEAR(a.tangentIn(2), t, halignTestTol);
    int left = 0;
    int right = 0;
    // Curvature is sampled halfway, since a spiral's is zero where it meets its tangent. The left
    // turn counts spiral, arc and spiral, the right turn its arc alone.
    for (const HCurve& c : a.elements()) {
        if (c.getHCurveType() == HCurveType::Line)
            continue;
        (c.curvatureAt(c.getLength() / 2) > 0 ? left : right)++;
    }
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 1);
    halignExpectContinuous(a);
}

// Curves set together give the line that setting them one by one gives; a
// set of which one is refused sets none.
TEST(HAlignment, CurvesSetTogetherMatchOneByOneAndAreAllOrNone)
{
    const std::vector<Vec2d> points = {{0, 0}, {200, 0}, {350, 120}, {550, 120}};
    // The radius is valid, so only the missing type can be the reason for the refusal below.
    CurveValues untyped = halignArc(120);
    untyped.curveType = 0;
    HAlignment oneByOne(points);
    ASSERT_EQ(oneByOne.setPICurveValues(1, halignScs(150, 30, 45)), StatusCode::Ok);
    ASSERT_EQ(oneByOne.setPICurveValues(2, halignArc(120)), StatusCode::Ok);
    HAlignment together(points);
    ASSERT_EQ(together.setPICurveValues({{1, halignScs(150, 30, 45)}, {2, halignArc(120)}}), StatusCode::Ok);
    ASSERT_EQ(together.elements().size(), oneByOne.elements().size());
    for (std::size_t i = 0; i < together.elements().size(); ++i) {
        EXPECT_EQ(together.elements()[i].getHCurveType(), oneByOne.elements()[i].getHCurveType()) << i;
        EXPECT_NEAR(together.elements()[i].getLength(), oneByOne.elements()[i].getLength(), 1e-9) << i;
    }
    EXPECT_NEAR(together.length(), oneByOne.length(), 1e-9);

    // Each set begins with a curve at PI 1 that would be accepted on its own. If curves were
    // applied as they are read, that one would stay behind after the refusal.
    const struct {
        const char* what;
        std::vector<std::pair<std::size_t, CurveValues>> curves;
        StatusCode refused;
    } refusals[] = {
        {"an end vertex", {{1, halignArc(120)}, {3, halignArc(120)}}, StatusCode::InvalidIndex},
        {"no curve type", {{1, halignArc(120)}, {2, untyped}}, StatusCode::InvalidValue},
        {"curves that overlap", {{1, halignArc(100)}, {2, halignArc(5000)}}, StatusCode::CurvesOverlap},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        HAlignment a(points);
        EXPECT_EQ(a.setPICurveValues(r.curves), r.refused);
        EXPECT_EQ(a.vertex(1).type, HPIType::None);
        // Three elements are the bare tangents between the four points.
        EXPECT_EQ(a.elements().size(), 3u);
    }
}

TEST(HAlignment, ClothoidMatchesTabulatedFresnelIntegrals)
{
    struct Row {
        double t, c, s;
    };
    // Fresnel integrals C(t), S(t) = integral of cos / sin (pi s^2 / 2).
    const Row rows[] = {
        {0.5, 0.492344225871446, 0.0647324328599993}, {1.0, 0.779893400376823, 0.438259147390355},
        {1.5, 0.445261176039822, 0.697504960082093},  {2.0, 0.488253406075341, 0.343415678363698},
        {2.5, 0.457413009641777, 0.619181755819593},  {3.0, 0.605720789297686, 0.496312998967375},
    };
    for (const Row& row : rows) {
        double c = 0, s = 0;
        fresnelIntegrals(row.t, c, s);
        EXPECT_NEAR(c, row.c, 1e-11) << row.t;
        EXPECT_NEAR(s, row.s, 1e-11) << row.t;
        // The same through a clothoid: A^2 = 1 / pi gives x = C, y = S.
        double x = 0, y = 0;
        // With A^2 = 1 / pi the heading after length s is s^2 / (2 A^2) = pi s^2 / 2, the very
        // argument inside the Fresnel integrals.
        clothoidLocalPoint(row.t, 1.0 / M_PI, x, y);
        EXPECT_NEAR(x, row.c, 1e-11);
        EXPECT_NEAR(y, row.s, 1e-11);
    }
}

TEST(HAlignment, StationAndOffsetInvertPointAtStation)
{
    HAlignment a({{0, 0}, {200, 0}, {350, 120}, {550, 120}}, 500.0);
    ASSERT_EQ(a.setPICurveValues(1, halignScs(150, 30, 45)), StatusCode::Ok);
    ASSERT_EQ(a.setPICurveValues(2, halignArc(120)), StatusCode::Ok);
    // The step is shorter than either spiral (30 and 45 m), so both get samples besides the
    // tangents and the arc.
    for (double st = a.startStation(); st <= a.endStation(); st += 7.3) {
        for (double off : {-4.0, 0.0, 2.5}) {
            Vec2d p;
            double h = 0;
            ASSERT_TRUE(a.pointAt(st, p, &h));
            // (sin h, -cos h) is the unit vector to the right of heading h; for h = 0 it is (0,
            // -1). An offset of -4 thus lies 4 m to the left.
            const Vec2d q = p + Vec2d(std::sin(h), -std::cos(h)) * off; // right is positive
            double station = 0, offset = 0;
            ASSERT_TRUE(a.getStationOffset(q, station, offset, 1e-4)) << st;
            EXPECT_NEAR(station, st, halignTestTol);
            EXPECT_NEAR(offset, off, halignTestTol);
            const int near = a.nearestElement(q);
            ASSERT_GE(near, 0);
            const HCurve& c = a.elements()[static_cast<std::size_t>(near)];
            // The tolerance lets a station right at a joint belong to either of the two elements
            // that meet there.
            EXPECT_GE(st, c.getStartStation() - halignTestTol);
            EXPECT_LE(st, c.getEndStation() + halignTestTol);
        }
    }
    double station = 0, offset = 0;
    // The last argument limits how far past an end a projection may fall: 1 m before the start is
    // refused, 0.00005 m is accepted with 1e-4.
    EXPECT_FALSE(a.getStationOffset({-1, 3}, station, offset, 1e-4)); // before the start
    EXPECT_TRUE(a.getStationOffset({-0.00005, 3}, station, offset, 1e-4));
    EXPECT_NEAR(station, 500.0, 1e-4);
    EXPECT_FALSE(a.getStationOffset({551, 120}, station, offset, 1e-4)); // past the end
    // Unlike the projection, the nearest element has no limit at the ends; a point 50 m before the
    // start still gets the first one.
    EXPECT_EQ(a.nearestElement({-50, 0}), 0);
}

TEST(HAlignment, TessellationStaysWithinChordToleranceAndBoxesHoldTheElements)
{
    HAlignment a({{0, 0}, {200, 0}, {350, 120}, {550, 120}});
    ASSERT_EQ(a.setPICurveValues(1, halignScs(150, 30, 45)), StatusCode::Ok);
    ASSERT_EQ(a.setPICurveValues(2, halignArc(120)), StatusCode::Ok);
    for (double tol : {0.5, 0.01, 0.0001}) {
        for (std::size_t i = 0; i < a.elements().size(); ++i) {
            const HCurve& c = a.elements()[i];
            const std::vector<Vec2d> pts = c.tessellate(tol);
            ASSERT_GE(pts.size(), 2u);
            halignExpectNear(pts.front(), c.getStartPoint(), 1e-9);
            halignExpectNear(pts.back(), c.getEndPoint(), 1e-9);
            // Each chord against the curve between its ends.
            double worst = 0;
            for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
                // nearestDistance turns a tessellated point back into its distance along the
                // element, so that the curve between two neighbouring points can be sampled.
                const double s0 = c.nearestDistance(pts[k]);
                const double s1 = c.nearestDistance(pts[k + 1]);
                const Vec2d d = (pts[k + 1] - pts[k]).normalized();
                for (int j = 1; j < 8; ++j) {
                    const Vec2d q = c.pointAt(s0 + (s1 - s0) * j / 8.0) - pts[k];
                    // d has unit length, so the cross product is the distance of the sample from
                    // the chord's line.
                    worst = std::max(worst, std::fabs(q.x * d.y - q.y * d.x));
                }
            }
            EXPECT_LE(worst, tol + 1e-9) << "element " << i << " tolerance " << tol;
            // The lower limit keeps tessellate from passing by simply returning far too many
            // points. Straight elements are left out because their chords do not deviate.
            if (tol == 0.01 && c.getHCurveType() != HCurveType::Line) {
                EXPECT_GT(worst, tol / 10) << "far finer than asked";
            }
        }
    }
    for (std::size_t i = 0; i < a.elements().size(); ++i) {
        const HCurve& c = a.elements()[i];
        kvon::BBox<2, double> box = a.getHBBox(i);
        // Rounding of the element's own arithmetic, not a missed bulge.
        box.min -= Vec2d(1e-9, 1e-9);
        box.max += Vec2d(1e-9, 1e-9);
        // Built from 401 points on the element as a reference. The box must contain all of them,
        // and the sides compared below must also lie close to them, so an oversized box fails
        // there.
        kvon::BBox<2, double> dense;
        for (int k = 0; k <= 400; ++k) {
            const Vec2d p = c.pointAt(c.getLength() * k / 400.0);
            EXPECT_TRUE(box.contains(p)) << "element " << i << " at " << k;
            dense.extend(p);
        }
        EXPECT_NEAR(box.min.x, dense.min.x, 1e-3);
        EXPECT_NEAR(box.max.y, dense.max.y, 1e-3);
    }
}

// Four PIs with curves on a long zig-zag.
HAlignment halignZigZag()
{
    // Six points give five legs and four inner PIs. Arcs and spiral curves alternate, and their
    // sizes leave straight pieces between them that later tests can use up.
    HAlignment a({{0, 0}, {300, 100}, {600, -100}, {900, 100}, {1200, -100}, {1500, 0}});
    a.setPICurveValues(1, halignArc(150));
    a.setPICurveValues(2, halignScs(200, 30, 50));
    a.setPICurveValues(3, halignArc(180));
    a.setPICurveValues(4, halignScs(160, 40, 40));
    return a;
}

std::set<std::string> halignGuids(const HAlignment& a)
{
    // A set drops duplicates, so its size equals the number of elements only if each identifier is
    // unique.
    std::set<std::string> guids;
    for (const HCurve& c : a.elements())
        guids.insert(c.getGuid());
    return guids;
}

TEST(HAlignment, MovingAPiResolvesItsNeighboursAndKeepsElementIdentity)
{
    HAlignment a = halignZigZag();
    // Five tangents, then 1 and 3 elements in turn for the four curves, 13 in all. A curve refused
    // in halignZigZag, which does not check its results, would show here.
    ASSERT_EQ(a.elements().size(), 5u + 1 + 3 + 1 + 3);
    // Copied, because the move rewrites the elements that a reference would show.
    const auto before = a.elements();
    const std::set<std::string> guidsBefore = halignGuids(a);
    EXPECT_EQ(guidsBefore.size(), before.size());

    ASSERT_EQ(a.moveVertex(2, {620, -130}), StatusCode::Ok);
    EXPECT_EQ(halignGuids(a), guidsBefore);
    // The moved PI's own tangents change with its deflection; its neighbours'
    // deflections change too and their curves are solved again.
    HAlignment fresh({{0, 0}, {300, 100}, {620, -130}, {900, 100}, {1200, -100}, {1500, 0}});
    fresh.setPICurveValues(1, halignArc(150));
    fresh.setPICurveValues(2, halignScs(200, 30, 50));
    fresh.setPICurveValues(3, halignArc(180));
    fresh.setPICurveValues(4, halignScs(160, 40, 40));
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_NEAR(a.tangentIn(i), fresh.tangentIn(i), 1e-9);
        EXPECT_NEAR(a.tangentOut(i), fresh.tangentOut(i), 1e-9);
    }
    EXPECT_NEAR(a.length(), fresh.length(), 1e-9);
    halignExpectContinuous(a);

    // The change record names what moved: from the tangent into PI 1 to the
    // tangent out of PI 3. PI 4's curve and the last tangent only moved in
    // station and are not in it.
    const CurveChangeInfo& ch = a.lastChanges();
    EXPECT_TRUE(ch.added.empty());
    EXPECT_TRUE(ch.deleted.empty());
    for (const HCurve& c : before) {
        const bool far = c.vertex >= 4;
        EXPECT_EQ(ch.modified.count(c.getGuid()), far ? 0u : 1u) << "element of vertex " << c.vertex;
        if (far) {
            const HCurve* now = a.getCurve(c.getGuid());
            ASSERT_NE(now, nullptr);
            halignExpectNear(now->getStartPoint(), c.getStartPoint(), 0.0);
            EXPECT_EQ(now->getElementId(), c.getElementId());
            // The station differs although the element is not listed as modified. Whoever keeps
            // stations from the change record alone would hold old values for all that follows an
            // edit.
            EXPECT_NE(now->getStartStation(), c.getStartStation());
        }
    }
}

TEST(HAlignment, OverlappingEditsAreRefusedAndChangeNothing)
{
    HAlignment a = halignZigZag();
    const auto vertices = a.vertices();
    const auto elements = a.elements();
    const std::string changedGuid = a.elements()[1].getGuid();

    // Elements and vertices are both compared exactly, since a refused edit must leave nothing
    // half done, neither in the input values nor in the solved geometry.
    auto expectUnchanged = [&](const char* what) {
        ASSERT_EQ(a.elements().size(), elements.size()) << what;
        for (std::size_t i = 0; i < elements.size(); ++i)
            EXPECT_TRUE(a.elements()[i] == elements[i]) << what << " element " << i;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            EXPECT_EQ(a.vertex(i).point, vertices[i].point) << what;
            EXPECT_EQ(a.vertex(i).radius, vertices[i].radius) << what;
            EXPECT_EQ(a.vertex(i).type, vertices[i].type) << what;
        }
    };
    // At this radius the curve's tangents are far longer than the legs of about 360 m beside PI 2.
    EXPECT_EQ(a.setPICurveValues(2, halignScs(2000, 30, 50)), StatusCode::CurvesOverlap);
    expectUnchanged("radius");
    EXPECT_EQ(a.moveVertex(3, {640, 100}), StatusCode::CurvesOverlap);
    expectUnchanged("move");
    // The new point is 10 m from PI 2, less than the 50 m spiral alone that leaves PI 2 on this
    // side.
    EXPECT_EQ(a.insertPI(3, {610, -100}), StatusCode::CurvesOverlap);
    expectUnchanged("insert");
    // Spirals that need more deflection than the PI has.
    EXPECT_EQ(a.setPICurveValues(1, halignScs(150, 400, 400)), StatusCode::InvalidValue);
    expectUnchanged("spirals");
    EXPECT_EQ(a.setPICurveValues(1, halignArc(-5)), StatusCode::InvalidValue);
    EXPECT_EQ(a.moveVertex(1, {0, 0}), StatusCode::InvalidValue); // onto its neighbour
    EXPECT_EQ(a.moveVertex(9, {0, 0}), StatusCode::InvalidIndex);
    expectUnchanged("invalid");
    EXPECT_EQ(a.setElementLength(2, 50.0), StatusCode::InvalidValue); // an inner tangent
    expectUnchanged("tangent length");
}

TEST(HAlignment, LargestRadiusMakesTheCurvesTouch)
{
    // The limit is worked out for a plain arc and for unequal spirals, where the two tangents of
    // the curve differ.
    for (bool spirals : {false, true}) {
        HAlignment a = halignZigZag();
        if (spirals) {
            ASSERT_EQ(a.setPICurveValues(3, halignScs(180, 35, 20)), StatusCode::Ok);
        }
        const double rMax = a.maxRadius(3);
        ASSERT_GT(rMax, 180.0);
        // Starting from the current values keeps the type and the spiral lengths, so only the
        // radius changes.
        CurveValues v = a.curveValues(3);
        v.radius = rMax;
        ASSERT_EQ(a.setPICurveValues(3, v), StatusCode::Ok) << spirals;
        // One of its tangents now ends where the neighbour's curve begins.
        const double gapIn = (a.vertex(3).point - a.vertex(2).point).length() - a.tangentOut(2) - a.tangentIn(3);
        const double gapOut = (a.vertex(4).point - a.vertex(3).point).length() - a.tangentOut(3) - a.tangentIn(4);
        EXPECT_NEAR(std::min(gapIn, gapOut), 0.0, 1e-6) << spirals;
        EXPECT_GE(std::min(gapIn, gapOut), -1e-9);
        // A tenth of a percent more must already be refused, which shows that the value is the
        // true limit and not a cautious estimate.
        v.radius = rMax * 1.001;
        EXPECT_EQ(a.setPICurveValues(3, v), StatusCode::CurvesOverlap);
        halignExpectContinuous(a);
    }
    // Through two consecutive tangents as callers name them.
    HAlignment b({{0, 0}, {100, 0}, {200, 80}});
    ASSERT_EQ(b.elements().size(), 2u);
    // The legs are 100 and 128.06 m, and the shorter one limits the tangent: 100 / 0.3508 gives a
    // radius of about 285.1 m. In the wrong order the elements do not follow each other and the
    // answer is 0.
    EXPECT_NEAR(b.getMaxRadiusBetweenElements(0, 1), 100.0 / std::tan(std::atan2(80, 100) / 2), 1e-9);
    EXPECT_EQ(b.getMaxRadiusBetweenElements(1, 0), 0.0);
}

TEST(HAlignment, MovingACurveEndGivesTheRadiusOrRefusesTooLarge)
{
    HAlignment a = halignOnePi(60 * halignDeg);
    ASSERT_EQ(a.setPICurveValues(1, halignArc(50)), StatusCode::Ok);
    // A control point is named by the index of its PI and the kind of grip.
    CONTROL_POINT_ID pc;
    pc.index = 1;
    pc.kind = static_cast<std::uint32_t>(eGripType::CurveStartPoint);
    Vec2d p;
    ASSERT_TRUE(a.getControlPoint(pc, p));
    halignExpectNear(p, {100 - a.tangentIn(1), 0});
    // Slide the PC 10 m back (a point off the tangent projects onto it).
    ASSERT_EQ(a.moveControlPoint(pc, {p.x - 10, 3}), StatusCode::Ok);
    // The radius follows from the tangent length: 28.87 + 10 = 38.87, divided by tan 30, gives
    // 67.32 m. The 3 m beside the tangent have no effect.
    EXPECT_NEAR(a.vertex(1).radius, (50 * std::tan(30 * halignDeg) + 10) / std::tan(30 * halignDeg), 1e-9);
    // Past the start point: no room.
    EXPECT_EQ(a.moveControlPoint(pc, {-20, 0}), StatusCode::RadiusTooLarge);
    // The end of a spiral-arc-spiral works the same through its own tangent.
    ASSERT_EQ(a.setPICurveValues(1, halignScs(50, 10, 20)), StatusCode::Ok);
    CONTROL_POINT_ID st = pc;
    st.kind = static_cast<std::uint32_t>(eGripType::CurveEndPoint);
    // A point on the outgoing tangent, 60 m from the PI, so it must become the curve's end exactly
    // and the tangent length must be 60.
    const Vec2d target = Vec2d(100, 0) + halignTestDir(60 * halignDeg) * 60.0;
    ASSERT_EQ(a.moveControlPoint(st, target), StatusCode::Ok);
    EXPECT_NEAR(a.tangentOut(1), 60.0, 1e-6);
    ASSERT_TRUE(a.getControlPoint(st, p));
    halignExpectNear(p, target, 1e-6);
}

TEST(HAlignment, MovingACurveMiddleGivesTheRadiusOrRefuses)
{
    HAlignment a = halignOnePi(60 * halignDeg);
    ASSERT_EQ(a.setPICurveValues(1, halignArc(50)), StatusCode::Ok);
    CONTROL_POINT_ID mid;
    mid.index = 1;
    mid.kind = static_cast<std::uint32_t>(eGripType::CurveMidPoint);
    mid.horizontal = true;
    Vec2d p;
    ASSERT_TRUE(a.getControlPoint(mid, p));
    // External distance E = R (sec(60/2) - 1): 50 gives 7.735 m.
    const double secant = 1.0 / std::cos(30 * halignDeg) - 1.0;
    EXPECT_NEAR((p - Vec2d(100, 0)).length(), 50 * secant, 1e-9);
    // Dragged to 10 m from the PI (off the bisector: its distance counts).
    ASSERT_EQ(a.moveControlPoint(mid, Vec2d(100, 0) + halignTestDir(100 * halignDeg) * 10.0), StatusCode::Ok);
    EXPECT_NEAR(a.vertex(1).radius, 10.0 / secant, 1e-6); // 64.641 m
    halignExpectContinuous(a);
    // With spirals kept, the middle of the arc lands at the wanted distance.
    ASSERT_EQ(a.setPICurveValues(1, halignScs(50, 10, 20)), StatusCode::Ok);
    ASSERT_EQ(a.moveControlPoint(mid, {100, 12}), StatusCode::Ok);
    ASSERT_TRUE(a.getControlPoint(mid, p));
    EXPECT_NEAR((p - Vec2d(100, 0)).length(), 12.0, 1e-6);
    EXPECT_NEAR(a.vertex(1).spiralLength2, 20.0, 1e-12);
    // Refusals change nothing: the PI itself, and a curve too big for its legs.
    const double radius = a.vertex(1).radius;
    // Distance zero would mean a radius of zero.
    EXPECT_EQ(a.moveControlPoint(mid, {100, 0}), StatusCode::InvalidValue);
    // For a plain arc 80 m would need a radius of about 517 m and tangents of about 299 m, on legs
    // of 100 m.
    EXPECT_EQ(a.moveControlPoint(mid, {100, 80}), StatusCode::RadiusTooLarge);
    EXPECT_DOUBLE_EQ(a.vertex(1).radius, radius);
    HAlignment straight = halignOnePi(60 * halignDeg);
    EXPECT_EQ(straight.moveControlPoint(mid, {100, 5}), StatusCode::NotFound) << "a PI without a curve";
}

TEST(HAlignment, InsertAndDeletePiKeepTheOtherElements)
{
    HAlignment a({{0, 0}, {200, 0}, {400, 100}});
    ASSERT_EQ(a.addPICurve(1, halignArc(100)), StatusCode::Ok);
    // addPICurve is for PIs that have no curve yet; replacing one is the job of setPICurveValues.
    EXPECT_EQ(a.addPICurve(1, halignArc(90)), StatusCode::InvalidValue); // has one
    const std::string firstLine = a.elements()[0].getGuid();
    const std::string arc = a.elements()[1].getGuid();

    // The new point takes index 1 and the PI with the arc moves up to 2. Elements must therefore
    // be followed by their identifier, not by vertex index.
    ASSERT_EQ(a.insertPI(1, {100, -20}), StatusCode::Ok);
    ASSERT_EQ(a.vertexCount(), 4u);
    EXPECT_EQ(a.elements()[0].getGuid(), firstLine); // the split tangent keeps its identity
    EXPECT_NE(a.getCurve(arc), nullptr);
    EXPECT_EQ(a.lastChanges().added.size(), 1u); // the new tangent
    EXPECT_EQ(a.lastChanges().added.begin()->second.getHCurveType(), HCurveType::Line);

    // Deleting by position spares the caller the shifted index. The arc goes with its PI and is
    // reported as deleted.
    ASSERT_EQ(a.deletePI(Vec2d(200, 0)), StatusCode::Ok); // the PI with the arc
    EXPECT_EQ(a.getCurve(arc), nullptr);
    EXPECT_EQ(a.lastChanges().deleted.count(arc), 1u);
    EXPECT_EQ(a.deletePI(Vec2d(7, 7)), StatusCode::NotFound);
    // Three points are left, and this removes (100, -20). Index 1 is then the end point, so the
    // same call is refused next.
    ASSERT_EQ(a.deletePI(1), StatusCode::Ok);
    EXPECT_EQ(a.deletePI(1), StatusCode::InvalidValue); // a line needs two points
    EXPECT_EQ(a.elements().size(), 1u);
    EXPECT_EQ(a.elements()[0].getGuid(), firstLine);
}

TEST(HAlignment, CurveKindsLengthsAndRadiiChangeInPlace)
{
    HAlignment a = halignOnePi(70 * halignDeg);
    ASSERT_EQ(a.setPICurveValues(1, halignArc(80)), StatusCode::Ok);
    // The arc is element 1 now and becomes element 2 once a spiral stands in front of it; the
    // identifier is what stays the same.
    const std::string arc = a.elements()[1].getGuid();
    ASSERT_EQ(a.setPICurveValues(1, halignScs(80, 20, 30)), StatusCode::Ok);
    EXPECT_EQ(a.getHorizontalConstraintType(1), HorizontalConstraintType::SpiralCurveSpiral);
    EXPECT_EQ(a.elements()[2].getGuid(), arc); // the arc stays itself between its spirals
    EXPECT_EQ(a.lastChanges().added.size(), 2u);

    // The elements are numbered tangent 0, spiral 1, arc 2, spiral 3, tangent 4, and setting a
    // length means something different for each kind.
    ASSERT_EQ(a.setElementLength(2, 40.0), StatusCode::Ok);
    EXPECT_NEAR(a.elements()[2].getLength(), 40.0, 1e-9);
    ASSERT_EQ(a.setElementLength(3, 25.0), StatusCode::Ok);
    EXPECT_NEAR(a.vertex(1).spiralLength2, 25.0, 0.0);
    ASSERT_EQ(a.setElementLength(4, 150.0), StatusCode::Ok); // last tangent: the end moves
    EXPECT_NEAR(a.elements().back().getLength(), 150.0, 1e-9);
    ASSERT_EQ(a.setElementRadius(2, 60.0), StatusCode::Ok);
    EXPECT_NEAR(a.elements()[2].getRadius(), 60.0, 0.0);
    // A spiral's radius changes along its length, so there is no single one to set.
    EXPECT_EQ(a.setElementRadius(1, 60.0), StatusCode::InvalidValue); // a spiral
    halignExpectContinuous(a);
    ASSERT_EQ(a.deleteCurve(1), StatusCode::Ok);
    EXPECT_EQ(a.deleteCurve(1), StatusCode::NotFound);
    EXPECT_EQ(a.elements().size(), 2u);
    // Both spirals and the arc go, and the two tangents meet at the corner again.
    EXPECT_EQ(a.lastChanges().deleted.size(), 3u);
}

TEST(HAlignment, ControlPointsCarryTheirGripKinds)
{
    HAlignment a = halignZigZag();
    // Reading a kind that never occurred gives 0, so a missing grip fails the comparison below
    // instead of throwing.
    std::map<eGripType, int> counts;
    for (const auto& [id, kind] : a.getConstraintControlIds()) {
        // The kind stored in the identifier must equal the grip type listed beside it, since
        // getControlPoint and moveControlPoint receive only the identifier.
        EXPECT_EQ(static_cast<std::int32_t>(id.kind), static_cast<std::int32_t>(kind));
        EXPECT_TRUE(id.horizontal);
        Vec2d p;
        EXPECT_TRUE(a.getControlPoint(id, p)) << static_cast<int>(kind);
        ++counts[kind];
    }
    EXPECT_EQ(counts[eGripType::StartPoint], 1);
    EXPECT_EQ(counts[eGripType::EndPoint], 1);
    EXPECT_EQ(counts[eGripType::PointOfIntersection], 4);
    EXPECT_EQ(counts[eGripType::CurveStartPoint], 4);
    // One for each of the five tangents, while PIs and curve starts come to one for each of the
    // four curves.
    EXPECT_EQ(counts[eGripType::MidPoint], 5);
    // Pins the numbers behind the names: identifiers carry the kind as a plain integer, so
    // inserting a value in the middle of the enumeration would change their meaning.
    EXPECT_EQ(static_cast<int>(eGripType::CurvePassThroughPoint), 12);
    EXPECT_EQ(static_cast<int>(eGripType::VSymParabEndPoint), 1010);
    CONTROL_POINT_ID pi;
    pi.index = 2;
    pi.kind = static_cast<std::uint32_t>(eGripType::PointOfIntersection);
    ASSERT_EQ(a.moveControlPoint(pi, {600, -90}), StatusCode::Ok);
    Vec2d p;
    ASSERT_TRUE(a.getControlPoint(pi, p));
    // Zero tolerance: a moved PI takes the given coordinates exactly, without any projection.
    halignExpectNear(p, {600, -90}, 0.0);
    EXPECT_STREQ(statusMessage(StatusCode::UnableToFit), "Unable to fit");
}

} // namespace
