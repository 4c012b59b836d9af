// Placing a terrain overlay by reference points over the real sample model:
// the real tool in a real document view whose canvas hit test answers what
// each step puts there, the placement the canvas draws and the row written.

#include "Framework/Views/SceneCanvasView.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/ContextMenuEdit.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/TerrainOverlayPlacingTool.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/TextGizmo.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>
#include <vector>

using kvon::ClassFeatureID;
using kvon::TerrainOverlayConfig;
using kvon::Vec2d;
using kvon::Vec3d;

namespace {

using OverlayPlacingView = viewtest::SceneCanvasView<kvon::NavToolBase>;

class TerrainOverlayPlacing : public viewtest::DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new OverlayPlacingView; });
        kvon::Database* db = view->Db();
        overlay = ClassFeatureID(kvon::TerrainOverlaySupport::GetOverlayClassID(db), 1);
        ASSERT_TRUE(overlay.isValid());
        kvon::TerrainOverlaySupport(db, {}).updateDbTerrainOverlays(view->canvas());
        ASSERT_TRUE(view->canvas()->getTerrainOverlay(overlay, before));
        doc->checkpoints.clear();
    }

    void TearDown() override
    {
        if (tool && view)
            view->GetToolManager()->PopAllTools();
        viewtest::DocumentViewBase::TearDown();
    }

    void selectOverlay() { doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, overlay.classID, 1); }

    // Starts the tool with the cursor over `at` on the overlay.
    void start(const Vec3d& at)
    {
        hitOverlay(at);
        tool = new kvon::TerrainOverlayPlacingTool;
        view->GetToolManager()->PushTool(tool, true);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.data());
    }

    void hitOverlay(const Vec3d& at)
    {
        view->scene().hitObject(kvon::ObjectInfo(overlay.classID, overlay.featureID));
        view->scene().hitPoint = at;
    }
    void move(const Vec3d& at)
    {
        hitOverlay(at);
        QMouseEvent event(QEvent::MouseMove, QPointF(200, 150), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        tool->OnMousePosition(&event);
        tool->animate(0.02);
    }
    void doubleClick(const Vec3d& at)
    {
        hitOverlay(at);
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(200, 150), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        tool->OnMouseButtonDoubleClick(&event);
    }
    // The overlay point confirmed, then the model point moved to and confirmed.
    void pair(const Vec3d& from, const Vec3d& to)
    {
        move(from);
        doubleClick(from);
        move(to);
        doubleClick(to);
    }
    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        tool->OnKeyDown(&event);
    }

    TerrainOverlayConfig current() const
    {
        TerrainOverlayConfig config;
        EXPECT_TRUE(view->canvas()->getTerrainOverlay(overlay, config));
        return config;
    }
    // Where the config puts an image point (u, v).
    static Vec2d corner(const TerrainOverlayConfig& c, double u, double v)
    {
        const Vec2d offset = TerrainOverlayConfig::planOffset(c.matrix, u, v);
        return Vec2d(c.position.x + offset.x, c.position.y + offset.y);
    }
    void expectCorners(const TerrainOverlayConfig& config, const std::function<Vec2d(const Vec2d&)>& map)
    {
        for (const Vec2d& uv : {Vec2d(0, 0), Vec2d(1, 0), Vec2d(0, 1), Vec2d(1, 1)}) {
            const Vec2d want = map(corner(before, uv.x, uv.y));
            const Vec2d got = corner(config, uv.x, uv.y);
            EXPECT_NEAR(got.x, want.x, 2e-2) << uv.x << "," << uv.y;
            EXPECT_NEAR(got.y, want.y, 2e-2) << uv.x << "," << uv.y;
        }
    }
    // Where a point of the overlay as it lay at the start lies now.
    Vec3d now(const Vec3d& original) const
    {
        const auto& m = before.matrix;
        const double dx = original.x - before.position.x, dy = original.y - before.position.y;
        const double det = double(m(0, 0)) * m(1, 1) - double(m(1, 0)) * m(0, 1);
        const double u = (dx * m(1, 1) - dy * m(1, 0)) / det, v = (dy * m(0, 0) - dx * m(0, 1)) / det;
        const Vec2d p = corner(current(), u, v);
        return Vec3d(p.x, p.y, original.z);
    }
    std::vector<QString> checkpointTexts() const
    {
        std::vector<QString> texts;
        for (const auto& checkpoint : doc->checkpoints)
            texts.push_back(checkpoint.text);
        return texts;
    }

    QPointer<OverlayPlacingView> view;
    QPointer<kvon::TerrainOverlayPlacingTool> tool;
    ClassFeatureID overlay;
    TerrainOverlayConfig before;
};

// Points on the sample overlay ("Park": 60 m square at 500200, 5500100).
const Vec3d kO1(500210, 5500110, 5), kO2(500250, 5500115, 5), kO3(500220, 5500150, 5);

