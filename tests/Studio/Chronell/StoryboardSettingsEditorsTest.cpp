// The storyboard dock's editors of captions, titles and date/time items and
// its sun and sky panel, driven through their fields: every finished edit is
// one undo step, is in the storyboard's file when read back, and plays.

#include "../../common/TestSupport.h"
#include "StoryboardEditorFields.h"

#include <Oriv_Chronell/CaptionAnimation.h>
#include <Oriv_Chronell/DateTimeAnimation.h>
#include <Oriv_Chronell/DocumentAdapter.h>
#include <Oriv_Chronell/StoryboardSunSky.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Studio/Chronell/CaptionSettings.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/Chronell/DateTimeSettings.h>
#include <Studio/Chronell/StoryboardSunSkySettings.h>
#include <Studio/Chronell/TimelineView.h>
#include <Studio/Chronell/TitleSettings.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using kvon::ChronellWidget;
using kvon::StoryboardItem;
using kvon::TimelineModelQt;

namespace {

// Records each step and writes the storyboards, as the document's adapter does.
struct SavingSteps : kvon::DocumentAdapter {
    // Has to be set before the model is started with this adapter, because undoCheckpoint calls
    // through it without a check.
    TimelineModelQt* timeline = nullptr;
    // The step texts in the order they were taken. Tests clear the list after their setup, so that
    // adding an item does not count among the edits.
    std::vector<std::wstring> names;
    void undoCheckpoint(const wchar_t* text, const std::vector<std::string>* ids) override
    {
        names.emplace_back(text);
        // Saved inside the checkpoint itself, so the file already holds an edit when the call that
        // made it returns. Both reread() and the undo test build on that.
        timeline->saveJsonOnly(ids);
    }
};

// Runs the dock on a model of its own over a temporary folder, with no main window or document.
// SavingSteps takes the document's place, so steps can be counted and files read back directly.
class StoryboardSettingsEditorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        ASSERT_TRUE(dir.isValid());
        // Ends in a slash because the file name is appended to it as it stands.
        stories = dir.path() + "/Stories/";
        QDir().mkpath(stories);
        QFile file(stories + "Storyboard_tour.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A storyboard without items, so each test starts from an empty one. It is named "Tour",
        // but its id in the lookups is the lower-case "tour".
        file.write(R"({"name": "Tour", "duration": 40})");
        // Closing flushes the text to disk; the model opens the file by itself during load().
        file.close();
        timeline.setJsonFilesFolder(stories.toStdString(), false);
        ASSERT_TRUE(timeline.load(std::string()));
        steps.timeline = &timeline;
        timeline.startUp(nullptr, &steps);
        dock = std::make_unique<ChronellWidget>();
        dock->resize(1400, 500);
        dock->setModel(&timeline);
        ASSERT_TRUE(timeline.setCurrentStoryboard("tour"));
        // Qt gives the keyboard focus only within the active window. Without showing and
        // activating the dock, a field would not lose the focus and typed text would never become
        // a finished step.
        dock->show();
        QApplication::setActiveWindow(dock.get());
    }

    // Adds an item with the dock's button and selects it in the timeline.
    StoryboardItem* addAndSelect(QToolButton* button)
    {
        // A click returns nothing, so the new item is recognised as the one whose id was not there
        // before.
        std::set<std::string> before;
        for (StoryboardItem* item : board()->getItems())
            before.insert(item->getId());
        button->click();
        for (StoryboardItem* item : board()->getItems()) {
            if (before.count(item->getId()))
                continue;
            // The id is copied first and the item looked up again after the selection, so the
            // caller gets what the storyboard holds at that point and not the loop's pointer.
            const std::string id = item->getId();
            dock->form().gvTimeline->selectItem(id, dock->form().gvTimeline->trackOf(id));
            return board()->getItem(id);
        }
        // The click added nothing; callers assert on the result before using it.
        return nullptr;
    }

