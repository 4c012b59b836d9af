// The Properties panel over the sample model in a real view: what a
// selection shows, edits in display units written as one undo step, several
// features and classes at once, edit policies, and values refused whole.

#include "Framework/Views/ViewTestSupport.h"
#include "GirderJsonFixture.h"
#include "Framework/Model/BrokenStyle.h"

#include <Framework/DragDropEventHandlers.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/FeatureProperties/CityObjectPropertyWidget.h>
#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/FeatureProperties/FeaturePropertyCommit.h>
#include <Framework/FeatureProperties/LineEditChooser.h>
#include <Framework/Widgets/ToolTipEditor.h>
#include <Framework/Policies/PropertyEditPolicy.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeFrameworkReactors.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_Data/PointOfInterest.h>
#include <Oriv_Data/TerrainBase.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_UiComponents/LinkEditor.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <set>
#include <stdexcept>

namespace {

// Policy that locks exactly one column, compared by its full name, and leaves all others editable.
// A test installs it for a class type to see how the grid treats a single read-only row.
struct ReadOnlyColumn : kvon::IPropertyEditPolicy {
    explicit ReadOnlyColumn(std::wstring column) : column(std::move(column)) {}
    PropertyEditMode getPropertyEditMode(const std::wstring& name) const override
    {
        return name == column ? ReadOnly : Editable;
    }
    std::wstring column;
};

} // namespace

// Base of the fixtures below: a property panel shown over the sample model's view, with the ids of
// its buildings and roads. SetUp changes state that outlives a single test, namely the editing
// check, and tests change the length unit and the policies, so TearDown has to put back each of
// them.
class CityObjectPropertyWidgetTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would run on with no model, view or document.
        ASSERT_FALSE(HasFatalFailure());
        // Without an opened document the writeable check has no answer, which would keep editing
        // from being allowed. Taking it out of the shared check opens the grid for edits; TearDown
        // adds it again for the tests that follow.
        kvon::ModelCanBeEditedByUser::Get().removeCheck(&kvon::WriteableDocCheck::Get());
        // The display unit belongs to the application, not to the panel or the model, so the value
        // found here is kept for TearDown.
        savedLength = kvon::uiplatform::service::UIPlatform::GetUnit(kvon::UT_Length);
        db = model->Db();
        buildingClass = db->GetClassID(L"Building");
        roadClass = db->GetClassID(L"Road");
        buildings = kvon::DatabaseTable(db, buildingClass).queryIDs();
        roads = kvon::DatabaseTable(db, roadClass).queryIDs();
        // The tests index buildings[0] to buildings[2] and roads[0] without checking again, so a
        // sample with fewer features has to stop here.
        ASSERT_GE(buildings.size(), 3u);
        ASSERT_GE(roads.size(), 1u);
        panel = std::make_unique<kvon::CityObjectPropertyWidget>();
        panel->documentActivated(view);
        panel->resize(400, 600);
        panel->show();
    }

    void TearDown() override
    {
        // The panel goes first, while the view and document it was activated with still exist; the
        // base TearDown comes last for the same reason.
        panel.reset();
        // Runs after every test, including those that installed no policy, so that a locked column
        // of one test cannot reach the next.
        kvon::PropertyEditPolicy::Instance()->installPolicyHandler(kvon::ClassType_Building, nullptr);
        app->SetUnit(kvon::UT_Length, savedLength);
        kvon::ModelCanBeEditedByUser::Get().addCheck(&kvon::WriteableDocCheck::Get());
        DocumentViewFixture::TearDown();
    }

    // Selects and waits until the panel shows `title`.
    void select(const std::vector<kvon::ClassFeatureID>& features, const QString& title)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace, features);
        // The name label is the sign that the panel has caught up with the selection. The wait has
        // nothing to hold on to if the label already shows the same title, so a test that moves
        // between two features of one class must pass through another title first. A failed wait
        // ends only this helper, not the calling test.
        ASSERT_TRUE(oriv::test::waitFor([&] { return panel->nameLabel()->text() == title; }))
            << panel->nameLabel()->text().toStdString();
    }

    // Looks the row up in the grid as it is now. A commit rebuilds the grid, so a pointer taken
    // before Update should not be used afterwards; the waiting loops below therefore call this
    // anew on each try. The result is null when the selection shows no such column.
    QtProperty* property(const wchar_t* column) const
    {
        return panel->valueManager()->propertyByColumnName(column);
    }

    // Reads the stored value from the database, in the units of storage and not of display, so it
    // tells a written edit from one that is only pending in the grid. A missing row gives -1.0,
    // which matches none of the values the tests expect.
    double cellOf(kvon::ClassID classID, int64_t id, const wchar_t* column) const
    {
        kvon::DatabaseTable rows(db, classID);
        return rows.queryID(id) ? rows.get(column).AsReal() : -1.0;
    }

    // Types into the property's line edit and closes it.
    void type(QtProperty* p, const QString& text)
    {
        // An edit goes through the same widgets a user would use: the browser opens the editor,
        // keys are sent to it, and closing it hands the text to the value manager. Nothing is
        // written to the database here unless Auto Update is on.
        ASSERT_TRUE(panel->browser()->editProperty(p));
        auto* edit = qobject_cast<QLineEdit*>(panel->browser()->editorOf(p));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, text);
        // Taking the current index away closes the editor. The browser destroys it by a deferred
        // delete, which would otherwise wait for the event loop; sending those events now makes
        // sure that the old editor is gone before the next row is opened.
        panel->browser()->treeView()->setCurrentIndex(QModelIndex());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Counts over the whole history of the document and not since the last edit, so a test with
    // several commits has to expect a running total.
    size_t checkpoints(const QString& text) const
    {
        size_t n = 0;
        for (const auto& c : doc->checkpoints)
            n += c.text == text ? 1 : 0;
        return n;
    }

    kvon::Unit savedLength = kvon::UOM_Meter;
    kvon::Database* db = nullptr;
    kvon::ClassID buildingClass = -1, roadClass = -1;
    std::vector<int64_t> buildings, roads;
    std::unique_ptr<kvon::CityObjectPropertyWidget> panel;
};