TEST_F(TerrainOverlayPlacing, OnePairMovesByItsOffsetAndIsWrittenAsOneUndoStep)
{
    selectOverlay();
    start(kO1);
    EXPECT_EQ(tool->overlayId(), overlay);
    EXPECT_FLOAT_EQ(current().opacity, 0.5f) << "the ghost";
    EXPECT_EQ(current().renderPriority, 10000);
    const Vec3d m1 = kO1 + Vec3d(10, 20, 2);
    doubleClick(kO1);
    move(m1);
    const TerrainOverlayConfig moved = current();
    EXPECT_NEAR(moved.position.x - before.position.x, 10, 1e-9);
    EXPECT_NEAR(moved.position.y - before.position.y, 20, 1e-9);
    EXPECT_NEAR(moved.position.z - before.position.z, 2, 1e-9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(moved.matrix[i], before.matrix[i]);

    key(Qt::Key_Return);
    EXPECT_TRUE(doc->checkpoints.empty()) << "the undo step is posted to the document's thread";
    QCoreApplication::processEvents();
    ASSERT_EQ(checkpointTexts(), std::vector<QString>{"Transform Terrain Overlay"});
    EXPECT_EQ(doc->checkpoints.front().type, kvon::UndoType_Default);
    EXPECT_FLOAT_EQ(current().opacity, before.opacity) << "restored after the ghost";
    EXPECT_EQ(current().renderPriority, before.renderPriority);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->tool) << "one-shot";

    TerrainOverlayConfig stored;
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, view->Db(), stored));
    EXPECT_NEAR(stored.position.x, before.position.x + 10, 1e-6);
    EXPECT_NEAR(stored.position.y, before.position.y + 20, 1e-6);

    doc->UndoSomething();
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, view->Db(), stored));
    EXPECT_NEAR(stored.position.x, before.position.x, 1e-6);
    EXPECT_NEAR(stored.position.y, before.position.y, 1e-6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tool.isNull()) << "deleted once popped";
}

TEST_F(TerrainOverlayPlacing, TwoAndThreePairsMatchTheirPlanMaps)
{
    struct Case {
        const char* name;
        std::vector<Vec3d> overlayPoints;
        std::function<Vec2d(const Vec2d&)> map;
    };
    // 90 degrees about O1 and twice the size.
    auto turn = [](const Vec2d& p) {
        const Vec2d d(p.x - kO1.x, p.y - kO1.y);
        return Vec2d(kO1.x - 2 * d.y, kO1.y + 2 * d.x);
    };
    // A shear, a stretch and a shift.
    auto affine = [](const Vec2d& p) {
        const Vec2d d(p.x - kO1.x, p.y - kO1.y);
        return Vec2d(kO1.x + 30 + 1.5 * d.x + 0.4 * d.y, kO1.y - 12 + 0.2 * d.x + 0.8 * d.y);
    };
    const Case cases[] = {
        {"two pairs", {kO1, kO2}, turn},
        {"three pairs", {kO1, kO2, kO3}, affine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectOverlay();
        start(c.overlayPoints.front());
        for (const Vec3d& o : c.overlayPoints) {
            const Vec2d m = c.map(Vec2d(o.x, o.y));
            pair(now(o), Vec3d(m.x, m.y, o.z));
        }
        if (c.overlayPoints.size() == 2) {
            expectCorners(current(), c.map);
            key(Qt::Key_Enter);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->tool) << "finished";
        TerrainOverlayConfig stored;
        ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, view->Db(), stored));
        expectCorners(stored, c.map);
        ASSERT_EQ(checkpointTexts(), std::vector<QString>{"Transform Terrain Overlay"});

        doc->UndoSomething();
        doc->checkpoints.clear();
        view->canvas()->setTerrainOverlayPlacement(overlay, before.position, before.matrix);
    }
}

TEST_F(TerrainOverlayPlacing, EscapeRestoresEverythingAndMakesNoUndoStep)
{
    view->canvas()->setTerrainOverlayOpacity(overlay, 0.8f);
    view->canvas()->getTerrainOverlay(overlay, before);
    selectOverlay();
    start(kO1);
    pair(kO1, kO1 + Vec3d(5, 5, 0));
    pair(kO2, kO2 + Vec3d(9, -3, 0));
    EXPECT_NE(current().position, before.position);
    key(Qt::Key_Escape);
    QCoreApplication::processEvents();
    const TerrainOverlayConfig after = current();
    EXPECT_EQ(after.position, before.position);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(after.matrix[i], before.matrix[i]);
    EXPECT_FLOAT_EQ(after.opacity, 0.8f);
    EXPECT_EQ(after.renderPriority, 0);
    EXPECT_TRUE(after.visible);
    EXPECT_TRUE(doc->checkpoints.empty());
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->tool);
}

