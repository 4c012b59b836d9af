// Items and keyframes of a storyboard: kept in its JSON, so they are saved
// with it and read back by another timeline.

#include "common/FuzzLoop.h"

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/CraneAnimation.h>
#include <Oriv_Chronell/DocumentAdapter.h>
#include <Oriv_Chronell/LookAnimation.h>
#include <Oriv_Chronell/OrbitAnimation.h>
#include <Oriv_Chronell/PanAndZoomAnimation.h>
#include <Oriv_Chronell/RecordedWalkAnimation.h>
#include <Oriv_Chronell/StillAnimation.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Chronell/TrackAnimation.h>
#include <Oriv_Chronell/ZoomAnimation.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <typeinfo>

using namespace kvon;

namespace {

// The eye's x is the mark by which a view is recognised after loading. The target lies 10 further
// along y, so the line of sight is never zero and stands square to up.
TimelineViewInfo itemTestView(double x)
{
    TimelineCamera camera;
    camera.eye = Vec3d(x, 1.0, 2.0);
    camera.target = Vec3d(x, 11.0, 2.0);
    camera.up = Vec3d(0.0, 0.0, 1.0);
    return TimelineViewInfo(camera);
}

// Every item class with the item type it answers to.
struct ItemKind {
    StoryboardItem::Type type;
    // A reference, since type_info cannot be copied; the objects live as long as the program.
    const std::type_info& cls;
    bool simple; // a SimpleAnimationItem (all of them are CanvasItems)
};

// The order counts: the save and load test adds the items in this order and then picks them by
// index, such as items[4] for the camera path and items[5] for the recorded walk. A row put in
// between shifts those indexes.
const ItemKind kItemKinds[] = {
    {StoryboardItem::Crane, typeid(CraneAnimation), true},
    {StoryboardItem::LookAround, typeid(LookAnimation), true},
    {StoryboardItem::Orbit, typeid(OrbitAnimation), true},
    {StoryboardItem::PanAndZoom, typeid(PanAndZoomAnimation), true},
    {StoryboardItem::CameraPath, typeid(CameraPathAnimation), false},
    {StoryboardItem::RecordedWalk, typeid(RecordedWalkAnimation), false},
    {StoryboardItem::StillMotion, typeid(StillAnimation), true},
    {StoryboardItem::Track, typeid(TrackAnimation), true},
    {StoryboardItem::Zoom, typeid(ZoomAnimation), true},
};

struct ItemTestTimeline {
    // Declared before the model, so the folder is still there while the model is destroyed.
    QTemporaryDir dir;
    TimelineModelQt model;
    ItemTestTimeline() { model.setJsonFilesFolder(dir.path().toStdString() + "/Stories/", true); }
    // A second timeline reading what this one saved.
    std::unique_ptr<TimelineModelQt> reloaded() const
    {
        auto other = std::make_unique<TimelineModelQt>();
        other->setJsonFilesFolder(model.jsonFilesFolder(), false);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return one.
        EXPECT_TRUE(other->load(std::string()));
        return other;
    }
};

// Keeps the texts of the checkpoints that reach the document, in order, and ignores the ids.
struct CountingDocument : DocumentAdapter {
    std::vector<std::wstring> steps;
    void undoCheckpoint(const wchar_t* text, const std::vector<std::string>*) override { steps.push_back(text); }
};

} // namespace