TEST_F(CityObjectPropertyWidgetTest, ABuildingShowsInDisplayUnitsAndAnEditIsOneUndoStep)
{
    EXPECT_EQ(panel->nameLabel()->text(), QStringLiteral("No Selection"));
    // Set before the selection, so that the rows are built in feet from the start. The stored
    // values stay in metres.
    app->SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    select({{buildingClass, buildings[0]}}, QStringLiteral("Building (1)"));
    const double before = cellOf(buildingClass, buildings[0], L"Height");
    QtProperty* height = property(L"Height");
    ASSERT_NE(height, nullptr);
    EXPECT_TRUE(height->valueText().endsWith(QStringLiteral(" ft"))) << height->valueText().toStdString();
    EXPECT_EQ(property(L"ID"), nullptr) << "the identity is no attribute";
    ASSERT_NE(property(L"Name"), nullptr);
    EXPECT_TRUE(panel->updateButton()->isEnabled());

    // Traces one edit through both stores: typing leaves the database as it was, and the click on
    // Update converts and writes it, 100 ft * 0.3048 = 30.48 m. The undo at the end must bring
    // back the exact earlier value, hence the comparison with the height read at the start.
    type(height, QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(cellOf(buildingClass, buildings[0], L"Height"), before) << "nothing written before Update";
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    EXPECT_NEAR(cellOf(buildingClass, buildings[0], L"Height"), 30.48, 1e-9);
    EXPECT_EQ(checkpoints(QStringLiteral("Edit feature properties")), 1u);
    EXPECT_EQ(std::string(doc->UndoMessage()), "Edit feature properties");
    // The change signals rebuild the grid from the model.
    ASSERT_TRUE(oriv::test::waitFor([&] {
        // Looked up on each try because the rebuild replaces the rows; the null test covers a
        // moment at which the grid has none.
        QtProperty* p = property(L"Height");
        return p && p->valueText().startsWith(QStringLiteral("100"));
    }));

    doc->UndoSomething();
    EXPECT_DOUBLE_EQ(cellOf(buildingClass, buildings[0], L"Height"), before);
}

TEST_F(CityObjectPropertyWidgetTest, SpeedsAndLengthsTheSchemaKnowsShowAndAreTypedInDisplayUnits)
{
    QString error;
    // The columns are plain doubles; that they are a speed and a length comes from what the schema
    // knows of their names. The stored numbers are chosen to be round in display units: 80.4672
    // km/h / 1.609344 = 50 mph, and 3.048 m / 0.3048 = 10 ft.
    const kvon::ClassID lanes = db->AddClass(L"Lanes", kvon::ClassType_Road,
                                             {{L"Name", fdo::DataType_String}, {L"MaxSpeed", fdo::DataType_Double},
                                              {L"TransitionLengthStart", fdo::DataType_Double},
                                              {L"BaseColor", fdo::DataType_String}},
                                             &error);
    ASSERT_GE(lanes, 0) << error.toStdString();
    kvon::DatabaseTable row(db, lanes);
    row.set(L"MaxSpeed", fdo::Value(80.4672));
    row.set(L"TransitionLengthStart", fdo::Value(3.048));
    row.setExtent(kvon::BBox2d({500000.0, 5500000.0}, {500010.0, 5500010.0}));
    const int64_t lane = row.insert();
    ASSERT_GE(lane, 0);
    // Closes the new class and row off as an undo step of their own, apart from the edit made
    // through the panel.
    ASSERT_TRUE(doc->UndoCheckpoint(QStringLiteral("Add lanes"), kvon::UndoType_Default));
    // TearDown restores only the length unit, so the speed unit is saved here and put back at the
    // end of the test.
    const kvon::Unit savedSpeed = kvon::uiplatform::service::UIPlatform::GetUnit(kvon::UT_Speed);
    app->SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    app->SetUnit(kvon::UT_Speed, kvon::UOM_MilePerHour);
    select({{lanes, lane}}, QStringLiteral("Lanes (1)"));
    QtProperty* speed = property(L"MaxSpeed");
    QtProperty* transition = property(L"TransitionLengthStart");
    ASSERT_TRUE(speed && transition);
    EXPECT_TRUE(speed->valueText().startsWith(QStringLiteral("50"))) << speed->valueText().toStdString();
    EXPECT_TRUE(speed->valueText().endsWith(QStringLiteral(" mph"))) << speed->valueText().toStdString();
    EXPECT_TRUE(transition->valueText().endsWith(QStringLiteral(" ft"))) << transition->valueText().toStdString();

    type(speed, QStringLiteral("30"));
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    // The way back uses the same factor: 30 mph * 1.609344 = 48.28032 km/h.
    EXPECT_NEAR(cellOf(lanes, lane, L"MaxSpeed"), 48.28032, 1e-6) << "30 mph is stored as km/h";

    // The schema's groups: the name first, the colour under "Style".
    QStringList groups;
    for (QtProperty* group : panel->browser()->properties())
        groups << group->propertyName();
    // Reading with value(0) gives an empty string for an empty list, so a grid without groups
    // fails the comparison instead of running past the end.
    EXPECT_EQ(groups.value(0), QStringLiteral("General"));
    EXPECT_TRUE(groups.contains(QStringLiteral("Style"))) << groups.join('|').toStdString();
    app->SetUnit(kvon::UT_Speed, savedSpeed);
}

TEST_F(CityObjectPropertyWidgetTest, AHeightOrARoofEditedAloneTakesTheOtherAlongInOneStep)
{
    // A building as imported ones are: its roof above sea level, base 300 m.
    QString error;
    // The three columns belong together: with RoofHeightAbsolute set, the roof is a level above
    // the sea, and the base is the roof less the height, 312 - 12 = 300. Editing one of the two
    // has to keep that base by moving the other.
    const kvon::ClassID towers =
        db->AddClass(L"Towers", kvon::ClassType_Building,
                     {{L"Height", fdo::DataType_Double}, {L"RoofHeight", fdo::DataType_Double},
                      {L"RoofHeightAbsolute", fdo::DataType_Boolean}},
                     &error);
    ASSERT_GE(towers, 0) << error.toStdString();
    kvon::DatabaseTable row(db, towers);
    row.set(L"Height", fdo::Value(12.0));
    row.set(L"RoofHeight", fdo::Value(312.0));
    row.set(L"RoofHeightAbsolute", fdo::Value(true));
    row.setExtent(kvon::BBox2d({500000.0, 5500000.0}, {500010.0, 5500010.0}));
    const int64_t tower = row.insert();
    ASSERT_GE(tower, 0);
    ASSERT_TRUE(doc->UndoCheckpoint(QStringLiteral("Add towers"), kvon::UndoType_Default));
    select({{towers, tower}}, QStringLiteral("Towers (1)"));
    // One edit and the two stored values that must follow from it; both columns are checked each
    // time, not just the one typed into.
    struct Case {
        const wchar_t* column;
        double typed, height, roof;
    };
    // The cases build on each other. Height 17 gives a roof of 300 + 17 = 317; from there a roof
    // of 320 gives a height of 320 - 300 = 20. The typed numbers are compared with the stored ones
    // unconverted, so the length unit has to be metres here.
    const Case cases[] = {{L"Height", 17.0, 17.0, 317.0}, {L"RoofHeight", 320.0, 20.0, 320.0}};
    size_t steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.column).toStdString());
        QtProperty* edited = property(c.column);
        ASSERT_NE(edited, nullptr);
        type(edited, QString::number(c.typed));
        QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
        EXPECT_DOUBLE_EQ(cellOf(towers, tower, L"Height"), c.height);
        EXPECT_DOUBLE_EQ(cellOf(towers, tower, L"RoofHeight"), c.roof);
        // The total grows by exactly one per round: the edited column and the one that follows it
        // share a single undo step.
        EXPECT_EQ(checkpoints(QStringLiteral("Edit feature properties")), ++steps);
        ASSERT_TRUE(oriv::test::waitFor([&] {
            // Watches the column that was not typed into, since the typed one would show its new
            // number even without a rebuild. The wait also keeps the next round from taking a row
            // of the old grid.
            QtProperty* p = property(c.column == std::wstring(L"Height") ? L"RoofHeight" : L"Height");
            const double shown = p ? panel->valueManager()->value(p, false).toDouble() : 0.0;
            return std::abs(shown - (c.column == std::wstring(L"Height") ? c.roof : c.height)) < 1e-9;
        })) << "the grid shows the value that followed";
    }
    // Steps go back in reverse order: the first undo leaves the state after the height edit, 17
    // and 317, the second the imported one, 12 and 312. Both columns are checked at the end
    // because a step that restored only one would move the base.
    doc->UndoSomething();
    EXPECT_DOUBLE_EQ(cellOf(towers, tower, L"RoofHeight"), 317.0);
    doc->UndoSomething();
    EXPECT_DOUBLE_EQ(cellOf(towers, tower, L"Height"), 12.0);
    EXPECT_DOUBLE_EQ(cellOf(towers, tower, L"RoofHeight"), 312.0);
}

TEST_F(CityObjectPropertyWidgetTest, SeveralBuildingsShowVariousValuesAndOneEditWritesAll)
{
    // The three buildings must differ in their number of storeys, otherwise the row would show a
    // plain number instead of the placeholder.
    select({{buildingClass, buildings[0]}, {buildingClass, buildings[1]}, {buildingClass, buildings[2]}},
           QStringLiteral("Building (3)"));
    QtProperty* storeys = property(L"Storeys");
    ASSERT_NE(storeys, nullptr);
    EXPECT_TRUE(storeys->hasVariousValues());
    EXPECT_EQ(storeys->valueText(), QStringLiteral("<various values>"));

    // With Auto Update on there is nothing for the button to do, so it is disabled, and closing
    // the editor in type() is what starts the commit.
    panel->autoUpdateBox()->setChecked(true);
    EXPECT_FALSE(panel->updateButton()->isEnabled());
    type(storeys, QStringLiteral("7"));
    // Closing the editor committed it.
    ASSERT_TRUE(oriv::test::waitFor([&] { return checkpoints(QStringLiteral("Edit feature properties")) == 1; }));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(cellOf(buildingClass, buildings[i], L"Storeys"), 7.0) << i;
    // After the commit all three buildings hold 7, so the rebuilt row has one common value and
    // drops the placeholder.
    ASSERT_TRUE(oriv::test::waitFor([&] {
        QtProperty* p = property(L"Storeys");
        return p && p->valueText() == QStringLiteral("7");
    }));
}

TEST_F(CityObjectPropertyWidgetTest, TwoClassesShowOnlyTheirCommonColumns)
{
    // Name exists in both classes and stays; Height is missing from the roads and Lanes from the
    // buildings, so neither may appear. With two classes there is no single table the rows belong
    // to, which is why the manager's table name has to be empty.
    select({{buildingClass, buildings[0]}, {roadClass, roads[0]}}, QStringLiteral("Multiple Classes (2)"));
    EXPECT_NE(property(L"Name"), nullptr);
    EXPECT_EQ(property(L"Height"), nullptr);
    EXPECT_EQ(property(L"Lanes"), nullptr);
    EXPECT_TRUE(panel->valueManager()->tableName.empty());
}