TEST_F(TerrainOverlayPlacing, OverlayPointsStayOnTheOverlayAndPairsAreLabelled)
{
    selectOverlay();
    start(kO1);
    move(kO1);
    ASSERT_EQ(tool->referencePoints().size(), 1u);
    // Off the overlay the live overlay point stays where it last hit it.
    view->scene().hitObject(kvon::ObjectInfo(view->Db()->GetClassID(L"Building"), 1));
    view->scene().hitPoint = kO1 + Vec3d(100, 0, 0);
    QMouseEvent off(QEvent::MouseMove, QPointF(220, 150), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    tool->OnMousePosition(&off);
    EXPECT_EQ(tool->referencePoints().back().position, kO1);
    ASSERT_TRUE(tool->promptLabel());
    EXPECT_EQ(tool->promptLabel()->Text(), "Double click to select a point within the overlay.\n"
                                           "Then double click to select its equivalent in the model.");

    pair(kO1, kO1 + Vec3d(4, 4, 0));
    doubleClick(kO2);
    move(kO2);
    EXPECT_EQ(tool->promptLabel()->Text(), "Double click to select its equivalent in the model.");
    std::vector<std::string> texts;
    EXPECT_DOUBLE_EQ(tool->promptLabel()->PointSize(), 14.5);
    for (size_t i = 0; i < 6; ++i)
        if (kvon::TextGizmo* label = tool->pointLabel(i)) {
            texts.push_back(label->Text());
            EXPECT_DOUBLE_EQ(label->PointSize(), 14.5) << label->Text();
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "1'", "2", "2'"}));
    // While a model point is live the overlay moves: its points are hidden.
    EXPECT_FALSE(tool->pointLabel(2)->IsShown());
    EXPECT_TRUE(tool->pointLabel(3)->IsShown());
}

TEST_F(TerrainOverlayPlacing, WithoutOneSelectedOverlayTheToolStaysInert)
{
    oriv::test::LogCapture errors(kvon::Log::Error);
    start(kO1);
    EXPECT_FALSE(tool->overlayId().isValid());
    EXPECT_TRUE(tool->referencePoints().empty());
    EXPECT_TRUE(errors.contains(L"No valid terrain overlay selected."));
    doubleClick(kO1);
    EXPECT_TRUE(tool->referencePoints().empty());
    key(Qt::Key_Escape);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->tool);
    EXPECT_EQ(current().position, before.position);
}

TEST_F(TerrainOverlayPlacing, DegeneratePointsKeepTheLastPlacement)
{
    oriv::test::LogCapture info(kvon::Log::Info);
    selectOverlay();
    start(kO1);
    pair(kO1, kO1 + Vec3d(3, 3, 0));
    const TerrainOverlayConfig placed = current();
    // The second overlay point shares the first one's x (the first now lies
    // on its model point).
    const Vec3d o2(kO1.x + 3, kO1.y + 20, kO1.z);
    move(o2);
    doubleClick(o2);
    move(o2 + Vec3d(7, 1, 0));
    EXPECT_TRUE(info.contains(L"Could not compute overlay transformation."));
    EXPECT_EQ(current().position, placed.position);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(current().matrix[i], placed.matrix[i]);
}

} // namespace

namespace {

TEST_F(TerrainOverlayPlacing, TheEditMenuEntryStartsThePlacingToolOnTheView)
{
    selectOverlay();
    hitOverlay(kO1);
    kvon::DrawToolBase editTool;
    view->GetToolManager()->PushTool(&editTool, false);
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(200, 150), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    {
        kvon::ContextMenuEdit without(&editTool, &click, kvon::ContextMenuEdit::Properties);
        EXPECT_FALSE(without.findChild<QAction*>(QStringLiteral("kTransformOverlayByRefPoints")));
    }
    kvon::ContextMenuEdit menu(&editTool, &click, kvon::ContextMenuEdit::PlaceByReferencePoints);
    auto* entry = menu.findChild<QAction*>(QStringLiteral("kTransformOverlayByRefPoints"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Place by Reference Points"));
    entry->trigger();
    tool = dynamic_cast<kvon::TerrainOverlayPlacingTool*>(view->GetToolManager()->CurrentTool());
    ASSERT_TRUE(tool) << "the placing tool is current";
    EXPECT_EQ(tool->overlayId(), overlay);

    // It places like one started any other way, and leaves as one-shot.
    pair(kO1, kO1 + Vec3d(10, 20, 2));
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(checkpointTexts(), std::vector<QString>{"Transform Terrain Overlay"});
    EXPECT_NEAR(current().position.x - before.position.x, 10, 1e-6);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->tool);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tool.isNull()) << "deleted once popped";
}

} // namespace
