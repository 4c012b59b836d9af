// The folders of a model and the resolver of style resources.

#include <Styles/FolderManager.h>

#include <Oriv_ContentManager/ContentLibrary.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;
using ContentManagement::ContentLibrary;
using ContentManagement::ContentManager;

TEST(FolderManager, ResolverOrderFollowsTheLibraryChain)
{
    // The chain is built from its far end, because each library takes the next one as its last
    // constructor argument.
    auto third = std::make_shared<ContentLibrary>(L"/lib3/", L"/Styles/", nullptr);
    auto second = std::make_shared<ContentLibrary>(L"/lib2/", L"/Styles/", third);
    auto first = std::make_shared<ContentLibrary>(L"/lib1/", L"/Styles/", second);
    // The top library is global state, so it is put back at the end. The checks between are
    // EXPECTs, which carry on after a failure; a failing ASSERT would return early and leave
    // /lib1/ on top for later tests.
    const auto previous = ContentManager::Instance().top();
    ContentManager::Instance().setTop(first);

    const FolderManager withCache(L"/model/", L"/res/", L"/cache/");
    const std::wstring assets = ContentLibrary::sharedAssetsRoot;
    EXPECT_EQ(withCache.resourcesPathResolver().folders(),
              (std::vector<std::wstring>{L"/res/", L"/lib1/" + assets, L"/lib2/" + assets, L"/lib3/" + assets,
                                         L"/model/", L"/model/unversioned/content/", L"/cache/"}));
    // An empty cache path adds no folder at all, so the list ends with the model's content folder
    // instead of an empty entry.
    const FolderManager noCache(L"/model/", L"/res/", L"");
    EXPECT_EQ(noCache.resourcesPathResolver().folders().back(), L"/model/unversioned/content/");
    EXPECT_EQ(noCache.stylesRootFolders(), std::vector<std::wstring>{L"/model/unversioned/content/Styles/"});
    EXPECT_EQ(noCache.modelStylesFolder(), L"/model/styles/");
    EXPECT_EQ(noCache.localLibraryFolder(), L"/lib1/");
    EXPECT_EQ(FolderManager::getAssetsPath(), L"/lib1/" + assets);
    const FolderManager copy(withCache);
    EXPECT_EQ(copy.resourcesPathResolver().folders(), withCache.resourcesPathResolver().folders());

    ContentManager::Instance().setTop(previous);
}

TEST(FolderManager, ResolverKeepsNamesInsideItsFolders)
{
    // secret.png really exists beside a/, so the empty results below come from refusing a path
    // that leaves the pushed folders, not from a missing file.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a/inner");
    QFile secret(dir.filePath("secret.png"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    QFile texture(dir.filePath("a/inner/brick.png"));
    ASSERT_TRUE(texture.open(QIODevice::WriteOnly));
    texture.close();
    PathResolver resolver;
    // A folder that does not exist comes first, so finding the brick also shows that the search
    // goes on to the next folder.
    resolver.push(dir.filePath("missing").toStdWString());
    resolver.push(dir.filePath("a/").toStdWString());
    EXPECT_EQ(resolver.resolve(L"../secret.png"), L"");
    EXPECT_EQ(resolver.resolve(dir.filePath("secret.png").toStdWString()), L"");
    EXPECT_EQ(QString::fromStdWString(resolver.resolve(L"inner/brick.png")), dir.filePath("a/inner/brick.png"));
}
