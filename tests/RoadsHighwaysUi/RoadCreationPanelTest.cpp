// The road-creation panel in the property stack while a road draw tool of
// the roads plug-in (loaded as the application loads it) is active: the
// model's design standards give the speed, radius and spiral rows, a value
// outside the standards is refused, and a ramp tool shows its own set.

#include "RoadsPluginStudioFixture.h"
#include "StackRowSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/StyleManager.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/SharedPanels/IPanelView.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using namespace stackrows;
using kvon::uiplatform::stack::Stack;

// Each test switches draw tools on through activate() and reads the result back from the rows of
// the property stack by their visible label. The fixture owns the tools it creates, while the
// view's tool manager works with raw pointers to them, so the two must be separated again in
// TearDown() before the tools are destroyed.
class RoadCreationPanelTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        // A fatal assertion inside the base SetUp() only returns from that function, so it has to
        // be checked here or the rest would run on a half-built application.
        ASSERT_FALSE(HasFatalFailure());
        // The shipped standards and panel layouts, where the application reads them.
        for (const char* sub : {"Standards", "styles/panels"}) {
            // The macro must expand to a string literal, because it is joined with "/" at compile
            // time.
            const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/") + QLatin1String(sub));
            // QDir::Files lists plain files of this one folder only; subfolders are not copied. A
            // missing or empty folder gives an empty list, so nothing fails here and the error
            // shows up later in the row values.
            for (const QString& name : shipped.entryList(QDir::Files)) {
                QFile file(shipped.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
                writeFile(QStringLiteral("Resources/%1/%2").arg(QLatin1String(sub), name), file.readAll());
            }
        }
        ASSERT_NO_FATAL_FAILURE(openDocument());
        ASSERT_TRUE(kvon::StackFeature::IsFeatureEnabled());
        // The expected row values in the tests, such as 50 km/h with a 180 m radius and a 30 m
        // spiral, depend on this choice of standards.
        app->ActiveDocument()->Model()->SetRoadDesignStandards(QStringLiteral("AASHTO_Metric_2011"));
    }
    void TearDown() override
    {
        // The manager is null when SetUp() stopped before there was a studio view; then there is
        // nothing to detach from and the tools are just destroyed.
        if (kvon::ToolManager* tools = toolManager())
            for (auto& tool : tools_)
                tools->RemoveTool(tool.get());
        // The tools go after they are removed from the manager and before the base class takes the
        // application down.
        tools_.clear();
        RoadsPluginStudioFixture::TearDown();
        // The switch is static and outlives the fixture, so it is turned off for whatever test
        // runs next in this process.
        kvon::StackFeature::SetFeatureEnabled(false);
    }
    kvon::ToolManager* toolManager() const
    {
        // A dynamic_cast of a null view is null again, so a missing application, a missing view
        // and a view of another type all end in the same null result.
        auto* view = app ? dynamic_cast<StudioView*>(app->ActiveDocumentView()) : nullptr;
        return view ? view->GetToolManager() : nullptr;
    }
    // Writes a tool definition, loads it and makes the tool active. The flags are pasted as raw
    // JSON in front of "GeometryType", so they must be empty or end with a comma:
    // "ComponentBased": true, gives {"Tool": {"ComponentBased": true, "GeometryType": ... Calling
    // it again with the same name writes the same file path.
    kvon::DrawToolBase* activate(const char* name, const char* flags)
    {
        const QString file = QStringLiteral("DrawTools/%1.json").arg(QLatin1String(name));
        writeFile(file, QByteArray(R"({"Tool": {)") + flags
                            + R"( "GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"}}})");
        bool skip = false;
        std::shared_ptr<kvon::DrawToolSettings> settings = kvon::DrawToolSettings::LoadFromFile(
            app->ActiveDocument()->Model()->Db(), folder.filePath(file).toStdWString().c_str(), skip);
        // The function returns a value, so the ASSERT macros, which need a void function, cannot
        // be used; a failure is recorded and the code goes on.
        EXPECT_NE(settings, nullptr);
        // Earlier tools stay in the vector until TearDown(), so pointers returned by earlier calls
        // remain valid after another tool is activated. Growing the vector moves the unique_ptrs,
        // not the tools.
        tools_.emplace_back(kvon::DrawToolFactory::CreateDrawTool(kvon::ClassType_Road, settings));
        toolManager()->ActivateTool(tools_.back().get());
        return tools_.back().get();
    }

    std::vector<std::unique_ptr<kvon::DrawToolBase>> tools_;
};

