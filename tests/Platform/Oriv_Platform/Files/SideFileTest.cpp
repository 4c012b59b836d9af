// The side-file layer against real hostile folders: links out of the model
// folder, a FIFO, a device reached through a link, huge and damaged files.
// Links never point at a device for a written file: writes aim at a victim
// file in the test's own folder.

#include <Oriv_Platform/Files/SideFile.h>

#include <common/FolderSnapshot.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvon {
namespace {

class SideFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(files() + "/unversioned/Bookmarks"));
        ASSERT_TRUE(QDir().mkpath(outside()));
        put(victim(), "the user's own file");
        SideFile::TakeSetAside();
    }

    QString files() const { return dir.path() + "/M.files"; }
    QString outside() const { return dir.path() + "/outside"; }
    QString victim() const { return outside() + "/victim.txt"; }
    std::wstring side(const QString& relative) const { return (files() + "/" + relative).toStdWString(); }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(SideFileTest, ReadsOnlyRegularFilesReachedWithoutLinksAndWithinTheCap)
{
    const QString target = files() + "/unversioned/Bookmarks/b.json";
    struct Case {
        const char* name;
        std::function<void()> make;
        SideFile::Status status;
    };
    int fifoKeeper = -1;
    const Case cases[] = {
        {"regular", [&] { put(target, R"({"a": 1})"); }, SideFile::Status::Ok},
        {"missing", [] {}, SideFile::Status::Missing},
        {"link to a file outside", [&] { QFile::link(victim(), target); }, SideFile::Status::Refused},
        {"link to /dev/zero", [&] { QFile::link("/dev/zero", target); }, SideFile::Status::Refused},
        {"FIFO kept open",
         [&] {
             ASSERT_EQ(::mkfifo(target.toLocal8Bit().constData(), 0600), 0);
             fifoKeeper = ::open(target.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
         },
         SideFile::Status::Refused},
        {"linked folder",
         [&] {
             QDir(files() + "/unversioned/Bookmarks").removeRecursively();
             put(outside() + "/b.json", R"({"a": 1})");
             QFile::link(outside(), files() + "/unversioned/Bookmarks");
         },
         SideFile::Status::Refused},
        {"larger than the cap",
         [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(100LL << 20)); // sparse: no disk, no memory
         },
         SideFile::Status::Refused},
        {"nested past 512", [&] { put(target, QByteArray(600, '[') + QByteArray(600, ']')); }, SideFile::Status::Damaged},
        {"truncated", [&] { put(target, R"({"a": [1, 2)"); }, SideFile::Status::Damaged},
        {"garbage", [&] { put(target, "\x01\xff garbage"); }, SideFile::Status::Damaged},
        {"1e999", [&] { put(target, R"({"a": 1e999})"); }, SideFile::Status::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(files()).removeRecursively();
        QFile::remove(outside() + "/b.json");
        ASSERT_TRUE(QDir().mkpath(files() + "/unversioned/Bookmarks"));
        c.make();
        const auto outsideBefore = oriv::test::folderSnapshot(outside());

        Dom value;
        std::string error;
        EXPECT_EQ(SideFile::ReadJson(target.toStdWString(), SideFile::RecordCap, value, &error), c.status);
        EXPECT_EQ(oriv::test::folderSnapshotDifference(outsideBefore, oriv::test::folderSnapshot(outside())), "");
        const std::vector<std::wstring> aside = SideFile::TakeSetAside();
        if (c.status == SideFile::Status::Ok || c.status == SideFile::Status::Missing) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(error, "");
        } else {
            // The message names the file; what made it unreadable is kept aside.
            EXPECT_NE(error.find(target.toStdString()), std::string::npos) << error;
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(aside.front()) + ".unreadable")
                        || QFileInfo(QString::fromStdWString(aside.front()) + ".unreadable").isSymLink());
            EXPECT_FALSE(QFileInfo(target).exists() || QFileInfo(target).isSymLink());
        }
        if (fifoKeeper >= 0) {
            ::close(fifoKeeper);
            fifoKeeper = -1;
        }
    }
}

