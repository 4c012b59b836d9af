// Proposals over the model's change journal: branching, switching, the
// difference between revisions, merging with conflicts, names, failures
// part-way and a kill during a switch.

#include "StoreTestModel.h"

#include <common/FuzzLoop.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/GitCommitId.h>
#include <Oriv_Data/IDiffReadCallback.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <random>

using kvon::BBox2d;
using kvon::CityObject;
using kvon::DiffMode;
using kvon::DiffStat;
using kvon::GitCommitId;
using kvon::Vec2d;
using storetest::TempModel;

namespace {

// The path is filesPath() with rel appended as it stands, so filesPath() has to end in a separator
// and rel must not start with one. QSaveFile does not create folders, which is why the parents are
// made first. It writes to a temporary file and puts it in place on commit(), so the old content
// stays until the new is complete. A failed ASSERT ends only this helper, not the test that called
// it.
void proposalWrite(const TempModel& m, const QString& rel, const QByteArray& content)
{
    const QString abs = m.filesPath() + rel;
    QDir().mkpath(QFileInfo(abs).absolutePath());
    QSaveFile f(abs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    ASSERT_TRUE(f.commit());
}

QByteArray proposalRead(const TempModel& m, const QString& rel)
{
    QFile f(m.filesPath() + rel);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Looks the row up through a new CityObject on each call, so a value from before a switch or
// reopen is not carried over in the object. A missing row gives -1.0, which no test here uses as a
// position.
double proposalMinX(TempModel& m, int64_t id)
{
    CityObject t(m.db.get(), m.parcel);
    return t.queryID(id) ? t.getExtent().min.x : -1.0;
}

// Replaces the whole extent with a 10 by 10 box whose lower corner is (x, 0): moving to 500 gives
// 500..510 by 0..10, and a row that stood at another y drops to 0. The change is left uncommitted,
// so callers follow with CommitChanges when it is to belong to a proposal.
bool proposalMove(TempModel& m, int64_t id, double x)
{
    CityObject t(m.db.get(), m.parcel);
    if (!t.queryID(id))
        return false;
    t.setExtent(BBox2d(Vec2d(x, 0), Vec2d(x + 10, 10)));
    return t.update();
}

std::string proposalIntegrity(TempModel& m)
{
    std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
    fdo::Statement check = m.db->WriterConnection().Prepare("PRAGMA integrity_check");
    return check.step() ? check.value(0).AsUtf8() : std::string("<failed>");
}

// Records what a difference or a merge reports.
struct ProposalRecorder : kvon::IDiffReadCallback {
    std::vector<std::wstring> classes;
    // Filled in step with conflictMinX: entry i of both comes from the same Feature() call.
    std::vector<std::pair<DiffMode, int64_t>> features;
    std::vector<std::wstring> files;
    int conflicts = 0;
    // Feature() adds here for plain differences too, so a row modified from 0 to 500 gives {0,
    // 500} with no conflict at all.
    std::vector<double> conflictMinX; // mine, base, their of each conflict
    bool ended = false;

    // push_back returns nothing, so the comma expression yields true. All the callbacks here
    // return true, so when a difference or merge fails in a test, the recorder did not ask for it.
    bool FileFrom(const std::wstring& p) override { return files.push_back(L"from:" + p), true; }
    bool FileTo(const std::wstring& p) override { return files.push_back(L"to:" + p), true; }
    bool BeginClass(const std::wstring& name) override { return classes.push_back(name), true; }
    bool Feature(DiffMode mode, const fdo::Row& row) override
    {
        features.emplace_back(mode, row.Get(L"ID").AsInt64());
        conflictMinX.push_back(row.Get(L"MinX").AsReal());
        return true;
    }
    // Counted once per conflict, however many Feature() calls came before it: the merge test gets
    // three rows and a count of 1.
    bool EndConflict() override { return ++conflicts, true; }
    // Stays false unless the difference is reported to its end, which separates a complete report
    // from one that stopped early.
    bool EndDiff() override { return ended = true; }
};

// A model with one parcel at x = 0 and a file, committed on master.
struct ProposalModel : TempModel {
    int64_t id = -1;
    // Uses EXPECT because a fatal ASSERT contains a return statement that a constructor cannot
    // hold. The row and the file are committed before a test creates a proposal, so master and the
    // proposal share this commit as their starting point.
    ProposalModel()
    {
        id = add(L"Lot", 0, 0);
        proposalWrite(*this, QStringLiteral("notes/a.txt"), "master");
        EXPECT_TRUE(db->CommitChanges("Seed", 0));
    }
};

} // namespace

// Master holds the row at 0 and the text "master", B holds 500 and "B". Each switch has to bring
// rows, files and head commit over together, and each reopen shows that the state came from the
// model on disk and not from memory.
TEST(ProposalStore, SwitchingKeepsEachProposalAcrossReopen)
{
    ProposalModel m;
    GitCommitId masterHead;
    ASSERT_TRUE(m.db->LastCommitId(masterHead));

    // Creating a proposal also makes it the active one, so the edits that follow land on B without
    // a switch.
    ASSERT_TRUE(m.db->CreateProposal(L"B"));
    EXPECT_EQ(m.db->ActiveProposal(), L"B");
    ASSERT_TRUE(proposalMove(m, m.id, 500));
    proposalWrite(m, QStringLiteral("notes/a.txt"), "B");
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    GitCommitId bHead;
    ASSERT_TRUE(m.db->LastCommitId(bHead));
    EXPECT_NE(bHead, masterHead);

    DiffStat diff;
    // diff is filled with what the switch changed in the model: here the one class and the one
    // file that differ between the two heads.
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));
    EXPECT_EQ(proposalMinX(m, m.id), 0.0);
    EXPECT_EQ(proposalRead(m, QStringLiteral("notes/a.txt")), "master");
    EXPECT_EQ(diff.classNames, std::vector<std::wstring>{L"Parcel"});
    EXPECT_EQ(diff.files, std::set<std::wstring>{L"notes/a.txt"});
    GitCommitId now;
    ASSERT_TRUE(m.db->LastCommitId(now));
    EXPECT_EQ(now, masterHead);
    EXPECT_FALSE(m.db->CanUndo()); // the other proposal's steps are not undone here