TEST_F(RoadCreationPanelTest, TheStandardsGiveTheRowsRefuseASpeedOutsideThemAndARampAddsItsStartAngle)
{
    kvon::DrawToolBase* component = activate("Component", R"("ComponentBased": true,)");
    // The rows are polled for, and this first wait also makes sure that the plain checks below
    // read a filled panel.
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Design Speed")) == QLatin1String("50 km/h"); }))
        << shown(QStringLiteral("Design Speed")).toStdString();
    EXPECT_EQ(shown(QStringLiteral("Design Standards")), QStringLiteral("AASHTO_Metric_2011"));
    // The creation method stands above every shared panel.
    const auto sortKey = [](const std::string& tag) {
        const auto shared = kvon::StackFeature::Get()->getSharedPanel(tag);
        return shared && shared->getPanelView() ? shared->getPanelView()->panel().getStackSortKey() : std::string();
    };
    const std::string methodKey = sortKey("creationMethod");
    // An empty string sorts before any other, so without this check a missing creation method
    // panel would pass every comparison below.
    ASSERT_FALSE(methodKey.empty());
    // Walks the numeric range of the enum, both ends included. Ids without a panel or view give an
    // empty key and are skipped.
    for (int id = kvon::StackFeature::Advanced; id <= kvon::StackFeature::Contours; ++id) {
        const std::string key = sortKey(kvon::StackFeature::GetPanelTag(kvon::StackFeature::SharedPanelId(id)));
        if (!key.empty()) {
            EXPECT_LT(methodKey, key) << id;
        }
    }
    EXPECT_EQ(shown(QStringLiteral("Curve Radius")), QStringLiteral("180.00 m"));
    EXPECT_EQ(shown(QStringLiteral("Spiral Length")), QStringLiteral("30.00 m"));
    EXPECT_TRUE(shown(QStringLiteral("Start Angle")).isEmpty()) << "only ramps have a start angle";

    type(QStringLiteral("Design Speed"), QStringLiteral("29.9"));
    // A refusal has no change to wait for, so pending events are run once and the radius must
    // still be the one for 50 km/h.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(QStringLiteral("Curve Radius")), QStringLiteral("180.00 m")) << "29.9 is below the standards";

    // An accepted value after the refused one shows that the row still takes input. Radius and
    // spiral both follow the speed: 180 m and 30 m become 120 m and 25 m.
    type(QStringLiteral("Design Speed"), QStringLiteral("40"));
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Curve Radius")) == QLatin1String("120.00 m"); }))
        << shown(QStringLiteral("Curve Radius")).toStdString();
    EXPECT_EQ(shown(QStringLiteral("Spiral Length")), QStringLiteral("25.00 m"));

    // The creation method switches the tool's layout.
    QRadioButton* byElement = nullptr;
    for (QRadioButton* button : Stack::Instance()->getQWidget()->findChildren<QRadioButton*>(QStringLiteral("m_RadioButton")))
        if (button->text() == QLatin1String("Element Based"))
            byElement = button;
    ASSERT_NE(byElement, nullptr);
    // The search covers the parent of this one radio button, so a count of one also means that the
    // methods do not share a container with all their icons in it.
    EXPECT_EQ(byElement->parentWidget()->findChildren<QWidget*>(QStringLiteral("m_IconButton")).size(), 1)
        << "each method has its help icon";
    EXPECT_FALSE(byElement->isChecked());
    byElement->click();
    EXPECT_TRUE(roadsplugintest::roadToolIsElementBased(component));

    // The assembly row's link opens the browser, where each click sets the
    // tool's assembly and a change of the selected style sets it and closes
    // the browser.
    kvon::LinkImageQWidget* assembly = nullptr;
    // Hidden link rows may exist in the stack as well, so only a visible one counts; if several
    // are visible, the last one found is used.
    for (QWidget* child : Stack::Instance()->getQWidget()->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<kvon::LinkImageQWidget*>(child); found && found->isVisible())
            assembly = found;
    ASSERT_NE(assembly, nullptr);
    auto* link = assembly->findChild<QPushButton*>(QStringLiteral("m_pushButtonLeft"));
    ASSERT_NE(link, nullptr);
    // The row names the assembly the tool draws with from the start.
    EXPECT_EQ(link->text().trimmed(), QStringLiteral("Two Lane Urban"));
    QTest::mouseClick(link, Qt::LeftButton);
    kvon::KvonDocument* doc = app->ActiveDocument();
    // Two clicks in a row with different styles show that a click leaves the browser open and
    // connected.
    for (const char* style : {"Component/Four Lane Divided", "Component/Two Lane Rural"}) {
        Q_EMIT doc->StyleClicked(std::string(style));
        EXPECT_EQ(component->DrawStyle(), QString::fromLatin1(style).toStdWString());
    }
    Q_EMIT doc->SelectedStyleChanged(std::string("Component/Two Lane Urban"));
    EXPECT_EQ(component->DrawStyle(), L"Component/Two Lane Urban");
    // The same signal that changed the style above must now have no effect, so the style set by
    // the selection change stays.
    Q_EMIT doc->StyleClicked(std::string("Component/Four Lane Divided"));
    EXPECT_EQ(component->DrawStyle(), L"Component/Two Lane Urban") << "the browser is closed";

    // A ramp tool brings the ramp set with its start angle.
    activate("Ramp", R"("ComponentBased": true, "Configuration": {"IsRamp": true},)");
    // This row was empty for the component tool, so any text in it marks the moment the stack has
    // changed over to the ramp tool.
    EXPECT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Start Angle")).isEmpty(); }))
        << Stack::Instance()->getAssetType();
    EXPECT_EQ(shown(QStringLiteral("Start Angle")), QStringLiteral("0.0000 °"));
    EXPECT_EQ(Stack::Instance()->getAssetType(), "Ramp"); // the stack title

    // In miles per hour the standards' 30 km/h is 18.64 mph: 18 is refused,
    // 20 (32.2 km/h) takes the 40 km/h curve.
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Speed, kvon::UOM_MilePerHour);
    Q_EMIT app->UnitsChanged();
    // The typed number is meant in the unit on display, so the row must show mph before anything
    // is entered. 18 mph is about 29.0 km/h, just under the limit.
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Design Speed")).endsWith(QLatin1String("mph")); }))
        << shown(QStringLiteral("Design Speed")).toStdString();
    type(QStringLiteral("Design Speed"), QStringLiteral("18"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(QStringLiteral("Curve Radius")), QStringLiteral("180.00 m"));
    type(QStringLiteral("Design Speed"), QStringLiteral("20"));
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Curve Radius")) == QLatin1String("120.00 m"); }))
        << shown(QStringLiteral("Curve Radius")).toStdString();
    // The unit is set through a static call and not on the fixture, so it is put back for later
    // tests that expect km/h.
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Speed, kvon::UOM_KilometerPerHour);
}

} // namespace

