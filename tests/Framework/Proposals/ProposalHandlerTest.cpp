/*
 * Checks how a difference between two states of a model is turned into work: which classes and
 * styles it touches, where, and what is generated again. The tests fill a DiffStat by hand with an
 * extent, class names and files. The handler makes it a map from class to boxes, widens that to
 * the classes depending on the changed ones, and starts the refresh. Fixture tests watch the
 * model's signals, CityRefreshStarted for areas and LayersChanged for the whole model, while the
 * widening rules are tested on a small database of their own.
 */
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Proposals/ProposalHandler.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/GitCommitId.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_TileCache/ITileCache.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <common/WaterCoreServicesStub.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <set>

using kvon::BBox2d;
using kvon::DiffStat;
using kvon::ProposalHandler;
using kvon::Vec2d;
using viewtest::DocumentViewFixture;

namespace proposaltest {

// A tile cache that only carries its transaction id.
class StampedCache : public kvon::ITileCache {
public:
    explicit StampedCache(std::wstring id) : m_id(std::move(id)) {}
    std::wstring id() const override { return L"ground"; }
    std::wstring proposal() const override { return L"master"; }
    std::wstring transactionId() const override { return m_id; }
    void setTransactionId(const std::wstring& id) override { m_id = id; }
    // The cache claims to hold no tiles, so the stamp is the only thing about its content that a
    // comparison can go by.
    bool hasTile(const kvon::TileCoords&) const override { return false; }
    bool readTile(const kvon::TileCoords&, QByteArray&) const override { return false; }
    bool writeTile(const kvon::TileCoords&, const QByteArray&) override { return false; }
    void removeTile(const kvon::TileCoords&) override {}
    std::vector<kvon::TileCoords> tiles() const override { return {}; }
    void clear() override {}
    void takeOver(const ITileCache&, const DiffRegionTest&) override {}

private:
    std::wstring m_id;
};

} // namespace proposaltest

TEST_F(DocumentViewFixture, ProposalsOfAModelAreItsMasterOnly)
{
    ProposalHandler handler(model.get());
    QStringList proposals;
    QString active;
    EXPECT_TRUE(handler.GetProposals(proposals, active));
    EXPECT_EQ(proposals, QStringList{"master"});
    EXPECT_EQ(active, "master");
    EXPECT_EQ(handler.GetMasterProposal(), "master");
}

TEST_F(DocumentViewFixture, TileCacheDiffComparesTheStampWithTheLastCommit)
{
    kvon::GitCommitId head;
    ASSERT_TRUE(model->FeatureRepo()->LastCommitId(head, nullptr));
    DiffStat diff;
    // A marker entry: the calls that find no difference must leave the caller's diff alone, which
    // the size of 1 shows afterwards.
    diff.files.insert(L"untouched");

    proposaltest::StampedCache unstamped(L"");
    proposaltest::StampedCache current(QString::fromUtf8(head.id).toStdWString());
    proposaltest::StampedCache older(std::wstring(40, L'0'));
    EXPECT_TRUE(ProposalHandler::GetTileCacheDiff(&unstamped, diff, model.get()));
    EXPECT_TRUE(ProposalHandler::GetTileCacheDiff(&current, diff, model.get()));
    EXPECT_TRUE(ProposalHandler::GetTileCacheDiff(nullptr, diff, model.get()));
    EXPECT_EQ(diff.files.size(), 1u) << "left untouched";
    EXPECT_FALSE(ProposalHandler::GetTileCacheDiff(&older, diff, model.get()))
        << "changes since an older stamp cannot be told: generate everything";
}

TEST_F(DocumentViewFixture, RegionsOfADifferenceAreItsExtentPerChangedClass)
{
    DiffStat diff;
    diff.extent = BBox2d(Vec2d(0, 0), Vec2d(10, 5));
    diff.classNames = {L"Building", L"Road"};
    ProposalHandler::RegionMap regions;
    // The false result does not mean that nothing was filled: both classes are in the map
    // afterwards.
    EXPECT_FALSE(ProposalHandler::FillRegionMap(diff, *model, regions));
    ASSERT_EQ(regions.size(), 2u);
    // A DiffStat has one extent for its classes together, so Building gets the full box up to (10,
    // 5), whichever class caused the change.
    EXPECT_EQ(regions.at(model->Db()->GetClassID(L"Building")).front().max, Vec2d(10, 5));

    // Only the first path counts, and it is cut down to Roads/Avenue. The second has another
    // suffix, the third does not start with content/Styles/, and the fourth has no name between
    // folder and suffix.
    diff.files = {L"content/Styles/Roads/Avenue.PraxItem", L"content/Styles/readme.txt",
                  L"other/content/Styles/X.PraxItem", L"content/Styles/.PraxItem"};
    EXPECT_EQ(ProposalHandler::ChangedStyles(diff), std::set<std::wstring>{L"Roads/Avenue"});
}