TEST_F(CityObjectPropertyWidgetTest, PoliciesAndRefusedValuesWriteNothing)
{
    // Installed before the selection, so that the rows are built with the policy in force.
    // TearDown takes it out again.
    kvon::PropertyEditPolicy::Instance()->installPolicyHandler(kvon::ClassType_Building,
                                                               std::make_shared<ReadOnlyColumn>(L"Height"));
    select({{buildingClass, buildings[0]}, {buildingClass, buildings[1]}}, QStringLiteral("Building (2)"));
    ASSERT_NE(property(L"Height"), nullptr);
    EXPECT_FALSE(property(L"Height")->isEnabled());
    // A locked row must refuse an editor altogether and not merely look disabled.
    EXPECT_FALSE(panel->browser()->editProperty(property(L"Height")));

    // A value one building cannot hold writes none.
    const double storeys0 = cellOf(buildingClass, buildings[0], L"Storeys");
    QtProperty* storeys = property(L"Storeys");
    // Set directly in the manager rather than typed, so that the refused number reaches the commit
    // whatever a line edit would let through. The rename beside it is valid by itself; it is there
    // to show that one bad value holds back the good ones too.
    panel->valueManager()->setValue(storeys, QStringLiteral("99999"), true);
    panel->valueManager()->setValue(property(L"Name"), QStringLiteral("Renamed"), true);
    panel->executeCommitAndUpdate();
    // The three checks cover what could slip through: the refused column, the valid one, and an
    // undo step for a commit that wrote nothing.
    EXPECT_EQ(cellOf(buildingClass, buildings[0], L"Storeys"), storeys0);
    kvon::DatabaseTable rows(db, buildingClass);
    ASSERT_TRUE(rows.queryID(buildings[0]));
    EXPECT_NE(rows.get(L"Name").AsString(), L"Renamed") << "all or nothing";
    EXPECT_EQ(checkpoints(QStringLiteral("Edit feature properties")), 0u);
    EXPECT_TRUE(panel->valueManager()->isModified(storeys)) << "the edit stays for the user to mend";
}

// A style that fails its own checks is not applied from the panel: the
// edit stays and the user is told why.
TEST_F(CityObjectPropertyWidgetTest, AStyleThatFailsItsChecksIsNotApplied)
{
    ASSERT_TRUE(oriv::test::addBrokenFacadeStyle(*model));
    const QString brokenId = oriv::test::brokenFacadeStyleId();

    // A building class that keeps a style of its own.
    QString why;
    // The class has only the style column, so the style is all that the commits below can write.
    // The column name comes from the library's own accessor, here and in each later lookup.
    const kvon::ClassID towers =
        db->AddClass(L"Tower", kvon::ClassType_Building, {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String}}, &why);
    ASSERT_GE(towers, 0) << why.toStdString();
    kvon::DatabaseTable rows(db, towers);
    rows.setExtent(kvon::BBox2d(kvon::Vec2d(500000.0, 5500000.0), kvon::Vec2d(500020.0, 5500020.0)));
    const int64_t tower = rows.insert();
    ASSERT_GT(tower, 0);
    ASSERT_TRUE(db->FlushUndoStack());

    select({{towers, tower}}, QStringLiteral("Tower (1)"));
    QtProperty* style = property(kvon::CityFeature::_ManualStyle().c_str());
    ASSERT_NE(style, nullptr);
    // Keeps the stored text for comparison, then ends the query so that this cursor is not still
    // reading the table when the commit writes to it.
    ASSERT_TRUE(rows.queryID(tower));
    const std::wstring before = rows.get(kvon::CityFeature::_ManualStyle()).AsString();
    rows.endQuery();

    panel->valueManager()->setValue(style, brokenId, true);
    QString error;
    // A selection set of the test's own, filled with the same feature the panel shows, since Run
    // takes the selection as an argument.
    kvon::api::SelectionSet selection(db);
    selection.combineFeatures(kvon::api::SelectionSet::Replace, {{towers, tower}});
    // Called directly first, because the return value and the error text can be compared this way.
    // The text names the style and then gives each failed check on a line of its own. The edit
    // must survive the refusal, as the next step commits the same pending value again through the
    // panel.
    EXPECT_EQ(kvon::FeaturePropertyCommit::Run(*doc, *panel->valueManager(), selection, {towers}, &error),
              kvon::FeaturePropertyCommit::Failed);
    EXPECT_EQ(error, QStringLiteral("The style Facade/Test Styles/Broken cannot be applied:\n"
                                    "Invalid theme reference.\nMissing layouts."));
    panel->executeCommitAndUpdate();
    ASSERT_TRUE(rows.queryID(tower));
    EXPECT_EQ(rows.get(kvon::CityFeature::_ManualStyle()).AsString(), before);
    EXPECT_EQ(checkpoints(QStringLiteral("Edit feature properties")), 0u);
    // The row pointer from the start is still in use: a refused commit writes nothing, so there is
    // no change that would rebuild the grid.
    EXPECT_TRUE(panel->valueManager()->isModified(style)) << "the edit stays for the user to mend";
    rows.endQuery();

    // One with nothing to check goes in.
    panel->valueManager()->setValue(style, QStringLiteral("Facade/Test Styles/Plain"), true);
    // Shows that the refusals above left the panel usable: replacing the pending text with an
    // acceptable style is enough for the commit to go through.
    panel->executeCommitAndUpdate();
    ASSERT_TRUE(rows.queryID(tower));
    EXPECT_EQ(rows.get(kvon::CityFeature::_ManualStyle()).AsString(), L"Facade/Test Styles/Plain");
}

// Without Auto Update, edits not yet applied are not lost silently when the
// selection moves on: the user is asked, and the answer decides.
TEST_F(CityObjectPropertyWidgetTest, PendingEditsAreAskedForBeforeTheSelectionMovesOn)
{
    // The question is asked only with dialogs enabled. The switch belongs to the application, so
    // it is turned off again at the end.
    app->SetUseDialogsEnabled(true);
    const double storeys0 = cellOf(buildingClass, buildings[0], L"Storeys");
    // Discard has to come first. It expects the storeys as they were at the start, and Apply
    // writes 9 for good; in the other order the discarded round would find 9 already stored.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Discard, QMessageBox::Apply}) {
        SCOPED_TRACE(answer == QMessageBox::Apply ? "apply" : "discard");
        select({{buildingClass, buildings[0]}}, QStringLiteral("Building (1)"));
        panel->valueManager()->setValue(property(L"Storeys"), QStringLiteral("9"), true);
        bool asked = false;
        // The message box runs its own event loop and holds up the call that opens it, so the
        // answer has to be queued beforehand. The timer fires inside that loop, finds the active
        // box and clicks the button. The lambda may capture locals by reference because it runs
        // before the round is over.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = box != nullptr;
            if (box)
                box->button(answer)->click();
        });
        // Changes the selection directly instead of through select(), because the question must
        // come up within this very call; the check of asked follows at once, without any waiting.
        doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace, {{buildingClass, buildings[1]}});
        EXPECT_TRUE(asked);
        // The grid is rebuilt for the new selection, with nothing pending.
        ASSERT_TRUE(oriv::test::waitFor([&] {
            QtProperty* p = property(L"Storeys");
            return p && !panel->valueManager()->isModified(p);
        }));
        // The answer concerns the building that was left, buildings[0], not the newly selected
        // one.
        EXPECT_EQ(cellOf(buildingClass, buildings[0], L"Storeys"), answer == QMessageBox::Apply ? 9.0 : storeys0);
        // Both buildings give the title Building (1). Without going through No Selection, the
        // select() of the next round would find its title already shown and return before the grid
        // had changed.
        doc->GetSelectionSet()->clear();
        ASSERT_TRUE(oriv::test::waitFor([&] { return panel->nameLabel()->text() == QStringLiteral("No Selection"); }));
    }
    app->SetUseDialogsEnabled(false);
}

