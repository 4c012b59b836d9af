// Content libraries on real folders.

#include <Oriv_ContentManager/ContentLibrary.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ContentManagement::ContentLibrary;

namespace {

void contentLibraryTestWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ContentLibrary, UrisStayBelowTheRoot)
{
    QTemporaryDir dir;
    ContentLibrary library((dir.path() + "/lib/Styles/").toStdWString(), L"/Styles/", nullptr);
    EXPECT_EQ(QString::fromStdWString(library.libraryRoot()), dir.path() + "/lib/");
    EXPECT_EQ(QString::fromStdWString(library.getLocalPath(L"/Styles/Street/")), dir.path() + "/lib/Styles/Street/");
    for (const wchar_t* uri : {L"/Styles/../../x", L"/Styles/./x", L"/..", L"/Styles/a\\..\\x", L"C:/x"})
        EXPECT_EQ(library.getLocalPath(uri), L"") << QString::fromWCharArray(uri).toStdString();
    EXPECT_FALSE(library.getOutputStream(L"/Styles/../../escape.PraxItem"));
}

TEST(ContentLibrary, ReadsFallBackAlongTheChainAndWritesStayHere)
{
    QTemporaryDir dir;
    contentLibraryTestWrite(dir.filePath("shared/Styles/Street/A.PraxItem"), R"({"Uri":"shared"})");
    auto shared = std::make_shared<ContentLibrary>(dir.filePath("shared").toStdWString(), L"/Styles/", nullptr);
    ContentLibrary local(dir.filePath("local").toStdWString(), L"/Styles/", shared);
    auto item = local.load(L"/Styles/Street/A.PraxItem");
    ASSERT_TRUE(item);
    EXPECT_EQ((*item)["Uri"].asString(), "shared");

    auto out = local.getOutputStream(L"/Styles/Street/A.PraxItem");
    ASSERT_TRUE(out);
    *out << R"({"Uri":"local"})";
    ASSERT_TRUE(out->commit());
    EXPECT_EQ((*local.load(L"/Styles/Street/A.PraxItem"))["Uri"].asString(), "local");
    EXPECT_FALSE(local.load(L"/Styles/Street/Missing.PraxItem"));

    // A folder in the way: the write fails and says so.
    QDir().mkpath(dir.filePath("local/Styles/Street/B.PraxItem"));
    auto blocked = local.getOutputStream(L"/Styles/Street/B.PraxItem");
    ASSERT_TRUE(blocked);
    *blocked << "{}";
    EXPECT_FALSE(blocked->commit());
}

TEST(ContentLibrary, PatternsKnowOnlyStarAndQuestionMark)
{
    QTemporaryDir dir;
    for (const char* name : {"A[1].PraxItem", "A1.PraxItem", "A[1].png", "B.PraxItem", "sub/A[1].PraxItem"})
        contentLibraryTestWrite(dir.filePath(QString("Styles/Street/") + name), "{}");
    ContentLibrary library(dir.path().toStdWString(), L"/Styles/", nullptr);
    std::vector<std::wstring> found;
    library.processUris([&](const std::wstring& uri) { return found.push_back(uri), true; }, L"/Styles/Street",
                        L"A[1].*", 2);
    EXPECT_EQ(found, (std::vector<std::wstring>{L"A[1].PraxItem", L"A[1].png"}));
    found.clear();
    library.processUris([&](const std::wstring& uri) { return found.push_back(uri), true; }, L"/Styles/Street",
                        L"*.PraxItem", 10);
    EXPECT_EQ(found.size(), 4u);
    found.clear();
    library.processUris([&](const std::wstring& uri) { return found.push_back(uri), false; }, L"/Styles/Street",
                        L"?.PraxItem", 2);
    EXPECT_EQ(found, std::vector<std::wstring>{L"B.PraxItem"});
    std::set<std::wstring> collections;
    library.getCollections(collections, L"/Styles/", true);
    EXPECT_EQ(collections, (std::set<std::wstring>{L"Street", L"Street/sub"}));
}