TEST(StoryboardItem, EveryKindWithItsSettingsSurvivesSaveAndLoad)
{
    ItemTestTimeline t;
    Storyboard* board = t.model.addStoryboard("Tour");
    // Empty for the first item, which follows nothing; after that it holds the id of the item just
    // added.
    TimelineID last;
    for (const ItemKind& kind : kItemKinds) {
        // The type number doubles as the eye's x, so each item gets a view of its own.
        StoryboardItem* item = board->addItem(kind.type, last, 0.0, itemTestView(double(kind.type)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(typeid(*item), kind.cls);
        item->setName("item " + std::to_string(int(kind.type)));
        // Gives each kind a different length, for example 7.0 for the camera path of type 5. The
        // keyframe edits further down must not change that, as the loop after loading still
        // expects 7.0.
        item->setDuration(2.0 + kind.type);
        auto* canvas = dynamic_cast<CanvasItem*>(item);
        ASSERT_NE(canvas, nullptr);
        // Spreads the values 0, 1 and 2 over the kinds; type 5 gets 2.
        canvas->setTransitionType(kind.type % 3);
        canvas->setTransitionDuration(0.5);
        if (auto* simple = dynamic_cast<SimpleAnimationItem*>(item))
            simple->setTargetCameraPosition(2);
        last = item->getId();
    }
    std::vector<StoryboardItem*> items = board->getItems();
    // The numbers within a call differ, so settings stored under each other's keys would show up
    // after loading.
    dynamic_cast<CraneAnimation*>(items[0])->setSettings(true, 1, 2, 3, true);
    dynamic_cast<LookAnimation*>(items[1])->setSettings(10, -20);
    dynamic_cast<OrbitAnimation*>(items[2])->setSettings(30, 40);
    dynamic_cast<PanAndZoomAnimation*>(items[3])->setSettings(4, 5, 6);
    auto* path = dynamic_cast<CameraPathAnimation*>(items[4]);
    const TimelineID first = path->getFirstKeyframeId();
    // The later keyframe goes in first. Inserting the second after the same one pushes it back,
    // which gives x values of 5, 20 and 30 along the path and tests insertion in the middle as
    // well as at the end.
    const TimelineID third = path->insertKeyframeAfter(first, itemTestView(30));
    const TimelineID second = path->insertKeyframeAfter(first, itemTestView(20));
    KeyframeModel* key = path->getKeyframe(second);
    ASSERT_NE(key, nullptr);
    key->setName("middle");
    key->setDuration(7);
    key->setWaitingTime(1.5);
    key->setSpeed(12);
    key->setViewTransition(2);
    key->setSpeedControl(1);
    // Cameras and times are parallel lists: the second camera belongs to 0.25.
    dynamic_cast<RecordedWalkAnimation*>(items[5])
        ->setRecordedPath({itemTestView(1).camera, itemTestView(2).camera}, {0.0, 0.25});
    dynamic_cast<TrackAnimation*>(items[7])->setSettings(true, 8, false);
    dynamic_cast<ZoomAnimation*>(items[8])->setSettings(true, 9);
    ASSERT_TRUE(t.model.save());

    // Has to stay alive to the end of the test, since the item and keyframe pointers below belong
    // to it.
    auto other = t.reloaded();
    ASSERT_EQ(other->storyboards().size(), 1u);
    Storyboard* read = other->storyboards().front().get();
    items = read->getItems();
    // Must hold before the loop, which uses the same index for the items and the table.
    ASSERT_EQ(items.size(), std::size(kItemKinds));
    // Running sum of the durations so far. They are whole numbers, which a double holds exactly,
    // so comparing with == is sound.
    double start = 0.0;
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemKind& kind = kItemKinds[i];
        SCOPED_TRACE(int(kind.type));
        StoryboardItem* item = items[i];
        // The class made on loading and the type number reported are checked apart, as either
        // could be wrong alone.
        EXPECT_EQ(typeid(*item), kind.cls);
        EXPECT_EQ(item->getType(), kind.type);
        EXPECT_EQ(item->getName(), "item " + std::to_string(int(kind.type)));
        EXPECT_EQ(item->getDuration(), 2.0 + kind.type);
        // Each was added after the one before: it starts where that one ended.
        EXPECT_EQ(item->getStartTime(), start);
        start += item->getDuration();
        EXPECT_EQ(item->getView().camera.eye, itemTestView(double(kind.type)).camera.eye);
        EXPECT_EQ(dynamic_cast<CanvasItem*>(item)->getTransitionType(), kind.type % 3);
        EXPECT_EQ(dynamic_cast<CanvasItem*>(item)->getTransitionDuration(), 0.5);
        auto* simple = dynamic_cast<SimpleAnimationItem*>(item);
        // The cast has to fail for the camera path and the recorded walk, not just succeed for the
        // others.
        EXPECT_EQ(simple != nullptr, kind.simple);
        if (simple) {
            EXPECT_EQ(simple->getTargetCameraPosition(), 2);
        }
    }
    // The storyboard lasts as long as its items.
    EXPECT_EQ(other->getStoryboardById(read->id)->duration(), start);

    auto* crane = dynamic_cast<CraneAnimation*>(items[0]);
    EXPECT_TRUE(crane->isUp());
    EXPECT_EQ(crane->getUpDownDistance(), 1);
    EXPECT_EQ(crane->getLeftRightDistance(), 2);
    EXPECT_EQ(crane->getInOutDistance(), 3);
    EXPECT_TRUE(crane->isLookAtCenter());
    // This is the second argument of setSettings, and it shows that a negative angle keeps its
    // sign.
    EXPECT_EQ(dynamic_cast<LookAnimation*>(items[1])->getUpDownAngle(), -20);
    EXPECT_EQ(dynamic_cast<OrbitAnimation*>(items[2])->getLeftRightAngle(), 30);
    EXPECT_EQ(dynamic_cast<PanAndZoomAnimation*>(items[3])->getInOutDistance(), 6);
    EXPECT_EQ(dynamic_cast<TrackAnimation*>(items[7])->getDistance(), 8);
    EXPECT_TRUE(dynamic_cast<ZoomAnimation*>(items[8])->isOut());

    path = dynamic_cast<CameraPathAnimation*>(items[4]);
    // Ids are stored with the keyframes, so those handed out by the first timeline still find them
    // in the second.
    EXPECT_EQ(path->getKeyframeIds(), (std::vector<TimelineID>{first, second, third}));
    EXPECT_EQ(path->getLastKeyframeId(), third);
    key = path->getKeyframe(second);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getName(), "middle");
    EXPECT_EQ(key->getDuration(), 7);
    EXPECT_EQ(key->getWaitingTime(), 1.5);
    EXPECT_EQ(key->getSpeed(), 12);
    EXPECT_EQ(key->getViewTransition(), 2);
    EXPECT_EQ(key->getSpeedControl(), 1);
    EXPECT_EQ(key->getView().camera.eye, itemTestView(20).camera.eye);
    // The first keyframe was never inserted by the test: it comes with the path and takes the view
    // given to addItem, whose x is 5, the path's type number.
    EXPECT_EQ(path->getKeyframe(first)->getView().camera.eye, itemTestView(5).camera.eye);

    auto* walk = dynamic_cast<RecordedWalkAnimation*>(items[5]);
    ASSERT_EQ(walk->getRecordedCameras().size(), 2u);
    EXPECT_EQ(walk->getRecordedCameras()[1].eye, itemTestView(2).camera.eye);
    EXPECT_EQ(walk->getElapsedTimes(), (std::vector<double>{0.0, 0.25}));
}

