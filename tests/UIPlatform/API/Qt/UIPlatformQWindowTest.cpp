#include <UIPlatform/API/Qt/UIPlatformQWindow.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::uiplatform::qt::UIPlatformQWindow;

namespace {

constexpr Qt::WindowFlags kQWindowTestFlags = Qt::Tool | Qt::FramelessWindowHint;

class UIPlatformQWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // A main window left by another test would be taken for this test's one.
        for (QWidget* w : QApplication::topLevelWidgets())
            ASSERT_FALSE(w->inherits("QMainWindow"));
    }
};

// Records the visibility requests a window announces.
struct QWindowVisibilityLog {
    explicit QWindowVisibilityLog(UIPlatformQWindow& window, bool cancel = false)
    {
        connection = window.visibilityChanging.connect([this, cancel](bool visible, bool* cancelFlag) {
            EXPECT_FALSE(*cancelFlag);
            requests.push_back(visible);
            *cancelFlag = cancel;
        });
    }
    ~QWindowVisibilityLog() { connection.disconnect(); }

    std::vector<bool> requests;
    signals::connection connection;
};

TEST_F(UIPlatformQWindowTest, AttachesToTheMainWindowOnlyWhileShown)
{
    QMainWindow mainWindow;
    auto* inside = new QWidget(&mainWindow);
    UIPlatformQWindow window(inside, kQWindowTestFlags, true, false, false);
    EXPECT_EQ(window.getParent(), inside);
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    QWindowVisibilityLog log(window);

    for (int round = 0; round < 2; ++round) {
        window.show();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.parentWidget(), &mainWindow);
        EXPECT_TRUE(window.isWindow());
        EXPECT_EQ(window.windowFlags() & kQWindowTestFlags, kQWindowTestFlags);

        window.hide();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.parentWidget(), nullptr);
        EXPECT_EQ(window.windowFlags() & kQWindowTestFlags, kQWindowTestFlags);
    }
    EXPECT_EQ(log.requests, (std::vector<bool>{true, false, true, false}));
}

TEST_F(UIPlatformQWindowTest, WithoutLogicalParentAttachesToTheFirstMainWindow)
{
    QWidget plain;
    QMainWindow mainWindow;
    UIPlatformQWindow window(nullptr, kQWindowTestFlags, false, false, false);
    window.show();
    EXPECT_EQ(window.parentWidget(), &mainWindow);
    window.hide();
}

TEST_F(UIPlatformQWindowTest, KeepParentlessWindowIsNeverReparented)
{
    QMainWindow mainWindow;
    UIPlatformQWindow window(&mainWindow, kQWindowTestFlags, false, true, false);
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.parentWidget(), nullptr);
    window.hide();
    EXPECT_EQ(window.parentWidget(), nullptr);
}

TEST_F(UIPlatformQWindowTest, ParentDirectlyFollowsTheLogicalParentItself)
{
    QMainWindow mainWindow;
    QWidget host;
    QPointer<QWidget> direct = new QWidget(&host);
    QPointer<QWidget> searched = new QWidget(&host);
    UIPlatformQWindow directWindow(direct, kQWindowTestFlags, false, false, true);
    UIPlatformQWindow searchedWindow(searched, kQWindowTestFlags, false, false, false);
    directWindow.show();
    searchedWindow.show();
    EXPECT_EQ(directWindow.parentWidget(), &host);
    EXPECT_EQ(searchedWindow.parentWidget(), &host);

    // The direct window watches its own parent widget, the other one the window.
    delete direct;
    EXPECT_EQ(directWindow.getParent(), nullptr);
    EXPECT_TRUE(directWindow.isVisible());
    EXPECT_EQ(directWindow.parentWidget(), nullptr); // no logical parent left to attach to
    delete searched;
    EXPECT_TRUE(searchedWindow.isVisible());
    EXPECT_EQ(searchedWindow.parentWidget(), &host);
    directWindow.hide();
    searchedWindow.hide();
}

TEST_F(UIPlatformQWindowTest, UnchangedVisibilityAnnouncesNothingAndCancelKeepsTheWindow)
{
    QMainWindow mainWindow;
    UIPlatformQWindow window(&mainWindow, kQWindowTestFlags, false, false, false);
    {
        QWindowVisibilityLog log(window);
        window.hide();
        window.show();
        window.show();
        EXPECT_EQ(log.requests, std::vector<bool>{true});
    }
    {
        QWindowVisibilityLog refusing(window, true);
        window.hide();
        EXPECT_EQ(refusing.requests, std::vector<bool>{false});
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.parentWidget(), &mainWindow);
    }
    window.hide();
    {
        QWindowVisibilityLog refusing(window, true);
        window.show();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.parentWidget(), nullptr);
    }
}

TEST_F(UIPlatformQWindowTest, AWindowInsideAnotherWidgetOnlyChangesItsVisibility)
{
    QWidget container;
    UIPlatformQWindow child(nullptr, Qt::Widget, false, false, false);
    child.setParent(&container);
    ASSERT_FALSE(child.isWindow());
    container.show();
    QWindowVisibilityLog log(child);
    child.hide();
    child.show();
    EXPECT_TRUE(child.isVisible());
    EXPECT_EQ(child.parentWidget(), &container);
    EXPECT_EQ(log.requests, (std::vector<bool>{false, true}));
    child.setParent(nullptr);
}

