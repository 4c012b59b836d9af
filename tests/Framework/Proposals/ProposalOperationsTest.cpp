// The proposal handler's operations over the sample model with a view:
// create, switch, merge and remove, with their signals.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonModel.h>
#include <Framework/Proposals/ProposalHandler.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/GitCommitId.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_TileCache/ITileCache.h>

#include <QSignalSpy>

using kvon::BBox2d;
using kvon::DatabaseTable;
using kvon::ProposalHandler;
using kvon::Vec2d;
using viewtest::DocumentViewFixture;

namespace {

// Inserts a 10 by 10 building with its lower-left corner at (x, 0) and returns its id. Nothing is
// committed here: the row stays pending until the test or a handler operation commits it.
int64_t proposalOpsAdd(kvon::KvonModel& model, double x)
{
    DatabaseTable t(model.Db(), L"Building");
    t.set(L"Name", fdo::Value(L"Proposal test"));
    t.setExtent(BBox2d(Vec2d(x, 0), Vec2d(x + 10, 10)));
    return t.insert();
}

// Reads the building as the active proposal has it. A missing row gives -1, which cannot be
// confused with the positions 0 and 500 used by the test.
double proposalOpsX(kvon::KvonModel& model, int64_t id)
{
    DatabaseTable t(model.Db(), L"Building");
    return t.queryID(id) ? t.getExtent().min.x : -1.0;
}

// Loads the row by id before changing it, so the update goes to that building; like the insert, it
// is left uncommitted. A failed ASSERT leaves only this helper, and the calling test goes on.
void proposalOpsMove(kvon::KvonModel& model, int64_t id, double x)
{
    DatabaseTable t(model.Db(), L"Building");
    ASSERT_TRUE(t.queryID(id));
    t.setExtent(BBox2d(Vec2d(x, 0), Vec2d(x + 10, 10)));
    ASSERT_TRUE(t.update());
}

} // namespace

TEST_F(DocumentViewFixture, ProposalsAreCreatedSwitchedMergedAndRemoved)
{
    ProposalHandler handler(model.get());
    QSignalSpy added(&handler, &ProposalHandler::ProposalAdded);
    QSignalSpy changed(&handler, &ProposalHandler::ProposalChanged);
    QSignalSpy merged(&handler, &ProposalHandler::ProposalMerged);
    QSignalSpy removed(&handler, &ProposalHandler::ProposalRemoved);
    const int64_t id = proposalOpsAdd(*model, 0);
    ASSERT_GT(id, 0);

    ASSERT_TRUE(handler.AddProposal("B")); // commits the pending insert first
    EXPECT_EQ(added.count(), 1);
    // Adding a proposal also makes it the active one, so both signals come from the one call.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toString(), "B");
    QStringList proposals;
    QString active;
    handler.GetProposals(proposals, active);
    EXPECT_EQ(proposals, (QStringList{"master", "B"}));
    EXPECT_EQ(active, "B");
    EXPECT_FALSE(handler.AddProposal("b")) << "names differ in case only";

    proposalOpsMove(*model, id, 500); // pending: ChangeProposal commits it
    ASSERT_TRUE(handler.ChangeProposal(QStringLiteral("master")));
    // The move was committed on B, so master still has the building at 0 while B has it at 500.
    EXPECT_EQ(proposalOpsX(*model, id), 0.0);
    EXPECT_EQ(changed.last().at(0).toString(), "master");
    // Remembered to show that switching to the active proposal succeeds without a signal. The call
    // below also takes the std::string overload.
    const int changes = changed.count();
    EXPECT_TRUE(handler.ChangeProposal(std::string("master")));
    EXPECT_EQ(changed.count(), changes) << "already active: nothing emitted";

    // Merges B into the active master, which then has the building at B's 500.
    ASSERT_TRUE(handler.MergeProposals("B"));
    EXPECT_EQ(merged.count(), 1);
    EXPECT_EQ(proposalOpsX(*model, id), 500.0);

    // Makes B active again, so that the removal below has to leave the proposal it deletes.
    ASSERT_TRUE(handler.ChangeProposal(QStringLiteral("B")));
    // Master is refused even while another proposal is active.
    EXPECT_FALSE(handler.RemoveProposal("master", false));
    ASSERT_TRUE(handler.RemoveProposal("B", false)); // active: back to master first
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toString(), "master");
    handler.GetProposals(proposals, active);
    EXPECT_EQ(proposals, QStringList{"master"});
}

TEST_F(DocumentViewFixture, ProposalNamesFromOutsideAreChecked)
{
    ProposalHandler handler(model.get());
    QSignalSpy changed(&handler, &ProposalHandler::ProposalChanged);
    // The name master is well formed but refused too: it exists already, is the active proposal
    // and so cannot be merged into itself, and may not be removed.
    for (const QString& name : {QStringLiteral("../../etc"), QStringLiteral("a'b"), QStringLiteral("x\"y"),
                                QStringLiteral("a/b"), QStringLiteral(""), QStringLiteral("master")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(handler.AddProposal(name));
        EXPECT_FALSE(handler.MergeProposals(name));
        EXPECT_FALSE(handler.RemoveProposal(name, false));
    }
    // Tested outside the loop because switching to master, one of the names there, is allowed and
    // returns true.
    EXPECT_FALSE(handler.ChangeProposal(QStringLiteral("../B")));
    // A refused call must leave no trace: no signal is sent and master stays active.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(handler.GetActiveProposal(), "master");
}

TEST_F(DocumentViewFixture, TileCacheDiffTellsWhatChangedSinceAnOlderRevision)
{
    kvon::GitCommitId before;
    // Taken before the insert, so that the stamp made from it lies one commit behind the head.
    ASSERT_TRUE(model->FeatureRepo()->LastCommitId(before, nullptr));
    const int64_t id = proposalOpsAdd(*model, 0);
    // Without this commit the head would still be the stamped one, and the cache would count as
    // current with an empty difference.
    ASSERT_TRUE(model->CommitChanges("Add", kvon::UndoType(0)));

    // A cache stamped before the insert: the difference names the class.
    class Stamp : public kvon::ITileCache {
    public:
        explicit Stamp(std::wstring id) : m_id(std::move(id)) {}
        std::wstring id() const override { return L"ground"; }
        std::wstring proposal() const override { return L"master"; }
        std::wstring transactionId() const override { return m_id; }
        void setTransactionId(const std::wstring& id) override { m_id = id; }
        bool hasTile(const kvon::TileCoords&) const override { return false; }
        bool readTile(const kvon::TileCoords&, QByteArray&) const override { return false; }
        bool writeTile(const kvon::TileCoords&, const QByteArray&) override { return false; }
        void removeTile(const kvon::TileCoords&) override {}
        std::vector<kvon::TileCoords> tiles() const override { return {}; }
        void clear() override {}
        void takeOver(const ITileCache&, const DiffRegionTest&) override {}

    private:
        std::wstring m_id;
    } older(QString::fromUtf8(before.id).toStdWString());
    kvon::DiffStat diff;
    // True means that the changes could be told, since the stamp is a commit the repository knows.
    // An unknown stamp gives false instead.
    ASSERT_TRUE(ProposalHandler::GetTileCacheDiff(&older, diff, model.get()));
    EXPECT_EQ(diff.classNames, std::vector<std::wstring>{L"Building"});
    // One class changed, so there is one list of rows, and its first row carries the id of the
    // inserted building.
    ASSERT_EQ(diff.rows.size(), 1u);
    EXPECT_EQ(diff.rows[0].at(0).Get(L"ID").AsInt64(), id);
    EXPECT_FALSE(diff.extent.isEmpty());
}