// The tooltip's "..." opens the tooltip editor on the row's text; what it
// hands back on OK is the edit, written with Update; Cancel changes nothing.
TEST_F(CityObjectPropertyWidgetTest, TheTooltipsEditorEditsTheTooltip)
{
    select({{buildingClass, buildings[0]}}, QStringLiteral("Building (1)"));
    QtProperty* tooltip = property(L"ToolTip");
    ASSERT_NE(tooltip, nullptr);
    // Cancel comes first, so that the OK round still starts from the original text. In the other
    // order the Cancel round would begin with the new text and prove nothing.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        ASSERT_TRUE(panel->browser()->editProperty(tooltip));
        auto* chooser = qobject_cast<kvon::LineEditChooser*>(panel->browser()->editorOf(tooltip));
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->chooseButton()->isEnabled());
        const QString before = chooser->text();
        QString shownText;
        bool answered = false, dropsOffWhileOpen = false;
        // Queued before the click because the tooltip editor is modal and the click does not
        // return until it closes. If another window or none is active, the lambda leaves answered
        // false, and the assertion after the click reports it.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<kvon::ToolTipEditor*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            dropsOffWhileOpen = view->dragDropEventHandlers().isDragDropDisabled();
            shownText = editor->getText();
            // The text is changed in both rounds; only then does Cancel show that a changed text
            // is thrown away.
            editor->setText(QStringLiteral("<b>{Name}</b>"));
            answered = true;
            accept ? editor->accept() : editor->reject();
        });
        QTest::mouseClick(chooser->chooseButton(), Qt::LeftButton);
        ASSERT_TRUE(answered) << "no tooltip editor";
        EXPECT_TRUE(dropsOffWhileOpen) << "a file dropped on the view must not start an import meanwhile";
        // Dropping on the view has to be possible again once the editor has closed, whether by OK
        // or by Cancel.
        EXPECT_FALSE(view->dragDropEventHandlers().isDragDropDisabled());
        EXPECT_EQ(shownText, before) << "the editor opens on the row's text";
        EXPECT_EQ(chooser->text(), accept ? QStringLiteral("<b>{Name}</b>") : before);
        // Closing the row's editor is what carries the chooser's text into the value manager; up
        // to here it is only in the line edit.
        panel->browser()->treeView()->setCurrentIndex(QModelIndex());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // One comparison serves both rounds: the row must hold the new text exactly when the
        // dialog was accepted.
        EXPECT_EQ(panel->valueManager()->value(tooltip, false).toString() == QLatin1String("<b>{Name}</b>"), accept);
    }
    // Update is pressed once, after both rounds, so the stored text is the one from the OK round.
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    kvon::DatabaseTable rows(db, buildingClass);
    ASSERT_TRUE(rows.queryID(buildings[0]));
    EXPECT_EQ(QString::fromStdWString(rows.get(L"ToolTip").AsString()), QStringLiteral("<b>{Name}</b>"));
}

// Features of classes the sample lacks.
class CityObjectLinkTest : public CityObjectPropertyWidgetTest {
protected:
    // Classes with a link and a proximity column: the sample's have none.
    void prepareDatabase(kvon::Database& db) override
    {
        // The parameter hides the fixture's member of the same name, so everything in this
        // function goes to the database that is handed in. The ids are kept in members because the
        // tests select these features later.
        QString error;
        linkedClass = db.AddClass(L"Linked", 900,
                                  {{L"Name", fdo::DataType_String}, {kvon::CityObject::_Link(), fdo::DataType_String}},
                                  &error);
        ASSERT_NE(linkedClass, -1) << error.toStdString();
        kvon::CityObject row(&db, linkedClass);
        row.set(L"Name", std::wstring(L"Gate"));
        linkedId = row.insert();
        ASSERT_GE(linkedId, 0);
        // And points of interest, which keep a proximity.
        places = db.AddClass(L"Places", kvon::ClassType_PointOfInterest,
                             {{L"Name", fdo::DataType_String},
                              {kvon::CityObject::_ToolTip(), fdo::DataType_String},
                              {kvon::PointOfInterest::_ProximityDistance(), fdo::DataType_Double}},
                             &error);
        ASSERT_NE(places, -1) << error.toStdString();
        kvon::CityObject poi(&db, places);
        // The value that the tooltip editor has to show when it opens on this place.
        poi.set(kvon::PointOfInterest::_ProximityDistance(), fdo::Value(25.0));
        place = poi.insert();
        ASSERT_GE(place, 0);
    }
    kvon::ClassID linkedClass = -1, places = -1;
    int64_t linkedId = -1, place = -1;
};

// A point of interest's tooltip editor shows its proximity and writes an
// edited one with Update.
TEST_F(CityObjectLinkTest, TheTooltipsEditorShowsAndWritesTheProximity)
{
    select({{places, place}}, QStringLiteral("Places (1)"));
    QtProperty* tooltip = property(L"ToolTip");
    ASSERT_NE(tooltip, nullptr);
    ASSERT_TRUE(panel->browser()->editProperty(tooltip));
    auto* chooser = qobject_cast<kvon::LineEditChooser*>(panel->browser()->editorOf(tooltip));
    ASSERT_NE(chooser, nullptr);
    // Starts at a value the editor is not expected to report, so a proximity that was not read
    // cannot pass for 25.
    double shown = -1.0;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<kvon::ToolTipEditor*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        shown = editor->getProximity();
        // The tooltip text is left alone. The new proximity has to travel through the row of the
        // tooltip, become pending when that row's editor closes, and end in a column of its own
        // when Update is clicked.
        editor->setProximity(40.0);
        answered = true;
        editor->accept();
    });
    QTest::mouseClick(chooser->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(answered) << "no tooltip editor";
    EXPECT_DOUBLE_EQ(shown, 25.0);
    panel->browser()->treeView()->setCurrentIndex(QModelIndex());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cellOf(places, place, kvon::PointOfInterest::_ProximityDistance().c_str()), 40.0);
}

// The link's "..." opens the link editor on the row's text, offering the
// class's attributes; OK writes its link with Update, Cancel nothing.
TEST_F(CityObjectLinkTest, TheLinksEditorEditsTheLink)
{
    select({{linkedClass, linkedId}}, QStringLiteral("Linked (1)"));
    QtProperty* link = property(L"Link");
    ASSERT_NE(link, nullptr);
    // What the editor has to build from the two calls in the lambda: the fixed address, followed
    // by the attribute name between percent signs.
    const QString written = QStringLiteral("https://example.org/%Name%");
    // Cancel goes first for the same reason as with the tooltip: the OK round must still find the
    // original link.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        ASSERT_TRUE(panel->browser()->editProperty(link));
        auto* chooser = qobject_cast<kvon::LineEditChooser*>(panel->browser()->editorOf(link));
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->chooseButton()->isEnabled());
        const QString before = chooser->text();
        QString shownText;
        int offered = 0;
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<kvon::LinkEditor*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            shownText = editor->getText();
            // The box is found by its object name. One of its entries is not counted as an
            // attribute, so the number is above zero only if at least two entries are there.
            offered = editor->findChild<QComboBox*>(QStringLiteral("linkAttributes"))->count() - 1;
            editor->setText(QStringLiteral("https://example.org/"));
            editor->insertAttribute(QStringLiteral("Name"));
            answered = true;
            accept ? editor->accept() : editor->reject();
        });
        QTest::mouseClick(chooser->chooseButton(), Qt::LeftButton);
        ASSERT_TRUE(answered) << "no link editor";
        EXPECT_EQ(shownText, before) << "the editor opens on the row's text";
        EXPECT_GT(offered, 0) << "the class's attributes are offered";
        // Checked before the row's editor closes, as the chooser already has to show the result of
        // the dialog; after Cancel it shows the old text although the dialog's own had changed.
        EXPECT_EQ(chooser->text(), accept ? written : before);
        panel->browser()->treeView()->setCurrentIndex(QModelIndex());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    kvon::DatabaseTable rows(db, linkedClass);
    ASSERT_TRUE(rows.queryID(linkedId));
    EXPECT_EQ(QString::fromStdWString(rows.get(L"Link").AsString()), written);
}

namespace {

// Path levels of the girder's JSON data.
struct GirderPaths : kvon::IPropertyEditPolicy {
    // Each path is compared as a whole, so the policy answers Editable for Data.Loads.Dead even
    // though Data.Loads is read-only. That the values below Data.Loads are locked all the same, as
    // the first test expects, means the caller has to ask for the levels above as well.
    PropertyEditMode getPathEditMode(const std::wstring& path) const override
    {
        if (path == L"Data.Secret")
            return Hidden;
        if (path == L"Data.Label" || path == L"Data.Loads")
            return ReadOnly;
        return Editable;
    }
};

} // namespace

