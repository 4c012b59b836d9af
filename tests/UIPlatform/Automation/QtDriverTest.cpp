/*
 * These tests run the Qt widget driver against real widgets in a live main window. Each walks the
 * driver's element tree into a Snapshot, picks elements out of it with a selector, hands them back
 * to the driver to act on, and checks the effect on the widget itself. Elements refer to widgets
 * indirectly, so the tests also pin down which elements a driver will resolve: identifiers hold
 * across walks, and another driver instance refuses them. A walk with visibleOnly set leaves out
 * hidden widgets and the children of collapsed tree nodes.
 */
#include <UIPlatform/Automation/ConditionParser.h>
#include <UIPlatform/Automation/DomHelper.h>
#include <UIPlatform/Automation/QtDriver.h>
#include <UIPlatform/Automation/QWidgetDriver.h>
#include <UIPlatform/Automation/Snapshot.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

using namespace kvon;
using namespace kvon::ui;
using namespace kvon::ui::selector;

namespace {

// Captures the Qt driver's elements under a root, as the UI manager does.
std::shared_ptr<Snapshot> qtDriverTestSnapshot(const QtDriver& driver, bool visibleOnly)
{
    // The driver returns elements without a common root, so they are hung below the snapshot's own
    // root. Both links are set by hand, the parent in the element and the child in the root's
    // list, because selectors start their search from that root.
    auto snapshot = std::make_shared<Snapshot>();
    auto root = snapshot->getRootElement();
    for (const auto& e : DomHelper::FromDom(driver.getUIElements(visibleOnly))) {
        e->setParent(root);
        root->getChildren().push_back(e);
    }
    return snapshot;
}

ElementList qtDriverTestFind(const Snapshot& snapshot, const char* selector)
{
    // A selector that does not parse gives an empty list instead of a null dereference, so the
    // size check in the calling test fails cleanly.
    auto condition = ConditionParser::parse(selector);
    if (!condition)
        return {};
    return condition->search(*snapshot.getRootElement(), false, false);
}

// An event filter that counts key events on their way to the watched widget and keeps the key
// codes in order of arrival.
struct QtDriverTestKeyCounter : QObject {
    int presses = 0;
    int releases = 0;
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            ++presses;
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        } else if (event->type() == QEvent::KeyRelease) {
            ++releases;
        }
        // Returning false lets the event travel on to the widget; returning true would swallow it
        // and the text would never reach the line edit.
        return false;
    }
};

} // namespace

// Gives each test a fresh window with one button and one line edit, plus a driver of its own that
// has not walked anything yet.
class QtDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before the first QWidget is constructed.
        oriv::test::app();
        window = std::make_unique<QMainWindow>();
        // The button and the line edit end up owned by the window through the central widget, so
        // the raw pointers kept by the fixture must not be deleted and are valid just as long as
        // the window.
        auto* central = new QWidget(window.get());
        auto* layout = new QVBoxLayout(central);
        ok = new QPushButton(QStringLiteral("OK"), central);
        ok->setObjectName(QStringLiteral("okButton"));
        edit = new QLineEdit(central);
        edit->setObjectName(QStringLiteral("nameEdit"));
        layout->addWidget(ok);
        layout->addWidget(edit);
        window->setCentralWidget(central);
        window->setGeometry(100, 80, 400, 300);
        window->show();
        driver = std::make_unique<QtDriver>();
    }

    std::unique_ptr<QMainWindow> window;
    QPushButton* ok = nullptr;
    QLineEdit* edit = nullptr;
    // Declared after the window, so it is destroyed first, while the widgets it has walked still
    // exist.
    std::unique_ptr<QtDriver> driver;
};

TEST_F(QtDriverTest, SelectorFindsButtonAndClickEmitsOnce)
{
    auto snapshot = qtDriverTestSnapshot(*driver, true);
    // The button's Qt parent is the central widget and not the main window, so this also expects a
    // single > to reach past the plain container between them.
    const ElementList found = qtDriverTestFind(*snapshot, "#QMainWindow > okButton");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getDriverID(), "QtDriver");
    EXPECT_EQ(found[0]->getDriverData(), Dom("QWidget"));
    // The internal identifier is not to show up among the properties a selector or a client can
    // see.
    EXPECT_FALSE(found[0]->getProperties().has("kvon_internal_id"));

    // The spy has to be connected before the click, as it records emissions from its construction
    // on.
    QSignalSpy clicked(ok, &QPushButton::clicked);
    EXPECT_TRUE(driver->clickElement(found[0], true, nullptr));
    EXPECT_EQ(clicked.count(), 1);

    // The same widget keeps its identifier across walks.
    auto again = qtDriverTestFind(*qtDriverTestSnapshot(*driver, true), "okButton");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->getID(), found[0]->getID());
    // Asking for the widget's identifier directly must agree with what the walks reported.
    EXPECT_EQ(driver->getID(ok), found[0]->getID());
}