TEST_F(DocumentViewFixture, RefreshGeneratesOnlyWhatTheDifferenceTouched)
{
    ProposalHandler handler(model.get());
    QSignalSpy areas(model.get(), &kvon::KvonModel::CityRefreshStarted);
    QSignalSpy whole(model.get(), &kvon::KvonModel::LayersChanged);

    DiffStat nothing;
    handler.RefreshAffectedArea(&nothing, false, false);
    EXPECT_EQ(areas.count() + whole.count(), 0) << "nothing changed, nothing to generate";

    DiffStat edit;
    edit.extent = BBox2d(Vec2d(1, 1), Vec2d(2, 2));
    edit.classNames = {L"Building"};
    handler.RefreshAffectedArea(&edit, false, true);
    // Has to be an ASSERT, as the next line indexes the first recorded signal.
    ASSERT_EQ(areas.count(), 1);
    const auto refreshed = areas[0][0].value<kvon::ClassAreaMap>();
    // Asks for Building alone and not for an exact map, since widening may add classes that depend
    // on it.
    EXPECT_EQ(refreshed.count(model->Db()->GetClassID(L"Building")), 1u);

    // The second argument asks for the whole model and wins over the empty difference, which
    // generated nothing above.
    handler.RefreshAffectedArea(&nothing, true, false);
    EXPECT_EQ(whole.count(), 1) << "asked for the whole model";
}

// Styles changed by an undo, a redo or a proposal reach the water library
// once the change is over, for what it lays out from them.
TEST_F(DocumentViewFixture, ChangedStylesReachTheWaterLibraryAfterTheRefresh)
{
    auto water = std::make_shared<oriv::test::WaterCoreServicesStub>();
    // Registered under the interface type, the key by which the service is looked up and removed
    // again.
    kvon::DynamicServiceManager::instance().registerService(water, typeid(kvon::WaterCore::IWaterCoreServices));
    ProposalHandler handler(model.get());
    DiffStat edit;
    edit.extent = BBox2d(Vec2d(1, 1), Vec2d(2, 2));
    edit.classNames = {L"Building"};
    // This difference carries no style files. The single call counted below shows that such a
    // refresh tells the library nothing.
    handler.RefreshAffectedArea(&edit, false, false);
    edit.files = {L"content/Styles/Street/Avenue.PraxItem", L"content/Styles/Pipeline/Storm.PraxItem"};
    handler.RefreshAffectedArea(&edit, false, false);
    EXPECT_TRUE(water->stylesChanged.empty()) << "not inside the refresh";
    // The notice waits in the event loop, so it arrives only when events are processed.
    QCoreApplication::processEvents();
    // Unregistered before the ASSERT below, which returns on failure and would otherwise leave the
    // stub registered for later tests.
    kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::WaterCore::IWaterCoreServices));
    ASSERT_EQ(water->stylesChanged.size(), 1u);
    // Both files of the difference arrive together as one set, in one call, with folder and suffix
    // removed.
    EXPECT_EQ(water->stylesChanged[0], (std::set<std::wstring>{L"Pipeline/Storm", L"Street/Avenue"}));
    EXPECT_EQ(water->styleDatabases[0], model->Db());
}