// One girder selected: the attributes of its JSON sub-objects under their
// groups, as the path levels allow; edits written at their paths.
class CityObjectJsonTest : public CityObjectPropertyWidgetTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        // Fills girderClass along with the returned id, so it must run before the second girder is
        // created from that class.
        girderId = girderjson::addGirder(db, girderClass, error);
        ASSERT_GE(girderId, 0) << error.toStdString();
        // Has a name but no JSON of its own; it is there for the selection of two girders.
        kvon::CityObject second(&db, girderClass);
        second.set(L"Name", std::wstring(L"G2"));
        secondId = second.insert();
        ASSERT_GE(secondId, 0);
    }

    void SetUp() override
    {
        // Must be in place before the base SetUp creates and activates the panel, so that the grid
        // never sees the girders without it.
        kvon::PropertyEditPolicy::Instance()->installPolicyHandler(kvon::ClassType_Girder,
                                                                    std::make_shared<GirderPaths>());
        CityObjectPropertyWidgetTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The expected texts end in m, so the unit is fixed here instead of relying on the
        // application's setting. The base TearDown restores the old one.
        app->SetUnit(kvon::UT_Length, kvon::UOM_Meter);
    }

    void TearDown() override
    {
        // The reverse of SetUp: the panel is destroyed first, and only then is the policy it works
        // with taken away.
        CityObjectPropertyWidgetTest::TearDown();
        kvon::PropertyEditPolicy::Instance()->installPolicyHandler(kvon::ClassType_Girder, nullptr);
    }

    // Finds a row by its JSON path and list index. jsonColumnPath returns the path and sets the
    // index through its second argument; an index of -1 stands for a value outside any list. So
    // the second span's length is Data.Deck.Spans.Length with index 1, while Data.Width needs no
    // index. Rows without a record are passed over.
    QtProperty* at(const wchar_t* path, int index = -1) const
    {
        kvon::FdoPropertyManager* manager = panel->valueManager();
        for (QtProperty* p : manager->properties()) {
            int i = -1;
            const kvon::PropertyData* record = manager->data(p);
            if (record && manager->jsonColumnPath(record->column, i) == path && i == index)
                return p;
        }
        return nullptr;
    }

    // The row the property stands in (group rows nest).
    QString groupOf(const QtProperty* p) const
    {
        // Searches depth first and returns the name of the direct parent, so a span's length gives
        // Spans 1 and not Data. An empty result means not found, which also applies to a row at
        // the top level. The std::function is needed because the lambda calls itself, and the
        // const_cast only satisfies the type that contains() takes.
        std::function<QString(const QList<QtProperty*>&)> find = [&](const QList<QtProperty*>& rows) {
            for (QtProperty* group : rows) {
                if (group->subProperties().contains(const_cast<QtProperty*>(p)))
                    return group->propertyName();
                const QString deeper = find(group->subProperties());
                if (!deeper.isEmpty())
                    return deeper;
            }
            return QString();
        };
        return find(panel->browser()->properties());
    }

    // Parses the text as it is in the database now, so changes pending in the grid do not show. A
    // missing row gives an empty value.
    kvon::Dom storedData() const
    {
        kvon::DatabaseTable rows(db, girderClass);
        return rows.queryID(girderId) ? kvon::Dom::FromJson(rows.get(L"Data").AsUtf8()) : kvon::Dom();
    }

    // A member of the fixture, so it is constructed before SetUp runs and destroyed after
    // TearDown.
    girderjson::Registered registered;
    kvon::ClassID girderClass = -1;
    int64_t girderId = -1, secondId = -1;
};

TEST_F(CityObjectJsonTest, OneGirderShowsItsSubObjectsGroupedAsThePathLevelsAllow)
{
    // Names the bridge reactors give; an empty answer leaves the schema's.
    const auto reactors = doc->bridgeReactors();
    const auto request = reactors->installNewReactor(kvon::BridgeFrameworkReactors::BR_BRIDGECOMP_TRANSLATE_REQUEST,
                                                     kvon::Dom());
    const auto answer = reactors->installNewReactor(kvon::BridgeFrameworkReactors::BR_BRIDGECOMP_TRANSLATE_AVAILABLE,
                                                    kvon::Dom(""));
    std::vector<std::string> asked;
    // Plays the part of whoever answers the translation request. The request holds the name, the
    // class id and the feature id, in that order; the handler puts its reply into the second
    // reactor before it returns. It captures locals by reference, so it has to be unbound before
    // they go, which the last line does.
    request->bindChanged(this, [&](const kvon::Platform::Properties::Property*, const kvon::Dom& value) {
        asked.push_back(value[0].asString());
        EXPECT_EQ(value[1].asInt(), girderClass);
        EXPECT_EQ(value[2].asInt(), girderId);
        // Only Dead gets a name. For Live the reply is empty, and the row must then keep the name
        // it had.
        answer->setValue(kvon::Dom(value[0].asString() == "Dead" ? "Permanent load" : ""));
    });

    select({{girderClass, girderId}}, QStringLiteral("Girder (1)"));
    ASSERT_NE(property(L"Name"), nullptr);

    QtProperty* width = at(L"Data.Width");
    ASSERT_NE(width, nullptr);
    // The girder's table has a Width column too, so the number shows which of the two was read:
    // 2.5 is the one inside the JSON.
    EXPECT_TRUE(width->valueText().startsWith(QStringLiteral("2.5")) && width->valueText().endsWith(QStringLiteral(" m")))
        << width->valueText().toStdString() << ": read at its path, not the table's Width";
    EXPECT_EQ(groupOf(width), QStringLiteral("Data"));
    ASSERT_NE(at(L"Data.Label"), nullptr);
    EXPECT_FALSE(at(L"Data.Label")->isEnabled());
    EXPECT_TRUE(width->isEnabled());
    EXPECT_EQ(at(L"Data.Secret"), nullptr) << "level 0 shows nothing";
    ASSERT_NE(at(L"Data.Built"), nullptr);
    EXPECT_TRUE(at(L"Data.Built")->valueText().contains(QStringLiteral("05:06:07")))
        << at(L"Data.Built")->valueText().toStdString() << ": a stored date-time shows";
    // A member without a value to show still gets its row, with an empty text, rather than being
    // left out.
    ASSERT_NE(at(L"Data.Checked"), nullptr);
    EXPECT_TRUE(at(L"Data.Checked")->valueText().isEmpty());

    // A list of two: one group per element, numbered from 1.
    for (int i : {0, 1}) {
        QtProperty* length = at(L"Data.Deck.Spans.Length", i);
        ASSERT_NE(length, nullptr) << i;
        EXPECT_EQ(groupOf(length), QStringLiteral("Spans %1").arg(i + 1));
        // Members of one element share a group: the first element's Length and Count are both
        // under Spans 1, the second's under Spans 2.
        EXPECT_EQ(groupOf(at(L"Data.Deck.Spans.Count", i)), groupOf(length));
    }
    EXPECT_TRUE(at(L"Data.Deck.Spans.Length", 1)->valueText().startsWith(QStringLiteral("12.5")));
    // A list of one: the plain group name; members of an object described by what it stores.
    ASSERT_NE(at(L"Free.Stops.At", 0), nullptr);
    // With a single element the group carries no number, but the row is still part of a list and
    // is found with index 0, not -1.
    EXPECT_EQ(groupOf(at(L"Free.Stops.At", 0)), QStringLiteral("Stops"));
    ASSERT_NE(at(L"Free.Note"), nullptr);
    EXPECT_EQ(at(L"Free.Note")->valueText(), QStringLiteral("x"));

    // The record at a read-only path: every value read-only, named by the reactors where they answer.
    QtProperty* dead = at(L"Data.Loads.Dead");
    QtProperty* live = at(L"Data.Loads.Live");
    ASSERT_TRUE(dead && live);
    EXPECT_FALSE(dead->isEnabled());
    EXPECT_FALSE(live->isEnabled());
    EXPECT_EQ(dead->propertyName(), QStringLiteral("Permanent load"));
    EXPECT_EQ(live->propertyName(), QStringLiteral("Live"));
    EXPECT_EQ(groupOf(dead), QStringLiteral("Loads"));
    // Comparing the whole list shows that the request was raised for these two names only, once
    // each and in this order, although the grid shows many other rows.
    EXPECT_EQ(asked, (std::vector<std::string>{"Dead", "Live"}));

    // Two girders: no JSON attributes.
    select({{girderClass, girderId}, {girderClass, secondId}}, QStringLiteral("Girder (2)"));
    // JSON rows belong to one feature's data, so they disappear with a second girder, while the
    // ordinary Name column stays.
    EXPECT_EQ(at(L"Data.Width"), nullptr);
    EXPECT_NE(property(L"Name"), nullptr);
    // The handler is registered under this and refers to asked and answer, which end with the test
    // body.
    request->unbind(this);
}

