// A model upgraded as it opens keeps its classes pickable: the explorer's
// layers and the view's class mask follow the upgraded model.

#include "Framework/KvonApplication/TestKvonApp.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using UpgradeSelectApp = viewtest::DocumentViewTestApp;

// The Building layer declared with another geometry type than its column,
// as an older build left it.
void upgselMakeOlder(const QString& dbPath)
{
    // Idle pooled connections are closed before the file is changed through a separate connection,
    // behind the back of the database layer.
    kvon::Database::CloseAllFreeConnections(nullptr);
    std::wstring error;
    auto w = fdo::Database::Open(dbPath.toStdWString(), fdo::Database::Open_ReadWrite, &error);
    // A failed ASSERT leaves just this void helper. The calling test runs on to its own
    // NeedsUpgrade assertion.
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Exec("UPDATE gpkg_geometry_columns SET geometry_type_name = 'POINT' WHERE table_name = 'Building'"));
}

// Gives each test its own application, window and sample "City" model in a temporary folder. SetUp
// stops at the first failed assertion, and TearDown still runs after it.
class UpgradedModelSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::destroyApp();
        // Registers the explorer when nobody has done so yet. Otherwise `registered` stays null
        // and TearDown leaves the other registration in place.
        if (!kvon::KvonModelSession::FactoryRegistered(kvon::ModelExplorer::ModuleName))
            registered = kvon::KvonModelSession::RegisterModuleFactory(kvon::ModelExplorer::Create,
                                                                       kvon::ModelExplorer::ModuleName, {});
        app = std::make_unique<UpgradeSelectApp>(true);
        app->postInitialize();
        window = app->CreateMainWindow();
        ASSERT_TRUE(window);
        QString error;
        ASSERT_TRUE(kvon::CreateSampleModel(dir.path(), "City", &error)) << error.toStdString();
    }

    void TearDown() override
    {
        // The document closes while window and application still exist. No event loop runs here,
        // so deferred deletions are delivered by hand before the window goes, then the
        // application, then the factory.
        app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete window;
        app.reset();
        if (registered)
            kvon::KvonModelSession::UnregisterModuleFactory(registered);
    }

    QString cityPath() const { return dir.path() + "/City.sqlite"; }

    // Destroyed with the fixture, after TearDown has closed the document inside it.
    QTemporaryDir dir;
    std::unique_ptr<UpgradeSelectApp> app;
    kvon::KvonMainWindow* window = nullptr;
    const char* registered = nullptr;
};

// The parameter says whether the model is opened and closed once before it is made older.
class UpgradedModelSelectionOrderTest : public UpgradedModelSelectionTest,
                                        public ::testing::WithParamInterface<bool> {};

// Without and with the explorer's files of an earlier opening.
TEST_P(UpgradedModelSelectionOrderTest, BuildingsStayPickableAfterTheUpgradeInPlace)
{
    // The deferred deletions finish the first opening, so none of its pending objects is left when
    // the file is edited.
    if (GetParam()) {
        ASSERT_TRUE(app->OpenDocument(cityPath(), false, false, false, nullptr));
        app->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    upgselMakeOlder(cityPath());
    // Proves the premise: the POINT declaration alone makes the model count as outdated.
    ASSERT_TRUE(kvon::DatabaseSchema::NeedsUpgrade(cityPath().toStdWString()));

    // The user answers "Upgrade Model" and closes any note after it.
    kvon::KvonDocument* doc = nullptr;
    {
        // The answerer has to exist before the call, because the boxes come up while OpenDocument
        // is still running. The block ends it once the document is open.
        viewtest::BoxAnswerer user({"m_pushButtonCustom", "m_pushButtonCancel"});
        doc = app->OpenDocument(cityPath(), true, false, false, nullptr);
    }
    ASSERT_TRUE(doc);
    ASSERT_FALSE(kvon::DatabaseSchema::NeedsUpgrade(cityPath().toStdWString()));
    ASSERT_TRUE(app->ActiveDocumentView()->GetGC());

    const kvon::Database* db = doc->Model()->Db();
    const kvon::ClassID building = db->GetClassID(L"Building");
    // Zero passes as a class id; a negative one would make the checks below meaningless.
    ASSERT_GE(building, 0);
    const std::shared_ptr<const kvon::SelectionSet> selection = doc->GetSelectionSet();
    ASSERT_TRUE(selection);
    EXPECT_TRUE(selection->isSelectableClassID(building));
    std::set<kvon::ClassID> selectable;
    selection->getSelectableClassIDs([&selectable](kvon::ClassID id) {
        selectable.insert(id);
        return true;
    });
    // The query for one class and the enumeration of all classes have to agree about Building.
    EXPECT_EQ(selectable.count(building), 1u);

    // The explorer shows the upgraded model's Building layer, unlocked.
    kvon::ModelExplorer* explorer = kvon::ModelExplorer::Get();
    ASSERT_TRUE(explorer);
    ASSERT_TRUE(explorer->model());
    std::vector<std::string> unlocked;
    explorer->model()->getSelectableFeatures(unlocked);
    // The explorer reports class names, not ids, so the lookup compares strings.
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), std::string("Building")), unlocked.end());
}

INSTANTIATE_TEST_SUITE_P(Openings, UpgradedModelSelectionOrderTest, ::testing::Values(false, true));

} // namespace
