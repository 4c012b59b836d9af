#include <Oriv_Platform/Files/File.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using kvon::File::EntryOption;

std::wstring fileTestW(const QString& text)
{
    return text.toStdWString();
}

void fileTestWrite(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray fileTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

std::vector<std::wstring> fileTestWalk(const QString& folder, const std::wstring& pattern, int options)
{
    std::vector<std::wstring> seen;
    kvon::File::ProcessEntries(
        [&seen](const std::wstring& entry) {
            seen.push_back(entry);
            return true;
        },
        fileTestW(folder), pattern, options);
    return seen;
}

// Owner, group and others; Qt also reports the owner's bits as "user" bits
// when the file is ours.
QFileDevice::Permissions fileTestPermissions(const QString& path)
{
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

std::set<QString> fileTestEntries(const QString& folder)
{
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::set<QString>(names.begin(), names.end());
}

class FileTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    std::wstring wpath(const QString& relative) const { return fileTestW(path(relative)); }

    QTemporaryDir m_dir;
};

// --- Entry walker -----------------------------------------------------------

class FileWalkTest : public FileTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"a.json", "B.JSON", "c.txt", ".hidden.json", "p1.orivplugin.so",
                                 "p2.orivplugin.so"})
            fileTestWrite(path(QString::fromLatin1(name)), "x");
        for (const char* name : {"sub", "de-DE", "dir.json"})
            ASSERT_TRUE(QDir().mkdir(path(QString::fromLatin1(name))));
        fileTestWrite(path(QStringLiteral("sub/inner.json")), "x");
    }
};