TEST(StoryboardItem, RefusedAdditionsAndInsertionsChangeNothing)
{
    ItemTestTimeline t;
    Storyboard* board = t.model.addStoryboard("Tour");
    // No item class for these types; an item to follow that is not there.
    EXPECT_EQ(board->addItem(StoryboardItem::Type(0), TimelineID(), 0.0, itemTestView(0)), nullptr);
    EXPECT_EQ(board->addItem(StoryboardItem::Type(13), TimelineID(), 0.0, itemTestView(0)), nullptr);
    // An unknown predecessor is refused rather than taken as "at the end".
    EXPECT_EQ(board->addItem(StoryboardItem::Zoom, "missing", 0.0, itemTestView(0)), nullptr);
    EXPECT_TRUE(board->getItems().empty());

    // Without a predecessor the given start time is kept, and the next such item lines up behind.
    StoryboardItem* a = board->addItem(StoryboardItem::Zoom, TimelineID(), 3.0, itemTestView(0));
    StoryboardItem* c = board->addItem(StoryboardItem::StillMotion, TimelineID(), 20.0, itemTestView(0));
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->getStartTime(), 3.0);
    // Inserted after the first: second in the order, starting where it ends.
    StoryboardItem* b = board->addItem(StoryboardItem::Orbit, a->getId(), 0.0, itemTestView(0));
    ASSERT_NE(b, nullptr);
    // Compares pointers, so the insertion must also leave a and c the same objects and not rebuild
    // them.
    EXPECT_EQ(board->getItems(), (std::vector<StoryboardItem*>{a, b, c}));
    // The 0.0 passed to addItem gives way to the end of the item before: 3.0 plus a's duration.
    EXPECT_EQ(b->getStartTime(), 3.0 + a->getDuration());
    EXPECT_EQ(board->getItem("missing"), nullptr);

    auto* path = dynamic_cast<CameraPathAnimation*>(
        board->addItem(StoryboardItem::CameraPath, TimelineID(), 0.0, itemTestView(0)));
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getKeyframeIds().size(), 1u);
    // A new path starts with a single keyframe, which is both its first and its last.
    EXPECT_EQ(path->getFirstKeyframeId(), path->getLastKeyframeId());
    // The result is the new keyframe's id, so a refusal shows as an empty one.
    EXPECT_TRUE(path->insertKeyframeAfter("missing", itemTestView(1)).empty());
    EXPECT_EQ(path->getKeyframe("missing"), nullptr);
    EXPECT_EQ(path->getKeyframeIds().size(), 1u);
}

