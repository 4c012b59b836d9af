// Drawn conditions in a real document view: the editor hides while the
// spatial tool runs, comes back when it ends, and the tool stack is left as
// the user left it.

#include <Framework/ExpressionEditor/SpatialCallback.h>
#include <Framework/Tools/SpatialSelectionManipulator.h>
#include <Framework/Tools/ToolManager.h>

#include "Framework/Views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>

namespace spatialcallbacktest {

class SpatialCallbackInView : public viewtest::DocumentViewFixture {
protected:
    // The editor window that is active when the function is called.
    void showEditor()
    {
        editorWindow = std::make_unique<QDialog>();
        editorWindow->show();
        QApplication::setActiveWindow(editorWindow.get());
        ASSERT_EQ(QApplication::activeWindow(), editorWindow.get());
    }
    void TearDown() override
    {
        editorWindow.reset();
        DocumentViewFixture::TearDown();
    }
    std::unique_ptr<QDialog> editorWindow;
};

TEST_F(SpatialCallbackInView, TheToolRunsWhileTheEditorIsHiddenAndEndingItGivesTheEditorBack)
{
    kvon::SpatialCallback callback(QStringLiteral("InsidePolygon"), 0, 1);
    QSignalSpy succeeded(&callback, &kvon::AFunctionCallback::succeeded);
    showEditor();
    ASSERT_TRUE(callback.execute());
    kvon::ToolManager* tools = view->GetToolManager();
    ASSERT_TRUE(callback.tool());
    EXPECT_EQ(tools->CurrentTool(), callback.tool());
    EXPECT_EQ(callback.tool()->Shape(), 1);
    EXPECT_FALSE(editorWindow->isVisible());
    EXPECT_EQ(succeeded.count(), 0) << "waits for the tool";

    Q_EMIT callback.tool()->actionFinished(callback.tool());
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_TRUE(editorWindow->isVisible());
    EXPECT_NE(tools->CurrentTool(), callback.tool());
    EXPECT_EQ(callback.getResult(), QString()) << "nothing was drawn";
}

TEST_F(SpatialCallbackInView, CancellingUnderAnotherToolLeavesTheStackAlone)
{
    kvon::SpatialCallback callback(QStringLiteral("WithinCircle"), 4, 4);
    QSignalSpy canceled(&callback, &kvon::AFunctionCallback::canceled);
    QSignalSpy succeeded(&callback, &kvon::AFunctionCallback::succeeded);
    showEditor();
    ASSERT_TRUE(callback.execute());
    kvon::ToolManager* tools = view->GetToolManager();
    kvon::SpatialSelectionManipulator other;
    tools->PushTool(&other, false);
    ASSERT_EQ(tools->CurrentTool(), &other);

    Q_EMIT callback.tool()->actionCanceled(callback.tool());
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_EQ(succeeded.count(), 0);
    EXPECT_TRUE(editorWindow->isVisible());
    EXPECT_EQ(tools->CurrentTool(), &other);
    tools->PopTool();
}

} // namespace spatialcallbacktest
