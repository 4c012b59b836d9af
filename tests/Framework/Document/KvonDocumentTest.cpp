// The document's life, SetModel with its settings and cache session, the
// open-time upgrade of the feature repository, selection queries and colours.

#include "DocumentTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <QPointer>

using namespace doctest;
using kvon::ModelCore::CacheManager;

// Follows a document from construction through binding to its end. The application comes first,
// then the model is opened, and SetModel ties the two together: it registers a cache session under
// a number derived from the database, upgrades the branches and creates the selection set. If the
// upgrade fails, the session has to be gone again and no selection set may exist. The queries and
// signals of the selection therefore need a document that was bound successfully.
class KvonDocumentTest : public DocumentTest {};

TEST_F(KvonDocumentTest, NewDocumentStartsEmpty)
{
    makeApp();
    TestDocument d;
    EXPECT_FALSE(d.IsReadOnly());
    EXPECT_EQ(d.GetSelectionSet(), nullptr);
    EXPECT_EQ(d.Model(), nullptr);
    EXPECT_EQ(d.sessionHandler(), 0);
    // Starts with a valid ID, so the check below proves that the query overwrites it.
    kvon::ClassFeatureID id(3, 4);
    // An empty selection gives true together with an invalid ID, so the result alone does not say
    // that a feature is selected.
    EXPECT_TRUE(d.GetSingleSelectedFeature(id));
    EXPECT_FALSE(id.isValid());
    // Filled beforehand to show that the query clears the list even when it returns false.
    std::vector<kvon::ClassFeatureID> all{id};
    EXPECT_FALSE(d.GetSelectedFeatures(all));
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(d.HighlightingColor(kvon::KvonDocument::HighlightSelectionPrimary), QColor(11, 112, 183, 130));
    EXPECT_EQ(d.HighlightingColor4B(kvon::KvonDocument::HighlightExplorer), kvon::Color(153, 51, 136, 255));
    EXPECT_NE(d.GetInteractionContext(), nullptr);
    EXPECT_NE(d.GetTimeline(), nullptr);
    EXPECT_NE(d.GetTimelineDocAdapter(), nullptr);
    EXPECT_EQ(d.GetTimelineViewAdapter(), nullptr);
    EXPECT_NE(d.GetBookmarks(), nullptr);
    EXPECT_NE(d.bridgeReactors(), nullptr);

    // A type outside the table reads as an invalid colour and is kept.
    const auto unknown = static_cast<kvon::KvonDocument::HighlightingColorTypes>(9);
    EXPECT_FALSE(d.HighlightingColor(unknown).isValid());
    EXPECT_EQ(d.HighlightingColor4B(unknown), kvon::Color());
    // A colour set for a type outside the table can be read back afterwards.
    d.SetHighlightingColor(QColor(1, 2, 3, 4), unknown);
    EXPECT_EQ(d.HighlightingColor(unknown), QColor(1, 2, 3, 4));

    d.ForceReadOnly(true);
    EXPECT_TRUE(d.IsReadOnly());
}

// Other parts connect by these signature strings.
TEST(KvonDocumentSignatureTest, SignalsAndSlotsKeepTheirPublicSignatures)
{
    const QMetaObject& meta = kvon::KvonDocument::staticMetaObject;
    EXPECT_STREQ(meta.className(), "kvon::KvonDocument");
    // The order counts as well as the spelling, since each signal is compared with its position in
    // this list.
    const char* const signalNames[] = {
        "SelectionWillChange()", "SelectionChanged()", "SelectableClassIDsHaveChanged()", "FeaturesChanged(int)",
        "FeatureChanged(int,int64_t)", "FileChanged(const wchar_t*)", "UndoCommitted()", "UpdateGizmos()",
        "DisableUpdateGizmos()", "UndoStarting()", "UndoCompleted()", "RedoCompleted()",
        "SelectedStyleChanged(std::string)", "SelectedPartChanged(std::string)", "StyleClicked(std::string)",
        "PartClicked(std::string)",
    };
    // Index of the first method that the class itself declares, after the inherited ones. Qt lists
    // signals before slots in the order of their declaration, so FeaturesChanged(int), fourth in
    // the list, has to be at this index plus 3.
    const int first = meta.methodOffset();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(meta.indexOfSignal(signalNames[i]), first + i) << signalNames[i];
    // Slots only have to exist, wherever they stand. An unknown signature gives -1. It is
    // normalized first, because the lookup compares the text exactly.
    for (const char* slot : {"OnSelectionChanged()", "OnFeaturesChanged(int)", "OnFeatureChanged(int,int64_t)",
                             "OnFeaturesRolledback(DiffStat)", "onUndoCompleted()", "onRedoCompleted()"})
        EXPECT_GE(meta.indexOfSlot(QMetaObject::normalizedSignature(slot)), 0) << slot;
}

