// The profile's markup: drawn at the profile's elevations, grades and curves
// as separate elements; the element-wise updates leave it as it is, and the
// hidden flag follows Show and Hide.

#include <Framework/Tools/DrawTools/DesignGeometryVerticalMarkupGizmo.h>
#include <Framework/Tools/DrawTools/GizmoLocks.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_DesignGeometryCore/Kernel/VProfile.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace dgk = kvon::DesignGeom;
using kvon::Vec2d;

TEST(DesignGeometryVerticalMarkupGizmo, DrawsTheProfileWholeAndIgnoresElementWiseUpdates)
{
    oriv::test::app();
    auto def = std::make_shared<kvon::DesignGeometryDef>();
    ASSERT_EQ(def->getConstraintManager()->horizontal().setPoints({Vec2d(0, 0), Vec2d(300, 0)}), dgk::StatusCode::Ok);
    // 100 m up to a crest at 110 m, down to 104 m; a 60 m curve on the crest.
    def->getConstraintManager()->vertical() = dgk::VProfile({{0, 100, 0}, {150, 110, 60}, {300, 104, 0}});
    ASSERT_FALSE(def->getConstraintManager()->vertical().isEmpty());

    kvon::DesignGeometryVerticalMarkupGizmo gizmo(def, kvon::ClassFeatureID(), nullptr, nullptr, 0, {});
    EXPECT_TRUE(gizmo.isHidden()) << "hidden until shown";
    gizmo.Hide();
    gizmo.Show();
    EXPECT_FALSE(gizmo.isHidden());
    gizmo.Show();
    gizmo.Hide();
    EXPECT_TRUE(gizmo.isHidden());

    gizmo.updatePermanentGraphics();
    const std::vector<std::wstring> drawn = gizmo.drawnElements();
    ASSERT_EQ(drawn.size(), 4u) << "grade, curve, grade, and the tangents through the crest's PVI";
    // Each element is drawn at the profile's heights, not at the plan's;
    // the tangents rise to the PVI over the curve.
    for (std::size_t i = 0; i < 3; ++i) {
        const float z = gizmo.shapeHotSpot(gizmo.elementShape(drawn[i])).z;
        EXPECT_GT(z, 100.0f);
        EXPECT_LT(z, 110.0f);
    }
    EXPECT_GT(gizmo.shapeHotSpot(gizmo.elementShape(drawn[3])).z, 106.0f);

    // A changed profile announced element by element, or as a preview, or as
    // the current element, leaves the drawing alone.
    ASSERT_EQ(def->getConstraintManager()->vertical().movePVI(1, 150, 130), dgk::StatusCode::Ok);
    gizmo.updatePermanentGraphics({1}, {2}, {});
    gizmo.updateTempGraphics({1}, {2}, {3});
    EXPECT_FALSE(gizmo.setCurrentElement({dgk::DesignGeomElementID(1, 2), 0u}));
    EXPECT_EQ(gizmo.drawnElements(), drawn);
    // The whole redraw follows it.
    gizmo.updatePermanentGraphics();
    EXPECT_NE(gizmo.drawnElements(), drawn);
    ASSERT_EQ(gizmo.drawnElements().size(), 4u);
}

namespace {

// Whether another thread could take the markup-style lock just now.
bool dgvmStyleLockFree()
{
    return std::async(std::launch::async, [] {
        std::mutex& lock = kvon::DesignGeometryMarkupStyleLock();
        if (!lock.try_lock())
            return false;
        lock.unlock();
        return true;
    }).get();
}

// Looks at the lock while its colours are set up, and can fail there.
class DgvmProbedMarkupGizmo : public kvon::DesignGeometryVerticalMarkupGizmo {
public:
    using DesignGeometryVerticalMarkupGizmo::DesignGeometryVerticalMarkupGizmo;
    using DesignGeometryVerticalMarkupGizmo::initStyles;
    bool lockFreeWhileColoured = true;
    bool fail = false;

protected:
    void initColors(const std::map<std::wstring, kvon::Color>& overrides) override
    {
        DesignGeometryVerticalMarkupGizmo::initColors(overrides);
        lockFreeWhileColoured = dgvmStyleLockFree();
        if (fail)
            throw std::runtime_error("no colours");
    }
};

} // namespace

TEST(DesignGeometryVerticalMarkupGizmo, ColoursAreSetUpUnderTheSharedStyleLock)
{
    oriv::test::app();
    const std::map<std::wstring, kvon::Color> overrides{{L"UnselectedVerticalArc", kvon::Color(1, 2, 3, 4)},
                                                        {L"UnselectedHorizontalArc", kvon::Color(9, 9, 9, 9)}};
    DgvmProbedMarkupGizmo gizmo(nullptr, kvon::ClassFeatureID(), nullptr, nullptr, 0, overrides);
    // The profile's own colours and the override it names; the plan's is not its.
    EXPECT_EQ(gizmo.elementColor(kvon::DesignGeometryMarkupGizmo::LineColor), kvon::Color(0x97, 0x31, 0xA3, 0xFF));
    EXPECT_EQ(gizmo.elementColor(kvon::DesignGeometryMarkupGizmo::ArcColor), kvon::Color(1, 2, 3, 4));
    EXPECT_EQ(gizmo.elementColor(kvon::DesignGeometryMarkupGizmo::SpiralColor), kvon::Color(0xFC, 0x69, 0x06, 0xFF));

    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "succeeding");
        gizmo.fail = fail;
        gizmo.lockFreeWhileColoured = true;
        if (fail)
            EXPECT_THROW(gizmo.initStyles(nullptr, overrides), std::runtime_error);
        else
            gizmo.initStyles(nullptr, overrides);
        EXPECT_FALSE(gizmo.lockFreeWhileColoured) << "held while the colours are set";
        EXPECT_TRUE(dgvmStyleLockFree()) << "released on return";
    }
}
