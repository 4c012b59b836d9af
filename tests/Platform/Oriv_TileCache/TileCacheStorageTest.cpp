// Tile caches in a folder: tiles and transaction ids persist per layer and
// proposal, names never reach outside the folder, proposals clear apart.

#include <Oriv_TileCache/TileCacheStorage.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>


using namespace kvon;

class TileCacheStorageTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString root() const { return dir.path() + QStringLiteral("/caches"); }
};

TEST_F(TileCacheStorageTest, TilesAndTransactionIdPersistAcrossCacheObjects)
{
    TileCacheStorage storage(root());
    {
        auto cache = storage.openTileCache(L"Building", L"master");
        ASSERT_TRUE(cache);
        EXPECT_EQ(cache->transactionId(), L"");
        EXPECT_TRUE(cache->tiles().empty());
        EXPECT_TRUE(cache->writeTile({3, 1, 2}, "a"));
        EXPECT_TRUE(cache->writeTile({3, 0, 2}, ""));
        EXPECT_FALSE(cache->writeTile({3, 99, 2}, "invalid tile"));
        cache->setTransactionId(L"0123abcd");
    }
    TileCacheStorage again(root());
    auto cache = again.openTileCache(L"Building", L"master");
    EXPECT_EQ(cache->id(), L"Building");
    EXPECT_EQ(cache->proposal(), L"master");
    EXPECT_EQ(cache->transactionId(), L"0123abcd");
    EXPECT_EQ(cache->tiles(), (std::vector<TileCoords>{{3, 0, 2}, {3, 1, 2}}));
    QByteArray data;
    EXPECT_TRUE(cache->readTile({3, 1, 2}, data));
    EXPECT_EQ(data, "a");
    EXPECT_TRUE(cache->hasTile({3, 0, 2}));
    cache->removeTile({3, 0, 2});
    EXPECT_FALSE(cache->hasTile({3, 0, 2}));
    EXPECT_FALSE(cache->readTile({3, 0, 2}, data));

    // Another layer and another proposal are other caches.
    EXPECT_TRUE(again.openTileCache(L"Road", L"master")->tiles().empty());
    EXPECT_EQ(again.openTileCache(L"Building", L"other")->transactionId(), L"");
}

TEST_F(TileCacheStorageTest, AStampTheCacheHoldsIsNotWrittenAgain)
{
    TileCacheStorage storage(root());
    auto cache = storage.openTileCache(L"Road", L"master");
    const QString file = root() + QStringLiteral("/") + TileCacheStorage::EncodeName(L"master") + QStringLiteral("/")
                         + TileCacheStorage::EncodeName(L"Road") + QStringLiteral("/transaction");
    // Each write replaces the file, so its inode tells whether it was written.
    const auto inode = [&file] {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    cache->setTransactionId(L"rev1");
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    cache->setTransactionId(L"rev1");
    storage.openTileCache(L"Road", L"master")->setTransactionId(L"rev1");
    EXPECT_EQ(inode(), first);
    cache->setTransactionId(L"rev2");
    EXPECT_NE(inode(), first);
    EXPECT_EQ(storage.openTileCache(L"Road", L"master")->transactionId(), L"rev2");
}

// An edit writes every tile of its region again: bytes the tile holds
// already leave its file as it is, any other bytes replace it, and a link
// in the tile's place never counts as holding them (it is refused, as
// before, and what it points at is left alone).
TEST_F(TileCacheStorageTest, ATileWrittenWithTheBytesItHoldsIsLeftAsItIs)
{
    TileCacheStorage storage(root());
    auto cache = storage.openTileCache(L"Ground", L"master");
    const TileCoords tile(3, 1, 2);
    ASSERT_TRUE(cache->writeTile(tile, "seed"));
    const QString file = root() + QStringLiteral("/") + TileCacheStorage::EncodeName(L"master") + QStringLiteral("/")
                         + TileCacheStorage::EncodeName(L"Ground") + QStringLiteral("/3_1_2.tile");
    const auto inode = [&file] {
        struct stat st {};
        return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    struct Case {
        QByteArray before, after;
        bool rewritten;
    };
    for (const Case& c : {Case{"12 7\n", "12 7\n", false}, Case{"12 7\n", "12 8\n", true},
                          Case{"12 7\n", "12 7\n13 9\n", true}, Case{"12 7\n", "", true}, Case{"", "", false}}) {
        SCOPED_TRACE((c.before + " -> " + c.after).toStdString());
        ASSERT_TRUE(cache->writeTile(tile, c.before));
        const ino_t was = inode();
        ASSERT_NE(was, ino_t(0));
        EXPECT_TRUE(cache->writeTile(tile, c.after));
        EXPECT_EQ(inode() != was, c.rewritten);
        QByteArray read;
        EXPECT_TRUE(storage.openTileCache(L"Ground", L"master")->readTile(tile, read));
        EXPECT_EQ(read, c.after);
    }

    const QString elsewhere = dir.path() + QStringLiteral("/elsewhere");
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("12 7\n");
    target.close();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(elsewhere, file));
    EXPECT_FALSE(cache->writeTile(tile, "12 7\n"));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "12 7\n");
}