    ASSERT_TRUE(m.db->SwitchToProposal(L"B", diff));
    EXPECT_EQ(proposalMinX(m, m.id), 500.0);
    EXPECT_EQ(proposalRead(m, QStringLiteral("notes/a.txt")), "B");

    m.reopen();
    std::wstring active;
    // The expected order is master first, then the created proposal. The active name comes back
    // through the optional pointer, for which other tests pass nullptr.
    EXPECT_EQ(m.db->ListProposals(&active), (std::vector<std::wstring>{L"master", L"B"}));
    EXPECT_EQ(active, L"B");
    EXPECT_EQ(proposalMinX(m, m.id), 500.0);
    ASSERT_TRUE(m.db->LastCommitId(now));
    EXPECT_EQ(now, bHead);
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));
    EXPECT_EQ(proposalMinX(m, m.id), 0.0);
    m.reopen();
    EXPECT_EQ(m.db->ActiveProposal(), L"master");
    EXPECT_EQ(proposalMinX(m, m.id), 0.0);
    EXPECT_EQ(proposalIntegrity(m), "ok");
}

// Themes belong to the user's view of the model, not to a proposal: a
// switch leaves them as they are, while undo still takes them back.
TEST(ProposalStore, ThemeFilesStayAsTheyAreAcrossASwitch)
{
    ProposalModel m;
    // The path lies below unversioned/, unlike notes/a.txt in the other tests, and that is what
    // keeps it out of the switch although it is present when B is committed.
    const QString theme = QStringLiteral("unversioned/Theming/Feature/h1.json");
    ASSERT_TRUE(m.db->CreateProposal(L"B"));
    ASSERT_TRUE(proposalMove(m, m.id, 500));
    proposalWrite(m, theme, "heights");
    ASSERT_TRUE(m.db->CommitChanges("Move and add theme", 0));

    DiffStat diff;
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));
    EXPECT_EQ(proposalMinX(m, m.id), 0.0);
    EXPECT_TRUE(diff.files.empty());
    EXPECT_EQ(proposalRead(m, theme), "heights");
    // The theme written while B was active is still on disk under master. It must not count as an
    // edit of master, or a mere switch would leave the model looking changed.
    EXPECT_FALSE(m.db->HasPendingChanges());

    ASSERT_TRUE(m.db->SwitchToProposal(L"B", diff));
    EXPECT_EQ(proposalMinX(m, m.id), 500.0);
    EXPECT_EQ(proposalRead(m, theme), "heights");
    EXPECT_EQ(proposalIntegrity(m), "ok");
}