    // Looked up at each call and not kept, since applyUndoRedo() reads the storyboards again and
    // an older pointer may not outlast it.
    kvon::StoryboardQt* board() const { return timeline.getStoryboardById("tour"); }
    QWidget* details() const { return storyboardtest::detailsPanel(*dock); }
    // Searches only the panel now shown, so the item must be selected first. This matters because
    // editors share field names: teCaptionText exists for captions and for titles. A missing field
    // fails the test and gives null.
    template <typename T>
    T* field(const char* name) const
    {
        return storyboardtest::detailsField<T>(*dock, name);
    }
    static void enter(QAbstractSpinBox* box, const QString& text) { storyboardtest::enter(box, text); }
    // Compared with names.size(), this shows that no step of another kind slipped in among the
    // edits.
    size_t stepsNamed(const wchar_t* name) const
    {
        return size_t(std::count(steps.names.begin(), steps.names.end(), std::wstring(name)));
    }
    // The storyboard as its file holds it now.
    std::unique_ptr<TimelineModelQt> reread() const
    {
        // A second model that shares nothing with the running one, so a value that was changed in
        // memory but not written cannot pass. Items taken from it live only as long as the
        // returned pointer is held.
        auto model = std::make_unique<TimelineModelQt>();
        model->setJsonFilesFolder(stories.toStdString(), false);
        EXPECT_TRUE(model->load(std::string()));
        return model;
    }

    // The order of these members matters: they are destroyed from last to first, so the dock goes
    // before the model it shows, the model before the steps it reports to, and the folder last.
    QTemporaryDir dir;
    QString stories;
    SavingSteps steps;
    TimelineModelQt timeline;
    std::unique_ptr<ChronellWidget> dock;
};

