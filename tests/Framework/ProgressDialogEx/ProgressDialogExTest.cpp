/*
 * Drives the progress dialog through Progress entries that the tests open and end, and reads back
 * its bars and their detail trees. The dialog is never handed the entries: it finds those that are
 * open, so the lifetime of each entry in a test decides what a refresh shows. A root entry gets a
 * bar, and the entries nested in it become rows of that bar's tree. Tests refresh by hand where
 * they need an exact result and run the event loop where the timer itself matters. The rest covers
 * cancelling, a second thread and window activation.
 */
#include <common/TestSupport.h>

#include <Framework/ProgressDialogEx.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_UiComponents/ProgressBarEx.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using kvon::Progress;
using kvon::ProgressBarEx;

// The dialog with its refresh callable at will, and its bars in layout order.
class ProbedProgressDialog : public kvon::ProgressDialogEx {
public:
    // By default the dialog is made hidden, and it comes up at the first refresh that finds an
    // entry.
    explicit ProbedProgressDialog(bool show = false)
        : ProgressDialogEx(QStringLiteral("Working..."), nullptr, show)
    {
    }

    void refresh() { updateProgress(); }

    // Walks the layout instead of searching the children, because the layout position is the order
    // on screen. Items without a bar, such as spacers, are skipped, and a missing layout gives an
    // empty list.
    QList<ProgressBarEx*> bars() const
    {
        QList<ProgressBarEx*> result;
        const QLayout* layout = findChild<QLayout*>(QStringLiteral("layoutProgressItems"));
        for (int i = 0; layout && i < layout->count(); ++i)
            if (auto* bar = qobject_cast<ProgressBarEx*>(layout->itemAt(i)->widget()))
                result.append(bar);
        return result;
    }

    // Qt reports a widget as visible only while its parents are too, so this is also false while
    // the dialog is hidden.
    bool barsShown() const { return findChild<QGroupBox*>(QStringLiteral("groupBoxProgress"))->isVisible(); }
};

QTreeWidget* progressTreeOfBar(const ProgressBarEx* bar)
{
    return qobject_cast<QTreeWidget*>(bar->expandedWidget());
}

class ProgressDialogExTest : public testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(ProgressDialogExTest, RootEntryShowsItsBarWithTenthsOfAPercent)
{
    ProbedProgressDialog dialog;
    dialog.refresh();
    EXPECT_FALSE(dialog.isVisible()) << "nothing runs, so a dialog made hidden stays hidden";

    Progress copying(L"Copying files", 10000);
    copying.updateValue(4235); // 42.35 %
    copying.updateTotalValue(10000); // measure the rate from here: no estimate yet
    dialog.refresh();

    ASSERT_EQ(dialog.bars().size(), 1);
    ProgressBarEx* bar = dialog.bars().first();
    EXPECT_EQ(bar->maximum(), 1000);
    // The bar counts tenths of a percent: 4235 * 1000 / 10000 is 423.5, rounded up to 424.
    EXPECT_EQ(bar->value(), 424);
    // The text ends with a newline even without an estimate; a remaining time would follow on that
    // second line.
    EXPECT_EQ(bar->description().toStdString(), "Copying files\n");
    EXPECT_TRUE(bar->isCancelable());
    EXPECT_FALSE(bar->isExpanderButtonVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.barsShown());

    // The bar is reused at the next refresh.
    copying.updateValue(5000);
    dialog.refresh();
    ASSERT_EQ(dialog.bars().size(), 1);
    EXPECT_EQ(dialog.bars().first(), bar);
    EXPECT_EQ(bar->value(), 500);

    auto* tree = progressTreeOfBar(bar);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->objectName(), QStringLiteral("ProgressTree"));
    EXPECT_EQ(tree->columnCount(), 2);
    EXPECT_EQ(tree->headerItem()->text(1).toStdString(), "Details");
}