TEST_F(FileWalkTest, OptionValuesSelectKindsAndNamingInNameOrder)
{
    const std::wstring f = fileTestW(m_dir.path()) + L"/";
    struct Case {
        std::wstring pattern;
        int options;
        std::vector<std::wstring> expected;
    };
    const std::vector<Case> cases = {
        // Translation files, models, bookmarks: full paths of files; the
        // pattern ignores case and hidden files count; sub-folders are not entered.
        {L"*.json", 19, {f + L".hidden.json", f + L"B.JSON", f + L"a.json"}},
        // Plug-ins.
        {L"*.orivplugin.so", 22, {f + L"p1.orivplugin.so", f + L"p2.orivplugin.so"}},
        // 22 names folders by name, files by full path.
        {L"*",
         22,
         {f + L".hidden.json", f + L"B.JSON", f + L"a.json", f + L"c.txt", L"de-DE", L"dir.json",
          f + L"p1.orivplugin.so", f + L"p2.orivplugin.so", L"sub"}},
        {L"*.json", 2, {L".hidden.json", L"B.JSON", L"a.json"}},
        {L"*.json", 3, {f + L".hidden.json", f + L"B.JSON", f + L"a.json"}},
        {L"*.json", 6, {L".hidden.json", L"B.JSON", L"a.json", L"dir.json"}},
        {L"*", 20, {L"de-DE", L"dir.json", L"sub"}},
        {L"*.json", 27, {f + L".hidden.json", f + L"B.JSON", f + L"a.json"}},
        {L"*.JSON", 50, {L".hidden.json", L"B.JSON", L"a.json"}},
        {L"*.json", 51, {f + L".hidden.json", f + L"B.JSON", f + L"a.json"}},
        {L"*",
         54,
         {L".hidden.json", L"B.JSON", L"a.json", L"c.txt", L"de-DE", L"dir.json", L"p1.orivplugin.so",
          L"p2.orivplugin.so", L"sub"}},
        // An empty pattern matches everything.
        {L"", 2, {L".hidden.json", L"B.JSON", L"a.json", L"c.txt", L"p1.orivplugin.so", L"p2.orivplugin.so"}},
        {L"*.json", 0, {}},
        {L"nothing*", 19, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileTestWalk(m_dir.path(), c.pattern, c.options), c.expected)
            << "pattern " << QString::fromStdWString(c.pattern).toStdString() << ", options " << c.options;
}

TEST_F(FileWalkTest, FolderWithTrailingSeparatorGivesSinglySeparatedPaths)
{
    EXPECT_EQ(fileTestWalk(m_dir.path() + QLatin1Char('/'), L"a.json", 19),
              std::vector<std::wstring>{wpath(QStringLiteral("a.json"))});
}

TEST_F(FileWalkTest, CallbackFalseStopsAndCallbackMayRemoveEntries)
{
    std::vector<std::wstring> seen;
    EXPECT_TRUE(kvon::File::ProcessEntries(
        [&seen](const std::wstring& entry) {
            seen.push_back(entry);
            return false;
        },
        fileTestW(m_dir.path()), L"*.json", 19));
    EXPECT_EQ(seen.size(), 1u);

    int removed = 0;
    kvon::File::ProcessEntries(
        [&removed](const std::wstring& entry) {
            removed += kvon::File::Remove(entry) ? 1 : 0;
            return true;
        },
        fileTestW(m_dir.path()), L"*.orivplugin.so", 3);
    EXPECT_EQ(removed, 2);
    EXPECT_TRUE(fileTestWalk(m_dir.path(), L"*.orivplugin.so", 3).empty());
}

TEST_F(FileWalkTest, UnlistableFolderIsAFailureWithoutCalls)
{
    int calls = 0;
    const auto count = [&calls](const std::wstring&) { return ++calls, true; };
    EXPECT_FALSE(kvon::File::ProcessEntries(count, wpath(QStringLiteral("missing")), L"*", 19));
    EXPECT_FALSE(kvon::File::ProcessEntries(count, wpath(QStringLiteral("a.json")), L"*", 19));
    EXPECT_FALSE(kvon::File::ProcessEntries(count, L"", L"*", 19));
    EXPECT_EQ(calls, 0);
}

// --- Path texts ---------------------------------------------------------------

TEST(FilePathText, ConcatPathsPutsOneSeparatorBetween)
{
    struct Case {
        std::wstring folder, name, expected;
    };
    const std::vector<Case> cases = {
        {L"a", L"b", L"a/b"},
        {L"a/", L"b", L"a/b"},
        {L"a", L"/b", L"a/b"},
        {L"/", L"b", L"/b"},
        {L"", L"b", L"b"},
        {L"", L"/abs", L"/abs"},
        {L"a", L"", L"a/"},
        {L"a\\b", L"ParametricGenerator\\Server\\Vorn.xml", L"a/b/ParametricGenerator/Server/Vorn.xml"},
        {L"file:///", L"/home/u", L"file:///home/u"},
        {L"img://modelPreview", L"/home/u/x.png", L"img://modelPreview/home/u/x.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvon::File::ConcatPaths(c.folder, c.name), c.expected)
            << QString::fromStdWString(c.folder + L" + " + c.name).toStdString();
}

TEST(FilePathText, FixFilenameTurnsBackslashesOnly)
{
    EXPECT_EQ(kvon::File::FixFilename(L""), L"");
    EXPECT_EQ(kvon::File::FixFilename(L"a\\b/c\\d.json"), L"a/b/c/d.json");
    EXPECT_EQ(kvon::File::FixFilename(L"/a//b/../c"), L"/a//b/../c");
}

TEST(FilePathText, NamePartsOfPaths)
{
    struct Case {
        std::wstring path, fileName, baseName, pathName, parent, extension;
    };
    const std::vector<Case> cases = {
        {L"a/b/c.txt", L"c.txt", L"c", L"a/b/", L"a/b/", L".txt"},
        {L"a/b/model.v2.sqlite", L"model.v2.sqlite", L"model.v2", L"a/b/", L"a/b/", L".sqlite"},
        {L"a\\b\\Two Lane.PraxItem", L"Two Lane.PraxItem", L"Two Lane", L"a\\b\\", L"a\\b\\", L".PraxItem"},
        {L"a/b/", L"", L"", L"a/b/", L"a/", L""},
        {L"c.png", L"c.png", L"c", L"", L"", L".png"},
        {L"/x", L"x", L"x", L"/", L"/", L""},
        {L"/", L"", L"", L"/", L"", L""},
        {L"C:/", L"", L"", L"C:/", L"", L""},
        {L"dir.d/file", L"file", L"file", L"dir.d/", L"dir.d/", L""},
        {L"a/.hidden", L".hidden", L".hidden", L"a/", L"a/", L""},
        {L"a/archive.tar.gz", L"archive.tar.gz", L"archive.tar", L"a/", L"a/", L".gz"},
        {L"a/name.", L"name.", L"name", L"a/", L"a/", L"."},
        {L"a/..", L"..", L"..", L"a/", L"a/", L""},
        {L"", L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        const std::string label = QString::fromStdWString(c.path).toStdString();
        EXPECT_EQ(kvon::File::FileName(c.path), c.fileName) << label;
        EXPECT_EQ(kvon::File::BaseName(c.path), c.baseName) << label;
        EXPECT_EQ(kvon::File::PathName(c.path), c.pathName) << label;
        EXPECT_EQ(kvon::File::ParentFolder(c.path), c.parent) << label;
        EXPECT_EQ(kvon::File::GetExtensionName(c.path, true), c.extension) << label;
        const std::wstring bare = c.extension.empty() ? L"" : c.extension.substr(1);
        EXPECT_EQ(kvon::File::GetExtensionName(c.path), bare) << label;
    }
}

TEST(FilePathText, ExtensionTestsAndChanges)
{
    using namespace kvon::File;
    EXPECT_TRUE(IsExtensionName(L"/m/City.SQLITE", L".sqlite", true));
    EXPECT_TRUE(IsExtensionName(L"/m/City.sqlite", L"sqlite", false));
    EXPECT_FALSE(IsExtensionName(L"/m/City.SQLITE", L".sqlite", false));
    EXPECT_FALSE(IsExtensionName(L"/m/City.sqlite.bak", L".sqlite", true));
    EXPECT_FALSE(IsExtensionName(L"/m.sqlite/City", L".sqlite", true));

    EXPECT_EQ(ReplaceExtensionName(L"c/x.sff", L".json"), L"c/x.json");
    EXPECT_EQ(ReplaceExtensionName(L"c/x", L"json"), L"c/x.json");
    EXPECT_EQ(ReplaceExtensionName(L"c.d/x", L".xml"), L"c.d/x.xml");
    EXPECT_EQ(ReplaceExtensionName(L"c/x.tar.gz", L""), L"c/x.tar");
    EXPECT_EQ(ReplaceExtensionName(L"c/", L".json"), L"c/");

    EXPECT_EQ(EnsureExtensionName(L"v/3f2504e0", L".json", true), L"v/3f2504e0.json");
    EXPECT_EQ(EnsureExtensionName(L"v/a.JSON", L".json", true), L"v/a.JSON");
    EXPECT_EQ(EnsureExtensionName(L"v/a.JSON", L"json", false), L"v/a.JSON.json");
    EXPECT_EQ(EnsureExtensionName(L"v/model.v2", L"sqlite", true), L"v/model.v2.sqlite");
}

TEST_F(FileTest, AbsoluteAndNormalisedForms)
{
    using namespace kvon::File;
    const std::wstring d = fileTestW(QDir::cleanPath(m_dir.path()));
    EXPECT_EQ(AbsoluteFilePath(d + L"/x/../y/./z.txt"), d + L"/y/z.txt");
    EXPECT_EQ(AbsoluteFilePath(L"rel/z.txt"), fileTestW(QDir::currentPath()) + L"/rel/z.txt");
    EXPECT_EQ(AbsoluteFilePath(L""), L"");

    EXPECT_EQ(AbsoluteDir(d + L"/y/z.txt"), d + L"/y");
    EXPECT_EQ(AbsoluteDir(d + L"/y/"), d + L"/y");
    EXPECT_EQ(AbsoluteDir(d + L"\\y\\z.txt"), d + L"/y");
    EXPECT_EQ(AbsoluteDir(L"/"), L"/");
    EXPECT_EQ(AbsoluteDir(L"z.txt"), fileTestW(QDir::currentPath()));
    EXPECT_EQ(AbsoluteDir(L""), L"");

    EXPECT_EQ(NormalizedPathString(d + L"\\y\\..\\z", true), d + L"/z/");
    EXPECT_EQ(NormalizedPathString(d + L"//z/", false), d + L"/z");
    EXPECT_EQ(NormalizedPathString(L"", true), L"");

    EXPECT_TRUE(IsAbsolute(L"/x"));
    EXPECT_TRUE(IsAbsolute(L":/images/x.png"));
    EXPECT_FALSE(IsAbsolute(L"x/y"));
    EXPECT_FALSE(IsAbsolute(L""));

    EXPECT_TRUE(IsRootFolderOf(d, d + L"/a"));
    EXPECT_TRUE(IsRootFolderOf(d + L"/", d + L"/a/b/"));
    EXPECT_TRUE(IsRootFolderOf(L"/", d));
    EXPECT_TRUE(IsRootFolderOf(d + L"/x/..", d + L"/a"));
    EXPECT_FALSE(IsRootFolderOf(d, d));
    EXPECT_FALSE(IsRootFolderOf(d, d + L"/"));
    EXPECT_FALSE(IsRootFolderOf(d + L"/a", d + L"/ab"));
    EXPECT_FALSE(IsRootFolderOf(d + L"/a/b", d + L"/a"));
}

TEST(FilePathText, InvalidCharactersForPathsAndNames)
{
    struct Case {
        std::wstring text;
        bool invalidInPath, invalidInName;
    };
    const std::vector<Case> cases = {
        {L"/home/u/Models/City 1", false, true},
        {L"Model_ä-ß (2).v1", false, false},
        {L"C:\\Models", false, true},
        {L"a:b", false, true},
        {L"what?", true, true},
        {L"star*", true, true},
        {L"a<b", true, true},
        {L"a>b", true, true},
        {L"a|b", true, true},
        {L"say \"hi\"", true, true},
        {std::wstring(L"nul\0here", 8), true, true},
        {L"line\nbreak", true, true},
        {L"tab\there", true, true},
        {L"", false, false},
    };
    for (const Case& c : cases) {
        const std::string label = QString::fromStdWString(c.text).toStdString();
        EXPECT_EQ(kvon::File::HasInvalidPathChars(c.text, false), c.invalidInPath) << label;
        EXPECT_EQ(kvon::File::HasInvalidPathChars(c.text, true), c.invalidInName) << label;
    }
}

// --- Tests of the file system --------------------------------------------------

TEST_F(FileTest, KindsAndSameFileAcrossSpellingsAndLinks)
{
    using namespace kvon::File;
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("d"))));
    fileTestWrite(path(QStringLiteral("d/f.txt")), "x");
    fileTestWrite(path(QStringLiteral("g.txt")), "x");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("d/f.txt")), path(QStringLiteral("link.txt"))));
    ASSERT_EQ(::link(QFile::encodeName(path(QStringLiteral("d/f.txt"))).constData(),
                     QFile::encodeName(path(QStringLiteral("hard.txt"))).constData()),
              0);

    EXPECT_TRUE(IsFile(wpath(QStringLiteral("d/f.txt"))));
    EXPECT_FALSE(IsDir(wpath(QStringLiteral("d/f.txt"))));
    EXPECT_TRUE(IsDir(wpath(QStringLiteral("d"))));
    EXPECT_TRUE(Exists(wpath(QStringLiteral("d"))));
    EXPECT_FALSE(Exists(wpath(QStringLiteral("nothing"))));
    EXPECT_FALSE(IsFile(L""));

    const std::wstring f = wpath(QStringLiteral("d/f.txt"));
    EXPECT_TRUE(Equals(f, wpath(QStringLiteral("d/../d/./f.txt"))));
    EXPECT_TRUE(Equals(f, wpath(QStringLiteral("link.txt"))));
    EXPECT_TRUE(Equals(f, wpath(QStringLiteral("hard.txt"))));
    EXPECT_FALSE(Equals(f, wpath(QStringLiteral("g.txt"))));
    // Names of files that do not exist compare as normalised paths.
    EXPECT_TRUE(Equals(wpath(QStringLiteral("new/x.sqlite")), wpath(QStringLiteral("new//y/../x.sqlite"))));
    EXPECT_FALSE(Equals(wpath(QStringLiteral("new/x.sqlite")), wpath(QStringLiteral("new/y.sqlite"))));
    EXPECT_FALSE(Equals(L"", L""));
}

