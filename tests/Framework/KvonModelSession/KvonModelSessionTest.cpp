// The model session and the framework's model-session modules as the
// application files them: by factory under the session type "KvonModelSession".

#include <Framework/DesignViews/DesignViewModule.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModelSession.h>
#include <Framework/KvonView.h>
#include <Framework/PropertyStack/StackModule.h>
#include <Framework/SharedPanels/CorePanelsModule.h>
#include <Framework/SharedPanels/MultiFeatureStackModule.h>
#include <Framework/SharedPanels/PanelModule.h>
#include <Framework/SharedPanels/TerrainModelSessionModule.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>

#include <Oriv_Application/ModuleMetaData.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace kvon;

// Stand in for the document and view the application hands the session: a
// document without a model.
class SessionTestDocument : public KvonDocument {
public:
    MarrowUIWrapper* CreateStylesWrapper() override { return nullptr; }
};
class SessionTestView : public KvonView {
public:
    void activateDefaultTool() override {}
};

// Files the framework's modules as the application constructor does and
// takes them out again, so the process-wide registry is left as found.
class KvonModelSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        file(ModelExplorer::Create, "ModelExplorer");
        file([] { return new StackModule; }, nullptr);
        file(DesignViewModule::Create, "DesignViewModule");
        file([] { return new CorePanelsModule; }, nullptr);
        file([] { return new MultiFeatureStackModule; }, nullptr);
        file([] { return new PanelModule; }, nullptr);
        file([] { return new TerrainModelSessionModule; }, nullptr);
    }
    void TearDown() override
    {
        for (const std::string& name : m_names)
            EXPECT_TRUE(KvonModelSession::UnregisterModuleFactory(name.c_str())) << name;
    }
    void file(std::function<ISessionModule*()> factory, const char* name)
    {
        const char* filed = KvonModelSession::RegisterModuleFactory(std::move(factory), name, {});
        ASSERT_NE(filed, nullptr);
        m_names.push_back(filed);
    }

    std::vector<std::string> m_names;
};

TEST_F(KvonModelSessionTest, NoSessionBeforeAModelOpens)
{
    EXPECT_EQ(KvonModelSession::Get(), nullptr);
    EXPECT_EQ(ModelExplorer::Get(), nullptr);
    EXPECT_EQ(DesignViewModule::Get(), nullptr);
    EXPECT_TRUE(KvonModelSession::FactoryRegistered("ModelExplorer"));
    EXPECT_TRUE(KvonModelSession::FactoryRegistered("DesignViewModule"));
    // Filed under the model session's type only.
    EXPECT_FALSE(ISession::FactoryRegistered("Application", "ModelExplorer"));
}

TEST_F(KvonModelSessionTest, UnnamedFactoriesGetANameThatUnregisters)
{
    ASSERT_EQ(m_names.size(), 7u);
    for (size_t i : {1u, 3u, 4u, 5u, 6u}) {
        EXPECT_FALSE(m_names[i].empty());
        EXPECT_TRUE(KvonModelSession::FactoryRegistered(m_names[i].c_str()));
    }
}

TEST_F(KvonModelSessionTest, BeginningTheSessionMakesAndLoadsEveryModule)
{
    auto session = std::make_shared<KvonModelSession>(nullptr);
    EXPECT_STREQ(session->ID(), "KvonModelSession");
    oriv::test::app();
    SessionTestDocument document;
    SessionTestView view;
    session->onDocumentLoaded(&document, &view);
    ASSERT_TRUE(session->beginSession());

    EXPECT_EQ(KvonModelSession::Get(), session.get());
    const std::vector<ISessionModule*> modules = session->getModules();
    ASSERT_EQ(modules.size(), 7u);
    const std::vector<std::string> made{
        typeid(ModelExplorer).name(),   typeid(StackModule).name(),       typeid(DesignViewModule).name(),
        typeid(CorePanelsModule).name(), typeid(MultiFeatureStackModule).name(), typeid(PanelModule).name(),
        typeid(TerrainModelSessionModule).name()};
    for (size_t i = 0; i < modules.size(); ++i) {
        EXPECT_EQ(typeid(*modules[i]).name(), made[i]);
        EXPECT_TRUE(modules[i]->isLoaded());
    }

    ModelExplorer* explorer = ModelExplorer::Get();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer, session->getModule("ModelExplorer"));
    EXPECT_EQ(DesignViewModule::Get(), session->getModule("DesignViewModule"));
    // A module reaches its session's document and view.
    EXPECT_EQ(explorer->document(), &document);
    EXPECT_EQ(explorer->view(), &view);

    session->endSession();
    EXPECT_EQ(KvonModelSession::Get(), nullptr);
    EXPECT_EQ(ModelExplorer::Get(), nullptr);
    EXPECT_TRUE(session->getModules().empty());
}

// A window may delete its view before the session's modules unload: they
// then find no view instead of a freed one.
TEST_F(KvonModelSessionTest, AViewDeletedFirstIsNoLongerHandedOut)
{
    oriv::test::app();
    KvonModelSession session(nullptr);
    auto view = std::make_unique<SessionTestView>();
    session.onDocumentLoaded(nullptr, view.get());
    EXPECT_EQ(session.view(), view.get());
    view.reset();
    EXPECT_EQ(session.view(), nullptr);
}