TEST_F(ProgressDialogExTest, FinishedAndEndedEntriesLeaveAtTheNextRefresh)
{
    ProbedProgressDialog dialog(true);
    // The false at the end makes each entry a root with its own bar. Left at its default, the
    // second entry would nest under the first, as in the tree test below.
    auto first = std::make_unique<Progress>(L"First", 10, true, false);
    auto second = std::make_unique<Progress>(L"Second", 0, true, false);
    dialog.refresh();
    ASSERT_EQ(dialog.bars().size(), 2);
    // The newest bar shows first; an indeterminate entry gets the busy form.
    EXPECT_EQ(dialog.bars().at(0)->description().toStdString(), "Second\n");
    EXPECT_EQ(dialog.bars().at(0)->maximum(), -1);
    EXPECT_EQ(dialog.bars().at(1)->description().toStdString(), "First\n");

    // The refresh timer notices a finished entry by itself.
    first->updateValue(10);
    // The first entry still exists here; reaching its total of 10 is enough to lose its bar. No
    // refresh is called, so the timer has to do it.
    ASSERT_TRUE(oriv::test::waitFor([&] { return dialog.bars().size() == 1; }));
    EXPECT_EQ(dialog.bars().first()->description().toStdString(), "Second\n");

    // This entry never had a total to reach, so it leaves by being destroyed.
    second.reset();
    dialog.refresh();
    EXPECT_TRUE(dialog.bars().isEmpty());
    EXPECT_FALSE(dialog.barsShown());
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays up; only the bars go";
}

