#include <Oriv_CoreAPI/CoreModelManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using kvon::api::CoreModelManager;

TEST(CoreModelManagerTest, RequiredFoldersMustExistAndRefusalsKeepTheOldFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("res"));
    const std::wstring resources = (root.path() + QStringLiteral("/res/")).toStdWString();
    const std::wstring missing = (root.path() + QStringLiteral("/none/")).toStdWString();

    CoreModelManager manager;
    EXPECT_TRUE(manager.getAssetsDataFolder().empty());
    EXPECT_FALSE(manager.setResourceDataFolder(missing));
    EXPECT_TRUE(manager.setResourceDataFolder(resources));
    EXPECT_FALSE(manager.setResourceDataFolder(L""));
    EXPECT_EQ(manager.getResourceDataFolder(), resources);
    EXPECT_EQ(manager.getAssetsDataFolder(), resources + L"assets/");

    EXPECT_FALSE(manager.setLocalLibraryDataFolder(missing));
    EXPECT_TRUE(manager.getLocalLibraryDataFolder().empty());

    // Created by their users when first needed: only an empty text is refused.
    EXPECT_TRUE(manager.setUserDataFolder(missing));
    EXPECT_FALSE(manager.setUserDataFolder(L""));
    EXPECT_EQ(manager.getUserDataFolder(), missing);
    EXPECT_TRUE(manager.setModelStorageFolder(missing));
    EXPECT_FALSE(manager.setModelStorageFolder(L""));
    EXPECT_EQ(manager.getModelStorageFolder(), missing);

    manager.setLocalTileCacheFolder(missing);
    manager.setLocalTileCacheFolder(L"");
    EXPECT_TRUE(manager.getLocalTileCacheFolder().empty());
}