TEST_F(StoryboardSettingsEditorsTest, ACaptionsFieldsWriteOneStepPerFinishedEditIntoItsFile)
{
    StoryboardItem* added = addAndSelect(dock->form().tbAddCaption);
    ASSERT_NE(added, nullptr);
    const std::string id = added->getId();
    auto* editor = qobject_cast<kvon::CaptionSettings*>(details());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(details(), dock->itemEditor(StoryboardItem::Caption));
    steps.names.clear();

    // Typing is one step, taken when the text loses the focus.
    auto* text = field<QPlainTextEdit>("teCaptionText");
    text->setFocus();
    QTest::keyClicks(text, "Harbour");
    // In a plain text edit Enter starts a new line and does not finish the edit, hence the "\n" in
    // the expected text and still no step.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "from the east");
    EXPECT_TRUE(steps.names.empty()) << "still typing";
    EXPECT_EQ(dynamic_cast<kvon::CaptionAnimation*>(board()->getItem(id))->getText(), "Harbour\nfrom the east")
        << "in the item at once, so playing shows it";
    // Only the focus moves here and the choice stays as it was, so the one step counted is the
    // text's.
    field<QComboBox>("cbCaptionAnchor")->setFocus();
    EXPECT_EQ(steps.names.size(), 1u);

    field<QComboBox>("cbCaptionAnchor")->setCurrentIndex(7);
    // Typed as a percentage and stored as a fraction: 10 is read back as 0.1. The horizontal
    // offset is left alone and stays 0.
    enter(field<QDoubleSpinBox>("sbCaptionOffsetY"), "10");
    enter(field<QSpinBox>("sbCaptionFontSize"), "48");
    // Set through the editor's method and not through a field, yet it counts as a step like the
    // others.
    editor->setCaptionColor(QColor(255, 255, 0));
    // Three steps of the arrow, then Enter: one step.
    auto* fade = field<QDoubleSpinBox>("sbCaptionFade");
    // Fixes the size of an arrow step, so that three of them from 0 give the 1.5 expected in the
    // file.
    fade->setSingleStep(0.5);
    fade->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(fade, Qt::Key_Up);
    QTest::keyClick(fade, Qt::Key_Return);
    enter(field<QDoubleSpinBox>("sbItemDuration"), "8");
    // Text, anchor, vertical offset, font size, colour, fade and duration: seven edits, seven
    // steps.
    EXPECT_EQ(steps.names.size(), 7u);
    EXPECT_EQ(stepsNamed(L"Edit storyboard item"), steps.names.size());

    std::unique_ptr<TimelineModelQt> stored = reread();
    auto* caption = dynamic_cast<kvon::CaptionAnimation*>(stored->getStoryboardById("tour")->getItem(id));
    ASSERT_NE(caption, nullptr);
    const kvon::TextContent content = caption->getContent();
    EXPECT_EQ(content.text, "Harbour\nfrom the east");
    EXPECT_EQ(content.anchor, 7);
    EXPECT_DOUBLE_EQ(content.position[0], 0.0);
    EXPECT_DOUBLE_EQ(content.position[1], 0.1);
    EXPECT_EQ(content.fontPixels, 48);
    EXPECT_FLOAT_EQ(content.color[0], 1.0f);
    EXPECT_FLOAT_EQ(content.color[1], 1.0f);
    EXPECT_FLOAT_EQ(content.color[2], 0.0f);
    EXPECT_DOUBLE_EQ(caption->getFadeDuration(), 1.5);
    EXPECT_DOUBLE_EQ(caption->getDuration(), 8.0);

    // A title has an editor of its own kind, attached to the title.
    StoryboardItem* title = addAndSelect(dock->form().tbAddTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_NE(qobject_cast<kvon::TitleSettings*>(details()), nullptr);
    EXPECT_EQ(dock->itemEditor(StoryboardItem::Title)->currentItemId(), title->getId());
    EXPECT_EQ(field<QPlainTextEdit>("teCaptionText")->toPlainText(), "") << "not the caption's text";
}

TEST_F(StoryboardSettingsEditorsTest, AnUndoneEditShowsAgainAndADetachedEditorIsOff)
{
    StoryboardItem* added = addAndSelect(dock->form().tbAddCaption);
    ASSERT_NE(added, nullptr);
    const std::string id = added->getId();
    const QString file = stories + "Storyboard_tour.json";
    // Read after the item was added and before any typing, so these bytes hold the caption with
    // its text still empty.
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    before.close();
    auto* text = field<QPlainTextEdit>("teCaptionText");
    text->setFocus();
    QTest::keyClicks(text, "Gone soon");
    // Finishes the typing, which records the step and writes "Gone soon" to the file that is then
    // put back.
    field<QComboBox>("cbCaptionAnchor")->setFocus();

    // The file of the step before comes back, as an undo brings it.
    QFile restore(file);
    ASSERT_TRUE(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
    restore.write(saved);
    restore.close();
    // Filling the fields from the restored item changes the widgets too. If that were taken for an
    // edit, an undo would at once add a new step.
    const size_t stepsBefore = steps.names.size();
    timeline.applyUndoRedo();
    EXPECT_EQ(text->toPlainText(), "") << "the restored item is shown";
    EXPECT_EQ(steps.names.size(), stepsBefore) << "showing it is no edit";
    EXPECT_TRUE(text->isEnabled());

    // Nothing selected: the empty page; the caption's editor lets go and is off.
    dock->form().gvTimeline->selectItem(std::string(), std::string());
    ASSERT_EQ(details(), dock->itemEditor(0));
    kvon::StoryboardItemSettings* editor = dock->itemEditor(StoryboardItem::Caption);
    // The editor is reached through the dock because field() would now search the empty page.
    EXPECT_EQ(editor->currentItemId(), "");
    EXPECT_FALSE(editor->findChild<QPlainTextEdit*>("teCaptionText")->isEnabled());
    EXPECT_FALSE(editor->findChild<QDoubleSpinBox*>("sbItemDuration")->isEnabled());
    // Deselecting detaches the editor but leaves the item in the storyboard.
    EXPECT_NE(board()->getItem(id), nullptr);
}

TEST_F(StoryboardSettingsEditorsTest, TheDateTimeEditorKeepsTheCalendarDateInAnotherYear)
{
    StoryboardItem* added = addAndSelect(dock->form().tbAddDateTime);
    ASSERT_NE(added, nullptr);
    const std::string id = added->getId();
    ASSERT_NE(qobject_cast<kvon::DateTimeSettings*>(details()), nullptr);
    steps.names.clear();

    // The year goes first because the item stores days counted from the start of its year, and the
    // dates that follow lie in 2024.
    enter(field<QSpinBox>("sbDateTimeYear"), "2024");
    field<QDateEdit>("deDateTimeStartDate")->setDate(QDate(2024, 4, 10));
    field<QTimeEdit>("tiDateTimeStartTime")->setTime(QTime(6, 30));
    field<QDateEdit>("deDateTimeEndDate")->setDate(QDate(2024, 4, 11));
    field<QTimeEdit>("tiDateTimeEndTime")->setTime(QTime(20, 0));
    field<QSpinBox>("sbDateTimeYear")->setFocus();
    auto* item = dynamic_cast<kvon::DateTimeAnimation*>(board()->getItem(id));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getYear(), 2024);
    // January to March of 2024 have 31 + 29 + 31 = 91 days, so 10 April is day 101. Times are
    // stored as decimal hours: 6:30 becomes 6.5.
    EXPECT_EQ(item->getStartDay(), 101) << "10 April of a leap year";
    EXPECT_DOUBLE_EQ(item->getStartHours(), 6.5);
    EXPECT_EQ(item->getEndDay(), 102);
    EXPECT_DOUBLE_EQ(item->getEndHours(), 20.0);

    enter(field<QSpinBox>("sbDateTimeYear"), "2023");
    EXPECT_EQ(field<QDateEdit>("deDateTimeStartDate")->date(), QDate(2023, 4, 10));
    // Without 29 February the same date is one day earlier in the count, 31 + 28 + 31 + 10 = 100.
    // Keeping 101 would have moved the start to 11 April.
    EXPECT_EQ(item->getStartDay(), 100) << "still 10 April";
    EXPECT_EQ(item->getEndDay(), 101);
    // The number of steps is left open here; what counts is that there are some and that all are
    // item edits.
    EXPECT_FALSE(steps.names.empty());
    EXPECT_EQ(stepsNamed(L"Edit storyboard item"), steps.names.size());

    std::unique_ptr<TimelineModelQt> stored = reread();
    auto* read = dynamic_cast<kvon::DateTimeAnimation*>(stored->getStoryboardById("tour")->getItem(id));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getYear(), 2023);
    EXPECT_EQ(read->getStartDay(), 100);
    EXPECT_DOUBLE_EQ(read->getStartHours(), 6.5);
    EXPECT_EQ(read->getEndDay(), 101);
    EXPECT_DOUBLE_EQ(read->getEndHours(), 20.0);
}

