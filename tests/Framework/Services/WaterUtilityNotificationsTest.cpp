// Change notifications that the water library sends through the service
// reach the active document, in order.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>

#include <gtest/gtest.h>

using kvon::ClassFeatureID;

namespace {

// The active document is the one the test says.
class WaterNotifyApp : public kapptest::TestKvonApp {
public:
    using TestKvonApp::TestKvonApp;
    kvon::KvonDocument* ActiveDocument() override { return activeDocument; }
    kvon::KvonDocument* activeDocument = nullptr;
};

} // namespace

class WaterUtilityNotificationsTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder->writeIdentity();
        folder->addResourceFolders();
        app.reset(new WaterNotifyApp(folder->path(), folder->organization()));
        app->SetUseDialogsEnabled(false);
        ASSERT_TRUE(app->LoadSettings());
        boundDocument();
    }
    void TearDown() override
    {
        if (app)
            static_cast<WaterNotifyApp*>(app.get())->activeDocument = nullptr;
        DocumentTest::TearDown();
    }
};

TEST_F(WaterUtilityNotificationsTest, ClassesAscendAndFeaturesKeepTheirOrder)
{
    kvon::WaterUtilityServicesImpl water;
    QStringList features;
    QObject::connect(doc.get(), &kvon::KvonDocument::FeatureChanged, doc.get(),
                     [&features](int c, int64_t f) { features << QStringLiteral("%1/%2").arg(c).arg(f); });
    doctest::SignalLog log(doc.get());

    // No active document: nothing is raised.
    water.signalClassesChanged({3});
    water.signalFeaturesChanged({ClassFeatureID(3, 1)});
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_TRUE(features.isEmpty());

    static_cast<WaterNotifyApp*>(app.get())->activeDocument = doc.get();
    water.signalClassesChanged({210, 7, 209});
    EXPECT_EQ(log.only({QStringLiteral("FeaturesChanged(7)"), QStringLiteral("FeaturesChanged(209)"),
                        QStringLiteral("FeaturesChanged(210)")}),
              (QStringList{QStringLiteral("FeaturesChanged(7)"), QStringLiteral("FeaturesChanged(209)"),
                           QStringLiteral("FeaturesChanged(210)")}));
    water.signalFeaturesChanged({ClassFeatureID(210, 9), ClassFeatureID(209, 2), ClassFeatureID(210, 1)});
    EXPECT_EQ(features, (QStringList{QStringLiteral("210/9"), QStringLiteral("209/2"), QStringLiteral("210/1")}));
}

// A library below the framework follows the active document's selection:
// what is selected, and a notice of each change of the selection (true) or
// of its features (false), until it disconnects or the document stops
// being the active one.
TEST_F(WaterUtilityNotificationsTest, SelectionChangesAndFeatureChangesReachTheConnectedCallback)
{
    kvon::WaterUtilityServicesImpl water;
    auto* testApp = static_cast<WaterNotifyApp*>(app.get());
    EXPECT_TRUE(water.selectedFeatures().empty()) << "no active document";

    testApp->activeDocument = doc.get();
    const std::vector<kvon::ClassID> buildings = db()->GetClassIDs(kvon::ClassType_Building);
    ASSERT_FALSE(buildings.empty());
    std::vector<bool> heard;
    signals::connection connection = water.connectSelectionChanged([&heard](bool selection) { heard.push_back(selection); });

    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildings.front(), 1);
    EXPECT_EQ(water.selectedFeatures(), std::vector<ClassFeatureID>{ClassFeatureID(buildings.front(), 1)});
    water.signalFeaturesChanged({ClassFeatureID(buildings.front(), 1)});
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // Another document active: the old one's selection is no longer heard.
    testApp->activeDocument = nullptr;
    Q_EMIT app->DocumentActivated(nullptr);
    doc->GetSelectionSet()->clear();
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(water.selectedFeatures().empty());

    // Active again, then disconnected: nothing more.
    testApp->activeDocument = doc.get();
    Q_EMIT app->DocumentActivated(nullptr);
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildings.front(), 1);
    EXPECT_EQ(heard.size(), 3u);
    connection.disconnect();
    doc->GetSelectionSet()->clear();
    EXPECT_EQ(heard.size(), 3u);
}
