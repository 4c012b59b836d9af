// The modal geometry editor on a real document view: exec driven by timers
// answers 1 when the user accepts (with the edited copy), 0 on Escape (the
// caller's geometry untouched) and 2 when the document closes (the main
// window leaves the exclusive view mode); the manipulator never stays on
// the tool stack, also when another tool was pushed above it.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/GeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/GeometryEditingManipulator.h>
#include <Framework/Tools/GeometryEditor.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace geometryeditortest {

constexpr int kWidth = 800, kHeight = 600;

class GeometryEditorTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        gc = view->GetGC();
        ASSERT_NE(gc, nullptr);
        gc->setSize(kWidth, kHeight);
        gc->setViewPoint(kvon::ViewPoint({0, -1, 150}, {0, 0, 0}, {0, 0, 1}));
        auto mesh = std::make_shared<kvon::SceneMesh>();
        mesh->addFeature(kvon::ObjectInfo(1, 1), {{-200, -200, 0}, {200, -200, 0}, {200, 200, 0}, {-200, 200, 0}},
                         {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
        gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
        region.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        region.MoveTo(-20, -20);
        region.LineTo(20, -20);
        region.LineTo(20, 20);
        region.LineTo(-20, 20);
        region.Close();
        ASSERT_EQ(kvon::KvonApplication::Instance()->ActiveDocumentView(), view.data());
    }

    // Runs `step` once exec waits; a watchdog cancels a hung edit.
    int execWith(kvon::GeometryEditorBase& editor, std::function<void()> step)
    {
        QTimer::singleShot(0, [step] { step(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&editor] {
            if (kvon::GeometryEditingManipulator* tool = editor.manipulator())
                Q_EMIT tool->actionCanceled(tool);
        });
        watchdog.start(60000);
        return editor.exec();
    }
    void key(kvon::Tool* tool, int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        tool->OnKeyDown(&event);
    }
    QPointF pixel(double x, double y) const
    {
        const kvon::Vec3d s = gc->camera()->world2Screen(kvon::Vec3d(x, y, 0), kWidth, kHeight);
        return QPointF(s.x, s.y);
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    kvon::GeometryBuffer region;
};

} // namespace geometryeditortest

using geometryeditortest::GeometryEditorTest;

TEST_F(GeometryEditorTest, AcceptingGivesTheEditedCopyAndTakesTheManipulatorOff)
{
    kvon::GeometryEditor editor(&region, 1, false);
    kvon::ToolManager* tools = view->GetToolManager();
    const int result = execWith(editor, [&] {
        kvon::GeometryEditingManipulator* tool = editor.manipulator();
        ASSERT_EQ(tools->CurrentTool(), tool);
        ASSERT_NE(tool->editGizmo(), nullptr);
        const QPointF at = pixel(0, -20);
        tool->editGizmo()->AddVertex(float(at.x()), float(at.y()), false);
        key(tool, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    ASSERT_NE(editor.geometry(), nullptr);
    EXPECT_EQ(editor.geometry()->point_count(), 6u);
    EXPECT_NEAR(editor.geometry()->GetPoint(1).y, -20.0, 0.5);
    EXPECT_EQ(region.point_count(), 5u) << "the caller's geometry is not changed";
    EXPECT_EQ(tools->CurrentTool(), &view->navigation);
}

TEST_F(GeometryEditorTest, EscapeCancelsAndLeavesTheGivenGeometryAlone)
{
    const kvon::GeometryBuffer before = region;
    kvon::GeometryEditor editor(&region, 1, false);
    const int result = execWith(editor, [&] {
        kvon::GeometryEditingManipulator* tool = editor.manipulator();
        const QPointF at = pixel(0, -20);
        tool->editGizmo()->AddVertex(float(at.x()), float(at.y()), false);
        key(tool, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(region, before);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->navigation);
}

TEST_F(GeometryEditorTest, ClosingTheDocumentEndsWithTwoAndLeavesTheExclusiveMode)
{
    // A widget beside the view: disabled while the view is exclusive.
    QWidget container;
    view->setParent(&container);
    QWidget* beside = new QWidget(&container);
    QPointer<QWidget> besideGuard(beside);
    bool disabledWhileEditing = false;
    kvon::GeometryEditor editor(&region, 1, false);
    const int result = execWith(editor, [&] {
        disabledWhileEditing = !beside->isEnabled();
        kvon::KvonApplication::Instance()->CloseDocument();
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(disabledWhileEditing);
    EXPECT_EQ(editor.geometry(), nullptr);
    EXPECT_EQ(editor.manipulator(), nullptr);
    ASSERT_TRUE(besideGuard);
    EXPECT_TRUE(beside->isEnabled());
}

TEST_F(GeometryEditorTest, AToolPushedAboveTheManipulatorStaysAndTheManipulatorLeavesTheStack)
{
    kvon::ToolManager* tools = view->GetToolManager();
    kvon::NavToolBase above;
    {
        kvon::GeometryEditor editor(&region, 1, false);
        const int result = execWith(editor, [&] {
            kvon::GeometryEditingManipulator* tool = editor.manipulator();
            tools->PushTool(&above, false);
            ASSERT_EQ(tools->CurrentTool(), &above);
            Q_EMIT tool->actionFinished(tool);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(tools->CurrentTool(), &above) << "exec pops only its own tool";
    }
    // The editor is gone: the stack holds no pointer to its manipulator.
    EXPECT_EQ(tools->PopTool(), &above);
    EXPECT_EQ(tools->CurrentTool(), &view->navigation);
    EXPECT_EQ(tools->PopTool(), nullptr) << "the default tool stays";
}
