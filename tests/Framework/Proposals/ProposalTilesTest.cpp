// The tile caches of each proposal over the sample model with a view: an
// edit in one proposal reaches its tiles only, and switching shows each
// side's tiles.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Proposals/ProposalHandler.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/GitCommitId.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_Generator/CityGenerationContext.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_TileCache/ITileCache.h>
#include <Oriv_TileCache/ITileCacheStorage.h>

#include <QSignalSpy>

#include <set>

using kvon::BBox2d;
using kvon::ProposalHandler;
using kvon::TileCacheUpdater;
using kvon::Vec2d;
using viewtest::DocumentViewFixture;

namespace {

// The "<class> <id>" lines of every tile of a cache.
std::set<QByteArray> proposalTilesLines(const kvon::ITileCache& cache)
{
    std::set<QByteArray> lines;
    for (const kvon::TileCoords& tile : cache.tiles()) {
        QByteArray data;
        if (cache.readTile(tile, data))
            for (const QByteArray& line : data.split('\n'))
                if (!line.isEmpty())
                    lines.insert(line);
    }
    return lines;
}

// Of the registered tile set of a layer, once the queued tiles are made.
std::set<QByteArray> proposalTilesShown(const std::wstring& layer)
{
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    EXPECT_TRUE(updater->forceUpdate({}));
    for (const auto& set : updater->tileSets())
        if (set->name() == layer && set->tileCache())
            return proposalTilesLines(*set->tileCache());
    ADD_FAILURE() << "no registered tile set " << QString::fromStdWString(layer).toStdString();
    return {};
}

} // namespace

TEST_F(DocumentViewFixture, EachProposalShowsItsOwnTiles)
{
    model->Generate(nullptr, true, false, false, false);
    const std::set<QByteArray> masterTiles = proposalTilesShown(L"Building");
    ASSERT_FALSE(masterTiles.empty());

    ProposalHandler handler(model.get());
    ASSERT_TRUE(handler.AddProposal("B"));
    EXPECT_EQ(proposalTilesShown(L"Building"), masterTiles) << "a new proposal starts with the same tiles";

    // A building inside the model's extent, added on B and generated there.
    kvon::DatabaseTable buildings(model->Db(), L"Building");
    const BBox2d extent = buildings.queryExtent();
    ASSERT_FALSE(extent.isEmpty());
    const Vec2d at = extent.center();
    buildings.set(L"Name", fdo::Value(L"Only on B"));
    buildings.setExtent(BBox2d(at, Vec2d(at.x + 5, at.y + 5)));
    const int64_t id = buildings.insert();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(model->CommitChanges("Add on B", kvon::UndoType(0)));
    model->Generate({kvon::ClassFeatureID(model->Db()->GetClassID(L"Building"), id)}, true);
    const QByteArray line = QByteArray::number(model->Db()->GetClassID(L"Building")) + ' ' + QByteArray::number(qlonglong(id));
    std::set<QByteArray> bTiles = masterTiles;
    bTiles.insert(line);
    ASSERT_EQ(proposalTilesShown(L"Building"), bTiles);

    // The master's own cache never saw it.
    kvon::ITileCacheStorage* storage = TileCacheUpdater::Instance()->generationContext()->tileCacheStorage();
    ASSERT_TRUE(storage);
    EXPECT_EQ(proposalTilesLines(*storage->openTileCache(L"Building", L"master")), masterTiles);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(handler.ChangeProposal(QStringLiteral("master")));
        EXPECT_EQ(proposalTilesShown(L"Building"), masterTiles);
        ASSERT_TRUE(handler.ChangeProposal(QStringLiteral("B")));
        EXPECT_EQ(proposalTilesShown(L"Building"), bTiles);
    }
}

// Tiles stamped with a state the store does not know (a tile folder kept
// from another copy of the model) cannot be trusted: the switch generates
// the whole model.
TEST_F(DocumentViewFixture, SwitchingToTilesOfAnUnknownStateGeneratesEverything)
{
    model->Generate(nullptr, true, false, false, false);
    ProposalHandler handler(model.get());
    ASSERT_TRUE(handler.AddProposal("B"));
    ASSERT_TRUE(handler.ChangeProposal(QStringLiteral("master")));
    kvon::ITileCacheStorage* storage = TileCacheUpdater::Instance()->generationContext()->tileCacheStorage();
    ASSERT_TRUE(storage);
    storage->openTileCache(kvon::Layer::GroundLayerPrefix, L"B")->setTransactionId(std::wstring(40, L'e'));

    QSignalSpy whole(model.get(), &kvon::KvonModel::LayersChanged);
    ASSERT_TRUE(handler.ChangeProposal(QStringLiteral("B")));
    EXPECT_EQ(whole.count(), 1);
    kvon::GitCommitId head;
    ASSERT_TRUE(model->FeatureRepo()->LastCommitId(head, nullptr));
    EXPECT_EQ(storage->openTileCache(kvon::Layer::GroundLayerPrefix, L"B")->transactionId(),
              QString::fromUtf8(head.id).toStdWString())
        << "the generation stamps the tiles with the state they show";
}