TEST(ProposalStore, DiffReportsTheOneModifiedRowAndTheFile)
{
    ProposalModel m;
    ASSERT_TRUE(m.db->CreateProposal(L"B"));
    ASSERT_TRUE(proposalMove(m, m.id, 500));
    proposalWrite(m, QStringLiteral("notes/a.txt"), "B");
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    DiffStat diff;
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));

    // From master (active) to B, and back: the same row both ways.
    ProposalRecorder forward;
    ASSERT_TRUE(m.db->DiffRevisions(L"master", L"B", forward));
    EXPECT_TRUE(forward.ended);
    EXPECT_EQ(forward.classes, std::vector<std::wstring>{L"Parcel"});
    ASSERT_EQ(forward.features.size(), 2u);
    // One modified row arrives as two Feature() calls, first as it was in the first revision and
    // then as it is in the second.
    EXPECT_EQ(forward.features[0], std::make_pair(DiffMode::ModifiedBefore, m.id));
    EXPECT_EQ(forward.features[1], std::make_pair(DiffMode::ModifiedAfter, m.id));
    EXPECT_EQ(forward.conflictMinX, (std::vector<double>{0.0, 500.0}));
    EXPECT_EQ(forward.files, (std::vector<std::wstring>{L"from:notes/a.txt", L"to:notes/a.txt"}));
    EXPECT_EQ(proposalMinX(m, m.id), 0.0); // reading B's rows changed nothing

    ProposalRecorder back;
    // HEAD stands for the head of the active proposal, here master. With the revisions given the
    // other way round the same row runs from 500 to 0. The call further down uses "head", so both
    // spellings have to resolve.
    ASSERT_TRUE(m.db->DiffRevisions(L"B", L"HEAD", back));
    EXPECT_EQ(back.conflictMinX, (std::vector<double>{500.0, 0.0}));

    // An added and a removed row on B.
    ASSERT_TRUE(m.db->SwitchToProposal(L"B", diff));
    const int64_t added = m.add(L"New", 50, 50);
    CityObject t(m.db.get(), m.parcel);
    // Removing the row that B had already moved must show as one removal against master, not as a
    // modification followed by a removal: the two revisions are compared, not the commits between
    // them.
    ASSERT_TRUE(t.removeID(m.id));
    ASSERT_TRUE(m.db->CommitChanges("Edit", 0));
    ProposalRecorder edits;
    ASSERT_TRUE(m.db->DiffRevisions(L"master", L"head", edits));
    // Compared as a set, since the order in which added and removed rows are reported is not part
    // of what this test fixes.
    std::set<std::pair<DiffMode, int64_t>> got(edits.features.begin(), edits.features.end());
    EXPECT_EQ(got, (std::set<std::pair<DiffMode, int64_t>>{{DiffMode::Added, added}, {DiffMode::Removed, m.id}}));

    ProposalRecorder unknown;
    EXPECT_FALSE(m.db->DiffRevisions(L"master", L"nosuch", unknown));
}