TEST_F(CityObjectJsonTest, EditsAreWrittenAtTheirPathAndListIndexAsOneUndoStep)
{
    select({{girderClass, girderId}}, QStringLiteral("Girder (1)"));
    // Index 1 is the second span. The first one is checked afterwards too, since an edit that
    // ignored the index could write to the wrong element.
    QtProperty* second = at(L"Data.Deck.Spans.Length", 1);
    ASSERT_NE(second, nullptr);
    type(second, QStringLiteral("20"));
    // A second pending edit, in an ordinary column. One click on Update has to write both the JSON
    // and the name, and leave one undo step.
    type(property(L"Name"), QStringLiteral("Main girder"));
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);

    const kvon::Dom data = storedData();
    EXPECT_DOUBLE_EQ(data["Deck"]["Spans"][1]["Length"].asDouble(), 20.0);
    EXPECT_DOUBLE_EQ(data["Deck"]["Spans"][0]["Length"].asDouble(), 10.0);
    kvon::DatabaseTable rows(db, girderClass);
    ASSERT_TRUE(rows.queryID(girderId));
    EXPECT_EQ(rows.get(L"Name").AsString(), L"Main girder");
    // The text of the JSON column that was not edited is compared character by character, so even
    // reformatting it would be noticed.
    EXPECT_EQ(rows.get(L"Free").AsUtf8(), girderjson::storedFree());
    EXPECT_EQ(checkpoints(QStringLiteral("Edit feature properties")), 1u);
    ASSERT_TRUE(oriv::test::waitFor([&] {
        QtProperty* p = at(L"Data.Deck.Spans.Length", 1);
        return p && p->valueText().startsWith(QStringLiteral("20"));
    }));

    doc->UndoSomething();
    // Queried again because the undo changed the row after it was last read.
    ASSERT_TRUE(rows.queryID(girderId));
    EXPECT_EQ(rows.get(L"Data").AsUtf8(), girderjson::storedData()) << "one undo restores the stored text";
    EXPECT_EQ(rows.get(L"Name").AsString(), L"G1");
}

// A point of interest, of the standard class a new model has, whose
// further attributes hold nested objects and a list: shown as nested rows,
// edited, written back.
class CityObjectExtendedTest : public CityObjectPropertyWidgetTest {
protected:
    // The sample data covers the awkward shapes: two objects both named geo under different
    // parents, a list of objects, and a member named x.y beside an object x with a member y, whose
    // paths read the same.
    static const char* stored()
    {
        return R"({"address": {"city": "Graz", "geo": {"lat": 47.07}}, "owner": {"geo": {"lat": 1.5}},)"
               R"( "floors": 3, "rooms": [{"area": 12.5}, {"area": 20}], "x.y": 7, "x": {"y": 8}})";
    }

    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        // Uses the columns of the standard class instead of a list of its own. If the type were
        // missing, placeClass would stay -1 and the assertion would stop the set-up.
        for (const kvon::StandardClasses::Class& c : kvon::StandardClasses::List())
            if (c.type == kvon::ClassType_PointOfInterest)
                placeClass = db.AddClass(c.name, c.type, c.columns, &error);
        ASSERT_GE(placeClass, 0) << error.toStdString();
        for (const char* name : {"P1", "P2"}) {
            kvon::CityObject row(&db, placeClass);
            row.set(L"Name", QString::fromLatin1(name).toStdWString());
            // True only in the first round, so P1 holds the nested attributes and P2 has none.
            if (placeIds.empty())
                row.set(kvon::CityFeature::_ExtendedAttributes(), fdo::Value(std::string(stored())));
            row.setExtent(kvon::BBox2d(kvon::Vec2d(500000.0, 5500000.0), kvon::Vec2d(500001.0, 5500001.0)));
            placeIds.push_back(row.insert());
            ASSERT_GE(placeIds.back(), 0);
        }
        ASSERT_TRUE(db.CommitChanges("Places", 0));
    }

    // Works like the lookup for the girder. It returns the first match, so it cannot tell the two
    // rows for x.y apart; the test searches for those itself.
    QtProperty* at(const wchar_t* path, int index = -1) const
    {
        kvon::FdoPropertyManager* manager = panel->valueManager();
        for (QtProperty* p : manager->properties()) {
            int i = -1;
            const kvon::PropertyData* record = manager->data(p);
            if (record && manager->jsonColumnPath(record->column, i) == path && i == index)
                return p;
        }
        return nullptr;
    }

    // The names of the rows from the top down to the property's own group.
    QStringList rowsAbove(const QtProperty* p) const
    {
        // Appends to chain only on the branch that holds the row. Each branch starts a fresh list
        // with its own name, so a dead end leaves nothing behind. For address.geo.lat the inner
        // call returns address, geo, and the outer one puts it after the column's name. The comma
        // expressions append first and then return true.
        std::function<bool(QtProperty*, QStringList&)> find = [&](QtProperty* row, QStringList& chain) {
            if (row->subProperties().contains(const_cast<QtProperty*>(p)))
                return chain << row->propertyName(), true;
            for (QtProperty* sub : row->subProperties()) {
                QStringList deeper{row->propertyName()};
                if (find(sub, deeper))
                    return chain << deeper, true;
            }
            return false;
        };
        for (QtProperty* top : panel->browser()->properties()) {
            QStringList chain;
            if (find(top, chain))
                return chain;
        }
        return {};
    }

    // Parsed from the database at the time of the call; the first place is the one with the
    // attributes.
    kvon::Dom storedNow() const
    {
        kvon::DatabaseTable rows(db, placeClass);
        return rows.queryID(placeIds.front())
                   ? kvon::Dom::FromJson(rows.get(kvon::CityFeature::_ExtendedAttributes()).AsUtf8())
                   : kvon::Dom();
    }

    kvon::ClassID placeClass = -1;
    std::vector<int64_t> placeIds;
};

TEST_F(CityObjectExtendedTest, NestedAttributesShowAsNestedRowsAndAnEditIsWrittenAtItsPathAsOneStep)
{
    select({{placeClass, placeIds.front()}}, QStringLiteral("PointOfInterest (1)"));
    EXPECT_EQ(property(kvon::CityFeature::_ExtendedAttributes().c_str()), nullptr) << "no row of JSON text";

    const std::wstring top = kvon::CityFeature::_ExtendedAttributes();
    // Paths start with the name of the column that holds the JSON, followed by the member names.
    QtProperty* city = at((top + L".address.city").c_str());
    QtProperty* lat = at((top + L".address.geo.lat").c_str());
    QtProperty* ownerLat = at((top + L".owner.geo.lat").c_str());
    QtProperty* floors = at((top + L".floors").c_str());
    ASSERT_TRUE(city && lat && ownerLat && floors);
    EXPECT_EQ(city->valueText(), QStringLiteral("Graz"));
    EXPECT_TRUE(lat->valueText().startsWith(QStringLiteral("47.07"))) << lat->valueText().toStdString();
    EXPECT_EQ(floors->valueText(), QStringLiteral("3"));
    const QString t = QString::fromStdWString(top);
    EXPECT_EQ(rowsAbove(floors), QStringList{t});
    EXPECT_EQ(rowsAbove(city), (QStringList{t, QStringLiteral("address")}));
    EXPECT_EQ(rowsAbove(lat), (QStringList{t, QStringLiteral("address"), QStringLiteral("geo")}));
    EXPECT_EQ(rowsAbove(ownerLat), (QStringList{t, QStringLiteral("owner"), QStringLiteral("geo")}))
        << "two objects of one name keep rows of their own";
    // A name with a dot is no path: shown as it is, read-only, under its object,
    // beside the member its path names.
    QtProperty* dotted = nullptr;
    // Both rows report the same path, so they are told apart by the name shown: the dotted member
    // is called x.y, the nested one is not. The conditional picks which of the two pointers is
    // assigned.
    QtProperty* nested = nullptr;
    for (QtProperty* p : panel->valueManager()->properties()) {
        int i = -1;
        const kvon::PropertyData* record = panel->valueManager()->data(p);
        if (record && panel->valueManager()->jsonColumnPath(record->column, i) == top + L".x.y")
            (p->propertyName() == QStringLiteral("x.y") ? dotted : nested) = p;
    }
    ASSERT_TRUE(dotted && nested);
    EXPECT_EQ(dotted->valueText(), QStringLiteral("7"));
    // Written by its path, this row's edit would name the member y inside x instead. It therefore
    // has to be locked, while the nested row stays editable.
    EXPECT_FALSE(dotted->isEnabled());
    EXPECT_EQ(rowsAbove(dotted), QStringList{t});
    EXPECT_EQ(nested->valueText(), QStringLiteral("8"));
    EXPECT_TRUE(nested->isEnabled());
    EXPECT_EQ(rowsAbove(nested), (QStringList{t, QStringLiteral("x")}));
    ASSERT_TRUE(at((top + L".rooms.area").c_str(), 1));
    EXPECT_EQ(rowsAbove(at((top + L".rooms.area").c_str(), 1)), (QStringList{t, QStringLiteral("rooms 2")}));

    // No selection by a sub-object's attribute: it is no column of the class.
    panel->browser()->setCurrentProperty(city);
    // Selecting equal features needs a column to compare. For a nested attribute there is none, so
    // the selection must remain the single place.
    panel->onSelectEqual();
    EXPECT_EQ(doc->GetSelectionSet()->queryCount(), 1u);

    type(city, QStringLiteral("Wien"));
    // Two edits at different depths, one inside a list, are pending together and go out with one
    // Update.
    type(at((top + L".rooms.area").c_str(), 1), QStringLiteral("25"));
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    const kvon::Dom edited = storedNow();
    EXPECT_EQ(edited["address"]["city"].asString(), "Wien");
    EXPECT_DOUBLE_EQ(edited["rooms"][1]["area"].asDouble(), 25.0);
    // The neighbours of the edited values are checked as well: the other room, the other geo
    // object, and both members that read as x.y must come through the rewriting of the JSON
    // unchanged.
    EXPECT_DOUBLE_EQ(edited["rooms"][0]["area"].asDouble(), 12.5);
    EXPECT_DOUBLE_EQ(edited["owner"]["geo"]["lat"].asDouble(), 1.5);
    EXPECT_EQ(edited["x.y"].asInt(), 7);
    EXPECT_EQ(edited["x"]["y"].asInt(), 8);
    EXPECT_EQ(checkpoints(QStringLiteral("Edit feature properties")), 1u);
    ASSERT_TRUE(oriv::test::waitFor([&] {
        QtProperty* p = at((top + L".address.city").c_str());
        return p && p->valueText() == QStringLiteral("Wien");
    })) << "the grid reads the edit back";

    doc->UndoSomething();
    // Compares the parsed values, so spacing and number format in the stored text do not matter
    // here.
    EXPECT_EQ(storedNow(), kvon::Dom::FromJson(stored())) << "one undo takes the edit back";

    // Two places: the further attributes are not shown.
    select({{placeClass, placeIds[0]}, {placeClass, placeIds[1]}}, QStringLiteral("PointOfInterest (2)"));
    EXPECT_EQ(at((top + L".address.city").c_str()), nullptr);
    EXPECT_EQ(property(top.c_str()), nullptr);
}

