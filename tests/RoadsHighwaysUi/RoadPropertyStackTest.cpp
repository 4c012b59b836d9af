// The property stack of a selected design road in the real studio window
// with the roads plug-in loaded as the application loads it: the sections
// follow what is selected on the road, a curve radius typed in the stack is
// checked against the geometry and the design standard and stored as one
// undo step, and a change of display units rebuilds the rows. On a
// component road the superelevation toggle applies it and its rows edit
// its settings, each an undo step; a refused value stores nothing. Its
// Sublayers show only with the Flowgram toggle on in a model made for
// sublayer design, and edit the road's own sublayers, each an undo step.

#include "RoadsPluginStudioFixture.h"
#include "StackRowSupport.h"

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Studio/RoadProfile/RoadVerticalEditStore.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledDoubleSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/LabeledToggleButtonQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Services/DependencyInjectionContext.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_RoadsApp/ISublayerUtil.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Data/Sublayers.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadAttributesViewModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <utility>

namespace {

using namespace stackrows;
using kvon::ClassFeatureID;
using kvon::Vec3d;
using kvon::AppLayer::InteractionContext;
using kvon::uiplatform::stack::Stack;
namespace dg = kvon::DesignGeom;

class RoadPropertyStackTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Standards whose radius for every speed is 123.451 m.
        writeFile(QStringLiteral("Resources/Standards/Strict.clp"), QByteArray(R"({
            "unit-culture": 0,
            "functions": [{"name": "Local", "default-speed": 50}, {"name": "Arterial", "default-speed": 70}],
            "default-function-by-lanes": [{"lanes": 1, "function": "Local"}],
            "design-speeds": [
              {"speed": 50, "default-radius": 200, "minimum-radius": 123.451, "spiral-in": 30, "spiral-out": 30,
               "max-superelevation": 0.08, "runoff-length": 30},
              {"speed": 70, "default-radius": 250, "minimum-radius": 123.451, "spiral-in": 40, "spiral-out": 40,
               "max-superelevation": 0.08, "runoff-length": 40}]})"));
        ASSERT_NO_FATAL_FAILURE(writeRoad());
        ASSERT_NO_FATAL_FAILURE(openDocument());
        ASSERT_TRUE(kvon::StackFeature::IsFeatureEnabled());
        doc = app->ActiveDocument();
        doc->Model()->SetRoadDesignStandards(QStringLiteral("Strict"));
        context = doc->GetInteractionContext();
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override
    {
        kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
        RoadsPluginStudioFixture::TearDown();
        kvon::StackFeature::SetFeatureEnabled(false);
    }