TEST(ProposalStore, MergeAppliesOrReportsConflictsKeepingBothSides)
{
    ProposalModel m;
    // Committed on master before B branches off, so both proposals know both rows and each side
    // can later change a different one.
    const int64_t other = m.add(L"Other", 100, 0);
    ASSERT_TRUE(m.db->CommitChanges("Other", 0));
    ASSERT_TRUE(m.db->CreateProposal(L"B"));
    ASSERT_TRUE(proposalMove(m, m.id, 500));
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    DiffStat diff;
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));

    // Master changed another row meanwhile: no conflict, B's change arrives.
    ASSERT_TRUE(proposalMove(m, other, 900));
    ASSERT_TRUE(m.db->CommitChanges("Other moved", 0));
    ProposalRecorder none;
    // B moved the first row to 500 and master moved the other to 900. The merged model must hold
    // both, and diff names only what the merge brought into master.
    ASSERT_TRUE(m.db->MergeProposal(L"B", diff, &none));
    EXPECT_EQ(none.conflicts, 0);
    EXPECT_EQ(proposalMinX(m, m.id), 500.0);
    EXPECT_EQ(proposalMinX(m, other), 900.0);
    EXPECT_EQ(diff.classNames, std::vector<std::wstring>{L"Parcel"});
    m.reopen();
    EXPECT_EQ(proposalMinX(m, m.id), 500.0);
    GitCommitId base, head;
    // Once B is merged, the nearest commit shared by master and B is B's own head. This is what
    // makes 500, and not the original 0, the base value in the second merge below.
    ASSERT_TRUE(m.db->MergeBase(L"head", L"B", base));
    ASSERT_TRUE(m.db->ResolveRevision(L"B", head));
    EXPECT_EQ(base, head); // B is merged in

    // Both change the same row: reported, nothing merged, nothing lost.
    ASSERT_TRUE(m.db->SwitchToProposal(L"B", diff));
    ASSERT_TRUE(proposalMove(m, m.id, 700));
    ASSERT_TRUE(m.db->CommitChanges("B again", 0));
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));
    // Base 500 from the first merge, 700 on B and 300 on master: both sides moved away from the
    // base, so the row cannot be merged by taking one side's change.
    ASSERT_TRUE(proposalMove(m, m.id, 300));
    ASSERT_TRUE(m.db->CommitChanges("Master again", 0));
    GitCommitId before, after;
    ASSERT_TRUE(m.db->LastCommitId(before));
    ProposalRecorder conflicts;
    EXPECT_FALSE(m.db->MergeProposal(L"B", diff, &conflicts));
    EXPECT_EQ(conflicts.conflicts, 1);
    EXPECT_EQ(conflicts.conflictMinX, (std::vector<double>{300.0, 500.0, 700.0})); // mine, base, their
    EXPECT_EQ(proposalMinX(m, m.id), 300.0);
    ASSERT_TRUE(m.db->LastCommitId(after));
    // The head commit must be unchanged, because a refused merge must not leave a merge commit
    // behind.
    EXPECT_EQ(after, before);
    EXPECT_TRUE(m.db->CanUndo()); // a refused merge keeps the history
    ASSERT_TRUE(m.db->SwitchToProposal(L"B", diff));
    EXPECT_EQ(proposalMinX(m, m.id), 700.0);
}

TEST(ProposalStore, NamesAreCheckedAndMasterStays)
{
    ProposalModel m;
    ASSERT_TRUE(m.db->CreateProposal(L"Option 1"));
    DiffStat diff;
    // Covers the empty name, the reserved name in two spellings, a name that differs only in case
    // from an existing one, path characters, quotes, a leading space, a trailing dot, a line break
    // and a name of 65 characters.
    for (const std::wstring& bad : {std::wstring(), std::wstring(L"master"), std::wstring(L"MASTER"),
                                    std::wstring(L"option 1"), std::wstring(L"../x"), std::wstring(L"a'b"),
                                    std::wstring(L"a\"b"), std::wstring(L"a\\b"), std::wstring(L" x"),
                                    std::wstring(L"x."), std::wstring(L"a\nb"), std::wstring(65, L'x')}) {
        SCOPED_TRACE(QString::fromStdWString(bad).toStdString());
        EXPECT_FALSE(m.db->CreateProposal(bad));
        // Three of the names match an existing proposal when case is ignored. Only creating those
        // has to fail, so the switch is tried just for names that match nothing.
        if (QString::fromStdWString(bad).compare(QLatin1String("master"), Qt::CaseInsensitive) != 0
            && bad != L"option 1") {
            EXPECT_FALSE(m.db->SwitchToProposal(bad, diff));
        }
        // Checked after each name, so a refused call that still changed the active proposal is
        // caught at the name that caused it.
        EXPECT_EQ(m.db->ActiveProposal(), L"Option 1");
    }
    EXPECT_EQ(m.db->ListProposals(nullptr), (std::vector<std::wstring>{L"master", L"Option 1"}));
    EXPECT_FALSE(m.db->DeleteProposal(L"master"));
    EXPECT_FALSE(m.db->DeleteProposal(L"Option 1")); // active
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));
    // A well-formed name that was not created is refused too. Option 1 can be deleted on the next
    // line because master is active by now.
    EXPECT_FALSE(m.db->SwitchToProposal(L"Nosuch", diff));
    EXPECT_TRUE(m.db->DeleteProposal(L"Option 1"));
    EXPECT_EQ(m.db->ListProposals(nullptr), std::vector<std::wstring>{L"master"});
    EXPECT_EQ(m.db->ActiveProposal(), L"master");
}

