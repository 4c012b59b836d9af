// Curve commands at an alignment vertex: the radius is limited to what fits
// there, refused spirals are shortened until they run out, and a command
// that cannot find its vertex changes nothing.

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/RoadArcAtVertexCommand.h>
#include <Oriv_DesignGeometryCore/RoadSCSAtVertexCommand.h>

#include <gtest/gtest.h>

#include <vector>

using kvon::DesignGeometryDef;
using kvon::RoadArcAtVertexCommand;
using kvon::RoadSCSAtVertexCommand;
using kvon::Vec2d;
namespace dg = kvon::DesignGeom;
namespace vcc = kvon::VertexCurveCommand;

namespace {

// A geometry that records what it was asked to apply; it refuses the first
// `refuse` tries (every try when negative), then applies them for real
// unless `acceptOnly` (which keeps the geometry and answers true).
class VccRecordingDef : public DesignGeometryDef {
public:
    int refuse = 0;
    bool acceptOnly = false;
    std::vector<dg::CurveValues> tries;
    std::vector<bool> addTries;

    bool addPICurve(const kvon::CONTROL_POINT_ID& id, const CurveValues& values) override
    {
        return record(id, values, true);
    }
    bool setPICurveValues(const kvon::CONTROL_POINT_ID& id, const CurveValues& values) override
    {
        return record(id, values, false);
    }

private:
    bool record(const kvon::CONTROL_POINT_ID& id, const CurveValues& values, bool add)
    {
        tries.push_back(values);
        addTries.push_back(add);
        if (refuse < 0 || static_cast<int>(tries.size()) <= refuse)
            return false;
        if (acceptOnly)
            return true;
        return add ? DesignGeometryDef::addPICurve(id, values) : DesignGeometryDef::setPICurveValues(id, values);
    }
};

std::shared_ptr<VccRecordingDef> vccAlignment(const std::vector<Vec2d>& points)
{
    auto def = std::make_shared<VccRecordingDef>();
    def->getConstraintManager()->horizontal() = dg::HAlignment(points);
    return def;
}

dg::CurveValues vccValues(int type, double radius, double spiral1, double spiral2)
{
    dg::CurveValues v;
    v.curveType = type;
    v.allowSpiralCurveSpiral = type == 2;
    v.radius = radius;
    v.spiralLength1 = spiral1;
    v.spiralLength2 = spiral2;
    return v;
}

kvon::CONTROL_POINT_ID vccVertex(uint32_t i)
{
    return kvon::CONTROL_POINT_ID(i, 0, true, 0.0);
}

} // namespace

TEST(VertexCurveCommand, SpiralsReplacingAnArcGetNinetyPercentOfItsLimitAndShortSpirals)
{
    // A right-angle PI 200 m after the start: an arc there can be at most 200.
    auto def = vccAlignment({{0, 0}, {200, 0}, {200, 300}});
    ASSERT_EQ(def->getConstraintManager()->horizontal().setPICurveValues(1, vccValues(1, 100, 0, 0)),
              dg::StatusCode::Ok);
    const Vec2d pi(200, 0);
    kvon::Analytics::ClearRecorded();

    RoadSCSAtVertexCommand command(def, &pi, vccVertex(1), vccValues(2, 250, 50, 50), false);
    ASSERT_TRUE(command.execute());

    ASSERT_EQ(def->tries.size(), 1u);
    dg::CurveValues applied;
    ASSERT_TRUE(def->getPICurveValues(vccVertex(1), applied));
    EXPECT_NEAR(applied.radius, 180.0, 1e-6);
    EXPECT_DOUBLE_EQ(applied.spiralLength1, 3.0);
    EXPECT_DOUBLE_EQ(applied.spiralLength2, 3.0);
    EXPECT_EQ(def->getConstraintManager()->horizontal().vertex(1).type, dg::HPIType::SpiralArcSpiral);
    EXPECT_EQ(kvon::Analytics::RecordedUsage(), std::vector<int>{vcc::Usage_SpiralCurveSpiralReduced});
}