TEST_F(KvonDocumentTest, SetModelCreatesSelectionSetAndReadsSelectionColour)
{
    struct Case {
        const char* name;
        QVariant color; // invalid: not stored
        QVariant alpha;
        QColor expected;
    };
    // A stored colour of 0 counts as no colour, and its alpha of 200 is then ignored as well: the
    // default keeps 130. An alpha of 0 counts as not set, so the green stays opaque at 255. Only
    // the first row takes both values, with 0xFF0000 and 128 giving (255, 0, 0, 128).
    const Case cases[] = {
        {"colour and alpha", 0xFF0000u, 128, QColor(255, 0, 0, 128)},
        {"no colour keeps the default", 0u, 200, QColor(11, 112, 183, 130)},
        {"alpha 0 keeps the colour's own", 0x00FF00u, 0, QColor(0, 255, 0, 255)},
        {"nothing stored", QVariant(), QVariant(), QColor(11, 112, 183, 130)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, not per row. Doing it again here gives
        // each row a new application and document, free of the previous row's settings.
        TearDown();
        SetUp();
        std::map<QString, QVariant> values;
        // An invalid value is left out altogether, so the last row tests a missing key and not a
        // stored 0.
        if (c.color.isValid())
            values[QStringLiteral("View/SelectionColor")] = c.color;
        if (c.alpha.isValid())
            values[QStringLiteral("View/SelectionAlpha")] = c.alpha;
        // Has to come before the document is bound, because SetModel reads the colour.
        presetUserSettings(values);
        loadedApp();
        TestDocument& d = boundDocument();

        ASSERT_NE(d.GetSelectionSet(), nullptr);
        EXPECT_EQ(d.GetSelectionSet()->getDatabase(), db());
        EXPECT_EQ(d.HighlightingColor(kvon::KvonDocument::HighlightSelectionPrimary), c.expected);
        // The session number can be worked out from the database alone, which the failure test
        // relies on when the document has none to offer.
        EXPECT_EQ(d.sessionHandler(), CacheManager::GenerateContext(db()));
        EXPECT_TRUE(CacheManager::Instance()->isSessionRegistered(d.sessionHandler()));
        EXPECT_NE(d.GetProposalHandler(), nullptr);
        EXPECT_EQ(d.Model(), model.get());
        EXPECT_EQ(d.GetUnverPath(), db()->UnverPath());
    }
}

TEST_F(KvonDocumentTest, FailedUpgradeUnregistersSessionAndLogsWhy)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> branches;
        bool listOk;
        std::wstring failing;
        std::wstring line;
        std::vector<std::wstring> checkouts;
    };
    // In the first row the list of branches fails, so none is checked out. In the second, master
    // succeeds and p1 fails, and the third checkout returns to master, the branch that was
    // current.
    const Case cases[] = {
        {"branches cannot be listed", {L"master"}, false, L"",
         L"Failed to enumerate branches during upgrade of higher-level components.", {}},
        // The second branch fails: the upgrade fails (it is not reported as
        // a success) and the branch that was current is checked out again.
        {"checkout fails", {L"master", L"p1"}, true, L"p1",
         L"Failed to check out branch 'p1' during upgrade of higher-level components.",
         {L"master", L"p1", L"master"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        loadedApp();
        openSampleModel();
        // Kept outside the store, so the record outlives it. The factory below refers to this
        // vector and to the current row, so it may only be called within this round of the loop.
        std::vector<std::wstring> checkouts;
        doc = std::make_unique<TestDocument>();
        // Replaces the version store with a scripted one. It has to be in place before SetModel,
        // which runs the upgrade.
        doc->versionStore = [&] {
            auto store = std::make_unique<ScriptedVersionStore>();
            store->branches = c.branches;
            store->listOk = c.listOk;
            store->failingBranch = c.failing;
            store->checkouts = &checkouts;
            return std::unique_ptr<kvon::GitRepoUndo>(std::move(store));
        };
        kapptest::LogCapture log;
        EXPECT_FALSE(doc->SetModel(model, false, journal()));
        EXPECT_EQ(log.count(5, QString::fromStdWString(c.line)), 1);
        // The number is computed from the database, since the failed document cannot be relied on
        // to hold it.
        EXPECT_FALSE(CacheManager::Instance()->isSessionRegistered(CacheManager::GenerateContext(db())));
        EXPECT_EQ(doc->GetSelectionSet(), nullptr);
        EXPECT_EQ(checkouts, c.checkouts);
    }
}

TEST_F(KvonDocumentTest, CurrentModelUpgradeCountsOneStepPerBranchPlusOne)
{
    // The journal takes ownership of the notifier, so the results are written through pointers to
    // variables of the test, which can still be read later.
    struct Notifier : kvon::DatabaseUpgradeJournal::ProgressNotifier {
        std::vector<int>* counts;
        std::vector<std::wstring>* stages;
        int* steps;
        void setStage(const std::wstring& s) override { stages->push_back(s); }
        void setStepCount(std::uint64_t n) override { counts->push_back(static_cast<int>(n)); }
        void stepDone() override { ++*steps; }
    };
    loadedApp();
    openSampleModel();
    std::vector<int> counts;
    std::vector<std::wstring> stages;
    int steps = 0;
    auto notifier = std::make_unique<Notifier>();
    notifier->counts = &counts;
    notifier->stages = &stages;
    notifier->steps = &steps;
    journal().setNotifier(std::move(notifier));
    journal().sourceVersion = kvon::DbVersion(15, 0, 0);
    journal().regenerate = false;

    doc = std::make_unique<TestDocument>();
    ASSERT_TRUE(doc->SetModel(model, false, journal()));
    // The braces make a list with the single element 2: the step count is announced once, as one
    // branch plus one.
    EXPECT_EQ(counts, std::vector<int>{2});
    EXPECT_EQ(stages, std::vector<std::wstring>{L"Preparing model data..."});
    EXPECT_EQ(steps, 2); // the branch and the meta repository
    // Still false: the upgrade of a current model must not ask for a regeneration.
    EXPECT_FALSE(journal().regenerate);
}

TEST_F(KvonDocumentTest, SelectionQueriesAnswerForNoneOneAndSeveral)
{
    loadedApp();
    TestDocument& d = boundDocument();
    const kvon::ClassID buildings = db()->GetClassID(L"Building");
    const std::vector<int64_t> rows = ids(L"Building");
    // The last row below selects two buildings, so the sample needs at least that many.
    ASSERT_GE(rows.size(), 2u);
    const kvon::ClassFeatureID first(buildings, rows[0]);
    const kvon::ClassFeatureID second(buildings, rows[1]);

    struct Case {
        std::vector<kvon::ClassFeatureID> selected;
        bool single;
        kvon::ClassFeatureID out;
    };
    // Only the empty selection gives true. For one feature the result is false, but the ID is
    // filled in; for several it is false and the ID stays invalid.
    const Case cases[] = {
        {{}, true, {}},
        {{first}, false, first},
        {{first, second}, false, {}},
    };
    for (const Case& c : cases) {
        // Replace drops the selection of the previous row, so none has to be cleared in between.
        d.GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace, c.selected);
        kvon::ClassFeatureID out;
        EXPECT_EQ(d.GetSingleSelectedFeature(out), c.single);
        EXPECT_EQ(out, c.out);
        std::vector<kvon::ClassFeatureID> all;
        EXPECT_EQ(d.GetSelectedFeatures(all), !c.selected.empty());
        EXPECT_EQ(all, c.selected);
    }
}

