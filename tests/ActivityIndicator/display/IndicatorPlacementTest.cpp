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

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef ORIV_TEST_XCB
#include <xcb/xcb.h>
#endif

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

#ifdef ORIV_TEST_XCB
// The root window's children, bottom to top (no window manager under xvfb).
std::vector<xcb_window_t> stackingOrder()
{
    std::vector<xcb_window_t> out;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            out.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    xcb_disconnect(c);
    return out;
}

// Whether `upper` stands directly above `lower`, ignoring windows not shown.
bool directlyAbove(WId upper, WId lower, const std::vector<WId>& shown)
{
    WId previous = 0;
    for (xcb_window_t w : stackingOrder()) {
        if (std::find(shown.begin(), shown.end(), WId(w)) == shown.end())
            continue;
        if (WId(w) == upper)
            return previous == lower;
        previous = WId(w);
    }
    return false;
}

TEST(IndicatorPlacementTest, EachStepPutsTheWindowBackAboveTheTopmostApplicationWindow)
{
    oriv::test::app();
    if (!kvon::IndicatorPlacement::OnX11())
        GTEST_SKIP() << "needs the xcb platform on an X server";
    QWidget main;
    main.setWindowTitle(QStringLiteral("Terrovan - Sample"));
    main.setGeometry(300, 200, 640, 480);
    main.show();
    QWidget other;
    other.setWindowTitle(QStringLiteral("Elsewhere"));
    other.setGeometry(100, 100, 200, 200);
    ASSERT_TRUE(waitFor([&] { return main.isVisible(); }));

    oriv::test::TestRing ring;
    ASSERT_TRUE(ring.valid());
    kvon::ActivityIndicator::Arguments arguments;
    arguments.parentProcess = QCoreApplication::applicationPid();
    arguments.keySuffix = ring.suffix;
    arguments.title = QStringLiteral("Terrovan");
    kvon::ActivityIndicator indicator(arguments);
    ASSERT_TRUE(indicator.start());
    kvon::ProgressDialogEx* dialog = indicator.dialog();
    dialog->show();
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    std::vector<WId> shown{main.winId(), dialog->winId()};
    const auto settle = [&](auto done) {
        return waitFor([&] {
            indicator.tick();
            return done();
        });
    };

    // The main window raised over it, as a click on it does.
    main.raise();
    ASSERT_TRUE(waitFor([&] { return directlyAbove(main.winId(), dialog->winId(), shown); }));
    EXPECT_TRUE(settle([&] { return directlyAbove(dialog->winId(), main.winId(), shown); }));

    // Another window of the application on top: above that one; a window of
    // another name on top is left over it.
    QWidget second;
    second.setWindowTitle(QStringLiteral("Terrovan - Upgrade"));
    second.setGeometry(350, 250, 300, 200);
    second.show();
    ASSERT_TRUE(waitFor([&] { return second.isVisible(); }));
    shown.push_back(second.winId());
    EXPECT_TRUE(settle([&] { return directlyAbove(dialog->winId(), second.winId(), shown); }));
    other.show();
    other.raise();
    ASSERT_TRUE(waitFor([&] { return other.isVisible(); }));
    shown.push_back(other.winId());
    EXPECT_TRUE(settle([&] { return directlyAbove(other.winId(), dialog->winId(), shown); }));
    EXPECT_TRUE(directlyAbove(dialog->winId(), second.winId(), shown));
}
#endif

} // namespace
