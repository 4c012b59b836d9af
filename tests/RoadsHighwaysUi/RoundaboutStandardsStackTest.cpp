// A roundabout's design standard chosen in its property stack, in the real
// studio window with the roads plug-in: the "Standard" drop-down offers the
// shipped metric and imperial sets under their own names, and a choice sets
// the roundel's sizes and the arms' vertical transition radius from the set
// as one undo step. Hand-worked from the shipped files: metric 36 m
// inscribed circle, 3 m apron, 18 m island, 300 m radius (radii 18, 12, 9);
// imperial 120 ft, 10 ft, 60 ft, 1000 ft = 36.576 m, 3.048 m, 18.288 m,
// 304.8 m (radii 18.288, 12.192, 9.144).

#include "RoadsPluginStudioFixture.h"
#include "StackRowSupport.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_TransportationModel/IntersectionModel.h>
#include <Oriv_TransportationModel/RoundaboutModel.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

using namespace stackrows;
using kvon::ClassFeatureID;
using kvon::Vec3d;

class RoundaboutStandardsStackTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        {
            // Four arms round the default roundel (radii 15, 10 and 8).
            std::unique_ptr<kvon::Database> db = modelDir.open();
            ASSERT_TRUE(db) << modelDir.error.toStdString();
            std::vector<kvon::RoundaboutModel::ArmSpec> arms;
            for (const double degrees : {0.0, 90.0, 180.0, 270.0}) {
                kvon::RoundaboutModel::ArmSpec arm;
                arm.direction = Vec3d(std::cos(degrees * M_PI / 180.0), std::sin(degrees * M_PI / 180.0), 0.0);
                arms.push_back(arm);
            }
            QString error;
            const auto model = kvon::RoundaboutModel::Create(db.get(), 0, Vec3d(500050, 5500050, 0), arms, {}, &error);
            ASSERT_TRUE(model) << error.toStdString();
            junction = model->id();
        }
        // The shipped sets in the application's resource folder, as installed.
        const QDir shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards"));
        const QDir target(app->GetResourceDataPath() + QStringLiteral("/Standards"));
        ASSERT_TRUE(target.mkpath(QStringLiteral(".")));
        for (const QString& name : shipped.entryList({QStringLiteral("Roundabout_*")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), target.filePath(name)));
        ASSERT_NO_FATAL_FAILURE(openDocument());
        ASSERT_TRUE(kvon::StackFeature::IsFeatureEnabled());
        doc = app->ActiveDocument();
        kvon::KvonView* view = app->ActiveDocumentView();
        ASSERT_NE(view, nullptr);
        view->enableEditing(true);
        ASSERT_TRUE(dynamic_cast<kvon::EditTool*>(view->GetToolManager()->CurrentTool()));
    }
    void TearDown() override
    {
        kvon::AssetSelectionContextService::Instance()->reset();
        RoadsPluginStudioFixture::TearDown();
        kvon::StackFeature::SetFeatureEnabled(false);
    }
    QJsonObject record() const
    {
        kvon::DatabaseTable table(doc->Model()->Db(), junction.classID);
        EXPECT_TRUE(table.queryID(junction.featureID));
        const std::wstring text = table.get(kvon::IntersectionModel::_JunctionData()).AsString();
        return QJsonDocument::fromJson(QString::fromStdWString(text).toUtf8()).object();
    }
    double stored(const char* member) const { return record().value(QLatin1String(member)).toDouble(); }
    QString attribute(const char* key) const
    {
        return record().value(QStringLiteral("attributes")).toObject().value(QLatin1String(key)).toString();
    }
    void publish(const QString& path, QMap<QString, QVariant> params)
    {
        params.insert(QStringLiteral("cid"), int(junction.classID));
        params.insert(QStringLiteral("fid"), qlonglong(junction.featureID));
        kvon::AssetSelectionContextService::Instance()->changeContext(path, params);
        QCoreApplication::processEvents();
    }

    kvon::KvonDocument* doc = nullptr;
    ClassFeatureID junction;
};

TEST_F(RoundaboutStandardsStackTest, AChosenStandardSetsTheRoundelAndTheArmsTransitionRadiusAsOneStep)
{
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {junction});
    ASSERT_TRUE(oriv::test::waitFor([] { return shown(QStringLiteral("Arms")) == QLatin1String("4"); }));
    EXPECT_TRUE(shown(QStringLiteral("Standard Source")).isEmpty()) << "no standard chosen yet";
    const QString before = QString::fromLatin1(doc->UndoMessage());

    struct Case {
        const char* entry;
        const char* key;
        double icd, apron, island, radius;
        const char* icdShown;
        const char* radiusShown;
    };
    const Case cases[] = {
        {"Terrovan metric roundabout values", "Roundabout_Metric", 18.0, 12.0, 9.0, 300.0, "36.00 m", "300.00 m"},
        {"Terrovan imperial roundabout values", "Roundabout_Imperial", 18.288, 12.192, 9.144, 304.8, "36.58 m",
         "304.80 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        publish(QStringLiteral("/intersection"), {});
        ASSERT_TRUE(oriv::test::waitFor([] { return dropdownTitled(QStringLiteral("Standard")) != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Standard"), QLatin1String(c.entry)));
        ASSERT_TRUE(oriv::test::waitFor([this, &c] { return attribute("Standard") == QLatin1String(c.key); }))
            << QJsonDocument(record()).toJson().toStdString();
        EXPECT_NEAR(stored("icdRadius"), c.icd, 1e-9);
        EXPECT_NEAR(stored("apronRadius"), c.apron, 1e-9);
        EXPECT_NEAR(stored("islandRadius"), c.island, 1e-9);
        EXPECT_NEAR(attribute("VerticalTransitionRadius").toDouble(), c.radius, 1e-9);
        EXPECT_TRUE(oriv::test::waitFor(
            [this] { return QString::fromLatin1(doc->UndoMessage()) == QLatin1String("Change Junction Property: Standard"); }))
            << doc->UndoMessage();
        EXPECT_TRUE(oriv::test::waitFor([&c] { return shown(QStringLiteral("Inscribed Circle Diameter")) == QLatin1String(c.icdShown); }))
            << shown(QStringLiteral("Inscribed Circle Diameter")).toStdString();
        EXPECT_EQ(shown(QStringLiteral("Standard Source")), QStringLiteral("Standards/%1.clp").arg(QLatin1String(c.key)));
        // Every arm shows the standard's vertical transition radius.
        publish(QStringLiteral("/intersection/roundabout/arm"), {{QStringLiteral("arm_index"), 1}});
        EXPECT_TRUE(oriv::test::waitFor([&c] { return shown(QStringLiteral("Vertical Transition Radius")) == QLatin1String(c.radiusShown); }))
            << shown(QStringLiteral("Vertical Transition Radius")).toStdString();
    }
    // Each choice was one step: two undos give back the roundel as made.
    doc->UndoSomething();
    doc->UndoSomething();
    QCoreApplication::processEvents();
    EXPECT_NEAR(stored("icdRadius"), 15.0, 1e-9);
    EXPECT_NEAR(stored("islandRadius"), 8.0, 1e-9);
    EXPECT_TRUE(attribute("Standard").isEmpty());
    EXPECT_EQ(QString::fromLatin1(doc->UndoMessage()), before);
}

} // namespace