TEST_F(FileTest, TempFolderIsNotANetworkDrive)
{
    using namespace kvon::File;
    for (bool unmappedOnly : {false, true}) {
        EXPECT_FALSE(IsOnNetworkDrive(fileTestW(m_dir.path()), unmappedOnly));
        EXPECT_FALSE(IsOnNetworkDrive(TempPath(), unmappedOnly));
        // A path to be created is judged by its existing parent.
        EXPECT_FALSE(IsOnNetworkDrive(wpath(QStringLiteral("new/model.sqlite")), unmappedOnly));
        EXPECT_FALSE(IsOnNetworkDrive(L"", unmappedOnly));
        // UNC names of shares are network paths whatever the flag.
        EXPECT_TRUE(IsOnNetworkDrive(L"\\\\server\\share\\m.sqlite", unmappedOnly));
        EXPECT_TRUE(IsOnNetworkDrive(L"//no-such-host-here/share/m.sqlite", unmappedOnly));
    }
    // A doubled slash before an existing local folder is a local path.
    EXPECT_FALSE(IsOnNetworkDrive(L"/" + fileTestW(m_dir.path()), false));
}

// --- Unique and temporary names ------------------------------------------------

TEST_F(FileTest, UniqueAndTemporaryNamesNameNothingYetAndCreateNothing)
{
    using namespace kvon::File;
    const std::wstring base = ConcatPaths(fileTestW(m_dir.path()), L"WriteTest_");
    const std::wstring unique = UniquePath(base);
    EXPECT_EQ(unique.compare(0, base.size(), base), 0);
    EXPECT_GT(unique.size(), base.size());
    EXPECT_NE(UniquePath(base), unique);

    const std::wstring withExtension = UniquePath(wpath(QStringLiteral("image.png")));
    EXPECT_EQ(GetExtensionName(withExtension, true), L".png");
    EXPECT_EQ(BaseName(withExtension).compare(0, 5, L"image"), 0);

    const std::wstring temp = TempPath();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), L'/');
    EXPECT_TRUE(IsDir(temp));

    const std::wstring defaultName = TempFileName();
    EXPECT_EQ(PathName(defaultName), temp);
    EXPECT_FALSE(Exists(defaultName));
    EXPECT_TRUE(MakePath(defaultName)); // how a caller makes a temporary folder
    EXPECT_TRUE(DeleteFolder(defaultName, true));

    const std::wstring movra = TempFileName(nullptr, L"IM_", L".movra");
    EXPECT_EQ(PathName(movra), temp);
    EXPECT_EQ(FileName(movra).compare(0, 3, L"IM_"), 0);
    EXPECT_EQ(GetExtensionName(movra, true), L".movra");

    const std::wstring png = TempFileName(fileTestW(m_dir.path()).c_str(), L"", L"png");
    EXPECT_EQ(AbsoluteDir(png), fileTestW(QDir::cleanPath(m_dir.path())));
    EXPECT_EQ(GetExtensionName(png, true), L".png");
    EXPECT_NE(TempFileName(fileTestW(m_dir.path()).c_str(), L"", L"png"), png);
    EXPECT_TRUE(fileTestEntries(m_dir.path()).empty());
}