namespace {

// Records which bridges the commit hands to the bridge service.
struct RecordingBridgeService : kvon::ModelCore::IBridgeExtendedServices {
    // Does nothing; the test looks only at the two calls below.
    void updateBridgeExtensionData(const kvon::ModelCore::FeatureIdentifier&, int64_t,
                                   const std::vector<kvon::ClassFeatureID>&) override
    {
    }
    // Notes the bridge and reports success, so that the commit carries on as with a real service.
    bool regenerateVolumes(int64_t, const kvon::ClassFeatureID& bridge) override
    {
        volumes.push_back(bridge);
        return true;
    }
    bool updateDimensions(int64_t, const kvon::ModelCore::FeatureIdentifier& bridge) override
    {
        dimensions.push_back(bridge.classFeatureID);
        return true;
    }
    std::vector<kvon::ClassFeatureID> volumes, dimensions;
};

// Answers one dependent feature for whatever changed.
struct DependentRoadsService : kvon::IRoadsAppServices {
    void collectChangedClassIDs(const std::set<kvon::ClassFeatureID>&, std::vector<short>&) override {}
    void collectChangedRegions(const std::set<kvon::ClassFeatureID>&, std::map<short, std::vector<kvon::BBox2d>>&,
                               const kvon::BBox2d&) override
    {
    }
    std::set<kvon::ClassFeatureID> collectDependentFeatures(const kvon::Database*,
                                                            const std::map<short, std::vector<int64_t>>& changed) override
    {
        // Keeps the question so that the test can check it, then gives the same answer whatever
        // was asked. The dependent feature has to be set before the commit.
        asked = changed;
        return {dependent};
    }
    kvon::ClassFeatureID dependent;
    std::map<short, std::vector<int64_t>> asked;
};

// Registers a service for the test's length, putting back the one before.
template <typename Interface>
struct ScopedService {
    // The earlier service is fetched in the initialiser, before the slot is cleared; the other way
    // round it could no longer be found. The shared pointer keeps it alive while it is not
    // registered.
    explicit ScopedService(std::shared_ptr<Interface> service)
        : previous(kvon::DynamicServiceManager::getService<Interface>())
    {
        auto& services = kvon::DynamicServiceManager::instance();
        services.unRegisterService(typeid(Interface));
        services.registerService(std::move(service), typeid(Interface));
    }
    // Clears the slot in any case and fills it only if there was a service before, so an interface
    // that had none ends with none.
    ~ScopedService()
    {
        auto& services = kvon::DynamicServiceManager::instance();
        services.unRegisterService(typeid(Interface));
        if (previous)
            services.registerService(previous, typeid(Interface));
    }
    std::shared_ptr<Interface> previous;
};

// Throws when no class has the type, so the caller always gets a valid reference and a gap in the
// list fails the test at once.
const kvon::StandardClasses::Class& standardClass(kvon::ClassType type)
{
    for (const kvon::StandardClasses::Class& c : kvon::StandardClasses::List())
        if (c.type == type)
            return c;
    throw std::logic_error("no standard class of the type");
}

} // namespace

// What a commit brings up to date beside the rows: the model core's cached
// features, the bridge of an edited part, transportation units, the
// features that depend on the written ones and the selection at the
// model's time.
class CityObjectCommitEffectsTest : public CityObjectPropertyWidgetTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        for (kvon::ClassType type : {kvon::Bridge::ClassTypeNumber, kvon::Bridge::GirderClassType}) {
            const kvon::StandardClasses::Class& c = standardClass(type);
            ASSERT_GE(db.AddClass(c.name, c.type, c.columns, &error), 0) << error.toStdString();
        }
        // AddClass is only checked for failure in the loop; the ids are then fetched by name,
        // since the loop treats both classes alike.
        bridgeClass = db.GetClassID(L"Bridge");
        girderClass = db.GetClassID(L"Girder");
        kvon::CityObject bridge(&db, bridgeClass);
        bridge.set(L"Name", std::wstring(L"B1"));
        bridgeId = bridge.insert();
        kvon::CityObject girder(&db, girderClass);
        girder.set(L"Name", std::wstring(L"G1"));
        girder.set(L"Depth", 1.0);
        // The parent GUID ties the girder to its bridge. It is what lets an edit of the girder
        // lead to the bridge whose calls are recorded.
        girder.setParentGuid(bridge.getGuid());
        girderId = girder.insert();
        ASSERT_GE(bridgeId, 0);
        ASSERT_GE(girderId, 0);

        using kvon::TransportationUnitSupport;
        railClass = db.AddClass(L"Railway", kvon::ClassType_Railway,
                                {{L"Name", fdo::DataType_String},
                                 {TransportationUnitSupport::_TransportationUnitName(), fdo::DataType_String},
                                 {TransportationUnitSupport::_TransportationUnitIndex(), fdo::DataType_Int32}},
                                &error);
        ASSERT_GE(railClass, 0) << error.toStdString();
        // Two units: rails[0] to rails[2] are U1 with the places -1, 0 and 1, rails[3] and
        // rails[4] are U2 with 0 and 1. Places 0 and 1 exist in both, so joining the units cannot
        // simply keep the numbers.
        const std::pair<const wchar_t*, int> tracks[] = {{L"U1", -1}, {L"U1", 0}, {L"U1", 1}, {L"U2", 0}, {L"U2", 1}};
        for (const auto& [unit, index] : tracks) {
            kvon::CityObject row(&db, railClass);
            row.set(TransportationUnitSupport::_TransportationUnitName(), std::wstring(unit));
            row.set(TransportationUnitSupport::_TransportationUnitIndex(), index);
            rails.push_back(row.insert());
            ASSERT_GE(rails.back(), 0);
        }

        datedClass = db.AddClass(L"Monument", kvon::ClassType_CityFurniture,
                                 {{L"Name", fdo::DataType_String},
                                  {kvon::CityObject::_CreationDate(), fdo::DataType_DateTime},
                                  {kvon::CityObject::_TerminationDate(), fdo::DataType_DateTime}},
                                 &error);
        ASSERT_GE(datedClass, 0) << error.toStdString();
        // Pulled down in 2000; standing since 2001.
        for (const auto& [created, terminated] : {std::pair<const wchar_t*, const wchar_t*>{L"1990-01-01", L"2000-01-01"},
                                                  {L"2001-01-01", nullptr}}) {
            kvon::CityObject row(&db, datedClass);
            row.set(kvon::CityObject::_CreationDate(), std::wstring(created));
            // Without an end date the column is left unset, which stands for a feature that still
            // exists.
            if (terminated)
                row.set(kvon::CityObject::_TerminationDate(), std::wstring(terminated));
            dated.push_back(row.insert());
            ASSERT_GE(dated.back(), 0);
        }
        ASSERT_TRUE(db.CommitChanges("Commit effects", 0));
    }

    void SetUp() override
    {
        CityObjectPropertyWidgetTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Other tests replace the bridge part policies; these are the program's.
        kvon::PropertyEditPolicy::Instance()->configure();
        app->SetUnit(kvon::UT_Length, kvon::UOM_Meter);
    }

    void commit(QtProperty* p, const QString& text)
    {
        ASSERT_NE(p, nullptr);
        // A fatal failure inside type() would only leave type(); the wrapper ends this helper as
        // well, so Update is not clicked on an edit that was not made.
        ASSERT_NO_FATAL_FAILURE(type(p, text));
        QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    }

    // Asks the cache on each call instead of keeping a pointer, as an object fetched earlier may
    // still hold the values from before an edit.
    std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> girderModel() const
    {
        return kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IBridgeModelComponent>(
            doc->sessionHandler(), kvon::ClassFeatureID(girderClass, girderId));
    }

    kvon::ClassID bridgeClass = -1, girderClass = -1, railClass = -1, datedClass = -1;
    int64_t bridgeId = -1, girderId = -1;
    std::vector<int64_t> rails, dated;
};

