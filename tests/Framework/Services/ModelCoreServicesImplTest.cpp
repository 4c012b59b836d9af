#include <Framework/Services/ModelCoreServicesImpl.h>

#include <Framework/KvonApplication/TestKvonApp.h>

#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

using kvon::ModelCore::IModelCoreServices;

// Each test makes its own application in a private application folder.
using ModelCoreServicesImplTest = kapptest::KvonAppTest;

TEST_F(ModelCoreServicesImplTest, AnswersWithTheApplicationsFoldersAndVersion)
{
    kapptest::TestKvonApp& application = loadedApp();
    const auto core = kvon::DynamicServiceManager::getService<IModelCoreServices>();
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->resourceDataPath().empty());
    EXPECT_EQ(core->resourceDataPath(), application.GetResourceDataPath().toStdWString());
    EXPECT_EQ(core->localLibraryDataPath(), application.GetLocalLibraryDataPath().toStdWString());
    EXPECT_EQ(core->appDataPath(), application.GetAppDataPath().toStdWString());
    EXPECT_EQ(core->userDataPath(), application.GetUserDataPath().toStdWString());
    EXPECT_EQ(core->userSaveAsPath(), application.GetUserSaveAsPath().toStdWString());
    EXPECT_EQ(core->applicationVersion(), L"1.0.0.1234");
    EXPECT_EQ(core->unitCulture(), application.GetUnitCulture());
}

TEST(ModelCoreServicesImpl, WithoutTheApplicationFoldersAreEmpty)
{
    kvon::ModelCoreServicesImpl core;
    EXPECT_EQ(core.resourceDataPath(), L"");
    EXPECT_EQ(core.applicationVersion(), L"");
    // Releasing caches that hold nothing is harmless from any thread.
    core.releaseThreadCaches();
    core.clearCaches();
}
