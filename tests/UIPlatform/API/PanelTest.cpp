#include "PanelTestSupport.h"

#include "UiTestWidgets.h"

#include <UIPlatform/API/PanelMonitor.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::BBox;
using kvon::Vec;
using kvon::uiplatform::panel::Panel;
using kvon::uiplatform::panel::Row;
using kvon::uiplatform::panel::Section;
using oriv::test::TestInput;
using oriv::test::panels::dragPanelWindowTo;
using oriv::test::panels::panelWidget;

namespace {

class PanelTest : public oriv::test::panels::PanelTest {
protected:
    static bool visibleLogic(const Panel& panel) { return panel.getPropertyValue("visible_logic").asBool(); }
    static bool windowShown(const Panel& panel) { return panelWidget(panel)->panelWindow()->isVisible(); }

    QTemporaryDir m_dir;
};

// A panel whose settings stay in a file of the test.
struct PanelTestSettingsFile {
    explicit PanelTestSettingsFile(const QTemporaryDir& dir)
        : settings(dir.filePath(QStringLiteral("panels.ini")), QSettings::IniFormat)
    {
    }
    QSettings settings;
};

TEST_F(PanelTest, ShowHideAndTheEnabledGuard)
{
    auto panel = makePanel();
    EXPECT_FALSE(panel->getVisible());
    EXPECT_FALSE(windowShown(*panel));

    panel->show();
    EXPECT_TRUE(panel->getVisible());
    EXPECT_TRUE(windowShown(*panel));
    panel->hide();
    EXPECT_FALSE(panel->getVisible());
    EXPECT_FALSE(windowShown(*panel));

    // A disabled panel refuses to show but remembers that it was asked to.
    ASSERT_TRUE(panel->setEnabled(false));
    EXPECT_FALSE(panel->setVisible(true));
    EXPECT_FALSE(panel->getVisible());
    EXPECT_TRUE(visibleLogic(*panel));
    EXPECT_FALSE(windowShown(*panel));

    ASSERT_TRUE(panel->setEnabled(true));
    EXPECT_TRUE(panel->getVisible());
    EXPECT_TRUE(windowShown(*panel));

    // Disabling a shown panel hides it; the request survives.
    ASSERT_TRUE(panel->setEnabled(false));
    EXPECT_FALSE(panel->getVisible());
    EXPECT_TRUE(visibleLogic(*panel));
    EXPECT_FALSE(windowShown(*panel));
    ASSERT_TRUE(panel->setEnabled(true));
    EXPECT_TRUE(panel->getVisible());

    // Without a standing request, enabling changes nothing.
    panel->hide();
    ASSERT_FALSE(visibleLogic(*panel));
    panel->setEnabled(false);
    panel->setEnabled(true);
    EXPECT_FALSE(panel->getVisible());
    EXPECT_FALSE(windowShown(*panel));
}

TEST_F(PanelTest, TheCloseButtonHidesThePanelThroughItsProperty)
{
    auto panel = makePanel();
    panel->show();
    ASSERT_TRUE(windowShown(*panel));
    auto* close = panelWidget(*panel)->findChild<QPushButton*>(QStringLiteral("m_PanelCloseButton"));
    ASSERT_TRUE(close);
    close->click();
    EXPECT_FALSE(panel->getVisible());
    EXPECT_FALSE(windowShown(*panel));
    EXPECT_FALSE(visibleLogic(*panel));
}

TEST_F(PanelTest, StoredSettingsKeys)
{
    PanelTestSettingsFile stored(m_dir);
    QSettings& settings = stored.settings;
    const QString group = QStringLiteral("UISettings/my_feature/props/");

    // A floating panel: where it is, and its two flags.
    auto floating = makePanel();
    floating->setPosition(120, 80);
    floating->setCollapsed(true);
    floating->storeSettings(settings);
    QStringList keys = settings.allKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({group + "collapsed", group + "enabled", group + "geometry.height",
                                 group + "geometry.width", group + "geometry.x", group + "geometry.y"}));
    EXPECT_EQ(settings.value(group + "geometry.x").toInt(), 120);
    EXPECT_EQ(settings.value(group + "geometry.y").toInt(), 80);
    EXPECT_TRUE(settings.value(group + "collapsed").toBool());
    EXPECT_TRUE(settings.value(group + "enabled").toBool());
    floating.reset();
    settings.clear();