TEST_F(KvonDocumentTest, DocumentRepeatsSelectionSignalsAfterItsOwnReaction)
{
    loadedApp();
    TestDocument& d = boundDocument();
    // Connected after the binding, so signals sent while the model was being set are not in the
    // log.
    SignalLog log(&d);
    d.GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, db()->GetClassID(L"Building"),
                                        ids(L"Building").front());
    // The whole list is compared, so a repeated signal or a different order fails too.
    EXPECT_EQ(log.names, (QStringList{QStringLiteral("SelectionWillChange"), QStringLiteral("SelectionChanged")}));
}

TEST_F(KvonDocumentTest, DeleteSelfEndsCacheSessionAndDeletesDocument)
{
    loadedApp();
    openSampleModel();
    // A plain pointer, because DeleteSelf destroys the document. A smart pointer in the test would
    // delete it a second time.
    auto* d = new TestDocument;
    ASSERT_TRUE(d->SetModel(model, false, journal()));
    // Copied now, since the document can no longer be asked once it is gone.
    const int64_t ctx = d->sessionHandler();
    ASSERT_TRUE(CacheManager::Instance()->isSessionRegistered(ctx));
    QPointer<kvon::KvonDocument> guard(d);
    int refreshed = 0;
    // Counts only calls that pass this very document, so a wrong argument would leave the count at
    // 0.
    d->refreshed.connect([&](kvon::KvonDocument* which) { refreshed += which == d; });
    d->Refresh();
    EXPECT_EQ(refreshed, 1);

    // From here on the pointer is dangling. The checks use only the guard, which Qt clears when
    // the object is destroyed, and the copied session number.
    d->DeleteSelf();
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(CacheManager::Instance()->isSessionRegistered(ctx));
}