TEST_F(UIPlatformQWindowTest, MoveResizeAndCloseAreAnnounced)
{
    UIPlatformQWindow window(nullptr, kQWindowTestFlags, false, false, false);
    window.setGeometry(10, 20, 100, 50);
    window.show();
    QApplication::processEvents();

    std::vector<std::pair<QPoint, QPoint>> moves;
    std::vector<std::pair<QSize, QSize>> sizes;
    int closes = 0;
    signals::connections connections;
    connections += window.moved.connect([&](QPoint from, QPoint to) { moves.emplace_back(from, to); });
    connections += window.resized.connect([&](QSize from, QSize to) { sizes.emplace_back(from, to); });
    connections += window.closed.connect([&] { ++closes; });

    window.move(30, 40);
    window.resize(120, 60);
    QApplication::processEvents();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), std::make_pair(QPoint(10, 20), QPoint(30, 40)));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), std::make_pair(QSize(100, 50), QSize(120, 60)));

    EXPECT_TRUE(window.close());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window.isVisible());
}

// The offscreen platform activates every window it shows (it ignores
// Qt::WA_ShowWithoutActivating), so only the notifications are checked here;
// showing without activation needs a real window manager.
TEST_F(UIPlatformQWindowTest, ActivationIsAnnounced)
{
    UIPlatformQWindow window(nullptr, kQWindowTestFlags, false, false, false);
    int activations = 0;
    int deactivations = 0;
    signals::connections connections;
    connections += window.activated.connect([&] { ++activations; });
    connections += window.deactivated.connect([&] { ++deactivations; });

    window.show();
    EXPECT_TRUE(oriv::test::waitFor([&] { return activations == 1; }));
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(oriv::test::waitFor([&] { return deactivations == 1; }));
    window.hide();
}

TEST_F(UIPlatformQWindowTest, FindToplevelWidgetPrefersTheWidgetsOwnWindow)
{
    EXPECT_EQ(UIPlatformQWindow::FindToplevelWidget(nullptr), nullptr);
    QWidget plain;
    auto* inPlain = new QWidget(&plain);
    EXPECT_EQ(UIPlatformQWindow::FindToplevelWidget(nullptr), nullptr); // no main window
    QMainWindow mainWindow;
    EXPECT_EQ(UIPlatformQWindow::FindToplevelWidget(inPlain), &plain);
    EXPECT_EQ(UIPlatformQWindow::FindToplevelWidget(&plain), &plain);
    EXPECT_EQ(UIPlatformQWindow::FindToplevelWidget(nullptr), &mainWindow);
}

TEST_F(UIPlatformQWindowTest, DefaultPositionCentresOverTheTopLevelWindowOrTheScreen)
{
    {
        UIPlatformQWindow window(nullptr, kQWindowTestFlags, false, false, false);
        window.resize(100, 51);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(window.getDefaultPosition(),
                  QPoint(area.x() + (area.width() - 100) / 2, area.y() + (area.height() - 51) / 2));
    }
    QMainWindow mainWindow;
    mainWindow.setGeometry(100, 200, 400, 300);
    auto* inside = new QWidget(&mainWindow);
    UIPlatformQWindow window(inside, kQWindowTestFlags, false, false, false);
    window.resize(101, 50);
    const QPoint origin = mainWindow.pos();
    EXPECT_EQ(window.getDefaultPosition(), QPoint(origin.x() + 149, origin.y() + 125));
}

// The window is owned by its creator: when the window it is attached to dies,
// it must leave it rather than be deleted with it, even while its logical
// parent (inside that window) is still alive.
TEST_F(UIPlatformQWindowTest, SurvivesTheDestructionOfTheWindowItIsAttachedTo)
{
    auto mainWindow = std::make_unique<QMainWindow>();
    auto* inside = new QWidget(mainWindow.get());
    auto window = std::make_unique<UIPlatformQWindow>(inside, kQWindowTestFlags, false, false, false);
    QPointer<UIPlatformQWindow> guard = window.get();
    window->show();
    ASSERT_EQ(window->parentWidget(), mainWindow.get());

    QMainWindow other;
    mainWindow.reset();
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(window->parentWidget(), &other); // shown again over the remaining main window
    window->hide();
    EXPECT_EQ(window->parentWidget(), nullptr);
}

TEST_F(UIPlatformQWindowTest, LogicalParentDestroyedWithItsWindowLeavesTheWindowParentless)
{
    auto mainWindow = std::make_unique<QMainWindow>();
    UIPlatformQWindow window(mainWindow.get(), kQWindowTestFlags, false, false, false);
    window.show();
    ASSERT_EQ(window.parentWidget(), mainWindow.get());
    mainWindow.reset();
    EXPECT_EQ(window.getParent(), nullptr);
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_TRUE(window.isVisible());
    window.hide();
}

} // namespace