TEST(StoryboardItem, ItemsLeftInStoredFilesAreReadOnlyAsFarAsTheyMakeSense)
{
    ItemTestTimeline t;
    QDir().mkpath(QString::fromStdString(t.model.jsonFilesFolder()));
    QFile file(QString::fromStdString(t.model.jsonFilesFolder()) + "Storyboard_s1.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Of the five entries two remain, "z" and "p". The others have no id, a type without a class,
    // or are not an object at all. In "z" the values of the wrong kind fall back to defaults:
    // "long" becomes 0.0, and an eye of two numbers becomes the default eye.
    file.write(R"({"id": "s1", "name": "Old", "items": [
        {"id": "z", "type": 9, "duration": "long", "startTime": -4, "view": {"camera": {"eye": [1, 2]}}},
        {"type": 7},
        {"id": "u", "type": 42},
        {"id": "p", "type": 5, "keyframes": [{"id": "k1", "speed": "fast"}, {"name": "no id"}, 3]},
        "not an item"]})");
    // Closing writes out what QFile still buffers; the model then reads the file by its name.
    file.close();
    ASSERT_TRUE(t.model.load(std::string()));
    Storyboard* board = t.model.storyboards().front().get();
    const std::vector<StoryboardItem*> items = board->getItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getDuration(), 0.0);
    EXPECT_EQ(items[0]->getView().camera.eye, TimelineCamera().eye);
    auto* path = dynamic_cast<CameraPathAnimation*>(items[1]);
    ASSERT_NE(path, nullptr);
    // Keyframes are sifted like items: the one without an id and the bare 3 are dropped, while
    // "k1" stays despite its unreadable speed.
    EXPECT_EQ(path->getKeyframeIds(), std::vector<TimelineID>{"k1"});
    // Keyframes added to a stored path go where they are asked to.
    const TimelineID added = path->insertKeyframeAfter("k1", itemTestView(1));
    EXPECT_EQ(path->getLastKeyframeId(), added);
}

