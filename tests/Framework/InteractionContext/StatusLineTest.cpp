// The status line of the interaction context: which gizmos supply one, the
// hit test under the mouse, and the point the gizmo is asked about.

#include "Framework/Tools/DrawTools/GizmoTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/CFEditGizmoBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using kvon::Vec2i;
using kvon::Vec3d;
using kvon::AppLayer::InteractionContext;

namespace statuslinetest {

// A draw tool whose scene is one point: every pixel hits it (or none does).
class PointTool : public kvon::DrawToolBase {
public:
    kvon::EditGizmoBase* FindEditGizmo() override { return gizmo; }

    // Counts the call before looking at hits, so a miss is counted too. The point is written only
    // on a hit and only when the caller passed a place for it. The method is const, which is why
    // the fields it records into are mutable.
    bool hitTest(const Vec2i& pixel, kvon::HitTestFilter filter, Vec3d* world, kvon::ObjectInfo*) const override
    {
        ++hitTests;
        askedPixel = pixel;
        askedFilter = filter;
        if (!hits)
            return false;
        if (world)
            *world = point;
        return true;
    }

    using DrawToolBase::initLocalEditCS;

    // Not owned: the tests point it at gizmos on their own stack, or leave it null for a tool
    // without a gizmo.
    kvon::EditGizmoBase* gizmo = nullptr;
    bool hits = true;
    // All three values fit a float exactly, so a trip through float leaves them unchanged and the
    // tests may compare them with ==.
    Vec3d point{1234.5, -20.25, 7.0};

    mutable int hitTests = 0;
    mutable Vec2i askedPixel;
    mutable kvon::HitTestFilter askedFilter = 0;
};

// What a gizmo was asked for its status line, and what it answers.
struct Asked {
    int count = 0;
    Vec3d local;
    kvon::Unit unit = kvon::UOM_Meter;
};

class ZoneGizmo : public kvon::CFEditGizmoBase {
public:
    using CFEditGizmoBase::CFEditGizmoBase;
    bool GetStatusLine(const Vec3d& local, const kvon::Unit& unit, std::string& text) override
    {
        // The right side is built from the old count first, so the count grows by one while the
        // point and the unit are replaced.
        asked = {asked.count + 1, local, unit};
        // A refusal leaves the text alone, which lets a test see that the caller's string came
        // through unchanged.
        if (answer)
            text = "zone";
        return answer;
    }
    Asked asked;
    bool answer = true;
};

class GeometryGizmo : public kvon::DesignGeometryEditGizmo {
public:
    using DesignGeometryEditGizmo::DesignGeometryEditGizmo;
    // Separate from answer: with supplies false the gizmo must not be asked at all, with answer
    // false it is asked and declines.
    bool hasStatusLine() const override { return supplies; }
    bool GetStatusLine(const Vec3d& local, const kvon::Unit& unit, std::string& text) const override
    {
        asked = {asked.count + 1, local, unit};
        if (answer)
            text = "geometry";
        return answer;
    }
    // Mutable because this class answers in a const method, unlike ZoneGizmo.
    mutable Asked asked;
    bool supplies = true;
    bool answer = true;
};

QMouseEvent statusLineMove(int x, int y)
{
    return QMouseEvent(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
}

} // namespace statuslinetest

using statuslinetest::GeometryGizmo;
using statuslinetest::PointTool;
using statuslinetest::ZoneGizmo;

TEST(InteractionContextStatusLine, OnlyZoneGizmosAndGeometryGizmosWithAStatusLineAreAsked)
{
    InteractionContext ic;
    const QMouseEvent move = statuslinetest::statusLineMove(12, 34);
    PointTool tool;
    gizmotest::RefusingEditGizmo plain(&tool); // neither kind
    GeometryGizmo silent(&tool);
    silent.supplies = false;

    // Stays the same through every refused call below; an emptied or overwritten string would fail
    // the last check.
    std::string text = "before";
    EXPECT_FALSE(ic.getStatusLine(nullptr, &move, kvon::UOM_Meter, text));
    tool.gizmo = &plain;
    // The tool now has a gizmo, but without a mouse event there is no pixel to test.
    EXPECT_FALSE(ic.getStatusLine(&tool, nullptr, kvon::UOM_Meter, text));

    struct Case {
        const char* name;
        kvon::EditGizmoBase* gizmo;
    };
    for (const Case& c : {Case{"no gizmo", nullptr}, Case{"another kind of gizmo", &plain},
                          Case{"geometry gizmo without a status line", &silent}}) {
        SCOPED_TRACE(c.name);
        tool.gizmo = c.gizmo;
        EXPECT_FALSE(ic.getStatusLine(&tool, &move, kvon::UOM_Meter, text));
    }
    // The counter runs over the whole test, so this also covers the call without an event.
    EXPECT_EQ(tool.hitTests, 0) << "nothing to ask, nothing hit-tested";
    EXPECT_EQ(silent.asked.count, 0);
    EXPECT_EQ(text, "before");
}

// Without a local edit frame the local point is the world point (as floats).
TEST(InteractionContextStatusLine, TheGizmoDescribesThePointUnderTheMouse)
{
    InteractionContext ic;
    const QMouseEvent move = statuslinetest::statusLineMove(12, 34);
    struct Case {
        bool zone;
        bool answer;
    };
    // Tool and gizmos are made anew for each case, so a count of 1 means asked once in that case.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << (c.zone ? "zone" : "geometry") << " gizmo answering " << c.answer);
        PointTool tool;
        ZoneGizmo zone(&tool);
        GeometryGizmo geometry(&tool);
        zone.answer = geometry.answer = c.answer;
        // The two gizmo classes are siblings, so one side is cast to the shared base to give the
        // conditional a common type.
        tool.gizmo = c.zone ? static_cast<kvon::EditGizmoBase*>(&zone) : &geometry;

        std::string text = "before";
        // The result is the gizmo's own answer: a hit alone is not enough when the gizmo declines.
        EXPECT_EQ(ic.getStatusLine(&tool, &move, kvon::UOM_Foot, text), c.answer);
        EXPECT_EQ(tool.askedPixel, Vec2i(12, 34));
        EXPECT_EQ(tool.askedFilter, 1);
        const statuslinetest::Asked& asked = c.zone ? zone.asked : geometry.asked;
        EXPECT_EQ(asked.count, 1);
        EXPECT_EQ(asked.local, tool.point);
        EXPECT_EQ(asked.unit, kvon::UOM_Foot);
        EXPECT_EQ(text, c.answer ? (c.zone ? "zone" : "geometry") : "before");
    }
}