// The switch is made to fail after part of its work is done. Active name, row, first file and head
// commit must all be master's again, since a mix of the two proposals would look like unsaved
// edits.
TEST(ProposalStore, SwitchFailingPartWayLeavesTheModelAsItWas)
{
    ProposalModel m;
    ASSERT_TRUE(m.db->CreateProposal(L"B"));
    ASSERT_TRUE(proposalMove(m, m.id, 500));
    proposalWrite(m, QStringLiteral("notes/a.txt"), "B");
    proposalWrite(m, QStringLiteral("notes/b.txt"), "B only");
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    DiffStat diff;
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));
    // The file exists only on B, so going to master has to delete it. That also frees the path for
    // the folder made below.
    EXPECT_EQ(proposalRead(m, QStringLiteral("notes/b.txt")), "<none>");
    GitCommitId before, after;
    ASSERT_TRUE(m.db->LastCommitId(before));

    // A folder where B's second file goes: the first file is written, the second fails.
    ASSERT_TRUE(QDir().mkpath(m.filesPath() + QStringLiteral("notes/b.txt")));
    EXPECT_FALSE(m.db->SwitchToProposal(L"B", diff));
    EXPECT_EQ(m.db->ActiveProposal(), L"master");
    EXPECT_EQ(proposalMinX(m, m.id), 0.0);
    // Had the first file kept B's text after the failure, this would read "B".
    EXPECT_EQ(proposalRead(m, QStringLiteral("notes/a.txt")), "master");
    ASSERT_TRUE(m.db->LastCommitId(after));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(m.db->HasPendingChanges());

    // With the folder gone the same switch has to succeed, which shows that the failed attempt
    // left nothing behind that blocks another one.
    ASSERT_TRUE(QDir(m.filesPath() + QStringLiteral("notes/b.txt")).removeRecursively());
    ASSERT_TRUE(m.db->SwitchToProposal(L"B", diff));
    EXPECT_EQ(proposalRead(m, QStringLiteral("notes/b.txt")), "B only");
    EXPECT_EQ(proposalMinX(m, m.id), 500.0);
}

namespace {
// Carries the model's path to the child process. When it is not set, as in an ordinary run of the
// whole suite, the child test skips itself.
const char kProposalKillModelVar[] = "ORIV_PROPOSAL_KILL_MODEL";
// Printed by the child once the model is open. The parent waits for it, so that the kill falls
// among the switches and not in the start of the process.
const char kProposalKillReady[] = "ORIV-PROPOSAL-CHILD-READY";
} // namespace

// The child: switches between the two proposals until it is killed.
TEST(ProposalKillChild, SwitchesUntilKilled)
{
    const QByteArray model = qgetenv(kProposalKillModelVar);
    if (model.isEmpty())
        GTEST_SKIP() << "runs only as the child of ProposalKill";
    QString error;
    auto db = kvon::Database::Open(QString::fromUtf8(model).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    // Standard output is a pipe here and therefore buffered in blocks. Without the flush the line
    // could stay in the child while the parent waits for it.
    std::printf("%s\n", kProposalKillReady);
    std::fflush(stdout);
    DiffStat diff;
    // Each pass goes to whichever proposal is not active. The count is only an upper bound, so
    // that a child nobody kills still ends; it has to last longer than the parent's longest delay
    // of 150 ms.
    for (int i = 0; i < 100000; ++i)
        ASSERT_TRUE(db->SwitchToProposal(db->ActiveProposal() == L"B" ? L"master" : L"B", diff));
}

// Starts this same test program as a child that keeps switching, kills it after a random delay and
// opens the model again. Whichever proposal is then active, the row and all 20 files must belong
// to it. Each round goes on from the state the last kill left, so recovery from repeated kills is
// covered as well.
TEST(ProposalKill, AKillDuringASwitchLeavesOneOfTheTwoProposals)
{
    ProposalModel m;
    // Many files make a switch longer, which gives the kill a better chance to land between two of
    // them.
    for (int i = 0; i < 20; ++i)
        proposalWrite(m, QStringLiteral("f/%1.txt").arg(i), "master");
    ASSERT_TRUE(m.db->CommitChanges("Files", 0));
    ASSERT_TRUE(m.db->CreateProposal(L"B"));
    ASSERT_TRUE(proposalMove(m, m.id, 500));
    for (int i = 0; i < 20; ++i)
        proposalWrite(m, QStringLiteral("f/%1.txt").arg(i), "B");
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    // The parent closes the model before the child opens it, and does so again at the end of each
    // round, so the two processes do not hold it at the same time.
    m.db.reset();

    // On Linux this link points to the running executable, so the child is the same build as the
    // parent.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    std::mt19937 rng(20261218);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kProposalKillModelVar), QString::fromStdWString(m.path));
        child.setProcessEnvironment(env);
        // The child's errors go straight to the parent's error output, while its standard output
        // stays readable for the ready line.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, {QStringLiteral("--gtest_filter=ProposalKillChild.SwitchesUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        // The line may arrive in pieces, so the output is collected until it is complete. The loop
        // also ends when nothing new comes for 20 seconds or the child exits, and the check below
        // then fails.
        while (!out.contains(kProposalKillReady) && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains(kProposalKillReady)) << out.toStdString();
        const int delay = std::uniform_int_distribution<int>(5, 150)(rng);
        // Serves as the pause before the kill: it returns false when the 5 to 150 ms pass with the
        // child still running, which is the expected case.
        ASSERT_FALSE(child.waitForFinished(delay)) << "the child ended early";
        // On Unix this sends SIGKILL, so the child runs no destructor and no rollback of its own.
        // Whatever is needed to repair the model has to happen when it is opened next.
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        m.reopen();
        EXPECT_EQ(proposalIntegrity(m), "ok");
        const std::wstring active = m.db->ActiveProposal();
        ASSERT_TRUE(active == L"master" || active == L"B");
        // Either proposal is a valid outcome. The active name decides what the rows and files are
        // compared with, so a mix of the two fails.
        const bool onB = active == L"B";
        EXPECT_EQ(proposalMinX(m, m.id), onB ? 500.0 : 0.0);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(proposalRead(m, QStringLiteral("f/%1.txt").arg(i)), onB ? "B" : "master") << i;
        EXPECT_FALSE(m.db->HasPendingChanges());
        m.db.reset();
    }
}

