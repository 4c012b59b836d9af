// Deleting the selection of a document over the sample model: rows, undo,
// the notifications and the classes the delete command leaves alone.

#include "DocumentTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ITopologyUpdater.h>

#include <common/TestSupport.h>

#include <QThread>

#include <memory>
#include <set>

using namespace doctest;

namespace {

// The classes that DeleteSelection clears from the selection, by name or by
// class type, each made with one row that has an extent.
struct DeleteNeverCase {
    const wchar_t* className;
    int classType;
};
// Runs through one test in bulk: each entry becomes a class with a single row, and the entries
// stay in step with the list of class ids by index.
const DeleteNeverCase kDeleteNeverCases[] = {
    {L"JunctionPart", 214},      {L"Roundabout", 231},         {L"IntersectionArm", 232},
    {L"IntersectionRegion", 233}, {L"TGTessalyIntersection", 215}, {L"Girder", 250},
    {L"Deck", 251},               {L"GirderSegmentGroup", 252},  {L"SliceDefinition", 253},
    {L"TunnelSegment", 254},
};

} // namespace

class KvonDocumentDeleteTest : public DocumentTest {
protected:
    // A new class of `type` holding one row with an extent (or none); its id.
    kvon::ClassID addClassWithRow(const wchar_t* name, int type, bool withExtent = true)
    {
        QString error;
        const kvon::ClassID id = db()->AddClass(name, type, {}, &error);
        EXPECT_GE(id, 0) << error.toStdString();
        kvon::CityObject row(db(), id);
        // The extent decides what DeleteSelection returns: a deleted row without one leaves
        // nothing to regenerate, and the result is false.
        if (withExtent)
            row.setExtent(kvon::BBox2d({500000.0, 5500000.0}, {500010.0, 5500010.0}));
        // Class and row ids are checked for being non-negative, a negative value meaning failure.
        EXPECT_GE(row.insert(), 0);
        return id;
    }

    void select(kvon::ClassID classID, int64_t id)
    {
        doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, classID, id);
    }

    // Waits for the background commit's class notification.
    bool waitForFeaturesChanged(const SignalLog& log, int classID)
    {
        const QString name = QStringLiteral("FeaturesChanged(%1)").arg(classID);
        // The log must exist before the deletion starts, since a notification raised earlier would
        // not be in it and the wait would run out.
        return oriv::test::waitFor([&] { return log.names.contains(name); });
    }
};

TEST_F(KvonDocumentDeleteTest, DeletingTwoFeaturesIsOneUndoStepThatBringsBothBack)
{
    loadedApp();
    TestDocument& d = boundDocument();
    const int buildings = db()->GetClassID(L"Building");
    const std::vector<int64_t> before = ids(L"Building");
    ASSERT_EQ(before.size(), 3u);
    select(buildings, before[0]);
    // Two of the three buildings, so the third shows that nothing beyond the selection goes.
    select(buildings, before[1]);

    SignalLog log(&d);
    std::vector<int64_t> told;
    // Told about single features before DeleteSelection returns, which is why the list is checked
    // below without a wait.
    QObject::connect(&d, &kvon::KvonDocument::FeatureChanged, &log, [&](int c, int64_t f) {
        if (c == buildings)
            told.push_back(f);
    });
    bool classHeardOnMainThread = false;
    // A direct connection runs the lambda on the thread that emits. The default kind would move
    // the call to the log's thread, and the check would hold even for a signal raised by the
    // background commit.
    QObject::connect(&d, &kvon::KvonDocument::FeaturesChanged, &log,
                     [&](int) { classHeardOnMainThread = QThread::currentThread() == d.thread(); },
                     Qt::DirectConnection);

    EXPECT_TRUE(d.DeleteSelection(true));
    EXPECT_EQ(ids(L"Building"), std::vector<int64_t>{before[2]});
    EXPECT_EQ(told, (std::vector<int64_t>{before[0], before[1]}));
    EXPECT_TRUE(d.GetSelectionSet()->queryIsEmpty());

    ASSERT_TRUE(waitForFeaturesChanged(log, buildings));
    EXPECT_TRUE(classHeardOnMainThread);
    // The step exists by now because the class notification has been waited for.
    EXPECT_STREQ(d.UndoMessage(), "Delete features");

    // A fresh log, so that the notification found in it comes from the undo and not from the
    // deletion.
    SignalLog undo(&d);
    d.UndoSomething();
    EXPECT_EQ(ids(L"Building"), before);
    EXPECT_TRUE(undo.names.contains(QStringLiteral("FeaturesChanged(%1)").arg(buildings)));
}