// --- Changes ----------------------------------------------------------------

TEST_F(FileTest, FoldersAreCreatedWithParentsAndRemovedOnlyWhenEmpty)
{
    using namespace kvon::File;
    const std::wstring deep = wpath(QStringLiteral("a/b/c"));
    EXPECT_TRUE(CheckCreateDirectory(deep));
    EXPECT_TRUE(CheckCreateDirectory(deep)); // already there
    EXPECT_TRUE(MakePath(wpath(QStringLiteral("m/n"))));
    EXPECT_TRUE(IsDir(deep));
    fileTestWrite(path(QStringLiteral("file")), "x");
    EXPECT_FALSE(CheckCreateDirectory(wpath(QStringLiteral("file"))));
    EXPECT_FALSE(MakePath(wpath(QStringLiteral("file/below"))));
    EXPECT_FALSE(MakePath(L""));

    EXPECT_FALSE(Remove(wpath(QStringLiteral("a/b")))); // not empty
    EXPECT_TRUE(Remove(deep));                          // an empty folder
    EXPECT_FALSE(IsDir(deep));
    EXPECT_TRUE(Remove(wpath(QStringLiteral("file"))));
    EXPECT_FALSE(Remove(wpath(QStringLiteral("file")))); // gone already
}

TEST_F(FileTest, DeleteFolderRecursiveOrOnlyItsFilesAndNeverThroughLinks)
{
    using namespace kvon::File;
    QTemporaryDir outside;
    fileTestWrite(outside.path() + QStringLiteral("/keep.txt"), "keep");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("t/sub"))));
    fileTestWrite(path(QStringLiteral("t/a.txt")), "a");
    fileTestWrite(path(QStringLiteral("t/.b")), "b");
    fileTestWrite(path(QStringLiteral("t/sub/c.txt")), "c");
    ASSERT_TRUE(QFile::link(outside.path(), path(QStringLiteral("t/outside"))));

    // Not recursive: the files go, the sub-folder stays and so does the folder.
    EXPECT_FALSE(DeleteFolder(wpath(QStringLiteral("t")), false));
    EXPECT_EQ(fileTestEntries(path(QStringLiteral("t"))), std::set<QString>{QStringLiteral("sub")});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("t/sub/c.txt"))));
    EXPECT_TRUE(QFile::exists(outside.path() + QStringLiteral("/keep.txt")));

    ASSERT_TRUE(QFile::link(outside.path(), path(QStringLiteral("t/sub/outside"))));
    EXPECT_TRUE(DeleteFolder(wpath(QStringLiteral("t")), true));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("t"))));
    EXPECT_TRUE(QFile::exists(outside.path() + QStringLiteral("/keep.txt")));

    // A link to a folder is removed as a link.
    ASSERT_TRUE(QFile::link(outside.path(), path(QStringLiteral("alias"))));
    EXPECT_TRUE(DeleteFolder(wpath(QStringLiteral("alias")), true));
    EXPECT_TRUE(QFile::exists(outside.path() + QStringLiteral("/keep.txt")));

    EXPECT_TRUE(DeleteFolder(wpath(QStringLiteral("never-there")), true));
    fileTestWrite(path(QStringLiteral("plain")), "x");
    EXPECT_FALSE(DeleteFolder(wpath(QStringLiteral("plain")), true));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("plain"))));

    // Not recursive on a folder of files only removes it.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("flat"))));
    fileTestWrite(path(QStringLiteral("flat/x")), "x");
    EXPECT_TRUE(DeleteFolder(wpath(QStringLiteral("flat")), false));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("flat"))));
}