namespace {

// A drawing that goes on from a component road keeps that road's assembly:
// the assembly row names its catalogue style, or "Customized Assembly" when
// the road's own differs from every one; a new road shows the tool's again.
TEST_F(RoadCreationPanelTest, TheAssemblyRowNamesTheAssemblyOfTheRoadADrawingGoesOnFrom)
{
    ASSERT_NO_FATAL_FAILURE(shipAssemblies());
    auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
    ASSERT_NE(view, nullptr);
    const kvon::Vec3d middle(500150, 5500100, 0);
    // The camera stands 300 above the middle and looks straight down, so the up vector has to lie
    // in the ground plane; north is used. All points drawn in this test lie on one line, from 50 m
    // west to 80 m east of the middle.
    view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, 300), middle, kvon::Vec3d(0, 1, 0)));
    // Returns the text of the first visible link row, or an empty string while there is none,
    // which lets the waits below simply poll it again.
    const auto assemblyShown = [] {
        for (QWidget* child : Stack::Instance()->getQWidget()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<kvon::LinkImageQWidget*>(child); found && found->isVisible())
                if (auto* link = found->findChild<QPushButton*>(QStringLiteral("m_pushButtonLeft")))
                    return link->text().trimmed();
        return QString();
    };
    kvon::DrawToolBase* tool = activate("Component", R"("ComponentBased": true,)");
    ASSERT_TRUE(oriv::test::waitFor([&] { return assemblyShown() == QLatin1String("Two Lane Urban"); }))
        << assemblyShown().toStdString();
    ASSERT_NO_FATAL_FAILURE(draw(tool, {kvon::Vec3d(500100, 5500100, 0), kvon::Vec3d(500150, 5500100, 0)}));
    std::vector<kvon::ClassFeatureID> selected;
    app->ActiveDocument()->GetSelectedFeatures(selected);
    // The road just drawn is expected to be the only selected feature. Its id is kept in this
    // vector for the whole test and is not read again after later drawings.
    ASSERT_EQ(selected.size(), 1u);
    kvon::Database* db = app->ActiveDocument()->Model()->Db();
    // The id of the definition behind the road; goOn() compares it with the one the next tool
    // works on, to tell a continued road from a new one.
    const int64_t row = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, selected.front()).featureID;

    // The road keeps an instance of an assembly, as one converted or edited does.
    const kvon::StyleManager* styles = kvon::ModelCoreServicesImpl::ActiveStyleManager();
    ASSERT_NE(styles, nullptr);
    // The result is the assembly as JSON text, not a catalogue name; it is parsed further down to
    // change a component.
    const std::wstring instance = kvon::ComponentModel::AssemblyStyle::Instantiate(L"Component/Two Lane Urban", *styles, false);
    ASSERT_FALSE(instance.empty());
    // Stores the given style on the first road. The row is loaded by id before the value is set,
    // then updated and committed. The lambda returns nothing, so it can use ASSERT, and callers
    // wrap it to stop on a failure.
    const auto keep = [&](const std::wstring& style) {
        kvon::CityObject asset(db, selected.front().classID);
        ASSERT_TRUE(asset.queryID(selected.front().featureID));
        asset.set(kvon::CityFeature::_ManualStyle(), fdo::Value(style));
        ASSERT_TRUE(asset.update());
        ASSERT_TRUE(db->CommitChanges("Road style", 0));
    };
    // Draws one more stretch with a fresh tool and returns what the assembly row showed on the
    // way. The start must be the road's current end: the calls run from 500150 to 500190 and then
    // from 500190 to 500230.
    const auto goOn = [&](const kvon::Vec3d& from, const kvon::Vec3d& to) {
        kvon::DrawToolBase* next = activate("Component", R"("ComponentBased": true,)");
        // Waiting for the tool's own assembly also makes sure that a name left from the previous
        // drawing is gone before the first click.
        EXPECT_TRUE(oriv::test::waitFor([&] { return assemblyShown() == QLatin1String("Two Lane Urban"); }))
            << "a new drawing starts with the tool's assembly: " << assemblyShown().toStdString();
        clickWith(next, from);
        EXPECT_EQ(static_cast<kvon::DesignGeometryDrawToolBase*>(next)->getDrawToolController()->featurizer()->definitionRow(),
                  row)
            << "the drawing goes on from the road";
        // Read between the two clicks, while the drawing is attached to the road and not yet
        // finished.
        const QString during = assemblyShown();
        clickWith(next, to);
        static_cast<kvon::DesignGeometryDrawToolBase*>(next)->onEndDraw();
        settle();
        return during;
    };
    // The same components as a catalogue style: that style.
    ASSERT_NO_FATAL_FAILURE(keep(instance));
    // The road holds JSON text and no style name, so the expected name can only come from matching
    // its components with the catalogue.
    EXPECT_EQ(goOn(kvon::Vec3d(500150, 5500100, 0), kvon::Vec3d(500190, 5500100, 0)), QStringLiteral("Two Lane Urban"));

    // One of its components widened: the road's own assembly.
    {
        kvon::Dom street = kvon::Dom::FromJson(kvon::ToUtf8(instance));
        // The value of "componentStyle" is itself a string of JSON, so it is parsed a second time,
        // and the changed body must be turned back into a string before the outer object is
        // written.
        kvon::Dom body = kvon::Dom::FromJson(street["componentStyle"].asString());
        // Without at least one reference there would be no component to widen in the next line.
        ASSERT_GT(body["references"].size(), 0u);
        body["references"][0]["width"] = 7.25;
        street["componentStyle"] = body.ToJson(std::string(), std::string());
        ASSERT_NO_FATAL_FAILURE(keep(kvon::Utf8ToW(street.ToJson(std::string(), std::string()))));
    }
    EXPECT_EQ(goOn(kvon::Vec3d(500190, 5500100, 0), kvon::Vec3d(500230, 5500100, 0)),
              QStringLiteral("Customized Assembly"));
    // The next road starts with the tool's assembly again, which the road's own left as it was.
    kvon::DrawToolBase* fresh = activate("Component", R"("ComponentBased": true,)");
    EXPECT_TRUE(oriv::test::waitFor([&] { return assemblyShown() == QLatin1String("Two Lane Urban"); }))
        << assemblyShown().toStdString();
    // Checks the tool itself and not only the row: the road's customized assembly must not have
    // become the style that new roads are drawn with.
    EXPECT_EQ(fresh->DrawStyle(), L"Component/Two Lane Urban");
}

} // namespace
