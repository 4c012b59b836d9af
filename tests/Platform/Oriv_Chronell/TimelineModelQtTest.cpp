/*
 * Checks how a timeline turns its storyboards into files and back, using real temporary folders.
 * Tests either save through one model and load through another, or write files behind the model's
 * back and look at what load or applyUndoRedo makes of them. The storyboard's id links the two
 * sides, since it is part of the file name, so much of the checking is about which names and ids
 * are accepted. The folder has to be set before anything is saved or loaded without an explicit
 * path.
 */
#include <Oriv_Chronell/DocumentAdapter.h>
#include <Oriv_Chronell/TimelineModel.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Chronell/ViewAdapter.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using kvon::TimelineModel;
using kvon::TimelineModelQt;

namespace {

// QTemporaryDir deletes the folder when this object goes, so it is declared before the models that
// use it and outlives them.
struct TimelineFolder {
    QTemporaryDir dir;
    std::string unver() const { return (dir.path() + "/unversioned/").toStdString(); }
    QString stories() const { return dir.path() + "/unversioned/Stories/"; }
    // A failed ASSERT in here ends only this helper, not the calling test. The content is on disk
    // once `file` goes out of scope, so a load may follow straight after the call.
    void write(const QString& name, const QByteArray& content) const
    {
        QDir().mkpath(stories());
        QFile file(stories() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

} // namespace

TEST(TimelineModel, ParsesOnlyItsOwnFileNames)
{
    // Each path goes through both parsers, and an empty expectation means the name is refused.
    // Either kind of slash may separate folders, prefix and extension must match in case, and an
    // id with a blank, dot or percent sign, or none at all, is turned down.
    struct Case {
        const char* path;
        const char* storyboard;
        const char* thumbnail;
    } const cases[] = {
        {"unversioned/Stories/Storyboard_ab-1_X.json", "ab-1_X", ""},
        {"Stories\\Thumbnail_42.png", "", "42"},
        {"Stories/Storyboard_.json", "", ""},
        {"Stories/Storyboard_a b.json", "", ""},
        {"Stories/Storyboard_..%2F.json", "", ""},
        {"Stories/storyboard_a.json", "", ""},
        {"Stories/Storyboard_a.JSON", "", ""},
        {"Storyboards.json", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimelineModel::ParseStoryboardFilename(c.path), c.storyboard) << c.path;
        EXPECT_EQ(TimelineModel::ParseThumbnailFilename(c.path), c.thumbnail) << c.path;
    }
    EXPECT_EQ(TimelineModel::ParseStoryboardFilename(TimelineModel::StoryboardFilename("x1")), "x1");
}

TEST(TimelineModelQt, DefaultFolderIsStoriesOfTheUnversionedFolder)
{
    EXPECT_EQ(TimelineModelQt::DefaultJsonFilesFolder("/m/C.files/unversioned/"), "/m/C.files/unversioned/Stories/");
    // The slash is added when the folder comes without one, and not doubled when it has one.
    EXPECT_EQ(TimelineModelQt::DefaultJsonFilesFolder("/m/u"), "/m/u/Stories/");
}

TEST(TimelineModelQt, SavesAndLoadsStoryboardsKeepingTheirContent)
{
    TimelineFolder folder;
    std::string id;
    {
        // The first model lives only in this block, so the second one below has nothing but the
        // files to go by. The id is copied out because the board goes with the model.
        TimelineModelQt timeline;
        timeline.setJsonFilesFolder(TimelineModelQt::DefaultJsonFilesFolder(folder.unver()), true);
        EXPECT_TRUE(QDir(folder.stories()).exists());
        EXPECT_TRUE(timeline.load(std::string())) << "an empty folder is an empty timeline";
        kvon::Storyboard* board = timeline.addStoryboard("Fly-over");
        board->content["duration"] = 12.5;
        id = board->id;
        ASSERT_TRUE(timeline.save());
    }
    TimelineModelQt timeline;
    timeline.setJsonFilesFolder(TimelineModelQt::DefaultJsonFilesFolder(folder.unver()), false);
    ASSERT_TRUE(timeline.load(std::string()));
    ASSERT_EQ(timeline.storyboards().size(), 1u);
    const kvon::Storyboard* board = timeline.storyboard(id);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->name, "Fly-over");
    EXPECT_DOUBLE_EQ(board->content["duration"].asDouble(), 12.5);

    // Saving after a removal removes the file too.
    EXPECT_TRUE(timeline.removeStoryboard(id));
    // The check below looks for every .json file, so a leftover under another id would be noticed
    // as well.
    ASSERT_TRUE(timeline.save());
    EXPECT_TRUE(QDir(folder.stories()).entryList({"*.json"}, QDir::Files).isEmpty());
}

TEST(TimelineModelQt, AnUnreadableStoryboardIsSetAsideAndTheOthersLoad)
{
    TimelineFolder folder;
    folder.write("Storyboard_good.json", R"({"name": "Good"})");
    TimelineModelQt timeline;
    timeline.setJsonFilesFolder(TimelineModelQt::DefaultJsonFilesFolder(folder.unver()), false);
    ASSERT_TRUE(timeline.load(std::string()));
    ASSERT_EQ(timeline.storyboards().size(), 1u);

    folder.write("Storyboard_bad.json", "{ not json");
    folder.write("notes.json", "{ ignored: not a storyboard file name");
    // A damaged storyboard does not make the load fail. Its file is renamed so that it is kept,
    // while a name that is no storyboard's is neither read nor moved.
    EXPECT_TRUE(timeline.load(std::string()));
    ASSERT_EQ(timeline.storyboards().size(), 1u);
    EXPECT_EQ(timeline.storyboards().front()->name, "Good");
    EXPECT_TRUE(QFile::exists(folder.stories() + "Storyboard_bad.json.unreadable"));
    EXPECT_TRUE(QFile::exists(folder.stories() + "notes.json"));
}

TEST(TimelineModelQt, LoadsAGivenFileOfSeveralStoryboards)
{
    TimelineFolder folder;
    folder.write("Storyboards.json",
                 R"({"storyboards": [{"id": "a", "name": "A"}, {"id": "../x", "name": "B"}, {"id": "a", "name": "C"}]})");
    TimelineModelQt timeline;
    // A path given to load() is read as it is; no folder was set on this model.
    ASSERT_TRUE(timeline.load((folder.stories() + "Storyboards.json").toStdString()));
    ASSERT_EQ(timeline.storyboards().size(), 3u);
    EXPECT_EQ(timeline.storyboards()[0]->id, "a");
    for (const auto& board : timeline.storyboards())
        EXPECT_TRUE(TimelineModel::IsValidId(board->id)) << "ids name files: " << board->id;
    // Both the id that would lead out of the folder and the repeated "a" are replaced. The first
    // holder of an id keeps it, and no storyboard is dropped.
    EXPECT_NE(timeline.storyboards()[2]->id, "a") << "ids stay unique";
    EXPECT_FALSE(timeline.load((folder.stories() + "missing.json").toStdString()));
    // A failed load leaves the storyboards loaded before it in place.
    EXPECT_EQ(timeline.storyboards().size(), 3u);
}

TEST(TimelineModelQt, ApplyUndoRedoRereadsTheFilesAndAsksTheViewToDraw)
{
    struct CountingView : kvon::ViewAdapter {
        int updates = 0;
        void requestUpdate() override { ++updates; }
    } view;
    TimelineFolder folder;
    TimelineModelQt timeline;
    timeline.setJsonFilesFolder(TimelineModelQt::DefaultJsonFilesFolder(folder.unver()), true);
    timeline.startUp(&view, nullptr);
    // Placed in the folder without the model's knowledge, as files put back by an undo would be.
    folder.write("Storyboard_restored.json", R"({"name": "Restored"})");
    timeline.applyUndoRedo();
    ASSERT_NE(timeline.storyboard("restored"), nullptr);
    // Exactly one request to draw, however much was read again.
    EXPECT_EQ(view.updates, 1);
    timeline.startUp(nullptr, nullptr);
    EXPECT_EQ(timeline.viewAdapter(), nullptr);
}
