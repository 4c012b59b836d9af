/*
 * Runs the progress dialog against a real main window that records its taskbar notifier calls as
 * short strings. The fixture creates its own application, whose factory supplies that window, and
 * a dialog made without a parent attaches itself to it. The tests open and end Progress entries,
 * refresh the dialog by hand and read the last recorded call. They also check that the window's
 * drag-and-drop state is put back and that window and dialog may be destroyed in either order.
 */
#include <common/TestSupport.h>
#include <common/ScriptlessTestApp.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/ProgressDialogEx.h>
#include <Oriv_Platform/Services/Progress.h>

#include <gtest/gtest.h>

#include <QPointer>
#include <QScriptValue>
#include <QStringList>

#include <memory>

namespace {

using kvon::Progress;

// A main window that writes down what the dialog tells its taskbar notifier.
class ProgressNotifierWindow : public kvon::KvonMainWindow {
public:
    void ShowHomeScreen(bool) override {}
    bool HomeScreenActive() const override { return false; }
    void updateAssetCard(bool) override {}

    void SetProgressNotifierIndeterminate() const override { calls << QStringLiteral("busy"); }
    void SetProgressNotifier(int completed, int total) const override
    {
        calls << QStringLiteral("%1/%2").arg(completed).arg(total);
    }
    void PauseProgressNotifier() const override { calls << QStringLiteral("pause"); }
    void DoneProgressNotifier() const override { calls << QStringLiteral("done"); }

    // Gives an empty string when nothing was recorded, because last() must not be called on an
    // empty list.
    QString lastCall() const { return calls.isEmpty() ? QString() : calls.last(); }

    // Mutable because the notifier overrides that append to it are const.
    mutable QStringList calls;
};

class ProgressNotifierApp : public oriv::test::ScriptlessTestApp {
public:
    ProgressNotifierApp()
        : ScriptlessTestApp(QStringLiteral("Progress Test"))
    {
    }

protected:
    // The cast in the fixture's SetUp relies on this being the type created.
    kvon::KvonMainWindow* MainWindowFactory() override { return new ProgressNotifierWindow; }
};

class RefreshableProgressDialog : public kvon::ProgressDialogEx {
public:
    using ProgressDialogEx::ProgressDialogEx;
    // Lets a test run the update at once instead of waiting for the dialog's timer.
    void refresh() { updateProgress(); }
};

class ProgressDialogExMainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // These tests make their own application object.
        oriv::test::destroyApp();
        app = std::make_unique<ProgressNotifierApp>();
        window = static_cast<ProgressNotifierWindow*>(app->CreateMainWindow());
        ASSERT_TRUE(window);
        window->setGeometry(100, 100, 900, 700);
    }

    void TearDown() override
    {
        // The window goes before its application. If a test already deleted it, the QPointer is
        // null and the delete does nothing.
        delete window.data();
        app.reset();
    }

    std::unique_ptr<ProgressNotifierApp> app;
    QPointer<ProgressNotifierWindow> window;
};

TEST_F(ProgressDialogExMainWindowTest, SitsCentredOnTheMainWindowWithItsDragAndDropOff)
{
    // Both starting states are needed: a dialog that simply switched drops back on when it goes
    // would pass the first round and fail the second.
    for (bool disabledBefore : {false, true}) {
        SCOPED_TRACE(disabledBefore ? "drops were off before" : "drops were on before");
        window->dragDropEventHandlers().setDragDropDisabled(disabledBefore);
        {
            RefreshableProgressDialog dialog(QStringLiteral("Working..."));
            EXPECT_EQ(dialog.parentWidget(), window.data());
            EXPECT_EQ(dialog.geometry().center(), window->geometry().center());
            EXPECT_TRUE(window->dragDropEventHandlers().isDragDropDisabled());
        }
        EXPECT_EQ(window->dragDropEventHandlers().isDragDropDisabled(), disabledBefore);
    }
}

TEST_F(ProgressDialogExMainWindowTest, TaskbarMirrorsTheLeastAdvancedActiveRoot)
{
    RefreshableProgressDialog dialog(QStringLiteral("Working..."));

    auto copying = std::make_unique<Progress>(L"Copying", 10000, true, false);
    // 4235 of 10000 is 423.5 on the taskbar's scale of 1000, which is expected rounded up as 424.
    copying->updateValue(4235);
    dialog.refresh();
    EXPECT_EQ(window->lastCall(), QStringLiteral("424/1000"));

    // A total of 0 makes the entry indeterminate, so it has no value to compare with the measured
    // root.
    auto busy = std::make_unique<Progress>(L"Indexing", 0, true, false);
    dialog.refresh();
    EXPECT_EQ(window->lastCall(), QStringLiteral("424/1000")) << "a busy root does not hide a measured one";

    copying.reset();
    dialog.refresh();
    EXPECT_EQ(window->lastCall(), QStringLiteral("busy"));

    busy->cancel();
    dialog.refresh();
    EXPECT_EQ(window->lastCall(), QStringLiteral("pause")) << "every shown root was cancelled";

    busy.reset();
    dialog.refresh();
    EXPECT_EQ(window->lastCall(), QStringLiteral("done"));

    // This root is still running when the second dialog goes, so the "done" expected below cannot
    // come from an empty list of entries. Clearing the calls drops the "done" recorded earlier.
    auto again = std::make_unique<Progress>(L"Again", 0, true, false);
    dialog.refresh();
    window->calls.clear();
    {
        RefreshableProgressDialog gone(QStringLiteral("Second"));
    }
    EXPECT_EQ(window->lastCall(), QStringLiteral("done")) << "a dialog clears the taskbar when it goes";
}

TEST_F(ProgressDialogExMainWindowTest, MainWindowMayGoFirst)
{
    // A dialog on the main window goes with it; one parented elsewhere
    // outlives it and must leave the dead window alone.
    QPointer<RefreshableProgressDialog> child = new RefreshableProgressDialog(QStringLiteral("Child"));
    QWidget otherParent;
    auto* other = new RefreshableProgressDialog(QStringLiteral("Other"), &otherParent);
    ASSERT_EQ(child->parentWidget(), window.data());

    // Qt deletes a widget's children with it, which is what turns the child pointer null.
    delete window.data();
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(app->MainWindow(), nullptr);

    // With an entry to show, the refresh has something to report while there is no main window;
    // the delete then runs the dialog's cleanup in the same situation.
    Progress work(L"Work", 100);
    other->refresh();
    delete other;
}

} // namespace