TEST(VertexCurveCommand, AddedSpiralsThatFitAreTakenAsRequested)
{
    auto def = vccAlignment({{0, 0}, {400, 0}, {400, 400}});
    const Vec2d pi(400, 0);
    kvon::Analytics::ClearRecorded();

    RoadSCSAtVertexCommand command(def, &pi, vccVertex(1), vccValues(2, 100, 50, 50), true);
    ASSERT_TRUE(command.elementPair().isSet());
    ASSERT_TRUE(command.execute());

    ASSERT_EQ(def->tries.size(), 1u);
    EXPECT_TRUE(def->addTries[0]);
    dg::CurveValues applied;
    ASSERT_TRUE(def->getPICurveValues(vccVertex(1), applied));
    EXPECT_DOUBLE_EQ(applied.radius, 100.0);
    EXPECT_DOUBLE_EQ(applied.spiralLength1, 50.0);
    EXPECT_EQ(kvon::Analytics::RecordedUsage(), std::vector<int>{vcc::Usage_SpiralCurveSpiralAsRequested});
}

TEST(VertexCurveCommand, RefusedSpiralsAreShortenedUntilTheyRunOut)
{
    struct Case {
        double spiral1, spiral2;
        int refuse;
        bool accepted;
        size_t tries;
    };
    const Case cases[] = {
        {50, 50, -1, false, 11}, // 50, 45, ... 0, then below zero
        {50, 30, -1, false, 7},  // the second runs out first
        {0, 50, -1, false, 1},   // no step to shorten by: one try, no endless loop
        {50, 50, 2, true, 3},    // taken at 40
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spiral1 << "/" << c.spiral2 << " refuse " << c.refuse);
        auto def = vccAlignment({{0, 0}, {400, 0}, {400, 400}});
        def->refuse = c.refuse;
        const Vec2d pi(400, 0);
        kvon::Analytics::ClearRecorded();
        RoadSCSAtVertexCommand command(def, &pi, vccVertex(1), vccValues(2, 100, c.spiral1, c.spiral2), true);
        EXPECT_EQ(command.execute(), c.accepted);
        ASSERT_EQ(def->tries.size(), c.tries);
        for (size_t i = 0; i < def->tries.size(); ++i) {
            EXPECT_DOUBLE_EQ(def->tries[i].spiralLength1, c.spiral1 - 0.1 * c.spiral1 * static_cast<double>(i));
            EXPECT_DOUBLE_EQ(def->tries[i].radius, 100.0);
        }
        EXPECT_EQ(kvon::Analytics::RecordedUsage(),
                  c.accepted ? std::vector<int>{vcc::Usage_SpiralCurveSpiralReduced} : std::vector<int>{});
    }
}

TEST(VertexCurveCommand, ArcsAreLimitedToWhatFitsAndTheLimitIsKept)
{
    // A right-angle PI 80 m after the start: at most 80 fits.
    struct Case {
        double requested;
        double applied;
        int usage;
    };
    const Case cases[] = {{0, 80, vcc::Usage_ArcAsRequested},
                          {120, 80, vcc::Usage_ArcReduced},
                          {50, 50, vcc::Usage_ArcAsRequested}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        auto def = vccAlignment({{0, 0}, {80, 0}, {80, 200}});
        def->acceptOnly = true;
        const Vec2d pi(80, 0);
        kvon::Analytics::ClearRecorded();
        RoadArcAtVertexCommand command(def, &pi, vccVertex(1), vccValues(1, c.requested, 0, 0), true);
        ASSERT_TRUE(command.execute());
        ASSERT_EQ(def->tries.size(), 1u);
        EXPECT_NEAR(def->tries[0].radius, c.applied, 1e-6);
        EXPECT_NEAR(command.values().radius, c.applied, 1e-6);
        EXPECT_EQ(kvon::Analytics::RecordedUsage(), std::vector<int>{c.usage});
    }

    // Changing spirals to an arc: their constraint's limit holds, a refusal
    // is final.
    auto def = vccAlignment({{0, 0}, {80, 0}, {80, 200}});
    ASSERT_EQ(def->getConstraintManager()->horizontal().setPICurveValues(1, vccValues(2, 40, 10, 10)),
              dg::StatusCode::Ok);
    const double limit = def->getConstraintManager()->horizontal().maxRadius(1);
    ASSERT_GT(limit, 0.0);
    def->refuse = -1;
    RoadArcAtVertexCommand change(def, nullptr, vccVertex(1), vccValues(1, 500, 0, 0), false);
    EXPECT_FALSE(change.execute());
    ASSERT_EQ(def->tries.size(), 1u);
    EXPECT_FALSE(def->addTries[0]);
    EXPECT_NEAR(def->tries[0].radius, limit, 1e-9);
}