TEST_F(FileTest, RenameMovesFilesAndFoldersAndReplacesTargetFiles)
{
    using namespace kvon::File;
    fileTestWrite(path(QStringLiteral("a.zip")), "new");
    fileTestWrite(path(QStringLiteral("b.zip")), "old");
    EXPECT_TRUE(Rename(wpath(QStringLiteral("a.zip")), wpath(QStringLiteral("b.zip"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.zip"))));
    EXPECT_EQ(fileTestRead(path(QStringLiteral("b.zip"))), "new");
    EXPECT_FALSE(Rename(wpath(QStringLiteral("a.zip")), wpath(QStringLiteral("c.zip"))));
    EXPECT_FALSE(Rename(wpath(QStringLiteral("b.zip")), wpath(QStringLiteral("no/such/folder/b.zip"))));

    // A folder onto a folder that has content is merged into it.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("from/tiles"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("to/tiles"))));
    fileTestWrite(path(QStringLiteral("from/tiles/1.png")), "one");
    fileTestWrite(path(QStringLiteral("to/tiles/2.png")), "two");
    EXPECT_TRUE(Rename(wpath(QStringLiteral("from/tiles")), wpath(QStringLiteral("to/tiles"))));
    EXPECT_EQ(fileTestEntries(path(QStringLiteral("to/tiles"))),
              (std::set<QString>{QStringLiteral("1.png"), QStringLiteral("2.png")}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("from/tiles"))));

    // A folder cannot move into the folder that holds it.
    EXPECT_FALSE(Rename(wpath(QStringLiteral("to/tiles")), wpath(QStringLiteral("to"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("to/tiles/1.png"))));
}

TEST_F(FileTest, RenameIntoOwnSubFolderLeavesOnlyThatBranch)
{
    // Moving a model cache folder into a new folder inside it.
    using namespace kvon::File;
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("cache/m.files/x"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("cache/new"))));
    fileTestWrite(path(QStringLiteral("cache/m.sqlite")), "db");
    fileTestWrite(path(QStringLiteral("cache/m.files/x/t.bin")), "t");
    fileTestWrite(path(QStringLiteral("cache/.hidden")), "h");

    EXPECT_TRUE(Rename(wpath(QStringLiteral("cache")), wpath(QStringLiteral("cache/new"))));
    EXPECT_EQ(fileTestEntries(path(QStringLiteral("cache"))), std::set<QString>{QStringLiteral("new")});
    EXPECT_EQ(fileTestRead(path(QStringLiteral("cache/new/m.sqlite"))), "db");
    EXPECT_EQ(fileTestRead(path(QStringLiteral("cache/new/m.files/x/t.bin"))), "t");
    EXPECT_EQ(fileTestRead(path(QStringLiteral("cache/new/.hidden"))), "h");
}

TEST_F(FileTest, RenameAcrossFileSystemsCopiesAndKeepsTimes)
{
    using namespace kvon::File;
    QTemporaryDir other(QStringLiteral("/dev/shm/oriv-file-test-XXXXXX"));
    struct stat here;
    struct stat there;
    if (!other.isValid() || ::stat(QFile::encodeName(m_dir.path()).constData(), &here) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system for a temporary folder";

    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("cache/sub"))));
    fileTestWrite(path(QStringLiteral("cache/sub/old.png")), "png");
    ASSERT_TRUE(QFile::link(QStringLiteral("sub/old.png"), path(QStringLiteral("cache/alias.png"))));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("cache/sub/old.png")),
                                      QFile::ReadOwner | QFile::WriteOwner));
    const int64_t lastWeek = LastModifiedDateTime(wpath(QStringLiteral("cache/sub/old.png"))) - 7 * 86400;
    const struct timespec times[2] = {{lastWeek, 0}, {lastWeek, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(QStringLiteral("cache/sub/old.png"))).constData(),
                          times, 0),
              0);

    const QString target = other.path() + QStringLiteral("/cache");
    EXPECT_TRUE(Rename(wpath(QStringLiteral("cache")), fileTestW(target)));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("cache"))));
    EXPECT_EQ(fileTestRead(target + QStringLiteral("/sub/old.png")), "png");
    EXPECT_EQ(LastModifiedDateTime(fileTestW(target + QStringLiteral("/sub/old.png"))), lastWeek);
    EXPECT_EQ(fileTestPermissions(target + QStringLiteral("/sub/old.png")),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFile::symLinkTarget(target + QStringLiteral("/alias.png")), target + QStringLiteral("/sub/old.png"));
}

