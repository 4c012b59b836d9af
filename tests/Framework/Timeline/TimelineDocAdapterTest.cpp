/*
 * Checks the two adapters that tie a timeline to a document and to a view. Edits go from the
 * timeline through the document adapter to the document as undo steps; changed files come back the
 * other way, from the document's FileChanged signal into the timeline. The fixture keeps the
 * storyboard files in a temporary folder and uses a document that merely records its undo steps.
 * The view adapter is tested apart from that, for binding a timeline and for surviving its view.
 */
#include <Framework/KvonDocument.h>
#include <Framework/TimelineDocAdapter.h>
#include <Framework/TimelineViewAdapter.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_CoreAPI/UndoType.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace timelinetest {

class CheckpointDoc : public kvon::KvonDocument {
public:
    kvon::MarrowUIWrapper* CreateStylesWrapper() override { return nullptr; }
    bool UndoCheckpoint(const QString& text, kvon::UndoType type) override
    {
        // Text and type in one string, such as "Add storyboard/1", so that a test compares both at
        // once.
        steps << QString("%1/%2").arg(text).arg(int(type));
        return true;
    }
    QStringList steps;
};

class TimelineDocAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        timeline.setJsonFilesFolder(kvon::TimelineModelQt::DefaultJsonFilesFolder(dir.path().toStdString()), true);
    }
    QString stories() const { return dir.path() + "/Stories/"; }

    QTemporaryDir dir;
    CheckpointDoc doc;
    kvon::TimelineModelQt timeline;
    // Declared last, since it is given pointers to the document and the timeline; it is thus also
    // destroyed before them.
    kvon::TimelineDocAdapter adapter{&doc, &timeline};
};

} // namespace timelinetest

using timelinetest::TimelineDocAdapterTest;

TEST_F(TimelineDocAdapterTest, StoryboardEditsBecomeUndoStepsOfType1)
{
    timeline.addStoryboard("Tour");
    adapter.undoCheckpoint(L"Add storyboard", nullptr);
    EXPECT_EQ(doc.steps, QStringList{"Add storyboard/1"});
    EXPECT_EQ(QDir(stories()).entryList({"*.json"}, QDir::Files).size(), 1) << "saved before the step";
}

TEST_F(TimelineDocAdapterTest, RestoredStoryboardFilesAreReadWithoutRecordingSteps)
{
    // A document adapter that records while the files are read would loop.
    struct RecordingOnLoad : QObject {
    } context;
    // Were this signal sent while the restored file is read, the adapter would be asked for a step
    // in the middle of the reading; the empty step list below shows that none is recorded.
    QObject::connect(&timeline, &kvon::TimelineModelQt::storyboardsChanged, &context,
                     [this] { adapter.undoCheckpoint(L"reload", nullptr); });

    QFile file(stories() + "Storyboard_s1.json");
    // QFile creates no folders, so this works only because the storyboard folder is there after
    // SetUp.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"name": "Restored"})");
    // Closed before the signal, so the whole text is on disk when the timeline reads it.
    file.close();

    Q_EMIT doc.FileChanged(L"unversioned/Stories/Storyboard_s1.json");
    // The id s1 comes from the file's name; the content gives just the storyboard's display name.
    ASSERT_NE(timeline.storyboard("s1"), nullptr);
    EXPECT_TRUE(doc.steps.isEmpty());

    int thumbnails = 0;
    QObject::connect(&timeline, &kvon::TimelineModelQt::thumbnailChanged, [&](const QString& id) {
        EXPECT_EQ(id, "s1");
        ++thumbnails;
    });
    Q_EMIT doc.FileChanged(L"unversioned/Stories/Thumbnail_s1.png");
    Q_EMIT doc.FileChanged(L"ModelSettings.json");
    // The thumbnail file is reported once under its storyboard's id, while a settings file changes
    // nothing here.
    EXPECT_EQ(thumbnails, 1);
}

TEST(TimelineViewAdapter, BindsTheTimelineAndOutlivesItsView)
{
    oriv::test::app();
    kvon::TimelineModelQt timeline;
    auto* view = new kvon::BrivoView;
    kvon::TimelineViewAdapter adapter(view);
    adapter.setModel(&timeline);
    EXPECT_EQ(adapter.getModel(), &timeline);
    EXPECT_FALSE(adapter.inAnimation());
    adapter.requestUpdate();
    // The view dies before the adapter, which must then answer null instead of keeping the old
    // pointer.
    delete view;
    EXPECT_EQ(adapter.view(), nullptr);
    adapter.requestUpdate(); // no view to draw: nothing
    adapter.setModel(nullptr);
    EXPECT_EQ(adapter.getModel(), nullptr);
}