    // A stackable panel in the stack: no geometry, its place in the stack.
    auto stacked = makePanel();
    stacked->setStackable(true);
    stacked->setInStack(true);
    stacked->setStackSortKey("m");
    stacked->storeSettings(settings);
    keys = settings.allKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({group + "collapsed", group + "enabled", group + "in_stack", group + "stack_sort_key"}));
    EXPECT_EQ(settings.value(group + "stack_sort_key").toString(), QStringLiteral("m"));
    settings.clear();

    // An empty sort key is not written.
    stacked->setStackSortKey("");
    stacked->storeSettings(settings);
    EXPECT_FALSE(settings.contains(group + "stack_sort_key"));
}

// A panel never shown nor placed keeps no geometry: its window's (0, 0)
// would open it over the screen's corner next time.
TEST_F(PanelTest, ANeverShownPanelStoresNoPlace)
{
    PanelTestSettingsFile stored(m_dir);
    QSettings& settings = stored.settings;
    const QString group = QStringLiteral("UISettings/my_feature/props/");
    auto panel = makePanel();
    panel->storeSettings(settings);
    EXPECT_FALSE(settings.contains(group + "geometry.x"));
    EXPECT_FALSE(settings.contains(group + "geometry.width"));
    EXPECT_TRUE(settings.contains(group + "enabled"));

    panel->show();
    panel->storeSettings(settings);
    EXPECT_TRUE(settings.contains(group + "geometry.x"));
}

// First shown inside an opening anchor, a panel opens under the command's
// box, or above it when the screen has no room below; later shows keep it
// where it is; without an anchor it opens over the main window as before.
TEST_F(PanelTest, APanelOpensBesideTheCommandThatOpenedIt)
{
    using Anchor = Panel::OpeningAnchor;
    const BBox<2, int> screen(Vec<2, int>(0, 0), Vec<2, int>(1000, 800));
    const Vec<2, int> size(200, 300);
    const BBox<2, int> high(Vec<2, int>(100, 40), Vec<2, int>(180, 70));
    EXPECT_EQ(Anchor::PlaceBeside(high, size, screen), (Vec<2, int>(100, 74)));
    const BBox<2, int> low(Vec<2, int>(100, 600), Vec<2, int>(180, 630));
    EXPECT_EQ(Anchor::PlaceBeside(low, size, screen), (Vec<2, int>(100, 296))) << "above: no room below";
    const BBox<2, int> right(Vec<2, int>(950, 40), Vec<2, int>(990, 70));
    EXPECT_EQ(Anchor::PlaceBeside(right, size, screen), (Vec<2, int>(800, 74))) << "kept on the screen";

    EXPECT_FALSE(Anchor::Current().isValid());
    const BBox<2, int> available =
        kvon::uiplatform::coordinates::VirtualDesktop::PrimaryScreen().desktopAvailableBounds();
    const BBox<2, int> command(Vec<2, int>(available.min[0] + 40, available.min[1] + 30),
                               Vec<2, int>(available.min[0] + 120, available.min[1] + 60));
    auto panel = makePanel();
    {
        const Anchor opening(command);
        EXPECT_EQ(Anchor::Current().min, command.min);
        panel->show();
    }
    EXPECT_FALSE(Anchor::Current().isValid()) << "the scope ended";
    QWidget* window = panelWidget(*panel)->panelWindow();
    EXPECT_EQ(window->pos(), QPoint(command.min[0], command.max[1] + 4));

    window->move(window->pos() + QPoint(30, 20));
    const QPoint moved = window->pos();
    panel->hide();
    {
        const Anchor opening(command);
        panel->show();
    }
    EXPECT_EQ(window->pos(), moved) << "a later show keeps its place";
}