TEST(InteractionContextStatusLine, NothingUnderTheMouseNoStatusLine)
{
    InteractionContext ic;
    const QMouseEvent move = statuslinetest::statusLineMove(3, 4);
    PointTool tool;
    tool.hits = false;
    ZoneGizmo zone(&tool);
    GeometryGizmo geometry(&tool);
    std::string text = "before";
    kvon::EditGizmoBase* const gizmos[] = {&zone, &geometry};
    for (kvon::EditGizmoBase* gizmo : gizmos) {
        tool.gizmo = gizmo;
        EXPECT_FALSE(ic.getStatusLine(&tool, &move, kvon::UOM_Meter, text));
    }
    // One hit test for each of the two gizmos: the miss is found by asking the scene, and the
    // gizmo is then left out.
    EXPECT_EQ(tool.hitTests, 2);
    EXPECT_EQ(zone.asked.count + geometry.asked.count, 0);
    EXPECT_EQ(text, "before");
}

// Over a model placed on the earth the hit point is earth-centred; the gizmo
// gets it in the tool's local edit frame.
class InteractionContextStatusLineInAView : public viewtest::DocumentViewFixture {};

TEST_F(InteractionContextStatusLineInAView, TheGizmoGetsThePointInTheLocalEditFrame)
{
    InteractionContext ic;
    PointTool tool;
    ZoneGizmo zone(&tool);
    tool.gizmo = &zone;
    // An earth-centred scene: the frame's axes are east, north and up.
    view->GetGC()->setGeocentric(true);
    tool.attachView(view);

    // 15 E 50 N on the ellipsoid, and 4 m above it along the normal.
    const double lat = 50.0 * M_PI / 180.0;
    const double lon = 15.0 * M_PI / 180.0;
    // Turns the fixed latitude and longitude plus a height into earth-centred coordinates. Here a
    // is the equatorial radius, f the flattening, e2 = f * (2 - f), about 0.00669, the squared
    // eccentricity, and n the distance along the normal from the surface to the polar axis. Height
    // is added along that normal, so heights 0 and 4 give points exactly 4 m apart on it.
    const auto geocentric = [&](double height) {
        constexpr double a = 6378137.0;
        constexpr double f = 1.0 / 298.257223563;
        constexpr double e2 = f * (2.0 - f);
        const double n = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
        return Vec3d((n + height) * std::cos(lat) * std::cos(lon), (n + height) * std::cos(lat) * std::sin(lon),
                     (n * (1.0 - e2) + height) * std::sin(lat));
    };
    // The frame's origin is the surface point and the hit lies 4 m up its normal, so the expected
    // local point is (0, 0, 4).
    tool.initLocalEditCS(geocentric(0.0));
    tool.point = geocentric(4.0);

    const QMouseEvent move = statuslinetest::statusLineMove(100, 80);
    std::string text;
    ASSERT_TRUE(ic.getStatusLine(&tool, &move, kvon::UOM_Meter, text));
    EXPECT_EQ(text, "zone");
    // The tolerance needs the move into the frame to happen in double: z is about 4.86 million
    // here, where neighbouring floats are 0.5 apart.
    EXPECT_NEAR(zone.asked.local.x, 0.0, 1e-3);
    EXPECT_NEAR(zone.asked.local.y, 0.0, 1e-3);
    EXPECT_NEAR(zone.asked.local.z, 4.0, 1e-3);
    // The view belongs to the fixture and outlives this local tool, so the two are parted first.
    tool.detachView();
}