    // Two tangents joined by a 60 m arc, one design speed of 50 km/h.
    void writeRoad()
    {
        std::unique_ptr<kvon::Database> db = modelDir.open();
        ASSERT_TRUE(db) << modelDir.error.toStdString();
        QString error;
        ASSERT_TRUE(db->AddClass(L"DesignRoad", kvon::ClassType_Road,
                                 {{kvon::CityObject::_Name(), fdo::DataType_String},
                                  {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                  {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                  {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                  {kvon::Road::_Function(), fdo::DataType_String}},
                                 &error))
            << error.toStdString();
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        ASSERT_TRUE(controller.initialize({Vec3d(500050, 5500050, 0), Vec3d()},
                                          static_cast<short>(db->GetClassID(L"DesignRoad"))));
        ASSERT_TRUE(controller.addPoint(Vec3d(300, 0, 0)));
        ASSERT_TRUE(controller.addPoint(Vec3d(300, 300, 0)));
        const auto manager = controller.designGeometry()->getConstraintManager();
        dg::CurveValues curve = manager->horizontal().curveValues(1);
        curve.radius = 60.0;
        ASSERT_EQ(manager->horizontal().setPICurveValues(1, curve), dg::StatusCode::Ok);
        manager->vertical() = dg::VProfile({{0, 10, 0}, {300, 14, 40}, {550, 12, 0}});
        manager->designSpeeds().setSpeed(0, 50);
        roadRow = controller.commitDesignGeometry();
        ASSERT_TRUE(roadRow.isValid());
        kvon::CityObject rows(db.get(), roadRow.classID);
        ASSERT_TRUE(rows.queryID(roadRow.featureID));
        rows.set(kvon::CityObject::_Name(), fdo::Value(std::wstring(L"Ridge Road")));
        rows.set(kvon::Road::_Function(), fdo::Value(std::wstring(L"Local")));
        ASSERT_TRUE(rows.update());
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), roadRow);
        ASSERT_TRUE(definition.isValid());
        // A building beside it: a feature of another class.
        ASSERT_GE(db->AddClass(L"Shed", kvon::ClassType_Building,
                               {{kvon::CityObject::_Name(), fdo::DataType_String},
                                {L"Height", fdo::DataType_Double}},
                               &error),
                  0)
            << error.toStdString();
        kvon::CityObject shed(db.get(), db->GetClassID(L"Shed"));
        kvon::GeometryBuffer square(5, kvon::GeometryBuffer::Dim_XY, false);
        square.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        square.MoveTo(500000, 5500000, 0);
        square.LineTo(500010, 5500000, 0);
        square.LineTo(500010, 5500010, 0);
        square.LineTo(500000, 5500010, 0);
        square.Close();
        shed.setGeometryBuffer(square);
        shed.set(L"Height", fdo::Value(6.0));
        building = ClassFeatureID(db->GetClassID(L"Shed"), shed.insert());
        ASSERT_TRUE(building.isValid());
    }

    void select(const ClassFeatureID& id)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {id});
        QCoreApplication::processEvents();
    }
    // The road selected and its stack shown.
    void selectRoad()
    {
        select(roadRow);
        ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Design Standards")).isEmpty(); }));
    }
    // Picks an element of the road's centre line as the one being edited.
    void editElement(dg::HCurveType type)
    {
        const auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
            doc->sessionHandler(), definition);
        ASSERT_TRUE(road && road->constraintManager());
        for (const auto& e : road->constraintManager()->horizontal().elements())
            if (e.getHCurveType() == type) {
                context->getDesignGeometryState().clearCurrentHorizElementForEdit();
                context->getDesignGeometryState().setCurrentHorizElementForEdit(e.getElementId());
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no such element";
    }
    // An edit's undo step is closed on the commit queue, after its rows are written.
    const char* committedUndoMessage() const
    {
        kvon::EditCommitQueue::WaitFor(doc);
        return doc->UndoMessage();
    }
    double storedRadius() const
    {
        kvon::DesignGeometryFeaturizerBase reader(doc->Model()->Db());
        EXPECT_TRUE(reader.initializeDesignGeometry(roadRow));
        const auto geometry = reader.getDesignGeometry();
        return geometry ? geometry->getConstraintManager()->horizontal().vertex(1).radius : 0.0;
    }
    // The stored superelevation settings; defaults when none are stored.
    kvon::ModelCore::Superelevation::Settings storedSuperelevation() const
    {
        kvon::DesignGeometryFeaturizerBase reader(doc->Model()->Db());
        EXPECT_TRUE(reader.initializeDesignGeometry(roadRow));
        const auto geometry = reader.getDesignGeometry();
        return geometry ? geometry->getConstraintManager()->superelevation()
                        : kvon::ModelCore::Superelevation::Settings();
    }
    template <class Row>
    static Row* widgetTitled(const QString& title)
    {
        QWidget* column = Stack::Instance() ? Stack::Instance()->getQWidget() : nullptr;
        for (QWidget* child : column ? column->findChildren<QWidget*>() : QList<QWidget*>())
            if (auto* r = dynamic_cast<Row*>(child); r && r->titleLabel()->text() == title && r->isVisibleTo(column))
                return r;
        return nullptr;
    }
    kvon::KvonDocument* doc = nullptr;
    InteractionContext* context = nullptr;
    ClassFeatureID roadRow;
    ClassFeatureID definition;
    ClassFeatureID building;
};