TEST_F(TileCacheStorageTest, NamesStayInsideTheFolder)
{
    TileCacheStorage storage(root());
    const std::vector<std::wstring> names = {L"..", L".", L"../escape", L"/abs", L"a/b", L"~", L"", L"Ümlaut %"};
    for (const std::wstring& name : names) {
        auto cache = storage.openTileCache(name, name);
        ASSERT_TRUE(cache);
        ASSERT_TRUE(cache->writeTile({0, 0, 0}, "x"));
        cache->setTransactionId(name);
        EXPECT_EQ(storage.openTileCache(name, name)->transactionId(), name);
    }
    // Every name got a cache of its own, all below the folder.
    QDir top(root());
    EXPECT_EQ(top.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), int(names.size()));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/escape")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/abs")));
    EXPECT_NE(TileCacheStorage::EncodeName(L""), TileCacheStorage::EncodeName(L"~"));
}

TEST_F(TileCacheStorageTest, ClearRemovesOneProposalOrAll)
{
    TileCacheStorage storage(root());
    for (const wchar_t* proposal : {L"master", L"alt"})
        storage.openTileCache(L"Ground", proposal)->writeTile({1, 1, 1}, "t");

    storage.clear(L"alt");
    EXPECT_TRUE(storage.openTileCache(L"Ground", L"alt")->tiles().empty());
    EXPECT_EQ(storage.openTileCache(L"Ground", L"master")->tiles().size(), 1u);

    storage.openTileCache(L"Ground", L"alt")->writeTile({1, 1, 1}, "t");
    storage.removeProposal(L"alt");
    EXPECT_TRUE(storage.openTileCache(L"Ground", L"alt")->tiles().empty());

    storage.clear(nullptr);
    EXPECT_TRUE(storage.openTileCache(L"Ground", L"master")->tiles().empty());
    EXPECT_NO_THROW(storage.clear(nullptr)); // nothing there any more
}

TEST_F(TileCacheStorageTest, TakeOverCopiesTilesOutsideTheChangedRegion)
{
    TileCacheStorage storage(root());
    auto current = storage.openTileCache(L"Road", L"master");
    for (int x = 0; x < 4; ++x)
        current->writeTile({2, x, 0}, QByteArray::number(x));
    current->setTransactionId(L"rev1");

    auto next = storage.openTileCache(L"Road", L"alt");
    next->writeTile({2, 1, 0}, "stale");
    // Tiles 1 and 2 lie in the changed region; 3 only touches it.
    next->takeOver(*current, [](const TileCoords& t) {
        if (t.x == 1 || t.x == 2)
            return t.x == 1 ? ITileCache::DiffRegion_Inside : ITileCache::DiffRegion_Intersects;
        return ITileCache::DiffRegion_Outside;
    });
    EXPECT_EQ(next->tiles(), (std::vector<TileCoords>{{2, 0, 0}, {2, 3, 0}}));
    EXPECT_EQ(next->transactionId(), L"rev1");

    // Without a test every tile is taken.
    auto all = storage.openTileCache(L"Road", L"third");
    all->takeOver(*current, {});
    EXPECT_EQ(all->tiles().size(), 4u);
    QByteArray data;
    ASSERT_TRUE(all->readTile({2, 2, 0}, data));
    EXPECT_EQ(data, "2");
}

// Two cache objects over one folder (as the update thread and a forced
// update, or the view and the updater, hold them) write the same tile at
// once, the folder made anew each round: neither write fails and the tile
// holds one writer's bytes whole.
TEST_F(TileCacheStorageTest, TwoWritersOfOneTileNeverFailNorMixTheirBytes)
{
    // Where a model keeps it: the folders below the model's files folder
    // are made one by one.
    const QString root = dir.path() + QStringLiteral("/Model.files/unversioned/TileCache");
    TileCacheStorage first(root);
    TileCacheStorage second(root);
    const TileCoords tile(16, 70997, 50845);
    const QByteArray bytes[2] = {QByteArray(64 * 1024, 'a'), QByteArray(48 * 1024, 'b')};
    std::mutex mutex;
    std::condition_variable cv;
    int round = -1;
    int ready = 0;
    std::atomic<int> failures{0};
    const int rounds = 300;
    const auto writer = [&](TileCacheStorage& storage, int which) {
        std::unique_ptr<ITileCache> cache = storage.openTileCache(L"Ground", L"master");
        for (int r = 0; r < rounds; ++r) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++ready;
                cv.notify_all();
                cv.wait(lock, [&] { return round >= r; });
            }
            if (!cache->writeTile(tile, bytes[which]))
                ++failures;
        }
    };
    std::thread a(writer, std::ref(first), 0);
    std::thread b(writer, std::ref(second), 1);
    for (int r = 0; r < rounds; ++r) {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return ready == 2 * (r + 1); });
        if (r > 0) {
            QByteArray data;
            ASSERT_TRUE(first.openTileCache(L"Ground", L"master")->readTile(tile, data)) << "round " << r;
            EXPECT_TRUE(data == bytes[0] || data == bytes[1]) << "round " << r;
        }
        first.clear(nullptr); // both must make the folders again
        round = r;
        cv.notify_all();
    }
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    QByteArray data;
    ASSERT_TRUE(second.openTileCache(L"Ground", L"master")->readTile(tile, data));
    EXPECT_TRUE(data == bytes[0] || data == bytes[1]);
    // No temporary file is left beside the tile.
    EXPECT_EQ(first.openTileCache(L"Ground", L"master")->tiles(), std::vector<TileCoords>{tile});
    EXPECT_EQ(QDir(root + QStringLiteral("/master/Ground")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