// A panel's size comes only once it shows (its style, its tabs' content),
// so it grows after it was placed: opened from a command near the right edge
// of a main window narrower than the screen (the screen alone would not hold
// it back), it still lies whole inside the window, under the command. Once
// the user moved it, a change of size leaves it where it was put.
TEST_F(PanelTest, APanelThatGrowsAsItOpensStaysInsideTheMainWindow)
{
    QMainWindow main;
    main.show();
    const QRect screen = main.screen()->availableGeometry();
    main.setGeometry(screen.x(), screen.y(), screen.width() * 3 / 4, screen.height() - 40);
    QApplication::processEvents();
    const QRect inside = main.geometry();
    ASSERT_GT(inside.width(), 500);
    const BBox<2, int> command(Vec<2, int>(inside.right() - 220, inside.top() + 30),
                               Vec<2, int>(inside.right() - 20, inside.top() + 60));
    auto panel = makePanel();
    {
        const Panel::OpeningAnchor opening(command);
        panel->show();
    }
    QWidget* window = panelWidget(*panel)->panelWindow();
    panelWidget(*panel)->setMinimumSize(400, 300);
    QApplication::processEvents();
    ASSERT_GE(window->width(), 400);
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(inside.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " right of " << inside.right();
    EXPECT_GE(frame.top(), command.max[1]) << "under the command";

    window->move(frame.topLeft() - QPoint(40, 0));
    const QPoint moved = window->pos();
    panelWidget(*panel)->setMinimumSize(440, 300);
    QApplication::processEvents();
    EXPECT_EQ(window->pos(), moved) << "the user's place is kept";
}

TEST_F(PanelTest, LoadedSettings)
{
    PanelTestSettingsFile stored(m_dir);
    QSettings& settings = stored.settings;

    // A stackable panel without stored settings goes into the stack and
    // keeps its sort key.
    auto stackable = makePanel("stackable");
    stackable->setStackable(true);
    stackable->setStackSortKey("t");
    stackable->loadSettings(settings);
    EXPECT_TRUE(stackable->isInStack());
    EXPECT_EQ(stackable->getStackSortKey(), "t");
    EXPECT_FALSE(stackable->isCollapsed());
    EXPECT_TRUE(stackable->isEnabled());

    // A plain panel takes its position and flags, not its size.
    const QString group = QStringLiteral("UISettings/my_feature/plain/");
    settings.setValue(group + "geometry.x", 50);
    settings.setValue(group + "geometry.y", 60);
    settings.setValue(group + "geometry.width", 333);
    settings.setValue(group + "geometry.height", 222);
    settings.setValue(group + "collapsed", true);
    settings.setValue(group + "enabled", false);
    auto plain = makePanel("plain");
    plain->loadSettings(settings);
    EXPECT_EQ(plain->getPosition(), (kvon::Vec<2, int>(50, 60)));
    EXPECT_TRUE(plain->isCollapsed());
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_NE(plain->getQWidget()->width(), 333);

    // Stored and loaded again, a floating panel comes back where it was.
    auto again = makePanel("plain");
    again->setStackable(true);
    settings.setValue(group + "in_stack", false);
    again->loadSettings(settings);
    EXPECT_FALSE(again->isInStack());
    EXPECT_EQ(again->getPosition(), (kvon::Vec<2, int>(50, 60)));
    EXPECT_EQ(again->getQWidget()->width(), 333);
}

TEST_F(PanelTest, SectionLookupsAndWrapping)
{
    auto panel = makePanel();
    auto first = panel->createSection("First", false, true, "a");
    auto second = panel->createSection("Second", false, true, "a");
    auto third = panel->createSection("Third", false, true, "b");
    EXPECT_EQ(panel->getSection("a"), first);
    EXPECT_EQ(panel->getSection("A"), nullptr);
    EXPECT_EQ(panel->getSections(), (std::vector<Panel::SectionPtr>{first, second, third}));
    EXPECT_EQ(panel->getLastSection(), third);
    EXPECT_EQ(panel->getLastSectionWithRows(), nullptr);
    EXPECT_EQ(panel->getLastRowWithItems(), nullptr);
    EXPECT_EQ(first->getURI(), "gui://my_feature/props/a");

    // Empty rows and non-row children are passed over, into earlier sections.
    auto withItem = first->createRow(std::make_shared<TestInput>("width"));
    first->createRow(nullptr);
    second->createRow(nullptr);
    third->createRow(nullptr);
    EXPECT_EQ(panel->getLastRowWithItems(), withItem);
    EXPECT_EQ(panel->getLastSectionWithRows(), third);
    EXPECT_EQ(withItem->getChildren().front()->getURI(), "gui://my_feature/props/a/width");

    // A panel is never wrapped by addAsRow, but addAsRows wraps anything.
    auto other = std::make_shared<Panel>(nullptr, "Other", "other");
    const size_t rows = third->getChildren().size();
    third->addAsRow(other);
    EXPECT_EQ(third->getChildren().size(), rows);
    third->addAsRows({other});
    ASSERT_EQ(third->getChildren().size(), rows + 1);
    EXPECT_EQ(third->getLastRow()->getChildren().front(), other);
}

TEST_F(PanelTest, AnInvalidNameLeavesThePanelWithoutAddress)
{
    auto panel = makePanel("my props");
    EXPECT_EQ(panel->getName(), "");
    EXPECT_EQ(panel->getURI(), "");
    auto section = panel->createSection("S", false, true, "s");
    EXPECT_EQ(section->getURI(), "gui://my_feature/s");
}

TEST_F(PanelTest, MarkersReachTheTitle)
{
    auto panel = makePanel();
    auto* title = panelWidget(*panel)->findChild<QLabel*>(QStringLiteral("m_PanelTitle"));
    ASSERT_TRUE(title);
    panel->setMarker(4);
    EXPECT_TRUE(title->property("hasErrors").toBool());
    for (const char* other : {"hasEdits", "hasPending", "hasWarnings"})
        EXPECT_FALSE(title->property(other).toBool()) << other;
    panel->setMarker(0);
    for (const char* any : {"hasErrors", "hasEdits", "hasPending", "hasWarnings"})
        EXPECT_FALSE(title->property(any).toBool()) << any;
}

TEST_F(PanelTest, ADragReportsLeavingTheStackOnce)
{
    auto panel = makePanel();
    panel->setStackable(true);
    panel->show(kvon::Vec<2, int>(200, 200));
    std::vector<bool> reports;
    panel->inStackChangedByDrag.connect([&](bool inStack) { reports.push_back(inStack); });

    dragPanelWindowTo(panelWidget(*panel), QPoint(240, 220));
    EXPECT_EQ(reports, std::vector<bool>{false});
    dragPanelWindowTo(panelWidget(*panel), QPoint(260, 230));
    EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST_F(PanelTest, ADraggedPanelSnapsToTheScreenEdge)
{
    auto panel = makePanel();
    panel->show(kvon::Vec<2, int>(200, 200));
    const kvon::BBox<2, int> area =
        kvon::uiplatform::coordinates::VirtualDesktop::PrimaryScreen().desktopAvailableBounds();
    const kvon::Vec<2, int> resolution = kvon::uiplatform::coordinates::VirtualDesktop::PrimaryScreen().resolution();
    ASSERT_GE((resolution[0] + 50) / 100, 6) << "the offscreen screen is too small for this test";

    // Five pixels off the left edge is within 1 % of the screen's width.
    dragPanelWindowTo(panelWidget(*panel), QPoint(area.min[0] + 5, 200));
    EXPECT_EQ(panel->getPosition()[0], area.min[0]);

    // Far from every edge it stays where it was dropped.
    dragPanelWindowTo(panelWidget(*panel), QPoint(area.min[0] + 100, 200));
    EXPECT_EQ(panel->getPosition(), (kvon::Vec<2, int>(area.min[0] + 100, 200)));
}

TEST_F(PanelTest, PreviousStatesAndStackability)
{
    auto panel = makePanel();
    panel->setPosition(100, 100);

    // Without a record nothing changes.
    panel->setCollapsed(true);
    panel->restorePreviousStates();
    EXPECT_TRUE(panel->isCollapsed());
    EXPECT_TRUE(panel->basePanelIsCollapsed());

    panel->setCollapsed(false);
    panel->storePreviousStates();
    const kvon::BBox<2, int> saved = panel->getBounds();
    panel->setCollapsed(true);
    panel->enableMoving(false);
    panel->setPosition(300, 250);
    EXPECT_FALSE(panel->basePanelIsCollapsed());
    EXPECT_TRUE(panel->isCollapsed());

    panel->restorePreviousStates();
    EXPECT_FALSE(panel->isCollapsed());
    EXPECT_TRUE(panel->isMovingEnabled());
    EXPECT_EQ(panel->getPosition(), saved.min);
    // The record is used once.
    panel->setCollapsed(true);
    panel->restorePreviousStates();
    EXPECT_TRUE(panel->isCollapsed());

    // Switching stackability off takes the panel out of the stack.
    panel->setStackable(true);
    panel->setInStack(true);
    panel->setStackable(false);
    EXPECT_FALSE(panel->isInStack());
}

// A panel that docks against the application's view.
class PanelTestDockable : public Panel {
public:
    explicit PanelTestDockable(kvon::uiplatform::widget::UIContext* context)
        : Panel(context, "Docked", "docked_panel")
    {
        setDockable(true);
    }
};

TEST_F(PanelTest, ADockablePanelDocksAgainstTheViewItOverlaps)
{
    auto viewWidget = std::make_unique<QWidget>();
    viewWidget->setGeometry(50, 40, 400, 300);
    viewWidget->show();
    auto view = std::make_shared<kvon::uiplatform::qt::QtHostWidget>(std::move(viewWidget), L"", "main_view");
    kvon::uiplatform::PanelMonitor::Instance()->setView(view);
    std::vector<kvon::BBox<2, int>> published;
    auto subscription = kvon::uiplatform::PanelMonitor::Instance()->dockedPanelBoundsChanged.connect(
        [&](const kvon::BBox<2, int>& box) { published.push_back(box); });

    PanelTestSettingsFile stored(m_dir);
    auto panel = std::make_shared<PanelTestDockable>(context.get());
    panel->show(kvon::Vec<2, int>(100, 100));
    panel->loadSettings(stored.settings);
    EXPECT_TRUE(panel->getDocked());
    // Glued inside the view's right edge.
    const kvon::BBox<2, int> bounds = panel->getBounds();
    const kvon::BBox<2, int> viewBounds = view->getBounds();
    EXPECT_EQ(bounds.max[0], viewBounds.max[0]);
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back(), bounds);

    // Dropped away from the view it floats and publishes the empty box.
    dragPanelWindowTo(panelWidget(*panel), QPoint(viewBounds.max[0] + 20, viewBounds.max[1] + 20));
    EXPECT_FALSE(panel->getDocked());
    EXPECT_TRUE(published.back().isEmpty());
    EXPECT_EQ(published.back().min, (kvon::Vec<2, int>(2147483647, 2147483647)));

    subscription.disconnect();
    kvon::uiplatform::PanelMonitor::Instance()->setView(nullptr);
}

} // namespace
