// A session module reaches the model of its session's document, which need
// not be the model the session was made with.

#include "ModelTestSupport.h"

#include "Framework/KvonApplication/TestKvonApp.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonModelSessionModule.h>

#include <Oriv_MarrowUI/MarrowUIWrapperImpl.h>
#include <Oriv_ModelCore/CacheManager.h>

using namespace kvon;

namespace {

class SessionModuleTestDocument : public KvonDocument {
public:
    MarrowUIWrapper* CreateStylesWrapper() override { return new MarrowUIWrapperImpl(Model()); }
};

// Records what its accessors answer when it is loaded.
class SessionModuleProbe : public KvonModelSessionModule {
public:
    void onLoad() override
    {
        loadedModel = model();
        loadedDocument = document();
        loadedView = view();
        last = this;
    }
    void onUnload() override { last = nullptr; }

    KvonModel* loadedModel = nullptr;
    KvonDocument* loadedDocument = nullptr;
    KvonView* loadedView = nullptr;
    inline static SessionModuleProbe* last = nullptr;
};

} // namespace

class KvonModelSessionModuleTest : public kapptest::KvonAppTest {};

TEST_F(KvonModelSessionModuleTest, ModuleModelIsTheDocumentsModel)
{
    loadedApp();
    QTemporaryDir dirA, dirB;
    DatabaseUpgradeJournal journalA, journalB;
    auto sessionModel = modeltest::openSampleModel(dirA, journalA);
    auto documentModel = modeltest::openSampleModel(dirB, journalB);
    auto doc = std::make_unique<SessionModuleTestDocument>();
    ASSERT_TRUE(doc->SetModel(documentModel, false, journalB));

    const char* name = KvonModelSession::RegisterModuleFactory([] { return new SessionModuleProbe; },
                                                               "SessionModuleProbe", {});
    ASSERT_NE(name, nullptr);
    auto session = std::make_shared<KvonModelSession>(sessionModel.get());
    session->onDocumentLoaded(doc.get(), nullptr);
    ASSERT_TRUE(session->beginSession());

    ASSERT_NE(SessionModuleProbe::last, nullptr);
    EXPECT_EQ(SessionModuleProbe::last->loadedModel, documentModel.get());
    EXPECT_EQ(SessionModuleProbe::last->loadedDocument, doc.get());
    EXPECT_EQ(SessionModuleProbe::last->loadedView, nullptr);
    EXPECT_EQ(session->model(), sessionModel.get());

    session->endSession();
    EXPECT_EQ(SessionModuleProbe::last, nullptr);
    EXPECT_EQ(KvonModelSession::Get(), nullptr);
    EXPECT_TRUE(KvonModelSession::UnregisterModuleFactory(name));
    ModelCore::CacheManager::Instance()->unregisterSession(doc->sessionHandler());
}