// Intersections depend on their child classes by the bits 0x207, roads on
// theirs by 0x8; intersections are widened first.
TEST(ProposalHandlerRegions, ChangedChildClassesWidenToTheirParents)
{
    QTemporaryDir dir;
    QString error;
    auto db = kvon::Database::Create(dir.filePath("W.sqlite").toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID road = db->AddClass(L"Road", kvon::ClassType_Road, {});
    const kvon::ClassID junction = db->AddClass(L"Junction", kvon::ClassType_Intersection, {});
    const kvon::ClassID roundabout = db->AddClass(L"Roundabout", kvon::ClassType_Intersection, {});
    const kvon::ClassID marking = db->AddClass(L"Marking", 250, {});
    const kvon::ClassID tree = db->AddClass(L"Tree", kvon::ClassType_Tree, {});
    const kvon::ClassID bridge = db->AddClass(L"Bridge", kvon::ClassType_Bridge, {});
    // The parent is given by class type and the child by name, so Road becomes a child of both
    // Junction and Roundabout. The bits decide whether a child counts: 0x4 is within 0x207 and
    // Marking's 0x8 matches the roads' mask, but Tree's 0x10 & 0x8 is 0, so a changed tree widens
    // to nothing.
    ASSERT_TRUE(db->AddChildRelationship(kvon::ClassType_Intersection, L"Road", 0x4));
    ASSERT_TRUE(db->AddChildRelationship(kvon::ClassType_Road, L"Marking", 0x8));
    ASSERT_TRUE(db->AddChildRelationship(kvon::ClassType_Road, L"Tree", 0x10));
    EXPECT_FALSE(db->AddChildRelationship(kvon::ClassType_Road, L"NoSuchClass", 0x8));

    const BBox2d box(Vec2d(0, 0), Vec2d(5, 5));
    // Lies apart from the box used for widening, so that a kept entry can be told from a replaced
    // or extended one.
    const BBox2d own(Vec2d(7, 7), Vec2d(8, 8));
    struct Case {
        const char* name;
        ProposalHandler::RegionMap before;
        std::set<kvon::ClassID> after;
    };
    // No relationship is registered for Bridge above, so the roads in its row come from the class
    // types and not from the child table.
    const Case cases[] = {
        {"a road regenerates every intersection class", {{road, {box}}}, {road, junction, roundabout}},
        // Roads come after intersections: the road added for the marking
        // does not reach the intersections.
        {"a marking regenerates the roads", {{marking, {box}}}, {marking, road}},
        {"bits that do not count", {{tree, {box}}}, {tree}},
        // A road is cut over its bridges: a bridge undone or redone draws the roads again.
        {"a bridge regenerates the roads", {{bridge, {box}}}, {bridge, road}},
        {"a class already there keeps its boxes", {{road, {box}}, {junction, {own}}}, {road, junction, roundabout}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProposalHandler::RegionMap regions = c.before;
        ProposalHandler::WidenToRelatedClasses(*db, box, regions);
        std::set<kvon::ClassID> keys;
        for (const auto& entry : regions)
            keys.insert(entry.first);
        EXPECT_EQ(keys, c.after);
        // A class that widening adds gets the given box exactly once, even where two classes are
        // added for the same road.
        for (const kvon::ClassID added : c.after) {
            if (!c.before.count(added)) {
                EXPECT_EQ(regions.at(added), std::vector<BBox2d>{box});
            }
        }
        // Junction came in with its own box from (7, 7) to (8, 8). Widening with the box from (0,
        // 0) to (5, 5) neither replaces nor extends it, while Roundabout, which was missing, is
        // added.
        if (c.before.count(junction)) {
            EXPECT_EQ(regions.at(junction), std::vector<BBox2d>{own});
        }
    }
}

TEST_F(DocumentViewFixture, RefreshWidensToClassesThatDependOnAChangedOne)
{
    // Makes roads depend on buildings through 0x8, the bit that counts for road parents. An edit
    // that names only Building must then refresh Road as well.
    ASSERT_TRUE(model->Db()->AddChildRelationship(kvon::ClassType_Road, L"Building", 0x8));
    ProposalHandler handler(model.get());
    QSignalSpy areas(model.get(), &kvon::KvonModel::CityRefreshStarted);
    DiffStat edit;
    edit.extent = BBox2d(Vec2d(1, 1), Vec2d(2, 2));
    edit.classNames = {L"Building"};
    handler.RefreshAffectedArea(&edit, false, false);
    ASSERT_EQ(areas.count(), 1);
    const auto refreshed = areas[0][0].value<kvon::ClassAreaMap>();
    ASSERT_EQ(refreshed.count(model->Db()->GetClassID(L"Road")), 1u);
    // The dependent class is refreshed over the very extent of the edit, with no margin added.
    EXPECT_EQ(refreshed.at(model->Db()->GetClassID(L"Road")), std::vector<BBox2d>{edit.extent});
}
