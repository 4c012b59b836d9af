// Change notifications that the water library sends through the service
// reach the active document, in order.

#include "Framework/Document/DocumentTestSupport.h"

#include <Framework/Services/WaterUtilityServicesImpl.h>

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