TEST_F(FileTest, CopyReplacesUnlessToldNotToAndKeepsPermissions)
{
    using namespace kvon::File;
    fileTestWrite(path(QStringLiteral("DrawTools.json.version")), "{\"Version\":2}");
    fileTestWrite(path(QStringLiteral("target.version")), "{\"Version\":1}");
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("DrawTools.json.version")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    EXPECT_FALSE(Copy(wpath(QStringLiteral("DrawTools.json.version")), wpath(QStringLiteral("target.version")), true));
    EXPECT_EQ(fileTestRead(path(QStringLiteral("target.version"))), "{\"Version\":1}");
    EXPECT_TRUE(Copy(wpath(QStringLiteral("DrawTools.json.version")), wpath(QStringLiteral("target.version")), false));
    EXPECT_EQ(fileTestRead(path(QStringLiteral("target.version"))), "{\"Version\":2}");
    EXPECT_TRUE(Copy(wpath(QStringLiteral("DrawTools.json.version")), wpath(QStringLiteral("fresh")), true));
    EXPECT_EQ(fileTestPermissions(path(QStringLiteral("fresh"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    EXPECT_FALSE(Copy(wpath(QStringLiteral("missing")), wpath(QStringLiteral("x")), false));
    EXPECT_FALSE(Copy(wpath(QStringLiteral("fresh")), wpath(QStringLiteral("no/folder/x")), false));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("dir"))));
    EXPECT_FALSE(Copy(wpath(QStringLiteral("dir")), wpath(QStringLiteral("x")), false));
    EXPECT_FALSE(Copy(wpath(QStringLiteral("fresh")), wpath(QStringLiteral("dir")), false));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x"))));
}

TEST_F(FileTest, CopyContentByOptionValueAndOverwriteFlag)
{
    using namespace kvon::File;
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("src/sub/deeper"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("src/empty"))));
    fileTestWrite(path(QStringLiteral("src/a.json")), "new a");
    fileTestWrite(path(QStringLiteral("src/sub/b.json")), "new b");
    fileTestWrite(path(QStringLiteral("src/sub/deeper/c.json")), "new c");
    ASSERT_TRUE(QFile::link(QStringLiteral("a.json"), path(QStringLiteral("src/link.json"))));

    // 62: everything, into a folder made on the way.
    EXPECT_TRUE(CopyContent(wpath(QStringLiteral("src")), wpath(QStringLiteral("out/all")), false, 62));
    EXPECT_EQ(fileTestRead(path(QStringLiteral("out/all/sub/deeper/c.json"))), "new c");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("out/all/empty"))).isDir());
    EXPECT_EQ(QFile::symLinkTarget(path(QStringLiteral("out/all/link.json"))),
              path(QStringLiteral("out/all/a.json")));

    // 10: the files at the top only.
    EXPECT_TRUE(CopyContent(wpath(QStringLiteral("src")), wpath(QStringLiteral("out/top")), true, 10));
    EXPECT_EQ(fileTestEntries(path(QStringLiteral("out/top"))),
              (std::set<QString>{QStringLiteral("a.json"), QStringLiteral("link.json")}));

    // Existing files stay unless overwrite is set.
    fileTestWrite(path(QStringLiteral("out/all/a.json")), "user a");
    fileTestWrite(path(QStringLiteral("out/all/sub/b.json")), "user b");
    EXPECT_TRUE(CopyContent(wpath(QStringLiteral("src")), wpath(QStringLiteral("out/all")), false, 62));
    EXPECT_EQ(fileTestRead(path(QStringLiteral("out/all/a.json"))), "user a");
    EXPECT_TRUE(CopyContent(wpath(QStringLiteral("src")), wpath(QStringLiteral("out/all")), true, 62));
    EXPECT_EQ(fileTestRead(path(QStringLiteral("out/all/a.json"))), "new a");
    EXPECT_EQ(fileTestRead(path(QStringLiteral("out/all/sub/b.json"))), "new b");

    // Into its own sub-folder: the copy is not copied again.
    EXPECT_TRUE(CopyContent(wpath(QStringLiteral("src")), wpath(QStringLiteral("src/sub/snapshot")), true, 62));
    EXPECT_EQ(fileTestRead(path(QStringLiteral("src/sub/snapshot/sub/deeper/c.json"))), "new c");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("src/sub/snapshot/sub/snapshot"))));

    EXPECT_FALSE(CopyContent(wpath(QStringLiteral("missing")), wpath(QStringLiteral("out/x")), true, 62));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/x"))));
}

