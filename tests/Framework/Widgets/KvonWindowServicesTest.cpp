// A main window installs the services the document and the model report
// through, and hears of every new document.

#include "Framework/KvonMainWindow/MainWindowTestApp.h"

#include <Framework/KvonAnimationPause.h>
#include <Framework/KvonBusyIndicator.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonProgressReporter.h>
#include <Framework/KvonToolCapabilities.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/ScreenShotDialog.h>

#include <QApplication>

namespace {

class ServicesCountingWindow : public oriv::test::MainWindowTestWindow {
public:
    void UpdatePropertiesExplorer() override { ++propertiesUpdates; }
    int propertiesUpdates = 0;
};

class ServicesTestDocument : public kvon::KvonDocument {
public:
    kvon::MarrowUIWrapper* CreateStylesWrapper() override { return nullptr; }
};

// Looks through the whole application's top-level widgets, hidden ones included, so the count
// falls when a dialog is destroyed, not when it is merely hidden.
QList<kvon::ProgressDialogEx*> servicesProgressWindows()
{
    QList<kvon::ProgressDialogEx*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<kvon::ProgressDialogEx*>(widget))
            found << dialog;
    return found;
}

} // namespace

using WindowServicesTest = oriv::test::MainWindowFixture;

TEST_F(WindowServicesTest, TheWindowInstallsItsServicesUntilItGoes)
{
    ASSERT_NE(kvon::KvonProgressReporter::Installed(), nullptr);
    ASSERT_NE(kvon::KvonBusyIndicator::Installed(), nullptr);
    ASSERT_NE(kvon::KvonToolCapabilities::Installed(), nullptr);
    ASSERT_NE(kvon::KvonAnimationPause::Installed(), nullptr);

    // No active document view: no tool can tell, and nothing navigates.
    EXPECT_EQ(kvon::KvonToolCapabilities::EditToolCurrent(), std::nullopt);
    bool ran = false;
    // False means the callback was not run at all, so a caller must not count on its effects.
    EXPECT_FALSE(kvon::KvonToolCapabilities::Installed()->runWithNavigationSuspended([&] { ran = true; }));
    EXPECT_FALSE(ran);

    // The progress shows a progress window per scope.
    {
        // Windows come and go with the C++ lifetime of the scopes: the count is 1 here, 2 with the
        // nested scope, 1 after it and 0 after the outer block.
        const kvon::KvonProgressReporter::Scope outer(QStringLiteral("Updating model"));
        const QList<kvon::ProgressDialogEx*> shown = servicesProgressWindows();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.front()->progressTitle(), QStringLiteral("Updating model"));
        {
            const kvon::KvonProgressReporter::Scope inner(QStringLiteral("Exporting"));
            EXPECT_EQ(servicesProgressWindows().size(), 2);
        }
        EXPECT_EQ(servicesProgressWindows().size(), 1);
    }
    EXPECT_TRUE(servicesProgressWindows().isEmpty());

    // The busy indicator is the application's override cursor.
    {
        const kvon::KvonBusyIndicator::Scope busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // Override cursors form a stack: the arrow lies on top of the wait cursor, and leaving
            // this block uncovers the wait cursor again. After the last scope the stack is empty
            // and overrideCursor() is null.
            const kvon::KvonBusyIndicator::Scope asking(kvon::KvonBusyIndicator::State::WaitingForUser);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The animation pause holds every view's frame loop; pauses nest.
    ASSERT_EQ(kvon::BrivoView::pauseAnimationCount(), 0);
    {
        // Each scope adds one to the shared count and takes it off when it ends: 0, 2, 0. A count
        // left over from earlier would spoil these sums, hence the assertion before the block.
        const kvon::KvonAnimationPause::Scope outer;
        const kvon::KvonAnimationPause::Scope inner;
        EXPECT_EQ(kvon::BrivoView::pauseAnimationCount(), 2);
    }
    EXPECT_EQ(kvon::BrivoView::pauseAnimationCount(), 0);

    // The services leave with the window, after which Installed() is null for all four.
    delete window.data();
    EXPECT_EQ(kvon::KvonProgressReporter::Installed(), nullptr);
    EXPECT_EQ(kvon::KvonBusyIndicator::Installed(), nullptr);
    EXPECT_EQ(kvon::KvonToolCapabilities::Installed(), nullptr);
    EXPECT_EQ(kvon::KvonAnimationPause::Installed(), nullptr);
    {
        // Neither the start nor the end of a scope needs an installed service; the count just
        // stays 0.
        const kvon::KvonAnimationPause::Scope withoutWindow;
        EXPECT_EQ(kvon::BrivoView::pauseAnimationCount(), 0);
    }
}

TEST_F(WindowServicesTest, ANewDocumentResetsTheScreenshotChoicesAndItsUndoReachesThePropertiesExplorer)
{
    auto* counting = new ServicesCountingWindow; // installs its own services over the fixture window's
    // Values unlike the defaults, so that 800 by 600 and the empty folder below can only come from
    // a reset during the document's construction.
    kvon::ScreenShotDialog::Remember(1920, 1080, false, false, QStringLiteral("/shots"));
    {
        ServicesTestDocument doc;
        EXPECT_EQ(kvon::ScreenShotDialog::Width(), 800u);
        EXPECT_EQ(kvon::ScreenShotDialog::Height(), 600u);
        EXPECT_TRUE(kvon::ScreenShotDialog::RecentShotDir().isEmpty());

        Q_EMIT doc.UndoChangedFeatureClasses();
        EXPECT_EQ(counting->propertiesUpdates, 1);

        // Deleted while the document lives on. Qt drops the connections of a destroyed object, so
        // the next signal must not reach it. The pointer dangles from here, so the counter cannot
        // be read again.
        delete counting;
        Q_EMIT doc.UndoChangedFeatureClasses(); // nobody left to hear it
    }
}
