// The panel docks of the main window, driven on the real window with a
// sample model opened through its Open command.

#include <Framework/FeatureProperties/CityObjectPropertyWidget.h>
#include "StudioDocumentFixture.h"

#include <Framework/KvonDocument.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/DataTable/DataTableModel.h>
#include <Framework/Widgets/DataTable/DataTableView.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerTreeView.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerTreeWidget.h>
#include <Framework/Widgets/ModelExplorerTree/FeatureTypeItem.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Studio/DataSources/DataSourceExplorer.h>
#include <Studio/RoadProfile/RoadCurvePropertiesWidget.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Command.h>

#include <Framework/KvonView.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>

#include <QAction>
#include <QTreeView>
#include <QStandardItemModel>
#include <QTableView>

#include <functional>

namespace {

using studiodoctest::MainWindowDocumentFixture;

// The base fixture supplies the window and openSample. Tests that need a model call openSample
// themselves, so the state before any model is open can be checked too.
class StudioMainWindowDocksTest : public MainWindowDocumentFixture {
protected:
    // Finds a dock by type and object name at any depth. Null means that it was not made yet; a
    // hidden dock is still found, so visibility needs its own check. With several docks of one
    // name it returns just one.
    kvon::StudioDockWidget* dock(const char* name) const
    {
        return window->findChild<kvon::StudioDockWidget*>(QLatin1String(name));
    }

};

// One panel dock with the call that shows or hides it and what the dock must look like once made.
struct DocksTestCase {
    void (StudioMainWindow::*show)(bool);
    const char* objectName;
    // Compared as a prefix, because a title may go on after it, as the data table's does.
    const char* title;
    Qt::DockWidgetAreas areas;
    // True when showing the panel without an open model must make no dock.
    bool needsModel;
};

// Three rows work without a model: the data table, the properties and the proposals. The others
// must stay unmade until a model is open.
const DocksTestCase kDocksTestCases[] = {
    {&StudioMainWindow::ShowDataSourceExplorerDock, "DataSourceExplorerDock", "Data Sources", Qt::RightDockWidgetArea,
     true},
    {&StudioMainWindow::ShowDataTableDock, "DataTableDock", "Data Table",
     Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea, false},
    {&StudioMainWindow::ShowModelExplorerDock, "ModelExplorerDock", "Model Explorer", Qt::RightDockWidgetArea, true},
    {&StudioMainWindow::ShowPointCloudShadingDock, "PointCloudShadingDock", "Point Cloud Themes",
     Qt::RightDockWidgetArea, true},
    {&StudioMainWindow::ShowPropertiesDock, "PropertiesDock", "Properties", Qt::RightDockWidgetArea, false},
    {&StudioMainWindow::ShowProposalDock, "ProposalDock", "Proposals", Qt::RightDockWidgetArea, false},
    {&StudioMainWindow::ShowRuleExplorerDock, "RuleExplorerDock", "Style Rules", Qt::RightDockWidgetArea, true},
    {&StudioMainWindow::ShowStylizationDock, "StyleExplorerDock", "Style Palette", Qt::RightDockWidgetArea, true},
    {&StudioMainWindow::ShowTerrainShadingDock, "TerrainShadingDock", "Terrain Themes", Qt::RightDockWidgetArea, true},
    {&StudioMainWindow::ShowThemingDock, "ThemesDock", "Feature Themes", Qt::RightDockWidgetArea, true},
    {&StudioMainWindow::ShowChronellDock, "StoryboardDock", "Storyboard", Qt::BottomDockWidgetArea, true},
    {&StudioMainWindow::ShowWatermarksDock, "WatermarksDock", "Watermarks", Qt::RightDockWidgetArea, true},
};

// Runs the table twice on the same window, first without a model and then with one, so docks made
// in the first pass have to be reused in the second.
TEST_F(StudioMainWindowDocksTest, PanelDocksAreMadeOnFirstShowAndOnlyWithTheModelTheyNeed)
{
    // On the home screen, with no model: hiding makes nothing, and the
    // panels over a model make nothing either.
    for (const DocksTestCase& row : kDocksTestCases) {
        (window.data()->*row.show)(false);
        // Hiding comes before showing, since after a show the dock may exist and this check would
        // say nothing.
        EXPECT_EQ(dock(row.objectName), nullptr) << row.objectName;
        (window.data()->*row.show)(true);
        // Compares two truth values: the properties dock must exist at this point, the watermarks
        // dock must not.
        EXPECT_EQ(dock(row.objectName) != nullptr, !row.needsModel) << row.objectName;
    }
    // The accessor gives null as long as its dock was not made.
    EXPECT_EQ(window->GetDataSourceExplorer(), nullptr);

    openSample();
    for (const DocksTestCase& row : kDocksTestCases) {
        (window.data()->*row.show)(true);
        kvon::StudioDockWidget* made = dock(row.objectName);
        ASSERT_NE(made, nullptr) << row.objectName;
        // Being a child of the window ties the dock's lifetime to it.
        EXPECT_EQ(made->parent(), window.data());
        EXPECT_TRUE(made->windowTitle().startsWith(QLatin1String(row.title))) << row.objectName;
        EXPECT_EQ(made->allowedAreas(), row.areas) << row.objectName;
        // The panel docks share this type; the log docks tested at the end have type 3.
        EXPECT_EQ(made->dockType(), 1);
        EXPECT_TRUE(made->isVisible()) << row.objectName;
        (window.data()->*row.show)(true);
        // Counts hidden docks as well, so a second dock made by the repeated show could not go
        // unnoticed.
        EXPECT_EQ(window->findChildren<kvon::StudioDockWidget*>(QLatin1String(row.objectName)).size(), 1);
        (window.data()->*row.show)(false);
        // Hiding keeps the dock object, which is why the pointer can still be used here.
        EXPECT_FALSE(made->isVisible()) << row.objectName;
    }

    // The data-sources dock hosts the real explorer, bound to the model.
    ASSERT_NE(window->GetDataSourceExplorer(), nullptr);
    // The explorer must work on the open document's own model, not on a copy of it.
    EXPECT_EQ(window->GetDataSourceExplorer()->model(), app->ActiveDocument()->Model());
}

// Reaches the docks through the window's actions by object name, where the test above called the
// show methods directly.
TEST_F(StudioMainWindowDocksTest, TheWindowMenusActionsShowAndHideTheirDocks)
{
    // Pairs each action's object name with that of the dock it controls.
    const std::pair<const char*, const char*> rows[] = {
        {"action_Window_DataSources", "DataSourceExplorerDock"},
        {"action_Window_PropertyInspector", "PropertiesDock"},
        {"action_Window_DataTable", "DataTableDock"},
        {"action_Window_Proposal", "ProposalDock"},
        {"action_Window_StylePalettes", "StyleExplorerDock"},
        {"action_Window_StyleRules", "RuleExplorerDock"},
        {"action_Window_ModelExplorer", "ModelExplorerDock"},
        {"action_Window_Watermarks", "WatermarksDock"},
        {"action_Window_Chronell", "StoryboardDock"},
        {"action_Window_Theming", "ThemesDock"},
        {"action_Window_TerrainShading", "TerrainShadingDock"},
        {"action_Window_PointCloudShading", "PointCloudShadingDock"},
    };
    // Opened first because most of these panels need a model.
    openSample();
    for (const auto& row : rows) {
        QAction* action = window->findChild<QAction*>(QLatin1String(row.first));
        ASSERT_NE(action, nullptr) << row.first;
        // A disabled QAction ignores trigger(), so without this check the failure would appear
        // later as a dock that was not made.
        ASSERT_TRUE(action->isEnabled()) << row.first;
        action->trigger();
        kvon::StudioDockWidget* made = dock(row.second);
        ASSERT_NE(made, nullptr) << row.first;
        EXPECT_TRUE(made->isVisible()) << row.first;
        // The same action hides the dock again, so each trigger reverses the last one.
        action->trigger();
        EXPECT_FALSE(made->isVisible()) << row.first;
    }
}

// The toggled state has to follow the dock, whoever opens or closes it. The dock is therefore
// shown and closed directly here, and the action is not triggered.
TEST_F(StudioMainWindowDocksTest, ClosingADockClearsItsCommandsToggledState)
{
    openSample();
    QAction* action = window->findChild<QAction*>(QStringLiteral("action_Window_PropertyInspector"));
    ASSERT_NE(action, nullptr);
    // Makes a command for an action the window already has. It gets no callback, so toggled
    // changes come from the dock and not from a handler of this test.
    const auto command = window->AddToolbarCommand(action, nullptr, {});
    ASSERT_TRUE(command);

    window->ShowPropertiesDock(true);
    kvon::StudioDockWidget* properties = dock("PropertiesDock");
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(command->isToggled());
    properties->close(); // the dock's close button
    EXPECT_FALSE(command->isToggled());
    // Showing again after the close has to set the state anew, so the link is not used up by the
    // first close.
    window->ShowPropertiesDock(true);
    EXPECT_TRUE(command->isToggled());
}

TEST_F(StudioMainWindowDocksTest, DataTableTitleNamesTheTableAndItsRows)
{
    openSample();
    window->ShowDataTableDock(true);
    kvon::StudioDockWidget* table = dock("DataTableDock");
    ASSERT_NE(table, nullptr);
    // With no table chosen yet, the title is the bare name.
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Data Table"));
    EXPECT_TRUE(window->IsDataTableVisible());

    kvon::KvonModel* model = app->ActiveDocument()->Model();
    const kvon::ClassID buildingClass = model->Db()->GetClassID(L"Building");
    // Counts the rows straight from the database, independently of the table model whose number
    // appears in the title.
    const size_t rows = kvon::DatabaseTable(model->Db(), buildingClass).queryIDs().size();
    // With no rows the title would take the "(empty)" form expected further down, and the
    // comparison with a count could not hold.
    ASSERT_GT(rows, 0u);

    // A hand-built stand-alone tree. Each appended item belongs to this model, which deletes it at
    // the end of the test, so the raw pointers need no delete.
    QStandardItemModel explorer;
    auto* buildings = new kvon::FeatureTypeItem(QStringLiteral("Buildings"), 1001, QString());
    buildings->setData(QStringLiteral("Building"), kvon::AModelExplorerItem::ClassNameRole);
    // The filter "ID = -1" is meant to select no building, which leads to the "(empty)" title
    // below.
    auto* none = new kvon::SubTypeItem(QStringLiteral("None"), QStringLiteral("ID = -1"), QString());
    none->setData(QStringLiteral("Building"), kvon::AModelExplorerItem::ClassNameRole);
    explorer.appendRow(buildings);
    buildings->appendRow(none);

    window->UpdateDataTable(buildings);
    // The title is built from the item's text and the row count: with 12 buildings it would read
    // "Data Table: Buildings (12)".
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Data Table: Buildings (%1)").arg(rows));
    // The table view made before the model existed now shows it.
    auto* view = table->findChild<QTableView*>(QStringLiteral("DataTableView"));
    ASSERT_NE(view, nullptr);
    // The view was created with the dock, before there was a table to show, so it has to be given
    // the model later.
    EXPECT_EQ(view->model(), window->GetDataTableModel());

    window->UpdateDataTable(none);
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Data Table: None (empty)"));

    window->SetDataTableVisible(false);
    EXPECT_FALSE(window->IsDataTableVisible());
}

// The dock holds the attribute table view: it follows the model explorer's
// single active item, and its rows are the document's selection.
TEST_F(StudioMainWindowDocksTest, DataTableDockListsTheActiveItemAndSelectsItsRows)
{
    // The explorer fetched next belongs to the open model, so the sample has to be opened first.
    openSample();
    kvon::ModelExplorer* explorer = kvon::ModelExplorer::Get();
    ASSERT_NE(explorer, nullptr);
    kvon::ModelExplorerModel* items = explorer->model();
    ASSERT_NE(items, nullptr);
    // An empty second argument asks for the row of the class itself and not for one of its
    // subsets.
    const QModelIndex buildings = items->getModelExplorerItemIndex(QStringLiteral("Building"), QString());
    const QModelIndex roads = items->getModelExplorerItemIndex(QStringLiteral("Road"), QString());
    ASSERT_TRUE(buildings.isValid());
    // Set before the dock is shown, so the dock has to pick up an item that is already active and
    // not wait for a change.
    items->setActiveItems({buildings});

    window->ShowDataTableDock(true);
    kvon::StudioDockWidget* table = dock("DataTableDock");
    ASSERT_NE(table, nullptr);
    auto* view = table->findChild<kvon::DataTableView*>(QStringLiteral("DataTableView"));
    ASSERT_NE(view, nullptr);
    kvon::DataTableModel* model = window->GetDataTableModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(view->model(), model);
    EXPECT_EQ(model->featureClassName(), QStringLiteral("Building"));
    // More than one row is needed, because the selection below uses row 1.
    ASSERT_GT(model->rowCount(), 1);
    EXPECT_TRUE(table->windowTitle().startsWith(QStringLiteral("Data Table: ")));

    kvon::KvonDocument* doc = app->ActiveDocument();
    const kvon::ClassID buildingClass = doc->Model()->Db()->GetClassID(L"Building");
    // Selecting the whole row through the view's selection model is what a user's click does.
    view->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::vector<kvon::ClassFeatureID> selected;
    doc->GetSelectionSet()->queryClassFeatureIDs(-1, selected);
    // The first column holds the feature's ID. If that cell reads 42, the document's selection
    // must be exactly the building class with 42, and nothing else.
    EXPECT_EQ(selected, (std::vector<kvon::ClassFeatureID>{
                            {buildingClass, model->data(model->index(1, 0)).toLongLong()}}));

    // The selected row becomes a subset under the active item.
    const int subsets = items->rowCount(buildings);
    auto* createSubset = view->findChild<QAction*>(QStringLiteral("CREATE_SUBSET_ACTION"));
    ASSERT_NE(createSubset, nullptr);
    createSubset->trigger();
    ASSERT_EQ(items->rowCount(buildings), subsets + 1);
    QStringList children;
    // Searches all children by text, so the test does not depend on where the new subset is
    // inserted.
    for (int row = 0; row < items->rowCount(buildings); ++row)
        children << items->index(row, 0, buildings).data().toString();
    EXPECT_TRUE(children.contains(QStringLiteral("Subset"))) << children.join(", ").toStdString();

    // A proposal switch while two items are active (no single class)
    // empties the table.
    ASSERT_TRUE(roads.isValid());
    // Two active classes leave no single table to show.
    items->setActiveItems({buildings, roads});
    // The signal is emitted by hand in place of a real proposal switch; the table is expected to
    // reload on it and find no single class.
    Q_EMIT doc->GetProposalHandler()->ProposalChanged(QStringLiteral("Base"));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Data Table"));
}

// Unlike the panel docks in the table above, this dock is made even by a request to hide it, and
// it brings the curve properties dock with it.
TEST_F(StudioMainWindowDocksTest, RoadProfileDockIsMadeEvenWhenHiddenWithTheCurvePropertiesDock)
{
    openSample();
    EXPECT_FALSE(window->IsRoadProfileVisible());
    // The first call is the one that makes both docks; they are expected to exist but stay hidden.
    window->ShowRoadProfileDock(false);
    kvon::StudioDockWidget* profile = dock("RoadProfileDock");
    kvon::StudioDockWidget* curve = dock("RoadCurvePropertiesDock");
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(profile->windowTitle(), QStringLiteral("Profile View")) << "no road is active";
    EXPECT_EQ(curve->windowTitle(), QStringLiteral("Curve Properties"));
    EXPECT_FALSE(window->IsRoadProfileVisible());
    EXPECT_FALSE(window->IsRoadCurvePropertiesVisible());
    window->UpdateRoadProfile();
    // The title changes from "Profile View" to "Road Profile" with the update, not with showing
    // the dock.
    EXPECT_EQ(profile->windowTitle(), QStringLiteral("Road Profile"));

    window->ShowRoadProfileDock(true);
    EXPECT_TRUE(window->IsRoadProfileVisible());
    window->ShowRoadCurvePropertiesDock(true);
    EXPECT_TRUE(window->IsRoadCurvePropertiesVisible());
    window->InitRoadCurvePropertiesDock();
    // The dock already exists here, so initialising it again must not make a second one.
    EXPECT_EQ(window->findChildren<kvon::StudioDockWidget*>(QStringLiteral("RoadCurvePropertiesDock")).size(), 1);

    // The studio view's panel requests reach the window's docks.
    kvon::KvonView* view = app->ActiveDocumentView();
    ASSERT_NE(view, nullptr);
    // The answer tells whether the panel is showing, not whether the request succeeded, so a
    // successful hide returns false.
    EXPECT_FALSE(view->ShowRoadProfileView(false));
    EXPECT_FALSE(window->IsRoadProfileVisible());
    EXPECT_FALSE(view->ShowRoadCurvePropertiesView(false));
    EXPECT_FALSE(window->IsRoadCurvePropertiesVisible());
}

// The view's panel requests answer whether the panel shows: a dock that
// opens on the note that its panel is not available is no panel shown.
TEST_F(StudioMainWindowDocksTest, PanelRequestsAnswerWhetherThePanelShows)
{
    openSample();
    kvon::KvonView* view = app->ActiveDocumentView();
    ASSERT_NE(view, nullptr);
    // The curve properties dock holds its table from the start.
    EXPECT_TRUE(view->ShowRoadCurvePropertiesView(true));
    kvon::StudioDockWidget* curves = dock("RoadCurvePropertiesDock");
    ASSERT_NE(curves, nullptr);
    // The cast gives null for any other widget, so this checks which kind of panel the dock holds
    // as well as that it holds one.
    EXPECT_NE(qobject_cast<kvon::RoadCurvePropertiesWidget*>(curves->widgetInScrollArea()), nullptr);
    EXPECT_FALSE(view->ShowRoadCurvePropertiesView(false));
    EXPECT_FALSE(curves->isVisible());

    // On the note that its panel is not available, the dock opens and the
    // request answers false.
    auto* note = new QWidget(curves);
    // The note is told apart by its object name alone; a plain widget with this name is enough.
    note->setObjectName(QLatin1String(kvon::StudioDockUnavailablePanelName));
    curves->setWidgetInScrollArea(note);
    // The same request answered true while the table was in place, so the answer depends on the
    // dock's content and not just on its visibility.
    EXPECT_FALSE(view->ShowRoadCurvePropertiesView(true));
    EXPECT_TRUE(curves->isVisible());

    // The profile dock holds the profile view from the start.
    EXPECT_TRUE(view->ShowRoadProfileView(true));
    kvon::StudioDockWidget* profile = dock("RoadProfileDock");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->widgetInScrollArea()->objectName(), QStringLiteral("RoadProfile"));
    EXPECT_FALSE(view->ShowRoadProfileView(false));