// --- Sizes and times ------------------------------------------------------------

TEST_F(FileTest, SizesEmptinessTimesAndFreeSpace)
{
    using namespace kvon::File;
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("f/sub"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("empty"))));
    fileTestWrite(path(QStringLiteral("f/a")), QByteArray(1000, 'a'));
    fileTestWrite(path(QStringLiteral("f/sub/b")), QByteArray(24, 'b'));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("f/a")), path(QStringLiteral("f/sub/link"))));

    EXPECT_EQ(Size(wpath(QStringLiteral("f/a"))), 1000);
    EXPECT_EQ(Size(wpath(QStringLiteral("f"))), -1);
    EXPECT_EQ(Size(wpath(QStringLiteral("missing"))), -1);
    EXPECT_EQ(FolderSize(wpath(QStringLiteral("f"))), 1024); // the link counts nothing
    EXPECT_EQ(FolderSize(wpath(QStringLiteral("empty"))), 0);
    EXPECT_EQ(FolderSize(wpath(QStringLiteral("f/a"))), -1);

    EXPECT_TRUE(IsFolderEmpty(wpath(QStringLiteral("empty"))));
    EXPECT_TRUE(IsFolderEmpty(wpath(QStringLiteral("missing"))));
    EXPECT_FALSE(IsFolderEmpty(wpath(QStringLiteral("f"))));
    EXPECT_FALSE(IsFolderEmpty(wpath(QStringLiteral("f/a"))));
    fileTestWrite(path(QStringLiteral("empty/.hidden")), "");
    EXPECT_FALSE(IsFolderEmpty(wpath(QStringLiteral("empty"))));

    const int64_t modified = LastModifiedDateTime(wpath(QStringLiteral("f/a")));
    EXPECT_EQ(modified, QFileInfo(path(QStringLiteral("f/a"))).lastModified().toSecsSinceEpoch());
    EXPECT_EQ(LastModifiedDateTime(wpath(QStringLiteral("missing"))), -1);

    uint64_t available = 0;
    EXPECT_TRUE(GetAvailableDiskSpace(wpath(QStringLiteral("f")), available));
    EXPECT_GT(available, 0u);
    uint64_t forNewFolder = 0;
    EXPECT_TRUE(GetAvailableDiskSpace(wpath(QStringLiteral("not/yet/made")), forNewFolder));
    EXPECT_GT(forNewFolder, 0u);
    EXPECT_FALSE(GetAvailableDiskSpace(L"", available));
}