TEST_F(ProgressDialogExTest, CancelButtonReachesTheEntry)
{
    ProbedProgressDialog dialog(true);
    Progress work(L"Importing", 100);
    Progress fixed(L"Saving", 100, false, false);
    dialog.refresh();
    ASSERT_EQ(dialog.bars().size(), 2);
    // The newest bar comes first, so the entry opened last is at index 0.
    ProgressBarEx* fixedBar = dialog.bars().at(0);
    ProgressBarEx* workBar = dialog.bars().at(1);
    EXPECT_FALSE(fixedBar->isCancelable());

    auto* cancel = workBar->findChild<QToolButton*>(QStringLiteral("buttonCancel"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(work.isCanceled());
    // A false return from updateValue is how running work finds out that it should stop; the other
    // entry still gets true.
    EXPECT_FALSE(work.updateValue(10)) << "the work learns of the cancel";
    EXPECT_TRUE(fixed.updateValue(10));

    dialog.refresh();
    EXPECT_TRUE(workBar->isInterrupted());
    EXPECT_FALSE(fixedBar->isInterrupted());
}

TEST_F(ProgressDialogExTest, EscapeCancelsOnlyASingleCancelableBarAndNeverCloses)
{
    struct Case {
        const char* name;
        int roots;
        bool cancelable;
        bool expectCanceled;
    };
    // Only the first row expects a cancel: with two bars the key does not say which one is meant,
    // and the work in the last row cannot be cancelled.
    const Case cases[] = {
        {"one cancelable bar", 1, true, true},
        {"two bars", 2, true, false},
        {"one bar of work that cannot stop", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbedProgressDialog dialog(true);
        // Declared inside the loop, so the entries of one case have ended before the next case
        // counts its bars.
        std::vector<std::unique_ptr<Progress>> entries;
        for (int i = 0; i < c.roots; ++i)
            entries.push_back(std::make_unique<Progress>(L"Work", 100, c.cancelable, false));
        dialog.refresh();
        ASSERT_EQ(dialog.bars().size(), c.roots);

        QTest::keyClick(&dialog, Qt::Key_Escape);
        for (const auto& entry : entries)
            EXPECT_EQ(entry->isCanceled(), c.expectCanceled);
        // A plain QDialog rejects and hides on Escape, so staying visible shows that this dialog
        // handles the key itself.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
    }
}

TEST_F(ProgressDialogExTest, BusyRootFollowsItsMeasuredChildAndListsItsTree)
{
    ProbedProgressDialog dialog(true);
    // The order of construction builds the tree: each entry opened with the default arguments
    // nests under the one still open, giving root, child and grandchild.
    Progress root(L"Generating", 0);
    auto child = std::make_unique<Progress>(L"Terrain", 100);
    child->updateValue(30);
    child->updateTotalValue(100); // no estimate yet
    Progress grandchild(L"Tiles", 0);
    dialog.refresh();

    ASSERT_EQ(dialog.bars().size(), 1);
    ProgressBarEx* bar = dialog.bars().first();
    EXPECT_EQ(bar->maximum(), 1000);
    // The root has no total of its own, so its bar takes the child's 30 of 100, which is 300 of
    // 1000.
    EXPECT_EQ(bar->value(), 300);
    EXPECT_TRUE(bar->isExpanderButtonVisible());

    QTreeWidget* tree = progressTreeOfBar(bar);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* childRow = tree->topLevelItem(0);
    EXPECT_EQ(childRow->text(0).toStdString(), "      30%");
    EXPECT_EQ(childRow->text(1).toStdString(), "Terrain\n");
    ASSERT_EQ(childRow->childCount(), 1);
    QTreeWidgetItem* grandchildRow = childRow->child(0);

    // A busy row's marker walks one step per refresh and starts again.
    const QStringList steps = {
        QStringLiteral("#       "), QStringLiteral(" #      "), QStringLiteral("  #     "),
        QStringLiteral("   #    "), QStringLiteral("    #   "), QStringLiteral("     #  "),
        QStringLiteral("      # "), QStringLiteral("       #"), QStringLiteral("        "),
        QStringLiteral("#       "),
    };
    // The refresh that created the row left its marker blank. The ten steps that follow are eight
    // positions, one blank and the first position again, so the cycle is nine refreshes long.
    EXPECT_EQ(grandchildRow->text(0).toStdString(), "        ");
    for (const QString& step : steps) {
        dialog.refresh();
        ASSERT_EQ(childRow->child(0), grandchildRow) << "rows are reused";
        EXPECT_EQ(grandchildRow->text(0), step);
    }

    // The measured child ends: its row goes, the busy grandchild moves up and
    // the bar turns busy.
    child.reset();
    dialog.refresh();
    // The grandchild's parent has ended, but the grandchild itself is still open and must not
    // vanish with the old row.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(1).toStdString(), "Tiles\n");
    EXPECT_EQ(bar->maximum(), -1);
}

TEST_F(ProgressDialogExTest, RemainingTimeFollowsTheDescription)
{
    ProbedProgressDialog dialog(true);
    struct Case {
        const wchar_t* description;
        QString prefix;
    };
    // After a description the estimate is indented by four spaces on the second line; after an
    // empty one it still follows the newline, but without the indent.
    const Case cases[] = {
        {L"Copying", QStringLiteral("Copying\n    Estimated time remaining: ")},
        {L"", QStringLiteral("\nEstimated time remaining: ")},
    };
    for (const Case& c : cases) {
        Progress work(c.description, 1000);
        // The estimate needs some elapsed time. With half of the 1000 done after 20 ms, about as
        // much again remains, so the value is above zero.
        QThread::msleep(20);
        work.updateValue(500);
        ASSERT_GT(work.timeRemaining(), 0.0);
        dialog.refresh();
        ASSERT_EQ(dialog.bars().size(), 1);
        const QString text = dialog.bars().first()->description();
        // Only the start and the end of the text are compared, because the number between them
        // depends on timing.
        EXPECT_TRUE(text.startsWith(c.prefix)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" s"))) << text.toStdString();
    }
}

TEST_F(ProgressDialogExTest, EntriesComingAndGoingOnAnotherThreadAreSafe)
{
    // Shown entries and tree rows keep addresses of entries that another
    // thread may end at any moment; the sanitizers watch for a stale read.
    ProbedProgressDialog dialog(true);
    // Atomic because this thread sets it while the worker reads it.
    std::atomic<bool> stop{false};
    std::thread worker([&stop] {
        while (!stop) {
            // On the heap, so that a read after the end is caught.
            auto root = std::make_unique<Progress>(L"Background", 50);
            auto child = std::make_unique<Progress>(L"Step", 0);
            // The flag is tested in the inner loop as well, so the join below does not have to
            // wait for a full round of 50 steps.
            for (int i = 1; i <= 50 && !stop; ++i) {
                root->updateValue(i);
                std::this_thread::yield();
            }
        }
    });
    // A number of refreshes that met the worker's entries, not a time span:
    // on a loaded machine the worker may start late.
    int refreshesWithBars = 0;
    // The clock only bounds the loop. If the worker's entries are met too rarely, the loop ends at
    // the time limit and the count check fails instead of the test hanging.
    QElapsedTimer clock;
    clock.start();
    while (refreshesWithBars < 200 && clock.elapsed() < oriv::test::hangTimeout.count()) {
        dialog.refresh();
        if (!dialog.bars().isEmpty())
            ++refreshesWithBars;
        // Calls interrupted on each bar by name, at a moment when the worker may already have
        // ended the entry that the bar was made for.
        for (ProgressBarEx* bar : dialog.bars())
            QMetaObject::invokeMethod(bar, "interrupted");
    }
    // The worker refers to the local flag and must be joined before that goes out of scope;
    // destroying a thread that is still joinable would also end the program.
    stop = true;
    worker.join();
    // After the join all of the worker's entries are gone, so a single refresh must leave no bar.
    dialog.refresh();
    EXPECT_EQ(refreshesWithBars, 200);
    EXPECT_TRUE(dialog.bars().isEmpty());
}

TEST_F(ProgressDialogExTest, ForceHideStopsRefreshingUntilResumed)
{
    ProbedProgressDialog dialog(false);
    dialog.forceHide(true);
    Progress work(L"Work", 100);
    // Runs the event loop for a while, so that a refresh timer still going would get its chance to
    // show the dialog and a bar.
    QTest::qWait(600);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.bars().isEmpty());

    // Nothing runs the event loop between this call and the checks, so resuming has to refresh by
    // itself rather than leave it to the timer.
    dialog.forceHide(false);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.bars().size(), 1);
}