    // The Properties dock holds its panel from the start.
    EXPECT_TRUE(view->ShowProperties(true));
    kvon::StudioDockWidget* properties = dock("PropertiesDock");
    ASSERT_NE(properties, nullptr);
    EXPECT_NE(qobject_cast<kvon::CityObjectPropertyWidget*>(properties->widgetInScrollArea()), nullptr);

    // Over the home screen the docks hide, and so do the panels.
    EXPECT_TRUE(view->ShowProperties(true));
    // The request just above answered true, so the change of answer below comes from the home
    // screen alone.
    window->ShowHomeScreen(true);
    EXPECT_FALSE(view->ShowProperties(true));
}

} // namespace

namespace {

// The Model Explorer dock holds the explorer of the open model: a class
// hidden through its tree leaves the view, and Undo brings it back.
TEST_F(StudioMainWindowDocksTest, ModelExplorerDockHidesAClassUndoably)
{
    // Needed before the dock is shown, since without a model this dock is not made.
    openSample();
    window->ShowModelExplorerDock(true);
    kvon::StudioDockWidget* made = dock("ModelExplorerDock");
    ASSERT_NE(made, nullptr);
    auto* panel = qobject_cast<kvon::ModelExplorerTreeWidget*>(made->widgetInScrollArea());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(kvon::ModelExplorer::Get(), nullptr);
    // Dock and module work on one model, so a change made in the tree is seen by both.
    EXPECT_EQ(panel->model(), kvon::ModelExplorer::Get()->model());
    EXPECT_EQ(panel, kvon::ModelExplorer::Get()->widget()) << "the dock shows the module's own panel";

    // Classes are model assets, not surface layers.
    QAbstractItemModel* assets = panel->modelAssetsTree()->model();
    QModelIndex building;
    // Searches depth first and leaves the match in building. It is a std::function because a
    // lambda cannot call itself by name otherwise.
    std::function<void(const QModelIndex&)> find = [&](const QModelIndex& parent) {
        // An invalid parent marks the outermost call, which clears the last result so that the
        // search can be repeated after the undo.
        if (!parent.isValid())
            building = QModelIndex();
        // The second condition stops the loops at every level as soon as a match is found.
        for (int row = 0; row < assets->rowCount(parent) && !building.isValid(); ++row) {
            const QModelIndex index = assets->index(row, 0, parent);
            if (index.data(kvon::AModelExplorerItem::ClassNameRole).toString() == QLatin1String("Building"))
                building = index;
            else
                find(index);
        }
    };
    find(QModelIndex());
    ASSERT_TRUE(building.isValid());

    kvon::KvonView* view = app->ActiveDocumentView();
    kvon::Database* db = view->Db();
    // Visibility in the view is kept for a layer, so the layer that contains the class is looked
    // up first.
    const int64_t layer = kvon::Layer::FindContainingLayer(db, db->GetClassID(L"Building"))->getID();
    // The class must start out visible, or hiding it would prove nothing.
    ASSERT_TRUE(view->GetGC()->isLayerVisible(layer));
    // The check box is in another column of the same row, so the index found above cannot be used
    // directly.
    const QModelIndex visibility = building.sibling(building.row(), kvon::AModelExplorerItem::VisibilityColumn);
    // Goes through the tree's model, as ticking the box off would, so the change takes the path
    // that records an undo step.
    ASSERT_TRUE(assets->setData(visibility, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(view->GetGC()->isLayerVisible(layer));
    EXPECT_STREQ(app->ActiveDocument()->UndoMessage(), "Edit model explorer model");

    app->ActiveDocument()->UndoSomething();
    EXPECT_TRUE(view->GetGC()->isLayerVisible(layer));
    // The undo reloads the tree from its files: rows are made anew.
    find(QModelIndex());
    // The search cleared the index from before the undo, so a valid one here really comes from the
    // reloaded tree.
    ASSERT_TRUE(building.isValid());
    EXPECT_EQ(building.sibling(building.row(), kvon::AModelExplorerItem::VisibilityColumn).data(Qt::CheckStateRole).toInt(),
              int(Qt::Checked));
}

TEST_F(StudioMainWindowDocksTest, HomeScreenAndModelPageEachHaveTheirOwnLogDock)
{
    openSample();
    ASSERT_FALSE(window->HomeScreenActive());
    // Shown first on the model page and then on the home screen, so each page makes a log dock of
    // its own under the same object name.
    window->ShowLogViewDock(true);
    window->ShowHomeScreen(true);
    ASSERT_TRUE(window->HomeScreenActive());
    window->ShowLogViewDock(true);

    const QList<kvon::StudioDockWidget*> docks = window->findChildren<kvon::StudioDockWidget*>(QStringLiteral("LogViewDock"));
    // The helper dock() would return just one of them, which is why all children of that name are
    // counted.
    ASSERT_EQ(docks.size(), 2);
    EXPECT_NE(docks[0], docks[1]);
    for (kvon::StudioDockWidget* logDock : docks)
        EXPECT_EQ(logDock->dockType(), 3);
    // Asking again on the home screen makes no third one.
    window->ShowLogViewDock(true);
    // Still two, so the home screen reuses the log dock it already made.
    EXPECT_EQ(window->findChildren<kvon::StudioDockWidget*>(QStringLiteral("LogViewDock")).size(), 2);
}

} // namespace