TEST_F(CityObjectCommitEffectsTest, AnEditedPartIsReadAnewByTheModelCoreAndItsBridgeRebuiltWhenItsShapeChanged)
{
    auto service = std::make_shared<RecordingBridgeService>();
    ScopedService<kvon::ModelCore::IBridgeExtendedServices> registered(service);
    // Loads the girder into the cache before anything is edited. Without this, the later reads
    // would fetch it fresh from the database and could not show whether the commit refreshes the
    // cache.
    const std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> before = girderModel();
    ASSERT_NE(before, nullptr);
    EXPECT_DOUBLE_EQ(before->dimension(L"Depth"), 1.0);
    select({{girderClass, girderId}}, QStringLiteral("Girder (1)"));

    // A name shapes nothing: the bridge is left alone.
    commit(property(L"Name"), QStringLiteral("Edge girder"));
    EXPECT_EQ(girderModel()->name(), L"Edge girder") << "the cached girder is stale";
    EXPECT_TRUE(service->volumes.empty());

    // The first commit rebuilds the grid, so the test makes sure that the row is there before it
    // is edited.
    ASSERT_TRUE(oriv::test::waitFor([&] { return property(L"Depth") != nullptr; }));
    commit(property(L"Depth"), QStringLiteral("1.75"));
    EXPECT_DOUBLE_EQ(girderModel()->dimension(L"Depth"), 1.75) << "the cached girder is stale";
    const std::vector<kvon::ClassFeatureID> bridge{{bridgeClass, bridgeId}};
    // Both calls must name the bridge and not the edited girder, and each must be made exactly
    // once for the one changed depth.
    EXPECT_EQ(service->volumes, bridge);
    EXPECT_EQ(service->dimensions, bridge);
}

TEST_F(CityObjectCommitEffectsTest, AUnitRenamedIntoAnotherJoinsItWithEveryMemberInItsOwnPlace)
{
    using kvon::TransportationUnitSupport;
    // Selects just one track of U2, yet the title counts two: the rename then applies to both of
    // its members.
    doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace, {{railClass, rails[3]}});
    // The panel takes the whole unit.
    ASSERT_TRUE(oriv::test::waitFor([&] { return panel->nameLabel()->text() == QStringLiteral("Railway (2)"); }))
        << panel->nameLabel()->text().toStdString();
    commit(property(TransportationUnitSupport::_TransportationUnitName().c_str()), QStringLiteral("U1"));

    // A multiset keeps duplicates, so two tracks in one place would be seen. The five tracks must
    // fill the places -2 to 2 without a gap: three from U1 and two from U2. Which track takes
    // which place is left open.
    std::multiset<int> indexes;
    kvon::DatabaseTable rows(db, railClass);
    for (int64_t id : rails) {
        ASSERT_TRUE(rows.queryID(id));
        EXPECT_EQ(rows.get(TransportationUnitSupport::_TransportationUnitName()).AsString(), L"U1");
        indexes.insert(int(rows.get(TransportationUnitSupport::_TransportationUnitIndex()).AsInt64()));
    }
    EXPECT_EQ(indexes, (std::multiset<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(checkpoints(QStringLiteral("Edit feature properties")), 1u);
    // A single undo has to take back the renaming and the renumbering together; rails[0] had the
    // place -1 at the start.
    doc->UndoSomething();
    ASSERT_TRUE(rows.queryID(rails[0]));
    EXPECT_EQ(rows.get(TransportationUnitSupport::_TransportationUnitIndex()).AsInt64(), -1) << "one undo step";
}

TEST_F(CityObjectCommitEffectsTest, FeaturesThatDependOnTheWrittenOnesAreToldWithThem)
{
    auto roads = std::make_shared<DependentRoadsService>();
    // A building that is neither selected nor edited, so a signal about it goes back to the
    // service's answer.
    roads->dependent = {buildingClass, buildings[2]};
    ScopedService<kvon::IRoadsAppServices> registered(roads);
    // Has to exist before the commit, since a spy records only what is emitted while it is
    // connected.
    QSignalSpy told(doc, &kvon::KvonDocument::FeatureChanged);
    select({{buildingClass, buildings[0]}}, QStringLiteral("Building (1)"));
    commit(property(L"Height"), QStringLiteral("12"));

    // The service must be asked about the written building alone, under its class id narrowed to
    // the short that the interface uses as key.
    EXPECT_EQ(roads->asked, (std::map<short, std::vector<int64_t>>{{short(buildingClass), {buildings[0]}}}));
    ASSERT_TRUE(oriv::test::waitFor([&] {
        // The first argument of the signal is the class id and the second the feature id; other
        // signals may come before or after, so all are searched.
        for (const QList<QVariant>& signal : told)
            if (signal.at(0).toInt() == buildingClass && signal.at(1).toLongLong() == buildings[2])
                return true;
        return false;
    })) << "the dependent feature was not told";
}

TEST_F(CityObjectCommitEffectsTest, TheSelectionKeepsWhatStandsAtTheModelsTime)
{
    // In the middle of 2005 the first monument, gone since 2000, no longer stands, while the
    // second, from 2001, does. Both can still be selected; it is the commit that drops the first
    // from the selection, after writing the name to both.
    model->setGenerationTime(QDateTime(QDate(2005, 6, 1), QTime(12, 0)));
    select({{datedClass, dated[0]}, {datedClass, dated[1]}}, QStringLiteral("Monument (2)"));
    commit(property(L"Name"), QStringLiteral("Statue"));

    std::vector<int64_t> selected;
    doc->GetSelectionSet()->getFeatureSet(datedClass).queryFeatureIDs(selected);
    EXPECT_EQ(selected, std::vector<int64_t>{dated[1]});
    kvon::DatabaseTable rows(db, datedClass);
    ASSERT_TRUE(rows.queryID(dated[0]));
    EXPECT_EQ(rows.get(L"Name").AsString(), L"Statue") << "both were written";
}

TEST_F(CityObjectCommitEffectsTest, AnOverlaysEditedOffsetMovesItsFootprintKeepingItsSize)
{
    const kvon::ClassID overlayClass = kvon::TerrainOverlaySupport::GetOverlayClassID(db);
    ASSERT_GE(overlayClass, 0);
    const int64_t park = kvon::DatabaseTable(db, overlayClass).queryIDs().front();
    const kvon::ClassFeatureID overlay(overlayClass, park);
    kvon::TerrainOverlayConfig before;
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, db, before));
    select({overlay}, QStringLiteral("TerrainOverlay (1)"));
    // The offset is typed as a plain decimal with three places. Format f avoids the exponent and
    // the rounding to six digits that the default would bring to large coordinates. The length
    // unit is metres from SetUp, so the typed number is stored unconverted.
    commit(property(kvon::TerrainBase::_OffsetX().c_str()), QString::number(before.position.x + 500.0, 'f', 3));

    kvon::TerrainOverlayConfig after;
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, db, after));
    EXPECT_NEAR(after.position.x, before.position.x + 500.0, 1e-6);
    EXPECT_NEAR(after.position.y, before.position.y, 1e-6);
    // A shift must change the x position only: y and the scale in the matrix stay as they were.
    EXPECT_NEAR(after.matrix(0, 0), before.matrix(0, 0), 1e-6) << "its size is kept";
    const kvon::BBox2d extent = kvon::DatabaseTable(db, overlayClass).queryExtent(kvon::DatabaseTable::CreateFilterByID(park));
    // The stored extent has to move along with the placement; its lower x edge is the overlay's
    // position, so it too is 500 further on.
    EXPECT_NEAR(extent.min[0], before.position.x + 500.0, 1e-6);
}