TEST_F(SideFileTest, WritesNeverGoThroughALinkAndReplaceFilesWhole)
{
    const QByteArray victimBytes = "the user's own file";
    // A link as the file: left as it is, the write refused.
    const QString linked = files() + "/unversioned/SunAndSky.json";
    ASSERT_TRUE(QFile::link(victim(), linked));
    EXPECT_FALSE(SideFile::WriteJson(linked.toStdWString(), Dom(1)));
    // A linked folder on the way: nothing is made outside.
    ASSERT_TRUE(QFile::link(outside(), files() + "/unversioned/ModelExplorer"));
    EXPECT_FALSE(SideFile::Write(side("unversioned/ModelExplorer/ModelExplorer.json"), "{}"));
    EXPECT_FALSE(SideFile::MakeFolder(side("unversioned/ModelExplorer/deeper")));
    EXPECT_FALSE(SideFile::Remove(side("unversioned/ModelExplorer/victim.txt")));
    EXPECT_TRUE(SideFile::ListFiles(side("unversioned/ModelExplorer")).empty());

    QFile check(victim());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), victimBytes);
    EXPECT_EQ(QDir(outside()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"victim.txt"});

    // A real file is replaced whole, its mode kept; missing folders are made.
    const std::wstring path = side("unversioned/Stories/Storyboard_a.json");
    ASSERT_TRUE(SideFile::Write(path, "first"));
    ::chmod(QString::fromStdWString(path).toLocal8Bit().constData(), 0640);
    ASSERT_TRUE(SideFile::Write(path, "second"));
    std::string bytes;
    ASSERT_EQ(SideFile::Read(path, 100, bytes), SideFile::Status::Ok);
    EXPECT_EQ(bytes, "second");
    struct stat st {};
    ASSERT_EQ(::stat(QString::fromStdWString(path).toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(files() + "/unversioned/Stories").entryList(QDir::Files | QDir::Hidden), QStringList{"Storyboard_a.json"});
    // A path that leaves the root is refused.
    EXPECT_FALSE(SideFile::Write(side("unversioned/../../outside/x.json"), "x"));
    EXPECT_FALSE(QFile::exists(outside() + "/x.json"));
}