TEST_F(StoryboardSettingsEditorsTest, TheSunAndSkyPanelSetsTheSkyAPlayingStoryboardShows)
{
    dock->showStoryboardSunSkySettings();
    ASSERT_EQ(details(), dock->sunSkySettings());
    auto* sky = field<QGroupBox>("gbSunSkySky");
    EXPECT_FALSE(sky->isChecked()) << "the view's own sky until switched on";
    steps.names.clear();

    // Switching the sky on is a step of its own, which with the three typed values makes four.
    sky->setChecked(true);
    enter(field<QSpinBox>("sbSunSkyCloudCover"), "60");
    enter(field<QSpinBox>("sbSunSkyWindDirection"), "270");
    enter(field<QSpinBox>("sbSunSkyWindSpeed"), "30");
    EXPECT_EQ(steps.names.size(), 4u);
    EXPECT_EQ(stepsNamed(L"Edit storyboard sun and sky"), 4u);

    std::unique_ptr<TimelineModelQt> stored = reread();
    const kvon::StoryboardSunSky read = kvon::StoryboardSunSky::Of(*stored->getStoryboardById("tour"));
    EXPECT_TRUE(read.skyEnabled);
    EXPECT_FALSE(read.sunEnabled);
    // Cloud cover and wind speed are typed as percentages and stored as fractions, 60 as 0.6 and
    // 30 as 0.3, while the direction of 270 is stored unscaled.
    EXPECT_FLOAT_EQ(read.cloudiness, 0.6f);
    EXPECT_FLOAT_EQ(read.cloudAngle, 270.0f);
    EXPECT_FLOAT_EQ(read.cloudSpeed, 0.3f);

    // Rendered from the running model, not the reread one: the values must reach the frame as well
    // as the file. The sun was never switched on, so its switch in the frame has to stay off.
    board()->play();
    kvon::TimelineFrame frame;
    timeline.render(0.0, frame);
    board()->stopHere();
    ASSERT_TRUE(frame.skySwitch[0] && frame.skySwitch[1]);
    EXPECT_FLOAT_EQ(frame.sky[0], 0.6f);
    EXPECT_FLOAT_EQ(frame.sky[1], 270.0f);
    EXPECT_FLOAT_EQ(frame.sky[2], 0.3f);
    EXPECT_FALSE(frame.sunSwitch[0]);

    // No storyboard: nothing to edit.
    ASSERT_TRUE(timeline.setCurrentStoryboard(std::string()));
    EXPECT_FALSE(dock->sunSkySettings()->findChild<QGroupBox*>("gbSunSkySky")->isEnabled());
    EXPECT_FALSE(dock->sunSkySettings()->findChild<QGroupBox*>("gbSunSkySun")->isEnabled());
}

} // namespace
