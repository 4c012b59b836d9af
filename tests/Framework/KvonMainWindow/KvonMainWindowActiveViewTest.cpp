/*
 * Drives a main window through changes of its active view and checks what follows the view: signal
 * connections, key routing, exclusive mode and the data table. The fixture supplies a window, a
 * view, a document and its model; two tests build a second window with a counting or
 * focus-controlled subclass. A window owns its active view and deletes it on
 * SetActiveView(nullptr), so views made with new are handed over, while extra windows are deleted
 * by the test. Events are sent directly and signals emitted by hand, which makes the effects
 * visible at the next line.
 */
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>
#include <Framework/Widgets/DataTable/DataTableModel.h>
#include <Framework/Widgets/ModelExplorerTree/CategoryItem.h>
#include <Framework/Widgets/ModelExplorerTree/FeatureTypeItem.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QStandardItemModel>

using viewtest::DocumentViewFixture;

// Moves the fixture's document to a new view in a second window, then counts how often its signals
// reach that window before and after the view is closed.
TEST_F(DocumentViewFixture, ChangingTheActiveViewClosesTheOldOneAndMovesTheConnections)
{
    // The window follows the document of the active view.
    struct CountingWindow : oriv::test::MainWindowTestWindow {
        int selectionChanges = 0;
        int undoCommits = 0;
        void OnSelectionChanged() override { ++selectionChanges; }
        void OnUndoCommitted() override { ++undoCommits; }
    };
    auto* counting = new CountingWindow;
    // The document outlives its view and is given to the next one below.
    window->SetActiveView(nullptr);
    EXPECT_FALSE(view) << "the window held the old view and deleted it";

    auto* next = new viewtest::TestView;
    // Asking for the window id makes Qt create the native window before Initialize runs.
    next->winId();
    ASSERT_TRUE(next->Initialize(L"/resources/", true, true));
    next->activateDefaultTool();
    next->SetDocument(doc);
    counting->SetActiveView(next);
    // Attaching a view may itself report a selection, so the count is taken afterwards. The undo
    // count needs no such base: it must be exactly 1 after one signal.
    const int before = counting->selectionChanges;

    const kvon::ClassID buildings = model->Db()->GetClassID(L"Building");
    const int64_t id = kvon::DatabaseTable(model->Db(), buildings).queryIDs().front();
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildings, id);
    Q_EMIT doc->UndoCommitted();
    EXPECT_EQ(counting->selectionChanges, before + 1);
    EXPECT_EQ(counting->undoCommits, 1);

    // A QPointer turns null when its object is deleted, whereas `next` would be left dangling.
    QPointer<viewtest::TestView> watch(next);
    counting->SetActiveView(nullptr);
    EXPECT_FALSE(watch);
    Q_EMIT doc->UndoCommitted();
    EXPECT_EQ(counting->undoCommits, 1) << "disconnected from the closed view's document";
    delete counting;
}

namespace {

// A heads-up display whose text-field focus the test decides.
class ActiveViewFocusHud : public kvon::HUDBaseGizmo {
public:
    ActiveViewFocusHud() : HUDBaseGizmo(nullptr, nullptr, L"HUD.swf") {}
    bool IsInputTextfieldFocused() const override { return focused; }
    // Read on each focus query, so a test can switch the focus between two events.
    bool focused = false;
};

// Holds the display by value, so it lives exactly as long as the view that hands it out.
class ActiveViewHudView : public viewtest::TestView {
public:
    kvon::HUDBaseGizmo* HUD() override { return &hud; }
    ActiveViewFocusHud hud;
};

// Counts the key presses that get as far as the window's own handler, then passes them on to the
// base class.
class ActiveViewKeyWindow : public oriv::test::MainWindowTestWindow {
public:
    int keyPresses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keyPresses;
        MainWindowTestWindow::keyPressEvent(event);
    }
};

} // namespace

// Sends the same key twice, without and with the text field focused. The handler count must rise
// for the first and stay at 1 for the second.
TEST_F(DocumentViewFixture, KeysTypedIntoTheHudTextFieldReachNoHandlerOfTheWindow)
{
    window->SetActiveView(nullptr);
    auto* keyWindow = new ActiveViewKeyWindow;
    auto* hudView = new ActiveViewHudView;
    hudView->winId();
    ASSERT_TRUE(hudView->Initialize(L"/resources/", true, true));
    hudView->activateDefaultTool();
    hudView->SetDocument(doc);
    keyWindow->SetActiveView(hudView);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(keyWindow, &press);
    EXPECT_EQ(keyWindow->keyPresses, 1) << "no text field has the focus: the window handles the key";

    hudView->hud.focused = true;
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Qt creates events as accepted. Ignoring it first means a true isAccepted() afterwards can
    // come only from the handling under test.
    typed.ignore();
    QCoreApplication::sendEvent(keyWindow, &typed);
    EXPECT_EQ(keyWindow->keyPresses, 1);
    EXPECT_TRUE(typed.isAccepted());

    // Accepting the override keeps a shortcut such as Delete from firing.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    shortcut.ignore();
    QCoreApplication::sendEvent(keyWindow, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted());

    keyWindow->SetActiveView(nullptr);
    delete keyWindow;
}