// The changesets a model file holds are outside input: a damaged one must
// make the difference fail, never crash, and leave the rows as they are.
TEST(ProposalStoreFuzz, RevisionChangesets)
{
    ProposalModel m;
    ASSERT_TRUE(m.db->CreateProposal(L"B"));
    ASSERT_TRUE(proposalMove(m, m.id, 500));
    // Gives B's changeset an inserted row beside the updated one, so the seed holds two kinds of
    // change to mutate.
    m.add(L"Second", 20, 20);
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    GitCommitId head;
    ASSERT_TRUE(m.db->LastCommitId(head));
    DiffStat diff;
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));
    QByteArray seed;
    {
        // The block ends the statement and releases the lock before the fuzzing starts to write to
        // the same table.
        std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
        fdo::Statement st = m.db->WriterConnection().Prepare("SELECT changeset FROM kvon_rev WHERE id = ?");
        ASSERT_TRUE(st.bind(1, fdo::Value(head.toString())) && st.step());
        seed = st.value(0).AsBlob();
    }
    ASSERT_FALSE(seed.isEmpty());
    GitCommitId masterHead;
    ASSERT_TRUE(m.db->LastCommitId(masterHead));

    oriv::test::FuzzFirstFailure failure;
    oriv::test::FuzzOptions options;
    // Changeset tokens: table header, INSERT / DELETE / UPDATE, value types.
    options.dictionary = {QByteArray("T"), QByteArray(1, '\x12'), QByteArray(1, '\x09'), QByteArray(1, '\x17'),
                          QByteArray(1, '\x01'), QByteArray(1, '\x02'), QByteArray(1, '\x03'),
                          QByteArray(1, '\x04'), QByteArray(1, '\x05'), QByteArray("Parcel")};
    options.maxSize = 4096;
    oriv::test::fuzzLoop("proposal-changeset", {seed}, [&](const QByteArray& input) {
        {
            std::lock_guard<std::recursive_mutex> lock(m.db->StoreLock());
            // Replaces only the stored bytes and keeps the revision's id, so B still resolves and
            // the difference really gets to read the damaged changeset.
            m.db->WriterConnection().Exec("UPDATE kvon_rev SET changeset = ? WHERE id = ?",
                                          {fdo::Value(input), fdo::Value(head.toString())});
        }
        ProposalRecorder reader;
        // The result is not checked, because a mutated changeset may still be a valid one. What
        // counts is that the call returns and that master's head and row are as before.
        m.db->DiffRevisions(L"master", L"B", reader);
        GitCommitId now;
        if (!m.db->LastCommitId(now) || now != masterHead || proposalMinX(m, m.id) != 0.0)
            failure.record(input, "reading the difference changed the model");
    }, options);
    EXPECT_TRUE(failure.empty()) << failure.report();
    EXPECT_EQ(proposalIntegrity(m), "ok");
}
