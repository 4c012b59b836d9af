/*
 * Checks the progress dialog's percentage, its event processing, its cancel callback and its
 * image. Setters such as setCurrentValue process pending events before they return, so a queued
 * click, timer or nested change can run in the middle of a call. Much of the code below queues
 * such an event, calls a setter and checks what is left, including the case where the dialog was
 * destroyed meanwhile. A derived fixture writes small images into a temporary resource folder to
 * test how the image name is resolved.
 */
#include <UIPlatform/API/impl/Dialog/ProgressDialog.h>

#include "DialogTestSupport.h"
#include "common/LogCapture.h"

#include <UIPlatform/API/impl/Dialog/ProgressDialogQt.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::ProgressDialog;

namespace {

class ProgressDialogTest : public oriv::test::dialogs::MainWindowTest {
protected:
    static kvon::ProgressDialogQt* windowOf(const ProgressDialog& dialog)
    {
        return static_cast<kvon::ProgressDialogQt*>(dialog.getQWidget());
    }
    static QLabel* percentage(const ProgressDialog& dialog) { return windowOf(dialog)->form().m_progress; }
    static QPushButton* cancel(const ProgressDialog& dialog) { return windowOf(dialog)->form().m_cancel; }

    // Whether a call processed pending events: a timer posted before it ran.
    template <typename Call>
    static bool processesEvents(Call call)
    {
        // The zero-delay timer fires only if something processes events, so the flag, copied right
        // after the call, tells whether the call did so.
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        call();
        const bool processed = ran;
        // Let the timer fire before `ran` goes out of scope.
        oriv::test::waitFor([&ran] { return ran; });
        return processed;
    }
};

TEST_F(ProgressDialogTest, PercentageIsTheFloorOfTheShare)
{
    // The last argument turns the dimming off; the window is still application modal without it.
    ProgressDialog dialog("Updating bookmark thumbnails", L"", false);
    EXPECT_EQ(dialog.getType(), "kvon::uiplatform::ProgressDialog");
    EXPECT_EQ(windowOf(dialog)->parentWidget(), &mainWindow());
    EXPECT_EQ(windowOf(dialog)->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(percentage(dialog)->isHidden());
    EXPECT_TRUE(cancel(dialog)->isHidden());

    dialog.show();
    // The percentage label is hidden until a maximum is set, and reset() hides it again.
    dialog.setMaxValue(200);
    EXPECT_FALSE(percentage(dialog)->isHidden());
    // Against a maximum of 200, 1 is 0.5 percent and shows as 0%, and 199 is 99.5 percent and
    // shows as 99%, so 100% never appears early. A value above the maximum is not clamped: 250
    // gives 125%.
    const struct {
        int current;
        const char* shown;
    } cases[] = {{1, "0%"}, {199, "99%"}, {200, "100%"}, {250, "125%"}};
    for (const auto& c : cases) {
        dialog.setCurrentValue(c.current);
        EXPECT_EQ(percentage(dialog)->text(), QString::fromLatin1(c.shown)) << c.current;
    }
    EXPECT_EQ(dialog.getMaxValue(), 200);
    EXPECT_EQ(dialog.getCurrentValue(), 250);
}

TEST_F(ProgressDialogTest, NoPercentageIsComputedWhileHidden)
{
    ProgressDialog dialog("text", L"", false);
    dialog.setMaxValue(100);
    dialog.setCurrentValue(50);
    // The label still has its initial text: 50 of 100 was stored, but not turned into a
    // percentage, because the dialog had not been shown.
    EXPECT_EQ(percentage(dialog)->text(), QStringLiteral("m_progress"));
    dialog.show();
    EXPECT_TRUE(windowOf(dialog)->isVisible());
    // The same value again, now that the dialog is shown: this time the label is updated.
    dialog.setCurrentValue(50);
    EXPECT_EQ(percentage(dialog)->text(), QStringLiteral("50%"));
    dialog.hide();
    EXPECT_FALSE(windowOf(dialog)->isVisible());
}

TEST_F(ProgressDialogTest, ChangesProcessEventsExceptAnUnchangedMaximum)
{
    ProgressDialog dialog("text", L"", false);
    dialog.show();
    dialog.setMaxValue(10);
    // The maximum is already 10, so this call changes nothing and returns without processing
    // events. A repeated current value, below, does process them, which lets a loop that reports
    // the same value keep the window responsive.
    EXPECT_FALSE(processesEvents([&] { dialog.setMaxValue(10); }));
    EXPECT_TRUE(processesEvents([&] { dialog.setCurrentValue(0); }));
    EXPECT_TRUE(processesEvents([&] { dialog.setCurrentValue(0); })) << "even for the stored value";
    EXPECT_TRUE(processesEvents([&] { dialog.setText("next step"); }));
    EXPECT_EQ(windowOf(dialog)->form().m_text->text(), QStringLiteral("next step"));
    EXPECT_EQ(dialog.getText(), "next step");
    EXPECT_TRUE(processesEvents([&] { dialog.update(); }));

    dialog.reset();
    EXPECT_EQ(dialog.getMaxValue(), 0);
    EXPECT_EQ(dialog.getCurrentValue(), 0);
    EXPECT_TRUE(percentage(dialog)->isHidden());
}

TEST_F(ProgressDialogTest, CancelShowsWithACallbackAndOnlyFlagsTheClick)
{
    ProgressDialog dialog("text", L"", false);
    int calls = 0;
    // Setting a callback is what makes the cancel button appear; an empty function, further down,
    // hides it again.
    dialog.setCancelCallback([&calls] { ++calls; });
    EXPECT_FALSE(cancel(dialog)->isHidden());
    dialog.show();
    dialog.setMaxValue(10);

    // A click from the event loop: the callback runs after the click's handling.
    cancel(dialog)->click();
    // The click only records the request. The callback must not run inside the click's own
    // handling, so the count is still 0 here and reaches 1 once events are processed.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(oriv::test::waitFor([&calls] { return calls == 1; }));

    // A click delivered inside a change: the callback runs when the change is done.
    QTimer::singleShot(0, [&] { cancel(dialog)->click(); });
    // Processes the queued click and then runs the callback before it returns, so the count is 2
    // with no further waiting.
    dialog.setCurrentValue(1);
    EXPECT_EQ(calls, 2);
    // The condition never holds, so this simply lets events run for 30 ms, time enough for a
    // second queued call to show itself.
    oriv::test::waitFor([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(calls, 2) << "one click, one call";

    dialog.setCancelCallback(std::function<void()>());
    EXPECT_TRUE(cancel(dialog)->isHidden());
}

// The callback may end the work and destroy the dialog, from inside a change.
TEST_F(ProgressDialogTest, CallbackMayDestroyTheDialogDuringAChange)
{
    auto dialog = std::make_unique<ProgressDialog>("text", L"", true);
    EXPECT_TRUE(dimmedOnce());
    bool cancelled = false;
    dialog->setCancelCallback([&] {
        // Set before the reset, because the dialog holds this callback and destroying it may
        // destroy the lambda with its captures.
        cancelled = true;
        dialog.reset();
    });
    dialog->show();
    dialog->setMaxValue(5);
    QPushButton* button = cancel(*dialog);
    QTimer::singleShot(0, [button] { button->click(); });
    // The click, the callback and the destruction of the dialog all happen inside this call, so
    // after the callback it must not touch a member again.
    dialog->setCurrentValue(1);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_TRUE(covers().isEmpty()) << "the dimming lasts as long as the dialog";
}

// Other code run by the events (a timer, a closing window) may destroy the
// dialog while a change processes them; the change then touches nothing.
TEST_F(ProgressDialogTest, DestroyedWhileAChangeProcessesEvents)
{
    auto dialog = std::make_unique<ProgressDialog>("text", L"", false);
    dialog->show();
    dialog->setMaxValue(5);
    // No cancel is involved here: the dialog goes away during the event processing itself, a
    // different point in the change from the callback that follows it.
    QTimer::singleShot(0, [&dialog] { dialog.reset(); });
    dialog->setCurrentValue(1);
    EXPECT_EQ(dialog, nullptr);
}

// A change made from code that runs inside another change's event
// processing stores its value without processing events again.
TEST_F(ProgressDialogTest, ChangesFromInsideAChangeDoNotNest)
{
    ProgressDialog dialog("text", L"", false);
    dialog.show();
    dialog.setMaxValue(200);
    // Starts as true, so the test also fails if the callback never runs.
    bool nestedProcessed = true;
    QTimer::singleShot(0, [&] {
        nestedProcessed = processesEvents([&] { dialog.setCurrentValue(150); });
    });
    dialog.setCurrentValue(10);
    EXPECT_FALSE(nestedProcessed);
    EXPECT_EQ(dialog.getCurrentValue(), 150);
    // The outer call passes 10 and the nested one then stores 150, which must survive the end of
    // the outer call: 150 of 200 is 75%, while 10 would show 5%.
    EXPECT_EQ(percentage(dialog)->text(), QStringLiteral("75%"));
}

class ProgressDialogImageTest : public ProgressDialogTest {
protected:
    void SetUp() override
    {
        ProgressDialogTest::SetUp();
        ASSERT_TRUE(m_resources.isValid());
        // Image names are looked up in ui/images below the resource folder, so the test files have
        // to be there.
        ASSERT_TRUE(QDir(m_resources.path()).mkpath(QStringLiteral("ui/images")));
        for (const char* name : {"first.png", "second.png"}) {
            QImage image(8, 8, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            ASSERT_TRUE(image.save(QDir(m_resources.path()).filePath(QStringLiteral("ui/images/") + name)));
        }
        // Initialize comes after the files are written and points the platform at the temporary
        // folder instead of the shipped resources.
        kvon::uiplatform::service::UIPlatform::Initialize(m_resources.path().toStdWString(), nullptr, true, false);
    }
    void TearDown() override
    {
        kvon::uiplatform::service::UIPlatform::Shutdown();
        ProgressDialogTest::TearDown();
    }

    // As a member it is destroyed after TearDown, so the folder is still there when the platform
    // shuts down.
    QTemporaryDir m_resources;
};

TEST_F(ProgressDialogImageTest, ANewImageNameReplacesTheRunningMovie)
{
    ProgressDialog dialog("text", L"", false);
    kvon::ProgressDialogQt* window = windowOf(dialog);
    window->setProperty("progressIconName", QStringLiteral("first.png"));
    // A QPointer turns null when its object is deleted, which makes the end of the old movie
    // visible below.
    QPointer<QMovie> first = window->movie();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isValid());
    EXPECT_EQ(window->form().m_image->movie(), first.data());
    EXPECT_EQ(window->property("progressIconName").toString(), QStringLiteral("first.png"));

    window->setProperty("progressIconName", QStringLiteral("second.png"));
    // No events run in between, so the old movie must be deleted within the property change
    // itself, not later from the event loop.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(window->movie(), nullptr);
    EXPECT_EQ(window->form().m_image->movie(), window->movie());
    EXPECT_TRUE(window->movie()->fileName().endsWith(QStringLiteral("ui/images/second.png")));
}

TEST_F(ProgressDialogImageTest, NamesThatLeaveTheImageFolderAreRefused)
{
    ProgressDialog dialog("text", L"", false);
    kvon::ProgressDialogQt* window = windowOf(dialog);
    window->setProperty("progressIconName", QStringLiteral("first.png"));
    QMovie* kept = window->movie();
    // Has to exist before the names are set, or the messages would be logged before the capture
    // starts.
    oriv::test::LogCapture log;
    // One name climbs out of the folder with "..", the other is an absolute path. Each must leave
    // the running movie in place, so the pointer is compared after every attempt.
    for (const QString& name : {QStringLiteral("../secret.png"), QStringLiteral("/etc/hosts")}) {
        window->setProperty("progressIconName", name);
        EXPECT_EQ(window->movie(), kept) << name.toStdString();
    }
    EXPECT_TRUE(log.contains(L"leaves the image folder"));
}

} // namespace
