// A road's class as the design rules read it: its function picked in the
// road's panel and its design speed typed there, kept with the model. The
// model's Road class made before roads kept a function gains the columns
// when the model is opened.

#include "RoadsPluginStudioFixture.h"
#include "StackRowSupport.h"

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace stackrows;
using kvon::ClassFeatureID;
using kvon::Vec3d;

// Draws a road at 50 km/h straight into the model file, opens that model in the studio window,
// edits the road through its panel and reads the result back through the road model. The fixture
// keeps two IDs for the one road: the row that is selected for the panel, and the constrained
// definition under which the cached road model is looked up. Both are plain IDs, so they still
// serve after the document is closed and reopened, while the document pointer has to be fetched
// again after each open.
class RoadClassPanelTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here to stop this one too.
        ASSERT_FALSE(HasFatalFailure());
        // The shipped metric road standards, whose functions the panel offers.
        for (const QString& name :
             {QStringLiteral("AASHTO_Metric_2011.clp"), QStringLiteral("AASHTO_Metric_2011.clp.metadata")}) {
            QFile shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/") + name);
            ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << name.toStdString();
            writeFile(QStringLiteral("Resources/Standards/") + name, shipped.readAll());
        }
        std::unique_ptr<kvon::Database> db = modelDir.open();
        ASSERT_TRUE(db) << modelDir.error.toStdString();
        // The sample's Road class is of the older layout: no function.
        const kvon::ClassID roads = db->GetClassID(kvon::Road::BaseClassName());
        ASSERT_GE(roads, 0);
        kvon::DesignGeometry::DrawToolController controller(
            std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
        ASSERT_TRUE(controller.initialize({Vec3d(500050, 5500050, 0), Vec3d()}, roads));
        ASSERT_TRUE(controller.addPoint(Vec3d(300, 0, 0)));
        // This 50 is the speed the test later expects as 50 km/h, both from the road model and in
        // the panel's row.
        controller.designGeometry()->getConstraintManager()->designSpeeds().setSpeed(0, 50);
        roadRow = controller.commitDesignGeometry();
        ASSERT_TRUE(roadRow.isValid());
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), roadRow);
        ASSERT_TRUE(definition.isValid());
        // The fixture's own handle on the model is let go before the document opens the same
        // model.
        db.reset();
        ASSERT_NO_FATAL_FAILURE(openDocument());
        kvon::StackFeature::SetFeatureEnabled(true);
        doc = app->ActiveDocument();
        doc->Model()->SetRoadDesignStandards(QStringLiteral("AASHTO_Metric_2011"));
    }
    void TearDown() override
    {
        RoadsPluginStudioFixture::TearDown();
        // The switch is static, not part of the document, so it is turned off again for whatever
        // runs next in the process.
        kvon::StackFeature::SetFeatureEnabled(false);
    }

    kvon::ModelCore::RoadClass roadClass(double station) const
    {
        const auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
            doc->sessionHandler(), definition);
        // ASSERT cannot be used in a function that returns a value. A missing road is recorded as
        // a failure and a default class returned, so the null pointer is not followed.
        EXPECT_TRUE(road);
        return road ? road->roadClass(station) : kvon::ModelCore::RoadClass();
    }
    void selectRoad()
    {
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {roadRow});
        QCoreApplication::processEvents();
        // The rows may appear some time after the selection, so this polls for the Speed row. A
        // timeout returns from this helper only, hence the ASSERT_NO_FATAL_FAILURE around its
        // call.
        ASSERT_TRUE(oriv::test::waitFor([] { return !shown(QStringLiteral("Speed")).isEmpty(); }));
    }

    kvon::KvonDocument* doc = nullptr;
    ClassFeatureID roadRow;
    ClassFeatureID definition;
};

TEST_F(RoadClassPanelTest, TheFunctionAndSpeedSetInTheRoadsPanelAreItsClassAfterReopening)
{
    // Opened: the older Road class took the function and speed columns.
    const auto table = doc->Model()->Db()->GetTableDef(roadRow.classID);
    ASSERT_TRUE(table);
    // IndexOf must be above zero, so a column found at index 0 would fail as well as a missing
    // one.
    EXPECT_GT(table->IndexOf(kvon::Road::_Function()), 0);
    EXPECT_GT(table->IndexOf(kvon::Road::_MaxSpeed()), 0);

    // Before anything is set: no function, the drawn speed.
    kvon::ModelCore::RoadClass before = roadClass(10.0);
    EXPECT_EQ(before.roadType, L"");
    EXPECT_DOUBLE_EQ(before.designSpeedKmh, 50.0);

    ASSERT_NO_FATAL_FAILURE(selectRoad());
    EXPECT_EQ(shown(QStringLiteral("Speed")), QStringLiteral("50 km/h"));
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Function"), QStringLiteral("Arterial")));
    // The function's queued edit is finished before the speed is typed, so the two edits do not
    // overlap.
    kvon::EditCommitQueue::WaitFor(doc);
    type(QStringLiteral("Speed"), QStringLiteral("90"));
    kvon::EditCommitQueue::WaitFor(doc);
    ASSERT_TRUE(oriv::test::waitFor([this] { return roadClass(10.0).designSpeedKmh == 90.0; }))
        << roadClass(10.0).designSpeedKmh;
    // Read after the speed has arrived, this also shows that the second edit kept the function set
    // by the first.
    EXPECT_EQ(roadClass(10.0).roadType, L"Arterial");

    // Kept with the model.
    closeDocument();
    ASSERT_NO_FATAL_FAILURE(openDocument());
    // The earlier pointer belonged to the closed document, and roadClass() reads through this
    // member.
    doc = app->ActiveDocument();
    // Station 200 instead of 10: the edited class holds further along the road too.
    const kvon::ModelCore::RoadClass reopened = roadClass(200.0);
    EXPECT_EQ(reopened.roadType, L"Arterial");
    EXPECT_DOUBLE_EQ(reopened.designSpeedKmh, 90.0);
}

} // namespace