// A copy into the files folder (an import): larger than its buffer, taken in
// pieces; refused, with the file named and nothing made outside or left
// half-written, when the source or the target passes a link, the source is a
// FIFO or over the cap, or the target is taken.
TEST_F(SideFileTest, ACopyInGoesWholeOrNotAtAllAndNeverThroughALink)
{
    const QString source = dir.path() + "/source";
    ASSERT_TRUE(QDir().mkpath(source));
    QByteArray big(3 << 20, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 4096);
    put(source + "/model.obj", big);
    const std::wstring from = (source + "/model.obj").toStdWString();
    const std::wstring root = files().toStdWString();
    std::string error;
    ASSERT_TRUE(SideFile::CopyIn(from, source.toStdWString(), side("Models/a/model.obj"), root, SideFile::ImportCap, &error))
        << error;
    QFile copy(files() + "/Models/a/model.obj");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), big);
    EXPECT_EQ(QDir(files() + "/Models/a").entryList(QDir::Files | QDir::Hidden), QStringList{"model.obj"});

    int fifoKeeper = -1;
    struct Case {
        const char* name;
        std::function<void()> make;
        QString source;
        QString target;
        int64_t cap;
        const char* why;
    };
    const Case cases[] = {
        {"the target's folder is a link out", [&] { QFile::link(outside(), files() + "/Models/b"); },
         source + "/model.obj", "Models/b/model.obj", SideFile::ImportCap, "is a link or no folder"},
        {"a link as the target", [&] { QFile::link(victim(), files() + "/Models/a/link.obj"); }, source + "/model.obj",
         "Models/a/link.obj", SideFile::ImportCap, "it is a link"},
        {"a file at the target", [] {}, source + "/model.obj", "Models/a/model.obj", SideFile::ImportCap,
         "is there already"},
        {"the source is a link", [&] { QFile::link(victim(), source + "/look.png"); }, source + "/look.png",
         "Models/a/look.png", SideFile::ImportCap, "it is a link"},
        {"the source's folder is a link", [&] { QFile::link(outside(), source + "/textures"); },
         source + "/textures/victim.txt", "Models/a/textures/victim.txt", SideFile::ImportCap, "is a link or no folder"},
        {"the source is a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo((source + "/pipe.mtl").toLocal8Bit().constData(), 0600), 0);
             fifoKeeper = ::open((source + "/pipe.mtl").toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
         },
         source + "/pipe.mtl", "Models/a/pipe.mtl", SideFile::ImportCap, "no regular file"},
        {"the source is over the cap", [] {}, source + "/model.obj", "Models/a/small.obj", 1 << 20, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const auto outsideBefore = oriv::test::folderSnapshot(outside());
        const QStringList before = QDir(files() + "/Models/a").entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        error.clear();
        EXPECT_FALSE(SideFile::CopyIn(c.source.toStdWString(), source.toStdWString(), side(c.target), root, c.cap, &error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(oriv::test::folderSnapshotDifference(outsideBefore, oriv::test::folderSnapshot(outside())), "");
        EXPECT_EQ(QDir(files() + "/Models/a").entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    }
    if (fifoKeeper >= 0)
        ::close(fifoKeeper);
    copy.seek(0);
    EXPECT_EQ(copy.readAll(), big);
}

TEST_F(SideFileTest, ALinkedFolderIsSetAsideItselfAndEarlierCopiesAreKept)
{
    ASSERT_TRUE(QDir(files() + "/unversioned").removeRecursively());
    ASSERT_TRUE(QFile::link(outside(), files() + "/unversioned"));
    put(files() + "/unversioned.unreadable", "an earlier copy");
    const std::wstring aside = SideFile::SetAside(side("unversioned/Bookmarks/b.json"), "test");
    EXPECT_EQ(QString::fromStdWString(aside), files() + "/unversioned.unreadable-1");
    EXPECT_TRUE(QFileInfo(QString::fromStdWString(aside)).isSymLink());
    EXPECT_EQ(SideFile::TakeSetAside(), std::vector<std::wstring>{side("unversioned")});
    EXPECT_EQ(QDir(outside()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"victim.txt"});

    // A file that is no model's is named the same way but only logged.
    put(dir.path() + "/StackConfig.json", "{");
    put(dir.path() + "/StackConfig.json.unreadable", "an earlier copy");
    EXPECT_EQ(SideFile::SetAside((dir.path() + "/StackConfig.json").toStdWString(), "test", std::wstring(),
                                 SideFile::Report::LogOnly),
              (dir.path() + "/StackConfig.json.unreadable-1").toStdWString());
    EXPECT_TRUE(SideFile::TakeSetAside().empty());
}

// A reader that needs a header reads the header, not the file; a probe reads
// nothing. Both refuse what Read refuses.
TEST_F(SideFileTest, AHeadReadAndAProbeCheckLikeAReadButReadNoMore)
{
    const QString sky = files() + "/content/Skies/big.dds";
    ASSERT_TRUE(QDir().mkpath(files() + "/content/Skies"));
    {
        QFile file(sky);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("DDS header");
        ASSERT_TRUE(file.resize(100LL << 20)); // sparse
    }
    std::string bytes;
    ASSERT_EQ(SideFile::ReadHead(sky.toStdWString(), SideFile::AssetCap, 128, bytes), SideFile::Status::Ok);
    EXPECT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(0, 10), "DDS header");
    EXPECT_LT(bytes.capacity(), size_t(1) << 20);
    put(files() + "/content/Skies/short.dds", "DDS");
    ASSERT_EQ(SideFile::ReadHead(side("content/Skies/short.dds"), SideFile::AssetCap, 128, bytes), SideFile::Status::Ok);
    EXPECT_EQ(bytes, "DDS");
    std::string error;
    EXPECT_EQ(SideFile::ReadHead(sky.toStdWString(), SideFile::DataCap, 128, bytes, &error), SideFile::Status::Refused);
    EXPECT_NE(error.find("big.dds"), std::string::npos) << error;
    EXPECT_EQ(SideFile::Probe(sky.toStdWString(), SideFile::AssetCap), SideFile::Status::Ok);
    EXPECT_EQ(SideFile::Probe(side("content/Skies/none.dds"), SideFile::AssetCap), SideFile::Status::Missing);
    EXPECT_TRUE(SideFile::TakeSetAside().empty());

    // A link is refused without being followed and, unless kept, set aside.
    ASSERT_TRUE(QFile::link(victim(), files() + "/content/Skies/link.dds"));
    EXPECT_EQ(SideFile::ReadHead(side("content/Skies/link.dds"), SideFile::AssetCap, 128, bytes),
              SideFile::Status::Refused);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(SideFile::Probe(side("content/Skies/link.dds"), SideFile::AssetCap, std::wstring(), true),
              SideFile::Status::Refused);
    EXPECT_TRUE(QFileInfo(files() + "/content/Skies/link.dds").isSymLink());
    EXPECT_EQ(SideFile::Probe(side("content/Skies/link.dds"), SideFile::AssetCap), SideFile::Status::Refused);
    EXPECT_EQ(SideFile::TakeSetAside(), std::vector<std::wstring>{side("content/Skies/link.dds")});
}

// A rename moves the entry itself, replaces nothing and takes no link on the way.
TEST_F(SideFileTest, ARenameMovesTheEntryItselfAndNeverReplacesOne)
{
    const QString folder = files() + "/unversioned/Bridge";
    ASSERT_TRUE(QDir().mkpath(folder));
    put(folder + "/a.sqlite", "a");
    put(folder + "/taken.sqlite", "taken");
    ASSERT_TRUE(QFile::link(outside() + "/none", folder + "/dangling.sqlite"));
    ASSERT_TRUE(QFile::link(victim(), folder + "/link.sqlite"));
    ASSERT_TRUE(QFile::link(outside(), files() + "/unversioned/Linked"));
    const auto at = [&](const char* name) { return (folder + "/" + name).toStdWString(); };

    EXPECT_FALSE(SideFile::Rename(at("a.sqlite"), at("taken.sqlite")));
    EXPECT_FALSE(SideFile::Rename(at("a.sqlite"), at("dangling.sqlite")));
    EXPECT_FALSE(SideFile::Rename(at("a.sqlite"), side("unversioned/Linked/a.sqlite")));
    EXPECT_FALSE(SideFile::Rename(at("none.sqlite"), at("b.sqlite")));
    EXPECT_TRUE(SideFile::Rename(at("a.sqlite"), at("b.sqlite")));
    EXPECT_TRUE(SideFile::Rename(at("link.sqlite"), at("link.kept")));

    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(read(folder + "/b.sqlite"), "a");
    EXPECT_FALSE(QFileInfo::exists(folder + "/a.sqlite"));
    EXPECT_EQ(read(folder + "/taken.sqlite"), "taken");
    EXPECT_TRUE(QFileInfo(folder + "/dangling.sqlite").isSymLink());
    EXPECT_TRUE(QFileInfo(folder + "/link.kept").isSymLink());
    EXPECT_EQ(QDir(outside()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"victim.txt"});
    EXPECT_EQ(read(victim()), "the user's own file");
}

TEST_F(SideFileTest, FoldersAreListedWithoutLinksAndALinkedOneIsSetAsideUnlessKept)
{
    ASSERT_TRUE(QDir().mkpath(files() + "/content/Styles/Street"));
    ASSERT_TRUE(QDir().mkpath(files() + "/content/Styles/Material"));
    put(files() + "/content/Styles/a.PraxItem", "{}");
    ASSERT_TRUE(QFile::link(outside(), files() + "/content/Styles/Linked"));
    EXPECT_EQ(SideFile::ListFolders(side("content/Styles")), (std::vector<std::wstring>{L"Material", L"Street"}));
    EXPECT_EQ(SideFile::ListFiles(side("content/Styles")), (std::vector<std::wstring>{L"Linked", L"a.PraxItem"}));

    ASSERT_TRUE(QFile::link(files() + "/content/Styles", files() + "/content/Linked"));
    EXPECT_TRUE(SideFile::ListFolders(side("content/Linked"), std::wstring(), true).empty());
    EXPECT_TRUE(SideFile::ListFiles(side("content/Linked"), std::wstring(), std::wstring(), true).empty());
    EXPECT_TRUE(QFileInfo(files() + "/content/Linked").isSymLink());
    EXPECT_TRUE(SideFile::TakeSetAside().empty());
    EXPECT_TRUE(SideFile::ListFolders(side("content/Linked")).empty());
    EXPECT_EQ(SideFile::TakeSetAside(), std::vector<std::wstring>{side("content/Linked")});
    EXPECT_TRUE(QFileInfo(files() + "/content/Linked.unreadable").isSymLink());
}

TEST_F(SideFileTest, CheckedValuesFallBackOneByOne)
{
    Dom object = Dom::FromJson(R"({"n": 1e308, "t": 5, "b": "yes", "ok": 0.5, "s": "x"})");
    const std::wstring file = L"/m/SunAndSky.json";
    EXPECT_EQ(SideFile::NumberValue(object, "n", 2.0, file, 0.0, 24.0), 2.0);
    EXPECT_EQ(SideFile::NumberValue(object, "ok", 2.0, file, 0.0, 1.0), 0.5);
    EXPECT_EQ(SideFile::NumberValue(object, "s", 2.0, file), 2.0);
    EXPECT_EQ(SideFile::NumberValue(object, "missing", 3.0, file), 3.0);
    EXPECT_EQ(SideFile::TextValue(object, "t", "d", file), "d");
    EXPECT_EQ(SideFile::TextValue(object, "s", "d", file), "x");
    EXPECT_TRUE(SideFile::BoolValue(object, "b", true, file));
    EXPECT_FALSE(SideFile::IsSafeName(L"../x"));
    EXPECT_FALSE(SideFile::IsSafeName(L".."));
    EXPECT_TRUE(SideFile::IsSafeName(L"6d1f-aa"));
}

// A write closes its temporary file once: a second close would hit whatever
// another thread opened meanwhile under the same number (a model's database,
// which then reads garbage). Another thread's descriptors stay usable while
// files are written.
TEST_F(SideFileTest, WritesLeaveOtherThreadsDescriptorsAlone)
{
    const QString mine = dir.path() + "/mine.txt";
    put(mine, "0123456789");
    std::atomic<bool> writing{true};
    std::atomic<int> broken{0};
    std::thread reader([&] {
        const std::string path = mine.toStdString();
        while (writing) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                ++broken;
                continue;
            }
            char buffer[16];
            for (int i = 0; i < 20; ++i)
                if (::pread(fd, buffer, sizeof buffer, 0) != 10)
                    ++broken;
            if (::close(fd) != 0)
                ++broken;
        }
    });
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(SideFile::Write(side("unversioned/tile.bin"), std::string(64, char('a' + i % 26))));
    writing = false;
    reader.join();
    EXPECT_EQ(broken.load(), 0);
}

} // namespace
} // namespace kvon