// Puts the view and a sibling under one central widget, with a dock beside them. The central
// widget must stay enabled, since Qt disables children along with their parent.
TEST_F(DocumentViewFixture, AnExclusiveViewDisablesEverythingAroundItUntilReleased)
{
    auto* central = new QWidget(window);
    window->setCentralWidget(central);
    view->setParent(central);
    auto* beside = new QWidget(central);
    auto* dock = new QDockWidget(window);
    window->addDockWidget(Qt::LeftDockWidgetArea, dock);

    window->SetViewExclusive(true);
    EXPECT_FALSE(beside->isEnabled());
    EXPECT_FALSE(dock->isEnabled());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(central->isEnabled());
    // Sent straight to the window, so the refusal can be read from the event itself.
    QCloseEvent refused;
    QCoreApplication::sendEvent(window, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "a picker running on the view keeps the window open";

    window->SetViewExclusive(false);
    EXPECT_TRUE(beside->isEnabled());
    EXPECT_TRUE(dock->isEnabled());

    window->SetActiveView(nullptr);
    window->SetViewExclusive(true); // no view: nothing to do
    EXPECT_TRUE(beside->isEnabled());
}

// Builds the explorer branch City > Buildings > One by hand and follows one table model through a
// whole class, a filtered subset, a deletion, a category and the loss of the view.
TEST_F(DocumentViewFixture, TheDataTableShowsTheExplorerItemAndFollowsItsClassesChanges)
{
    const kvon::ClassID buildingClass = model->Db()->GetClassID(L"Building");
    kvon::DatabaseTable buildingRows(model->Db(), buildingClass);
    const std::vector<int64_t> ids = buildingRows.queryIDs();
    // With two rows or more, the filtered count of 1 differs from the full count, and a row is
    // left after the removal.
    ASSERT_GE(ids.size(), 2u);

    QStandardItemModel explorer;
    auto* category = new kvon::CategoryItem(QStringLiteral("City"), QStringLiteral("City"), QString());
    auto* buildings = new kvon::FeatureTypeItem(QStringLiteral("Buildings"), 1001, QString());
    buildings->setData(QStringLiteral("Building"), kvon::AModelExplorerItem::ClassNameRole);
    // The second argument is the filter: a first id of 7 gives "ID = 7", which matches one row.
    auto* one = new kvon::SubTypeItem(QStringLiteral("One"), QStringLiteral("ID = %1").arg(ids.front()), QString());
    one->setData(QStringLiteral("Building"), kvon::AModelExplorerItem::ClassNameRole);
    explorer.appendRow(category);
    category->appendRow(buildings);
    buildings->appendRow(one);

    // The table model does not exist until the first UpdateDataTable; the later calls refill that
    // same object.
    EXPECT_EQ(window->GetDataTableModel(), nullptr);
    window->UpdateDataTable(buildings);
    kvon::DataTableModel* table = window->GetDataTableModel();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->parent(), window.data());
    EXPECT_EQ(table->featureClassName(), QStringLiteral("Building"));
    EXPECT_EQ(table->displayName(), QStringLiteral("Buildings"));
    EXPECT_EQ(table->rowCount(), int(ids.size()));

    window->UpdateDataTable(one);
    EXPECT_EQ(table->rowCount(), 1) << "a subset shows the rows of its filter";
    EXPECT_EQ(table->displayName(), QStringLiteral("One"));

    window->UpdateDataTable(buildings);
    // The row is removed behind the table's back. With five buildings the table still shows 5
    // after a signal for another class and 4 after the signal for its own.
    ASSERT_TRUE(buildingRows.removeID(ids.back()));
    Q_EMIT doc->FeaturesChanged(buildingClass + 1);
    EXPECT_EQ(table->rowCount(), int(ids.size())) << "another class changed";
    Q_EMIT doc->FeaturesChanged(buildingClass);
    EXPECT_EQ(table->rowCount(), int(ids.size()) - 1);

    window->UpdateDataTable(category);
    EXPECT_EQ(table->rowCount(), 0) << "a category has no table";
    // Filled again, because the category has already emptied the table and the last check would
    // otherwise prove nothing.
    window->UpdateDataTable(buildings);
    window->SetActiveView(nullptr);
    EXPECT_EQ(table->rowCount(), 0) << "the table empties with its view";
}