// The stack's shared panels live as long as the process's UI platform, not
// the test's window: one test drives the stack through its phases.
TEST_F(RoadPropertyStackTest, TheStackFollowsTheRoadChecksACurveRadiusAndStoresItAsOneUndoStep)
{
    // Nothing selected: the road stack holds no rows.
    EXPECT_TRUE(shown(QStringLiteral("Design Standards")).isEmpty());

    // The road picked in the view is its road row; the whole road shows.
    select(roadRow);
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Design Standards")) == QLatin1String("Strict"); }))
        << shown(QStringLiteral("Design Standards")).toStdString();
    EXPECT_EQ(shown(QStringLiteral("Speed")), QStringLiteral("50 km/h"));
    EXPECT_FALSE(shown(QStringLiteral("Length")).isEmpty()) << "the geometry panel";
    EXPECT_FALSE(shown(QStringLiteral("Elevation Range")).isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("Curve Radius")).isEmpty()) << "no element is edited";

    // A table of edited elements against the rows they bring.
    const struct {
        dg::HCurveType element;
        const char* shownRow;
        const char* hiddenRow;
    } cases[] = {
        {dg::HCurveType::Arc, "Curve Radius", "Line Length"},
        {dg::HCurveType::Line, "Line Length", "Curve Radius"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownRow);
        ASSERT_NO_FATAL_FAILURE(editElement(c.element));
        EXPECT_TRUE(oriv::test::waitFor([&] { return !shown(QLatin1String(c.shownRow)).isEmpty(); }));
        EXPECT_TRUE(shown(QLatin1String(c.hiddenRow)).isEmpty());
        EXPECT_TRUE(shown(QStringLiteral("Elevation Range")).isEmpty()) << "an element hides the whole road's panel";
    }
    ASSERT_NO_FATAL_FAILURE(editElement(dg::HCurveType::Arc));
    ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Curve Radius")).isEmpty(); }));
    EXPECT_EQ(shown(QStringLiteral("Curve Radius")), QStringLiteral("60.00 m"));
    EXPECT_FALSE(shown(QStringLiteral("Curve Length (L)")).isEmpty());

    // Another class: the road stack lets go, also of the shared panels'
    // rows.
    select(building);
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Design Standards")).isEmpty(); }))
        << shown(QStringLiteral("Design Standards")).toStdString();
    EXPECT_TRUE(shown(QStringLiteral("Length")).isEmpty()) << shown(QStringLiteral("Length")).toStdString();
    EXPECT_TRUE(shown(QStringLiteral("Curve Radius")).isEmpty());
    // Nothing selected (a click beside everything): no road rows stay.
    ASSERT_NO_FATAL_FAILURE(selectRoad());
    select(ClassFeatureID(-1, -1));
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Design Standards")).isEmpty(); }))
        << shown(QStringLiteral("Design Standards")).toStdString();
    EXPECT_TRUE(shown(QStringLiteral("Length")).isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("Curve Radius")).isEmpty());

    // --- A curve radius typed in the stack.
    ASSERT_NO_FATAL_FAILURE(selectRoad());
    ASSERT_NO_FATAL_FAILURE(editElement(dg::HCurveType::Arc));
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Curve Radius")) == QLatin1String("60.00 m"); }))
        << shown(QStringLiteral("Curve Radius")).toStdString();
    const QString before = QString::fromLatin1(committedUndoMessage());

    // Zero and a radius the tangents cannot hold are refused before the road sees them.
    for (const char* refused : {"0", "5000"}) {
        SCOPED_TRACE(refused);
        type(QStringLiteral("Curve Radius"), QLatin1String(refused));
        EXPECT_DOUBLE_EQ(storedRadius(), 60.0);
        EXPECT_EQ(QString::fromLatin1(committedUndoMessage()), before);
    }

    // 100 m is below the standard's 123.451 m: a warning, still stored.
    type(QStringLiteral("Curve Radius"), QStringLiteral("100"));
    EXPECT_TRUE(oriv::test::waitFor([this] { return std::abs(storedRadius() - 100.0) < 1e-6; })) << storedRadius();
    EXPECT_STREQ(committedUndoMessage(), "Edit radius");

    // One undo gives the stored road back, and the stack shows it.
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(storedRadius(), 60.0);
    EXPECT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Curve Radius")) == QLatin1String("60.00 m"); }))
        << shown(QStringLiteral("Curve Radius")).toStdString();

    // --- Display units switched to feet: the rows are built anew in feet.
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    Q_EMIT app->UnitsChanged();
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Curve Radius")) == QLatin1String("196.85 '"); }))
        << shown(QStringLiteral("Curve Radius")).toStdString();
    // 300 ft is 91.44 m.
    type(QStringLiteral("Curve Radius"), QStringLiteral("300"));
    EXPECT_TRUE(oriv::test::waitFor([this] { return std::abs(storedRadius() - 91.44) < 1e-6; })) << storedRadius();
    // The road's metres typed as feet are a new radius, not the road's own
    // value: 91.44 ft is 27.870912 m.
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Curve Radius")) == QLatin1String("300.00 '"); }))
        << shown(QStringLiteral("Curve Radius")).toStdString();
    EXPECT_STREQ(committedUndoMessage(), "Edit radius");
    type(QStringLiteral("Curve Radius"), QStringLiteral("91.44"));
    EXPECT_TRUE(oriv::test::waitFor([this] { return std::abs(storedRadius() - 27.870912) < 1e-6; })) << storedRadius();
    EXPECT_STREQ(committedUndoMessage(), "Edit radius");
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
    Q_EMIT app->UnitsChanged();

    // --- The road reloaded while it is shown (as an undo or a conversion
    // reloads it), then its profile edited and stored as the profile view
    // stores it: the stack reads the edited road, and a radius typed next
    // keeps the new profile in the file.
    ASSERT_TRUE(context->activateRoadModel(doc->Model()->Db(), definition, true));
    ASSERT_TRUE(context->activateRoadModel(doc->Model()->Db(), definition, true));
    context->getDesignGeometryState().clearCurrentHorizElementForEdit();
    ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Elevation Range")).isEmpty(); }));
    const QString rangeBefore = shown(QStringLiteral("Elevation Range"));
    {
        const auto active = context->activeRoadModel().lock();
        ASSERT_TRUE(active && active->getProfileManip());
        ASSERT_TRUE(active->getProfileManip()->setPVIStnElev(1, 300, 30));
        ASSERT_TRUE(kvon::StoreRoadVerticalEdit(*active, doc));
        context->fireDesignGeometryModified(InteractionContext::eSourceCurveProperties, 2, active->id(), true);
    }
    const auto storedPvi = [this] {
        kvon::DesignGeometryFeaturizerBase reader(doc->Model()->Db());
        const auto geometry = reader.initializeDesignGeometry(roadRow) ? reader.getDesignGeometry() : nullptr;
        return geometry ? geometry->getConstraintManager()->vertical().pvis().at(1).elevation : 0.0;
    };
    const double raised = storedPvi();
    EXPECT_GT(raised, 20.0);
    EXPECT_TRUE(oriv::test::waitFor([&] { return shown(QStringLiteral("Elevation Range")) != rangeBefore; }))
        << rangeBefore.toStdString();
    ASSERT_NO_FATAL_FAILURE(editElement(dg::HCurveType::Arc));
    // Sharp enough at 50 km/h to need superelevation below.
    type(QStringLiteral("Curve Radius"), QStringLiteral("80"));
    EXPECT_TRUE(oriv::test::waitFor([this] { return std::abs(storedRadius() - 80.0) < 1e-6; })) << storedRadius();
    EXPECT_DOUBLE_EQ(storedPvi(), raised) << "the radius edit stored the profile from before";

    // --- Superelevation, on the road made a component road (an instanced assembly style).
    using ToggleRow = kvon::uiplatform::qt::LabeledToggleButtonQWidget;
    using SpinRow = kvon::uiplatform::qt::LabeledDoubleSpinBoxQWidget;
    {
        kvon::CityObject row(doc->Model()->Db(), roadRow.classID);
        ASSERT_TRUE(row.queryID(roadRow.featureID));
        row.set(kvon::CityFeature::_ManualStyle(), fdo::Value(std::wstring(L"{5b0c2f1e-0000-4000-8000-00000000c001}")));
        ASSERT_TRUE(row.update());
        doc->UndoCheckpoint(QStringLiteral("Style"), kvon::UndoType_Default);
    }
    kvon::ModelCore::CacheManager::Instance()->removeFeatureFromCache(doc->sessionHandler(), definition);
    select(ClassFeatureID(-1, -1));
    ASSERT_NO_FATAL_FAILURE(selectRoad());
    // Edited, the road is the context's active road: its facets apply then.
    ASSERT_TRUE(context->activateRoadModel(doc->Model()->Db(), definition, true));
    ASSERT_TRUE(oriv::test::waitFor([] { return widgetTitled<ToggleRow>(QStringLiteral("Superelevation")); }))
        << "a component road offers the toggle";
    ToggleRow* toggle = widgetTitled<ToggleRow>(QStringLiteral("Superelevation"));
    EXPECT_FALSE(toggle->getChecked());
    EXPECT_FALSE(storedSuperelevation().applied);
    toggle->toggleButton()->click();
    ASSERT_TRUE(oriv::test::waitFor([this] { return storedSuperelevation().applied; }));
    EXPECT_STREQ(committedUndoMessage(), "Superelevation");
    EXPECT_TRUE(context->isFacetOn(InteractionContext::eFacetSuperelevation));

    // The curve's sections: its input, what was detected and what came out.
    ASSERT_NO_FATAL_FAILURE(editElement(dg::HCurveType::Arc));
    ASSERT_TRUE(oriv::test::waitFor([] { return widgetTitled<SpinRow>(QStringLiteral("Max Superelevation Rate")); }));
    EXPECT_FALSE(shown(QStringLiteral("Calculated Rate")).isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("Runoff Length In")).endsWith(QLatin1String(" m")))
        << shown(QStringLiteral("Runoff Length In")).toStdString();
    SpinRow* rate = widgetTitled<SpinRow>(QStringLiteral("Max Superelevation Rate"));
    EXPECT_DOUBLE_EQ(rate->spinBox()->value(), 8.0) << "shown in per cent";
    // With sublayers designed, a registered sublayer utility follows the
    // component road's committed edit.
    struct RecordingSublayers : kvon::ISublayerUtil {
        void updateSublayers(const std::shared_ptr<kvon::ModelCore::IRoadModel>& road) override
        {
            updated.push_back(road ? road->id() : ClassFeatureID());
        }
        void addSublayers(const std::shared_ptr<kvon::ModelCore::IRoadModel>&) override {}
        void deleteSublayers(const std::shared_ptr<kvon::ModelCore::IRoadModel>&) override {}
        void editSublayers() override {}
        std::vector<ClassFeatureID> updated;
    };
    const auto sublayers = std::make_shared<RecordingSublayers>();
    auto& injected = kvon::dependency::DependencyInjectionContext::getContext();
    injected.registerInstance<kvon::ISublayerUtil>(sublayers);
    const std::string flowgram = kvon::FeatureToggles::featureName<kvon::FeatureToggles::Flowgram>();
    kvon::FeatureToggles::instance().setEnabled(flowgram, 0, true);
    rate->spinBox()->setFocus();
    rate->spinBox()->selectAll();
    QTest::keyClicks(rate->spinBox(), QStringLiteral("6"));
    QTest::keyClick(rate->spinBox(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(oriv::test::waitFor([this] { return std::abs(storedSuperelevation().maxRate - 0.06) < 1e-9; }))
        << storedSuperelevation().maxRate;
    EXPECT_STREQ(committedUndoMessage(), "Edit maximum rate of superelevation");
    kvon::FeatureToggles::instance().clearOverride(flowgram, 0);
    injected.unregisterInstance<kvon::ISublayerUtil>();
    EXPECT_EQ(sublayers->updated, std::vector<ClassFeatureID>{definition});

    // A rate outside 2 % to 20 % reaching the road's view model is refused:
    // nothing is announced, the road keeps its value.
    {
        using VM = kvon::RoadViewModels::RoadAttributesViewModel;
        VM model(doc->sessionHandler(), definition, std::wstring(), 0, -1);
        int announced = 0;
        model.propertyEdited.connect([&](const auto&, const std::string&, const kvon::Dom&, bool) { ++announced; });
        for (const double refused : {0.25, 0.01}) {
            SCOPED_TRACE(refused);
            model.setPropertyValue(VM::SuperMaxRate, kvon::Dom(refused));
            EXPECT_EQ(announced, 0);
            EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::SuperMaxRate).asDouble(), 0.06);
        }
    }
    EXPECT_DOUBLE_EQ(storedSuperelevation().maxRate, 0.06);
    EXPECT_STREQ(doc->UndoMessage(), "Edit maximum rate of superelevation");

    // One undo gives the rate back.
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(storedSuperelevation().maxRate, 0.08);
    EXPECT_TRUE(storedSuperelevation().applied);
    context->setFacet(InteractionContext::eFacetSuperelevation, false);

    // --- Sublayers: the component road's section shows only with the
    // Flowgram toggle on and a model made for sublayer design.
    kvon::Database* db = doc->Model()->Db();
    const auto reselect = [&] {
        context->getDesignGeometryState().clearCurrentHorizElementForEdit();
        select(ClassFeatureID(-1, -1));
        ASSERT_NO_FATAL_FAILURE(selectRoad());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    const struct {
        bool toggle;
        bool designed;
    } gates[] = {{false, false}, {false, true}, {true, false}};
    for (const auto& g : gates) {
        SCOPED_TRACE(testing::Message() << "toggle " << g.toggle << ", designed " << g.designed);
        kvon::FeatureToggles::instance().setEnabled(flowgram, 0, g.toggle);
        if (g.designed)
            ASSERT_TRUE(db->SetMetaValue(kvon::Sublayers::DesignMetaKey, L"1"));
        else
            ASSERT_TRUE(db->RemoveMetaValue(kvon::Sublayers::DesignMetaKey));
        ASSERT_NO_FATAL_FAILURE(reselect());
        EXPECT_EQ(widgetTitled<SpinRow>(QStringLiteral("Extent")), nullptr);
    }
    kvon::FeatureToggles::instance().setEnabled(flowgram, 0, true);
    ASSERT_TRUE(db->SetMetaValue(kvon::Sublayers::DesignMetaKey, L"1"));
    injected.registerInstance<kvon::ISublayerUtil>(sublayers);
    sublayers->updated.clear();
    ASSERT_NO_FATAL_FAILURE(reselect());
    ASSERT_TRUE(oriv::test::waitFor([] { return widgetTitled<SpinRow>(QStringLiteral("Extent")); }));
    // A road without sublayers shows a new style's group.
    SpinRow* depth = widgetTitled<SpinRow>(QStringLiteral("Depth"));
    ASSERT_NE(depth, nullptr);
    EXPECT_DOUBLE_EQ(depth->spinBox()->value(), 0.2);
    EXPECT_DOUBLE_EQ(widgetTitled<SpinRow>(QStringLiteral("Extent"))->spinBox()->value(), 0.0);
    const auto storedGroup = [db, this] {
        kvon::Dom kept;
        if (!kvon::ComponentModel::ComponentRoadStore::loadSublayers(db, definition.featureID, kept))
            return kvon::Dom();
        return kvon::Dom(std::as_const(kept)["groups"][0]);
    };
    EXPECT_TRUE(storedGroup().isNull());
    const auto typeInto = [](const QString& title, const QString& text) {
        SpinRow* row = widgetTitled<SpinRow>(title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        row->spinBox()->setFocus();
        row->spinBox()->selectAll();
        QTest::keyClicks(row->spinBox(), text);
        QTest::keyClick(row->spinBox(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // Each value one undo step; the committed road (its geometry written
    // anew) keeps them, and the sublayer utility follows.
    const struct {
        const char* row;
        const char* typed;
        const char* member;
        double value;
        const char* undo;
    } edits[] = {
        {"Depth", "0.45", "sublayerDepth", 0.45, "Edit road sublayer depth"},
        {"Extent", "2.5", "sublayerWidth", 2.5, "Edit road sublayer width"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.row);
        ASSERT_NO_FATAL_FAILURE(typeInto(QLatin1String(e.row), QLatin1String(e.typed)));
        EXPECT_TRUE(oriv::test::waitFor([&] { return std::abs(storedGroup()[e.member].asDouble(-1.0) - e.value) < 1e-9; }))
            << storedGroup().ToJson();
        EXPECT_STREQ(committedUndoMessage(), e.undo);
    }
    EXPECT_NEAR(storedGroup()["sublayerDepth"].asDouble(), 0.45, 1e-9);
    EXPECT_FALSE(storedGroup().has("sublayerMaterial"));
    EXPECT_EQ(sublayers->updated, (std::vector<ClassFeatureID>{definition, definition}));
    injected.unregisterInstance<kvon::ISublayerUtil>();
    // A geometry edit writes the road's geometry anew: its sublayers stay.
    ASSERT_NO_FATAL_FAILURE(editElement(dg::HCurveType::Arc));
    ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Curve Radius")).isEmpty(); }));
    type(QStringLiteral("Curve Radius"), QStringLiteral("150"));
    EXPECT_TRUE(oriv::test::waitFor([this] { return std::abs(storedRadius() - 150.0) < 1e-6; })) << storedRadius();
    EXPECT_STREQ(committedUndoMessage(), "Edit radius");
    EXPECT_NEAR(storedGroup()["sublayerWidth"].asDouble(), 2.5, 1e-9) << storedGroup().ToJson();
    EXPECT_NEAR(storedGroup()["sublayerDepth"].asDouble(), 0.45, 1e-9);
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(storedRadius(), 80.0);
    ASSERT_NO_FATAL_FAILURE(reselect());

    // Values outside the rows' ranges reaching the view model are refused.
    {
        using VM = kvon::RoadViewModels::RoadAttributesViewModel;
        VM model(doc->sessionHandler(), definition, std::wstring(), 0, -1);
        int announced = 0;
        model.propertyEdited.connect([&](const auto&, const std::string&, const kvon::Dom&, bool) { ++announced; });
        const std::pair<const char*, kvon::Dom> refused[] = {
            {VM::SublayersDepth, kvon::Dom(0.05)},
            {VM::SublayersDepth, kvon::Dom(1.5)},
            {VM::SublayersWidth, kvon::Dom(-1.0)},
            {VM::SublayersMaterial, kvon::Dom(3.0)},
        };
        for (const auto& [key, value] : refused) {
            SCOPED_TRACE(key);
            model.setPropertyValue(key, value);
            EXPECT_EQ(announced, 0);
        }
        EXPECT_NEAR(model.getPropertyValue(VM::SublayersDepth).asDouble(), 0.45, 1e-9);
    }
    EXPECT_NEAR(storedGroup()["sublayerWidth"].asDouble(), 2.5, 1e-9);

    // Undo takes the values back one by one: the road ends without sublayers.
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(storedGroup()["sublayerWidth"].asDouble(-1.0), 0.0);
    EXPECT_NEAR(storedGroup()["sublayerDepth"].asDouble(-1.0), 0.45, 1e-9);
    EXPECT_TRUE(oriv::test::waitFor([] {
        SpinRow* extent = widgetTitled<SpinRow>(QStringLiteral("Extent"));
        return extent && extent->spinBox()->value() == 0.0;
    }));
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_TRUE(storedGroup().isNull()) << storedGroup().ToJson();

    // A material starts the road's sublayers from a new style's group; an
    // empty one leaves the group without a material, as the styles write it.
    {
        using VM = kvon::RoadViewModels::RoadAttributesViewModel;
        VM model(doc->sessionHandler(), definition, std::wstring(), 0, -1);
        std::vector<bool> commits;
        model.propertyEdited.connect(
            [&](const auto&, const std::string&, const kvon::Dom&, bool commit) { commits.push_back(commit); });
        model.setPropertyValue(VM::SublayersMaterial, kvon::Dom(std::string("Material/Gravel")));
        EXPECT_EQ(storedGroup()["sublayerMaterial"].asString(), "Material/Gravel");
        EXPECT_NEAR(storedGroup()["sublayerDepth"].asDouble(), 0.2, 1e-12);
        model.setPropertyValue(VM::SublayersMaterial, kvon::Dom(std::string()));
        EXPECT_FALSE(storedGroup().has("sublayerMaterial")) << storedGroup().ToJson();
        EXPECT_EQ(commits, (std::vector<bool>{true, true}));
    }
    kvon::FeatureToggles::instance().clearOverride(flowgram, 0);
}

} // namespace