TEST_F(QtDriverTest, TypingLineEndSendsOneEnter)
{
    auto found = qtDriverTestFind(*qtDriverTestSnapshot(*driver, true), "nameEdit");
    ASSERT_EQ(found.size(), 1u);
    QtDriverTestKeyCounter counter;
    // The counter is a local object; Qt removes a destroyed filter object from the widget by
    // itself, so no removal is needed at the end.
    edit->installEventFilter(&counter);
    EXPECT_TRUE(driver->inputText(found[0], "a\r\nb"));
    EXPECT_EQ(counter.presses, 3);
    EXPECT_EQ(counter.releases, 3);
    // Four characters make three key strokes: "a", one Enter for the pair \r\n, and "b". Plain
    // characters are sent with key code 0 and are recognised by their text, so only the line end
    // has a real key code.
    EXPECT_EQ(counter.keys, (std::vector<int>{0, Qt::Key_Enter, 0}));
    // A line edit takes no line break, so the two letters end up side by side.
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

TEST_F(QtDriverTest, PropertiesAndFunctions)
{
    auto found = qtDriverTestFind(*qtDriverTestSnapshot(*driver, false), "okButton");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(driver->setProperty(found[0], "enabled", Dom(false)));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(driver->setProperty(found[0], "noSuchProperty", Dom(1)));
    // QObject::setProperty returns false for a name the class does not declare, yet still stores
    // it as a dynamic property. The failed result therefore does not mean that the widget was left
    // unchanged.
    EXPECT_TRUE(ok->property("noSuchProperty").isValid());

    // The list must hold slots that can be called, such as deleteLater, but leave out signals,
    // which share the same meta-object table.
    const Dom& functions = found[0]->getProperties()["functions"];
    bool hasDeleteLater = false, hasClicked = false;
    for (const Dom& f : functions.array()) {
        hasDeleteLater |= f.asString() == "deleteLater";
        hasClicked |= f.asString() == "clicked";
    }
    EXPECT_TRUE(hasDeleteLater);
    EXPECT_FALSE(hasClicked); // a signal

    Dom result;
    // callFunction has no parameter for arguments, so a slot that needs one is refused.
    EXPECT_FALSE(driver->callFunction(found[0], "setEnabled", result)); // needs an argument
    auto windows = qtDriverTestFind(*qtDriverTestSnapshot(*driver, false), "#QMainWindow");
    ASSERT_EQ(windows.size(), 1u);
    // QWidget::close returns a bool, which shows that a slot's return value is handed back through
    // result.
    EXPECT_TRUE(driver->callFunction(windows[0], "close", result));
    EXPECT_TRUE(result.isBool());
}

TEST_F(QtDriverTest, HiddenWidgetsOnlyWithoutVisibleOnly)
{
    edit->hide();
    EXPECT_TRUE(qtDriverTestFind(*qtDriverTestSnapshot(*driver, true), "nameEdit").empty());
    EXPECT_EQ(qtDriverTestFind(*qtDriverTestSnapshot(*driver, false), "nameEdit").size(), 1u);
}

TEST_F(QtDriverTest, CollapsedTreeNodeChildrenOnlyWithoutVisibleOnly)
{
    QStandardItemModel model;
    auto* parent = new QStandardItem(QStringLiteral("parent"));
    parent->appendRow(new QStandardItem(QStringLiteral("child")));
    model.appendRow(parent);
    // The tree belongs to the window and outlives the local model; Qt's item views let go of a
    // model when it is destroyed.
    auto* tree = new QTreeView(window->centralWidget());
    tree->setObjectName(QStringLiteral("tree"));
    tree->setModel(&model);
    window->centralWidget()->layout()->addWidget(tree);
    tree->collapseAll();
    QApplication::processEvents();

    const char* childSelector = "#QTreeView > [DisplayRole='child']";
    // The parent node is collapsed, so a visible-only walk must not list the child row.
    EXPECT_TRUE(qtDriverTestFind(*qtDriverTestSnapshot(*driver, true), childSelector).empty());
    // The header is an item view too and lists the items once more.
    auto hidden = qtDriverTestFind(*qtDriverTestSnapshot(*driver, false), childSelector);
    ASSERT_FALSE(hidden.empty());
    for (const auto& item : hidden) {
        // Items that are not shown are still listed, but marked invisible and without bounds, so
        // callers have to check the bounds for null.
        EXPECT_FALSE(item->getVisible());
        EXPECT_EQ(item->getBounds(), nullptr);
    }

    // Items resolve through their row and column path.
    auto parents = qtDriverTestFind(*qtDriverTestSnapshot(*driver, true), "#QTreeView > [DisplayRole='parent']");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_TRUE(driver->setProperty(parents[0], "current", Dom(true)));
    EXPECT_EQ(tree->currentIndex(), model.index(0, 0));
    // An item can be made current, but a request to make it not current is refused.
    EXPECT_FALSE(driver->setProperty(parents[0], "current", Dom(false)));
}

TEST_F(QtDriverTest, ElementsOfAnotherDriverInstanceAreRefused)
{
    auto found = qtDriverTestFind(*qtDriverTestSnapshot(*driver, true), "okButton");
    ASSERT_EQ(found.size(), 1u);
    // This driver has never walked the window. The element carries the same driver ID, but its
    // identifier was handed out by the fixture's driver, so the click must fail without touching
    // the button.
    QtDriver other;
    QSignalSpy clicked(ok, &QPushButton::clicked);
    EXPECT_FALSE(other.clickElement(found[0], true, nullptr));
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(QtDriverTest, TabsMenuActionsAndDates)
{
    auto* tabs = new QTabBar(window->centralWidget());
    tabs->addTab(QStringLiteral("First"));
    // A tab without text is found by a placeholder name instead, which the selector below relies
    // on.
    tabs->addTab(QString());
    window->centralWidget()->layout()->addWidget(tabs);
    auto* menuBar = window->menuBar();
    QMenu* fileMenu = menuBar->addMenu(QStringLiteral("File"));
    QAction* save = fileMenu->addAction(QStringLiteral("Save"));
    auto* dates = new QDateTimeEdit(window->centralWidget());
    dates->setObjectName(QStringLiteral("when"));
    window->centralWidget()->layout()->addWidget(dates);
    QApplication::processEvents();

    // The File menu is never opened, so its action would be missing from a visible-only walk.
    auto snapshot = qtDriverTestSnapshot(*driver, false);
    auto unnamed = qtDriverTestFind(*snapshot, "[name='QTabBarHandle__']");
    ASSERT_EQ(unnamed.size(), 1u);
    EXPECT_EQ(unnamed[0]->getDriverData(), Dom("QTabBar"));
    // The first tab added is current, so the index starts at 0. Setting "active" selects the tab
    // even when the value is false, and the index moves to 1.
    EXPECT_TRUE(driver->setProperty(unnamed[0], "active", Dom(false)));
    EXPECT_EQ(tabs->currentIndex(), 1);

    auto saves = qtDriverTestFind(*snapshot, "#QMenu > [text=Save]");
    ASSERT_EQ(saves.size(), 1u);
    QSignalSpy triggered(save, &QAction::triggered);
    Dom result;
    EXPECT_TRUE(driver->callFunction(saves[0], "trigger", result));
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(driver->setProperty(saves[0], "enabled", Dom(false)));
    EXPECT_FALSE(save->isEnabled());

    auto when = qtDriverTestFind(*snapshot, "when");
    ASSERT_EQ(when.size(), 1u);
    EXPECT_EQ(when[0]->getDriverData(), Dom("QDateTimeEdit"));
    EXPECT_TRUE(driver->setProperty(when[0], "date", Dom("2024-02-03")));
    // A new QDateTimeEdit starts at midnight, and the text holds no time, so the result is 00:00
    // on the given day.
    EXPECT_EQ(dates->dateTime(), QDateTime(QDate(2024, 2, 3), QTime(0, 0)));
}

// A driver made before any main window (a plug-in asking early) measures
// against the window once it exists, and against its successor once it is gone.
TEST(QtDriverMainWindowTest, BoundsFollowTheWindowShownLater)
{
    oriv::test::app();
    QtDriver driver;
    // One driver outlives both windows, as each is destroyed at the end of its round. The origins
    // differ by 140 and 60 pixels, so bounds measured from a remembered position of the first
    // window would be off by that much in the second round.
    for (const QPoint origin : {QPoint(120, 90), QPoint(260, 150)}) {
        QMainWindow window;
        auto* button = new QPushButton(QStringLiteral("Go"), &window);
        button->setObjectName(QStringLiteral("lateButton"));
        window.setCentralWidget(button);
        window.setGeometry(QRect(origin, QSize(300, 200)));
        window.show();
        QCoreApplication::processEvents();

        auto found = qtDriverTestFind(*qtDriverTestSnapshot(driver, true), "lateButton");
        ASSERT_EQ(found.size(), 1u);
        auto bounds = found[0]->getBounds();
        ASSERT_TRUE(bounds);
        // The expected position is relative to the window, not to the screen, so it does not
        // depend on where the window was placed.
        const QPoint expected = button->mapTo(&window, QPoint(0, 0));
        EXPECT_EQ(static_cast<int>(bounds->x), expected.x());
        EXPECT_EQ(static_cast<int>(bounds->y), expected.y());

        QSignalSpy clicked(button, &QPushButton::clicked);
        EXPECT_TRUE(driver.clickElement(found[0], true, nullptr));
        EXPECT_EQ(clicked.count(), 1);
    }
}