TEST_F(ProgressDialogExTest, TitleDescriptionAndBusyAnimation)
{
    ProbedProgressDialog dialog(true);
    EXPECT_EQ(dialog.progressTitle(), QStringLiteral("Working..."));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* desc = dialog.findChild<QLabel*>(QStringLiteral("labelProgressDesc"));
    // The label is visible only while it has text: hidden at first, shown once a description is
    // set, and hidden again after an empty one.
    EXPECT_FALSE(desc->isVisible());

    dialog.setProgressTitle(QStringLiteral("Application is shutting down..."));
    dialog.setProgressDesc(QStringLiteral("Please wait"));
    EXPECT_EQ(dialog.progressTitle(), QStringLiteral("Application is shutting down..."));
    EXPECT_EQ(dialog.progressDesc(), QStringLiteral("Please wait"));
    EXPECT_TRUE(desc->isVisible());
    dialog.setProgressDesc(QString());
    EXPECT_FALSE(desc->isVisible());

    QMovie* movie = dialog.findChild<QLabel*>(QStringLiteral("labelProgressMovie"))->movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->isValid());
    // More than one frame tells an animation from a still picture.
    EXPECT_GT(movie->frameCount(), 1);
    EXPECT_EQ(movie->state(), QMovie::Running);
}

// The window the user worked in gets its keyboard focus back when the
// progress window goes, whether it is closed or destroyed (a lost focus
// left the shortcuts dead after every refresh under a progress window).
TEST_F(ProgressDialogExTest, GivesActivationBackWhenItGoes)
{
    QWidget window;
    window.resize(320, 240);
    window.show();
    window.activateWindow();
    // Activation is granted asynchronously by the window system, so each step waits for it. If the
    // dialog opened before this window was active, there would be no earlier activation to give
    // back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, oriv::test::hangTimeoutMs));
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        auto dialog = std::make_unique<ProbedProgressDialog>(true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), oriv::test::hangTimeoutMs));
        if (destroy)
            dialog.reset();
        else
            dialog->close();
        // In the closed round the dialog object still exists here, so the activation must come
        // back on closing and not only from the destructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, oriv::test::hangTimeoutMs));
    }

    // A window that took the activation meanwhile keeps it.
    QWidget other;
    other.resize(200, 100);
    auto dialog = std::make_unique<ProbedProgressDialog>(true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), oriv::test::hangTimeoutMs));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, oriv::test::hangTimeoutMs));
    dialog.reset();
    // Lets a wrongly requested activation take effect before the active window is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

} // namespace