TEST(TimelineModelQt, UndoLockHoldsBackCheckpointsUntilTheLastLockGoes)
{
    TimelineModelQt model;
    CountingDocument document;
    model.startUp(nullptr, &document);
    {
        TimelineModelQt::UndoLock outer(&model);
        {
            // The inner lock goes first, and the outer one must still hold: the checkpoint "outer"
            // is made after the inner block has closed.
            TimelineModelQt::UndoLock inner(&model);
            model.undoCheckpoint(L"inner", TimelineID());
        }
        EXPECT_TRUE(model.isUndoLocked());
        model.undoCheckpoint(L"outer", TimelineID());
    }
    EXPECT_FALSE(model.isUndoLocked());
    model.undoCheckpoint(L"after", TimelineID());
    // Checkpoints made under a lock are dropped, not delivered later, so "inner" and "outer" never
    // arrive.
    EXPECT_EQ(document.steps, std::vector<std::wstring>{L"after"});

    // A lock that outlives its model lets it go quietly.
    auto gone = std::make_unique<TimelineModelQt>();
    TimelineModelQt::UndoLock late(gone.get());
    // Needed to get this order: left to the end of the scope, the lock would be destroyed before
    // the model.
    gone.reset();
}

TEST(StoryboardItemFuzz, StoredItems)
{
    // Between them the three items cover a track with plain settings and the two kinds that hold
    // lists, keyframes and a recorded path.
    std::vector<QByteArray> seeds = {
        R"({"id": "s1", "name": "A", "items": [{"id": "a", "type": 8, "name": "t", "startTime": 1, "duration": 2,
            "view": {"camera": {"eye": [0, 0, 0], "target": [0, 1, 0], "up": [0, 0, 1]}, "xAxis": [1, 0, 0]},
            "right": true, "distance": 3, "transitionType": 1, "targetCameraPosition": 2},
           {"id": "b", "type": 5, "keyframes": [{"id": "k", "duration": 1, "speed": 2, "view": {}}]},
           {"id": "c", "type": 6, "recordedPath": [{"eye": [1, 2, 3], "elapsedTime": 0.5}]}]})",
    };
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Stories/";
    QDir().mkpath(folder);
    oriv::test::FuzzOptions options;
    // Tokens that steer changes towards the parts the loader looks at. 1e400 is beyond the range
    // of a double, and 5 and 6 are the types of the two kinds with lists.
    options.dictionary = {"\"items\"", "\"keyframes\"", "\"type\"", "\"id\"", "\"view\"", "\"camera\"",
                          "\"recordedPath\"", "\"duration\"", "\"startTime\"", "[", "]", "{", "}", "null", "1e400",
                          "-1", "5", "6"};
    // Nothing is expected of the values read, since any input may be refused; the point is that
    // loading and then editing whatever was accepted gets through.
    oriv::test::fuzzLoop("storyboard-items", seeds, [&](const QByteArray& input) {
        // The same name for each input: opening with WriteOnly empties the file, so nothing of the
        // input before remains.
        QFile file(folder + "Storyboard_s1.json");
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(input);
        file.close();
        // A new model each time, so a failure depends on its own input alone.
        TimelineModelQt model;
        model.setJsonFilesFolder(folder.toStdString(), false);
        if (!model.load(std::string()) || model.storyboards().empty())
            return;
        Storyboard* board = model.storyboards().front().get();
        // Reading alone would miss trouble that odd stored values cause later, so each item is
        // also changed.
        for (StoryboardItem* item : board->getItems()) {
            (void)item->getView();
            item->setDuration(item->getDuration() + 1.0);
            if (auto* path = dynamic_cast<CameraPathAnimation*>(item)) {
                for (const TimelineID& id : path->getKeyframeIds())
                    if (KeyframeModel* key = path->getKeyframe(id))
                        key->setSpeed(key->getSpeed());
                // The stored keyframes may all have been dropped, so this also tries an insertion
                // into a path that has none.
                path->insertKeyframeAfter(path->getLastKeyframeId(), TimelineViewInfo());
            }
            if (auto* walk = dynamic_cast<RecordedWalkAnimation*>(item))
                (void)walk->getElapsedTimes();
        }
        // Adding must work behind whatever items the input left, including none.
        board->addItem(StoryboardItem::Zoom, TimelineID(), 0.0, TimelineViewInfo());
    }, options);
}