TEST(VertexCurveCommand, AnUnknownLimitLeavesTheRequestAsItIs)
{
    // Changing a curve whose constraint gives no limit for the new kind
    // (spirals over spirals, an arc over an arc) tries the requested radius,
    // not a radius of 0.
    auto def = vccAlignment({{0, 0}, {400, 0}, {400, 400}});
    ASSERT_EQ(def->getConstraintManager()->horizontal().setPICurveValues(1, vccValues(2, 100, 20, 20)),
              dg::StatusCode::Ok);
    RoadSCSAtVertexCommand spirals(def, nullptr, vccVertex(1), vccValues(2, 150, 30, 30), false);
    ASSERT_TRUE(spirals.execute());
    dg::CurveValues applied;
    ASSERT_TRUE(def->getPICurveValues(vccVertex(1), applied));
    EXPECT_DOUBLE_EQ(applied.radius, 150.0);
    EXPECT_DOUBLE_EQ(applied.spiralLength1, 30.0);

    auto arcs = vccAlignment({{0, 0}, {400, 0}, {400, 400}});
    ASSERT_EQ(arcs->getConstraintManager()->horizontal().setPICurveValues(1, vccValues(1, 100, 0, 0)),
              dg::StatusCode::Ok);
    RoadArcAtVertexCommand arc(arcs, nullptr, vccVertex(1), vccValues(1, 120, 0, 0), false);
    ASSERT_TRUE(arc.execute());
    ASSERT_TRUE(arcs->getPICurveValues(vccVertex(1), applied));
    EXPECT_DOUBLE_EQ(applied.radius, 120.0);
}

TEST(VertexCurveCommand, TheVertexsTangentsAreFoundOrNothingIsAdded)
{
    auto def = vccAlignment({{0, 0}, {400, 0}, {400, 400}, {800, 400}});
    const std::vector<uint32_t> ids = def->getConstraintManager()->getOrderedHorizConstraintIds();
    ASSERT_EQ(ids.size(), 3u);

    const Vec2d second(400, 400);
    const auto inner = RoadArcAtVertexCommand(def, &second, vccVertex(2), vccValues(1, 50, 0, 0), true).elementPair();
    EXPECT_EQ(inner.incoming, ids[1]);
    EXPECT_EQ(inner.outgoing, ids[2]);

    const Vec2d last(800, 400);
    const auto wrapped = RoadSCSAtVertexCommand(def, &last, vccVertex(3), vccValues(2, 50, 5, 5), true).elementPair();
    EXPECT_EQ(wrapped.incoming, 3u);
    EXPECT_EQ(wrapped.outgoing, 1u);

    // A position on no element end and a vertex number that is no tangent,
    // and a geometry with a single element: the pair stays unset and adding
    // fails without asking the target.
    const Vec2d nowhere(-50, -50);
    const auto tooFew = vccAlignment({{0, 0}, {400, 0}});
    struct Case {
        std::shared_ptr<VccRecordingDef> target;
        uint32_t vertex;
    };
    for (const Case& c : {Case{def, 77}, Case{tooFew, 1}}) {
        SCOPED_TRACE(c.vertex);
        RoadSCSAtVertexCommand scs(c.target, &nowhere, vccVertex(c.vertex), vccValues(2, 50, 5, 5), true);
        RoadArcAtVertexCommand arc(c.target, &nowhere, vccVertex(c.vertex), vccValues(1, 50, 0, 0), true);
        EXPECT_FALSE(scs.elementPair().isSet());
        EXPECT_EQ(scs.elementPair().incoming, 0xffffffffu);
        EXPECT_FALSE(scs.execute());
        EXPECT_FALSE(arc.execute());
        EXPECT_TRUE(c.target->tries.empty());
    }

    RoadSCSAtVertexCommand none(nullptr, &second, vccVertex(2), vccValues(2, 50, 5, 5), true);
    EXPECT_FALSE(none.execute());
}