TEST_F(KvonDocumentDeleteTest, ClassesTheCommandNeverDeletesAreUnselectedAndKept)
{
    loadedApp();
    // Opened before the document is bound, so that the classes can be added first; boundDocument
    // then takes this model over.
    openSampleModel();
    std::vector<kvon::ClassID> classes;
    for (const DeleteNeverCase& c : kDeleteNeverCases)
        classes.push_back(addClassWithRow(c.className, c.classType));
    TestDocument& d = boundDocument();
    for (size_t i = 0; i < classes.size(); ++i)
        select(classes[i], ids(kDeleteNeverCases[i].className).front());

    // All of the selection is cleared away, so nothing is deleted and no undo step is made.
    EXPECT_FALSE(d.DeleteSelection(true));
    for (size_t i = 0; i < classes.size(); ++i) {
        SCOPED_TRACE(QString::fromWCharArray(kDeleteNeverCases[i].className).toStdString());
        EXPECT_EQ(ids(kDeleteNeverCases[i].className).size(), 1u);
        EXPECT_TRUE(d.GetSelectionSet()->queryIsEmpty(classes[i]));
    }
    EXPECT_EQ(d.UndoMessage(), nullptr);
}

// No view is set up here, so there is no current tool that could keep bridges and tunnels out of
// the deletion.
TEST_F(KvonDocumentDeleteTest, BridgesAndTunnelsAreDeletedWhenNoToolDecides)
{
    loadedApp();
    openSampleModel();
    const kvon::ClassID bridges = addClassWithRow(L"Bridge", 230);
    const kvon::ClassID tunnels = addClassWithRow(L"Tunnel", 243);
    TestDocument& d = boundDocument();
    select(bridges, ids(L"Bridge").front());
    select(tunnels, ids(L"Tunnel").front());
    SignalLog log(&d);

    EXPECT_TRUE(d.DeleteSelection(true));
    EXPECT_TRUE(ids(L"Bridge").empty());
    EXPECT_TRUE(ids(L"Tunnel").empty());
    EXPECT_TRUE(waitForFeaturesChanged(log, tunnels));
}

TEST_F(KvonDocumentDeleteTest, RowsWithoutExtentStillEndInAnUndoStep)
{
    loadedApp();
    openSampleModel();
    // Made without an extent, unlike the rows of the other tests.
    const kvon::ClassID notes = addClassWithRow(L"Note", 300, false);
    TestDocument& d = boundDocument();
    select(notes, ids(L"Note").front());
    SignalLog log(&d);

    // Nothing to regenerate, but the row went: one step and the class notification.
    EXPECT_FALSE(d.DeleteSelection(true));
    EXPECT_TRUE(ids(L"Note").empty());
    ASSERT_TRUE(waitForFeaturesChanged(log, notes));
    EXPECT_STREQ(d.UndoMessage(), "Delete features");
}

TEST_F(KvonDocumentDeleteTest, WithoutCheckpointNoUndoStepButTheClassesAreAnnounced)
{
    loadedApp();
    TestDocument& d = boundDocument();
    const int roads = db()->GetClassID(L"Road");
    select(roads, ids(L"Road").front());
    SignalLog log(&d);

    EXPECT_TRUE(d.DeleteSelection(false));
    EXPECT_EQ(ids(L"Road").size(), 1u);
    ASSERT_TRUE(waitForFeaturesChanged(log, roads));
    // Checked after the notification has arrived; before that, a missing step could merely mean
    // that the commit was not through yet.
    EXPECT_EQ(d.UndoMessage(), nullptr);
}

TEST_F(KvonDocumentDeleteTest, ChildrenGoWithTheirParent)
{
    loadedApp();
    TestDocument& d = boundDocument();
    const int buildings = db()->GetClassID(L"Building");
    const std::vector<int64_t> b = ids(L"Building");
    // Kiosk belongs to the library, the library to the town hall.
    kvon::CityObject row(db(), buildings);
    // One table object serves for all three rows: queryID moves it to a row, and the values set
    // next are written to that row by update. The library's own GUID is read before its parent is
    // set.
    ASSERT_TRUE(row.queryID(b[0]));
    const std::wstring hall = row.getGuid();
    ASSERT_TRUE(row.queryID(b[1]));
    const std::wstring library = row.getGuid();
    row.setParentGuid(hall);
    ASSERT_TRUE(row.update());
    ASSERT_TRUE(row.queryID(b[2]));
    row.setParentGuid(library);
    ASSERT_TRUE(row.update());
    // Puts the links into a step of their own ahead of the deletion.
    ASSERT_TRUE(d.UndoCheckpoint(QStringLiteral("Link"), kvon::UndoType_Default));

    // The town hall alone is selected. The kiosk hangs two levels down, so it goes only if
    // children of children are followed too.
    select(buildings, b[0]);
    EXPECT_TRUE(d.DeleteSelection(true));
    EXPECT_TRUE(ids(L"Building").empty());
}

