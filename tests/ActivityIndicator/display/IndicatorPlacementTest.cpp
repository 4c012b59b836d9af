// On a real X server (CTest label "display"; xvfb-run with the xcb
// platform): the progress window opens centred on the application's main
// window, found by the application's process id and title, stands above
// it as its transient, and a window of another title is passed over.

#include "../RingFixture.h"

#include <ActivityIndicator/ActivityIndicator.h>
#include <ActivityIndicator/IndicatorPlacement.h>

#include <Framework/ProgressDialogEx.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace {

// Lets the X server and the window settle; a watchdog, not a time limit.
template <typename Done>
bool waitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(IndicatorPlacementTest, TheWindowOpensCentredOnTheMainWindowAndAboveIt)
{
    oriv::test::app();
    if (!kvon::IndicatorPlacement::OnX11())
        GTEST_SKIP() << "needs the xcb platform on an X server";
    QWidget other;
    other.setWindowTitle(QStringLiteral("Elsewhere"));
    other.setGeometry(20, 20, 900, 700); // larger: only the title keeps it out
    other.show();
    QWidget main;
    main.setWindowTitle(QStringLiteral("Terrovan - Sample"));
    main.setGeometry(300, 200, 640, 480);
    main.show();
    ASSERT_TRUE(waitFor([&] { return main.isVisible() && other.isVisible(); }));
    QCoreApplication::processEvents();

    uint32_t found = 0;
    QRect geometry;
    ASSERT_TRUE(kvon::IndicatorPlacement::FindMainWindow(QCoreApplication::applicationPid(),
                                                         QStringLiteral("Terrovan"), found, geometry));
    EXPECT_EQ(found, uint32_t(main.winId()));
    EXPECT_EQ(geometry.center().x() / 10, main.geometry().center().x() / 10);
    EXPECT_EQ(geometry.center().y() / 10, main.geometry().center().y() / 10);
    EXPECT_FALSE(kvon::IndicatorPlacement::FindMainWindow(QCoreApplication::applicationPid(),
                                                          QStringLiteral("Nothing"), found, geometry));

    oriv::test::TestRing ring;
    ASSERT_TRUE(ring.valid());
    kvon::ActivityIndicator::Arguments arguments;
    arguments.parentProcess = QCoreApplication::applicationPid();
    arguments.keySuffix = ring.suffix;
    arguments.title = QStringLiteral("Terrovan");
    arguments.caption = QStringLiteral("Opening Model");
    kvon::ActivityIndicator indicator(arguments);
    ASSERT_TRUE(indicator.start());
    EXPECT_EQ(indicator.mainWindow(), uint32_t(main.winId()));
    kvon::ProgressDialogEx* dialog = indicator.dialog();
    ASSERT_NE(dialog, nullptr);
    const QPoint centre = dialog->geometry().center();
    EXPECT_LE(std::abs(centre.x() - geometry.center().x()), 1);
    EXPECT_LE(std::abs(centre.y() - geometry.center().y()), 1);
    ASSERT_NE(dialog->windowHandle(), nullptr);
    ASSERT_NE(dialog->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent()->winId(), main.winId());

    // Shown with work to do, the window stays where it was put.
    ring.push(2, QString(), 3);
    dialog->show();
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    indicator.tick();
    QCoreApplication::processEvents();
    EXPECT_LE(std::abs(dialog->geometry().center().x() - geometry.center().x()), 2);
}

} // namespace