// --- Content ------------------------------------------------------------------

TEST_F(FileTest, ReadAndWriteRoundTrip)
{
    using namespace kvon::File;
    const QByteArray content("/* Filename: x.qss */\n\n\xc3\xa4\0tail", 28);
    const std::wstring file = wpath(QStringLiteral("x.qss"));
    ASSERT_TRUE(WriteToFile(file, content.constData(), size_t(content.size())));
    std::vector<char> read{'s', 't', 'a', 'l', 'e'};
    ASSERT_TRUE(ReadFromFile(file, read));
    EXPECT_EQ(QByteArray(read.data(), int(read.size())), content);

    ASSERT_TRUE(WriteToFile(file, "more", 4, true));
    ASSERT_TRUE(ReadFromFile(file, read));
    EXPECT_EQ(QByteArray(read.data(), int(read.size())), content + "more");

    ASSERT_TRUE(WriteToFile(file, "", 0));
    ASSERT_TRUE(ReadFromFile(file, read));
    EXPECT_TRUE(read.empty());

    read = {'x'};
    EXPECT_FALSE(ReadFromFile(wpath(QStringLiteral("missing")), read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(ReadFromFile(fileTestW(m_dir.path()), read));
    EXPECT_FALSE(WriteToFile(wpath(QStringLiteral("no/folder/x")), "x", 1));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no"))));
    EXPECT_FALSE(WriteToFile(fileTestW(m_dir.path()), "x", 1));
    EXPECT_FALSE(WriteToFile(file, nullptr, 3));
}

TEST_F(FileTest, ReplacingWriteIsWholeOrNothing)
{
    using namespace kvon::File;
    const QString file = path(QStringLiteral("settings.json"));
    fileTestWrite(file, "old content");
    // A second name of the old file: writing in place would change it too.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(path(QStringLiteral("old"))).constData()), 0);
    ASSERT_TRUE(WriteToFile(fileTestW(file), "new", 3));
    EXPECT_EQ(fileTestRead(file), "new");
    EXPECT_EQ(fileTestRead(path(QStringLiteral("old"))), "old content");

    // A write that fails half way (the file-size limit stops it) leaves the
    // file as it was and no scraps beside it.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const QByteArray big(1024 * 1024, 'b');
    const bool written = WriteToFile(fileTestW(file), big.constData(), size_t(big.size()));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(fileTestRead(file), "new");
    EXPECT_EQ(fileTestEntries(m_dir.path()), (std::set<QString>{QStringLiteral("old"), QStringLiteral("settings.json")}));
}

// --- Application folder ---------------------------------------------------------

TEST(FileApplicationFolder, IsTheFolderOfTheRunningProgram)
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const std::wstring expected = QFileInfo(program).absolutePath().toStdWString();
    EXPECT_EQ(kvon::File::ApplicationFolder(), expected);
    oriv::test::app();
    EXPECT_EQ(kvon::File::ApplicationFolder(), QCoreApplication::applicationDirPath().toStdWString());
    EXPECT_EQ(kvon::File::ApplicationFolder(), expected);
}

} // namespace