TEST_F(KvonDocumentDeleteTest, EngineReportsClassesFeaturesAndRegions)
{
    loadedApp();
    openSampleModel();
    // The outputs start with made-up entries, so that clearing them can be seen.
    std::vector<short> classes{42};
    std::vector<kvon::ClassFeatureID> told{{1, 1}};
    std::map<short, std::vector<kvon::BBox2d>> regions{{1, {}}};

    // No database or no set: only cleared.
    kvon::KvonDocument::DeleteObjects(nullptr, nullptr, classes, told, regions);
    EXPECT_TRUE(classes.empty() && told.empty() && regions.empty());

    const short buildings = db()->GetClassID(L"Building");
    const short roads = db()->GetClassID(L"Road");
    kvon::api::InternalSelectionSet set(db());
    // The road is added first, yet buildings come first in the result, so the order does not
    // follow the order of adding.
    set.combineFeature(kvon::api::SelectionSet::Add, roads, ids(L"Road").front());
    set.combineFeature(kvon::api::SelectionSet::Add, buildings, ids(L"Building").back());
    kvon::KvonDocument::DeleteObjects(db(), &set, classes, told, regions);

    EXPECT_EQ(classes, (std::vector<short>{buildings, roads}));
    EXPECT_EQ(told.size(), 2u);
    ASSERT_EQ(regions.count(buildings), 1u);
    ASSERT_EQ(regions.count(roads), 1u);
    EXPECT_TRUE(regions[roads].front().isValid());
    EXPECT_EQ(ids(L"Road").size(), 1u);
    EXPECT_EQ(ids(L"Building").size(), 2u);
}

namespace {

struct RecordingTopology : kvon::ITopologyUpdater {
    // Keeps a reference to the test's list, since the updater itself is made and dropped inside
    // the deletion.
    explicit RecordingTopology(std::vector<kvon::ClassFeatureID>& added) : added(added) {}
    void addFeature(const kvon::ClassFeatureID& id) override { added.push_back(id); }
    std::set<kvon::ClassFeatureID> update() override { return {}; }
    std::vector<kvon::ClassFeatureID>& added;
};

} // namespace

TEST_F(KvonDocumentDeleteTest, RoadsOfTheOtherKindReachTheTopologyOnlyInTessalyMode)
{
    loadedApp();
    openSampleModel();
    std::vector<kvon::ClassFeatureID> added;
    int updaters = 0;
    // Counting the factory calls separately from the added features shows whether an updater was
    // requested at all.
    kvon::ITopologyUpdater::SetFactory([&](kvon::Database*, const kvon::BBox2d&) {
        ++updaters;
        return std::make_shared<RecordingTopology>(added);
    });
    // A shared pointer runs its deleter even for a null pointer, so this clears the global factory
    // on every way out, a failed ASSERT included. The factory holds references to the two locals
    // above, and being declared after them the guard is destroyed before they are.
    const std::shared_ptr<void> unregister(nullptr, [](void*) { kvon::ITopologyUpdater::SetFactory({}); });

    struct Case {
        const wchar_t* className;
        bool tessaly;
    };
    // Two class names of the same type, so that each pass adds a class of its own and the mode is
    // what differs.
    for (const Case& c : {Case{L"RailA", false}, Case{L"RailB", true}}) {
        SCOPED_TRACE(c.tessaly ? "Tessaly mode" : "plain mode");
        ASSERT_TRUE(db()->SetMetaValue("TessalyMode", c.tessaly ? L"1" : L"0"));
        const kvon::ClassID rails = addClassWithRow(c.className, 206);
        const int64_t rail = ids(c.className).front();
        added.clear();
        updaters = 0;
        kvon::api::InternalSelectionSet set(db());
        set.combineFeature(kvon::api::SelectionSet::Add, rails, rail);
        std::vector<short> classes;
        std::vector<kvon::ClassFeatureID> told;
        std::map<short, std::vector<kvon::BBox2d>> regions;
        kvon::KvonDocument::DeleteObjects(db(), &set, classes, told, regions);

        EXPECT_TRUE(ids(c.className).empty());
        if (c.tessaly) {
            // One updater was made and received exactly the deleted rail, by its class and row id.
            EXPECT_EQ(updaters, 1);
            EXPECT_EQ(added, std::vector<kvon::ClassFeatureID>{kvon::ClassFeatureID(rails, rail)});
        } else {
            EXPECT_EQ(updaters, 0);
            EXPECT_TRUE(added.empty());
        }
    }
}
