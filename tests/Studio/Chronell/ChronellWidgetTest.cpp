// The storyboard dock over a real timeline read from storyboard files: its
// binding, play and stop, the zoom of the time axis, the details area and
// the commands that add items, each recorded as one undo step.

#include "../../common/TestSupport.h"

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/DocumentAdapter.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Studio/Chronell/CameraPathSettings.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/Chronell/StoryboardItemSettings.h>
#include <Studio/Chronell/StoryboardLibrary.h>
#include <Studio/Chronell/StoryboardSunSkySettings.h>
#include <Studio/Chronell/TimelineView.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

using kvon::ChronellWidget;
using kvon::StoryboardItem;
using kvon::TimelineModelQt;

namespace {

struct RecordedSteps : kvon::DocumentAdapter {
    std::vector<std::wstring> names;
    void undoCheckpoint(const wchar_t* text, const std::vector<std::string>*) override { names.emplace_back(text); }
};

class ChronellWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        ASSERT_TRUE(dir.isValid());
        const QString stories = dir.path() + "/unversioned/Stories/";
        QDir().mkpath(stories);
        writeStory(stories + "Storyboard_tour.json", R"({"name": "Tour", "duration": 40})");
        writeStory(stories + "Storyboard_still.json", R"({"name": "Still", "duration": 0})");
        timeline.setJsonFilesFolder(stories.toStdString(), false);
        ASSERT_TRUE(timeline.load(std::string()));
        timeline.startUp(nullptr, &steps);
        dock = std::make_unique<ChronellWidget>();
        dock->resize(1200, 300);
    }

    static void writeStory(const QString& path, const QByteArray& json)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    void bindTour()
    {
        dock->setModel(&timeline);
        ASSERT_TRUE(timeline.setCurrentStoryboard("tour"));
        ASSERT_EQ(dock->currentStoryboardId(), "tour");
    }

    const ChronellWidget::Form& f() const { return dock->form(); }
    QWidget* details() const { return f().swDetails->currentWidget(); }

    QTemporaryDir dir;
    RecordedSteps steps;
    TimelineModelQt timeline;
    std::unique_ptr<ChronellWidget> dock;
};

std::vector<QWidget*> storyboardControls(const ChronellWidget::Form& f)
{
    return {f.tbAddAnimation, f.tbAddCameraPath, f.tbAddCaption, f.tbAddTitle,     f.tbAddDateTime,
            f.tbExportStoryboard, f.tbPlayStoryboard, f.tbStopStoryboard, f.teStoryboardDuration,
            f.leStoryboardName, f.tbFollowPlayPosition, f.tbRecordStoryboard};
}

TEST_F(ChronellWidgetTest, BindingShowsTheCurrentStoryboardAndUnbindingTurnsEverythingOff)
{
    auto expectUnbound = [&](const char* when) {
        for (QWidget* w : storyboardControls(f()))
            EXPECT_FALSE(w->isEnabled()) << when << " " << w->objectName().toStdString();
        EXPECT_EQ(f().leStoryboardName->text(), "<no storyboard selected>") << when;
        EXPECT_EQ(f().teStoryboardDuration->timeInS(), 0.0) << when;
    };
    expectUnbound("constructed");
    EXPECT_FALSE(f().tbImportStoryboard->isEnabled());
    EXPECT_FALSE(f().tbNewStoryboard->isEnabled());

    dock->setModel(&timeline);
    expectUnbound("bound without a current storyboard");
    EXPECT_TRUE(f().tbImportStoryboard->isEnabled());
    EXPECT_TRUE(f().tbNewStoryboard->isEnabled());

    ASSERT_TRUE(timeline.setCurrentStoryboard("tour"));
    for (QWidget* w : storyboardControls(f()))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f().leStoryboardName->text(), "Tour");
    EXPECT_EQ(f().teStoryboardDuration->timeInS(), 40.0);
    EXPECT_EQ(f().teStoryboardDuration->currentSection(), QDateTimeEdit::SecondSection);
    EXPECT_TRUE(f().tbFollowPlayPosition->isChecked());
    EXPECT_EQ(details(), dock->library()) << "a newly chosen storyboard opens the library";

    // The same model again changes nothing, not even a hand-made panel choice.
    dock->showDetailsWidget(nullptr);
    dock->setModel(&timeline);
    EXPECT_EQ(details(), nullptr);
    // The same storyboard reported again refreshes without reopening the library.
    f().tbFollowPlayPosition->setChecked(false);
    dock->onCurrentStoryboardChanged("tour");
    EXPECT_FALSE(f().tbFollowPlayPosition->isChecked());
    EXPECT_EQ(details(), nullptr);

    ASSERT_TRUE(timeline.setCurrentStoryboard("still"));
    EXPECT_TRUE(f().tbPlayStoryboard->isEnabled());
    EXPECT_FALSE(f().tbRecordStoryboard->isEnabled()) << "nothing to record in a zero duration";

    dock->setModel(nullptr);
    expectUnbound("unbound");
    EXPECT_FALSE(f().tbImportStoryboard->isEnabled());
    EXPECT_FALSE(f().tbNewStoryboard->isEnabled());
    EXPECT_EQ(dock->library()->model(), nullptr);
}

// Every command shows its image and no text of its own: a wrong resource
// path would leave a blank button.
TEST_F(ChronellWidgetTest, EveryCommandShowsItsImage)
{
    auto hasImage = [](const QIcon& icon) { return !icon.availableSizes().isEmpty(); };
    for (QToolButton* button : dock->findChildren<QToolButton*>()) {
        if (button->objectName().startsWith(QLatin1String("tb"))) {
            EXPECT_TRUE(hasImage(button->icon())) << button->objectName().toStdString();
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << button->objectName().toStdString();
        }
    }
    std::vector<QAction*> actions{f().actionGlobalSunSky, f().actionAddCameraPathFromFDO,
                                  f().actionAddCameraPathFromRoad};
    for (const auto& added : f().addActions)
        actions.push_back(added.second);
    ASSERT_EQ(actions.size(), 15u);
    for (QAction* action : actions)
        EXPECT_TRUE(hasImage(action->icon())) << action->objectName().toStdString();
    EXPECT_TRUE(hasImage(f().cbZoomResolutions->itemIcon(dock->fitEntryIndex())));
    const QIcon details = f().tbItemDetails->icon();
    EXPECT_NE(details.pixmap(24, QIcon::Normal, QIcon::Off).toImage(), details.pixmap(24, QIcon::Normal, QIcon::On).toImage())
        << "the details button shows whether the area is open";

    const QImage play = f().tbPlayStoryboard->icon().pixmap(24).toImage();
    dock->onPlayChanged(true);
    EXPECT_TRUE(hasImage(f().tbPlayStoryboard->icon()));
    EXPECT_NE(f().tbPlayStoryboard->icon().pixmap(24).toImage(), play) << "playing shows the pause image";
    EXPECT_EQ(f().tbPlayStoryboard->toolTip(), "Pause playing of the current Storyboard.");
}

TEST_F(ChronellWidgetTest, StopGoesToTheMarkerFirstAndThenToTheStart)
{
    bindTour();
    kvon::StoryboardQt* tour = timeline.getStoryboardById("tour");
    tour->setPlayTime(12.0);
    f().tbStopStoryboard->click();
    EXPECT_EQ(tour->playTime(), 0.0) << "the marker is where the last play started: none yet";
    tour->setPlayTime(5.0);
    f().tbPlayStoryboard->click();
    EXPECT_TRUE(tour->isPlaying());
    EXPECT_EQ(f().tbPlayStoryboard->toolTip(), "Pause playing of the current Storyboard.");
    tour->setPlayTime(9.0);
    f().tbStopStoryboard->click();
    EXPECT_FALSE(tour->isPlaying());
    EXPECT_EQ(tour->playTime(), 5.0) << "back to the marker";
    EXPECT_EQ(f().tbPlayStoryboard->toolTip(), "Play the current Storyboard.");
    f().tbStopStoryboard->click();
    EXPECT_EQ(tour->playTime(), 0.0) << "then to zero";
    dock->onPlayChanged(false);
    EXPECT_EQ(f().tbPlayStoryboard->toolTip(), "Play the current Storyboard.");
}

TEST_F(ChronellWidgetTest, NameAndDurationEditsAreStoredAsOneStepEach)
{
    bindTour();
    f().leStoryboardName->setText("  Harbour tour ");
    Q_EMIT f().leStoryboardName->editingFinished();
    EXPECT_EQ(timeline.getStoryboardById("tour")->name, "Harbour tour");
    EXPECT_EQ(f().leStoryboardName->text(), "Harbour tour");
    ASSERT_EQ(steps.names.size(), 1u);
    EXPECT_EQ(steps.names.back(), L"Rename storyboard");
    // A name is one line: a pasted line break is refused.
    f().leStoryboardName->selectAll();
    f().leStoryboardName->insert("Harbour\ntour");
    EXPECT_FALSE(f().leStoryboardName->text().contains('\n')) << f().leStoryboardName->text().toStdString();
    f().leStoryboardName->setText("Harbour tour");

    // Stepping the duration records nothing; finishing it records one step.
    f().teStoryboardDuration->setTimeInS(50.0);
    f().teStoryboardDuration->setTimeInS(55.0);
    EXPECT_EQ(steps.names.size(), 1u);
    EXPECT_EQ(timeline.getStoryboardById("tour")->duration(), 55.0);
    Q_EMIT f().teStoryboardDuration->editingFinished();
    ASSERT_EQ(steps.names.size(), 2u);
    EXPECT_EQ(steps.names.back(), L"Change storyboard duration");
    Q_EMIT f().teStoryboardDuration->editingFinished();
    EXPECT_EQ(steps.names.size(), 2u) << "leaving the field unchanged is no step";
}

TEST_F(ChronellWidgetTest, ZoomComboNamesTheResolutionsAndFollowsTheView)
{
    QComboBox* combo = f().cbZoomResolutions;
    const std::vector<double>& resolutions = f().gvTimeline->getTimeResolutions();
    ASSERT_EQ(dock->fitEntryIndex(), static_cast<int>(resolutions.size()) + 1) << "after a separator";
    EXPECT_EQ(combo->itemData(dock->fitEntryIndex(), Qt::ToolTipRole).toString(), "Fit to window");
    const struct {
        double seconds;
        const char* text;
        const char* tip;
    } names[] = {{0.5, "0.5 sec", "0.5 seconds"}, {1, "1 sec", "1 second"},     {30, "30 sec", "30 seconds"},
                 {60, "1 min", "1 minute"},       {90, "1.5 min", "1.5 minutes"}, {120, "2 min", "2 minutes"}};
    for (const auto& name : names) {
        const int index = combo->findData(name.seconds);
        ASSERT_GE(index, 0) << name.text;
        EXPECT_EQ(combo->itemText(index), name.text);
        EXPECT_EQ(combo->itemData(index, Qt::ToolTipRole).toString(), name.tip);
    }

    // Unbound: a reported zoom still moves the combo.
    f().gvTimeline->zoomToTimeResolution(30);
    EXPECT_EQ(combo->currentData().toDouble(), 30.0);
    EXPECT_FALSE(combo->isEnabled());

    bindTour();
    kvon::StoryboardQt* tour = timeline.getStoryboardById("tour");
    EXPECT_TRUE(combo->isEnabled());
    f().tbZoomIn->click();
    EXPECT_EQ(combo->currentData().toDouble(), 10.0);
    EXPECT_EQ(tour->zoomResolution(), 10.0) << "the storyboard keeps its zoom";
    combo->setCurrentIndex(combo->findData(120.0));
    EXPECT_EQ(f().gvTimeline->getTimeResolution(), 120.0);
    EXPECT_EQ(tour->zoomResolution(), 120.0);

    // The stored zoom comes back with the storyboard.
    ASSERT_TRUE(timeline.setCurrentStoryboard("still"));
    ASSERT_TRUE(timeline.setCurrentStoryboard("tour"));
    EXPECT_EQ(f().gvTimeline->getTimeResolution(), 120.0);
    EXPECT_EQ(combo->currentData().toDouble(), 120.0);

    // Stepping the combo by key past the last resolution snaps back to it.
    combo->setCurrentIndex(combo->findData(resolutions.back()));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &key);
    EXPECT_EQ(combo->currentData().toDouble(), resolutions.back());
    EXPECT_EQ(tour->zoomResolution(), resolutions.back());
    // Chosen without stepping, the fit entry fits the storyboard.
    f().gvTimeline->zoomToTimeResolution(0.5);
    combo->setCurrentIndex(dock->fitEntryIndex());
    EXPECT_GT(f().gvTimeline->getTimeResolution(), 0.5);
    EXPECT_LE(40.0 / f().gvTimeline->getTimeResolution() * kvon::TimelineView::kStepWidth,
              f().gvTimeline->viewport()->width());

    dock->onZoomTimeResolutionChanged(7.0);
    EXPECT_EQ(combo->currentIndex(), -1) << "a resolution not in the list";
}

TEST_F(ChronellWidgetTest, ZoomKeysAreTakenEvenWhenTheStoryboardCannotZoom)
{
    dock->setModel(&timeline);
    ASSERT_TRUE(timeline.setCurrentStoryboard("still"));
    EXPECT_FALSE(f().tbZoomIn->isEnabled());
    EXPECT_FALSE(f().tbZoomOut->isEnabled());
    EXPECT_FALSE(f().cbZoomResolutions->isEnabled());
    const double before = f().gvTimeline->getTimeResolution();
    for (int k : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_0}) {
        QKeyEvent key(QEvent::KeyPress, k, Qt::NoModifier);
        key.ignore();
        QCoreApplication::sendEvent(dock.get(), &key);
        EXPECT_TRUE(key.isAccepted()) << k;
    }
    EXPECT_EQ(f().gvTimeline->getTimeResolution(), before);

    ASSERT_TRUE(timeline.setCurrentStoryboard("tour"));
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
    QCoreApplication::sendEvent(dock.get(), &plus);
    EXPECT_LT(f().gvTimeline->getTimeResolution(), before);
}

TEST_F(ChronellWidgetTest, DetailsAreaSwapsPanelsAndRemembersItsWidth)
{
    bindTour();
    dock->show();
    dock->showDetailsWidget(nullptr);
    EXPECT_EQ(f().splitter->sizes().at(1), 0);

    f().tbItemDetails->setChecked(true);
    EXPECT_EQ(details(), dock->itemEditor(0)) << "no item selected: the empty page";
    EXPECT_EQ(f().tbItemDetails->toolTip(), "Hide Item Details");
    const int width = f().splitter->sizes().at(1);
    EXPECT_GT(width, 0);

    int detailsToggles = 0;
    QObject::connect(f().tbItemDetails, &QToolButton::toggled, [&] { ++detailsToggles; });
    f().tbStoryboardLibrary->setChecked(true);
    EXPECT_EQ(details(), dock->library());
    EXPECT_FALSE(f().tbItemDetails->isChecked());
    EXPECT_EQ(detailsToggles, 0);
    EXPECT_EQ(f().splitter->sizes().at(1), width) << "swapped at the same width";
    EXPECT_EQ(f().tbStoryboardLibrary->toolTip(), "Hide Storyboard Library");

    f().splitter->setSizes({1200 - 300, 300});
    const int kept = f().splitter->sizes().at(1);
    f().tbStoryboardLibrary->setChecked(false);
    EXPECT_EQ(details(), nullptr);
    EXPECT_EQ(f().splitter->sizes().at(1), 0);
    f().tbItemDetails->setChecked(true);
    EXPECT_EQ(f().splitter->sizes().at(1), kept) << "reopened at the width it had";

    dock->showStoryboardSunSkySettings();
    EXPECT_EQ(details(), dock->sunSkySettings());
    EXPECT_EQ(dock->sunSkySettings()->storyboard(), timeline.getStoryboardById("tour"));
    EXPECT_FALSE(f().tbItemDetails->isChecked());
    EXPECT_FALSE(f().tbStoryboardLibrary->isChecked());

    // Closed with the focus inside: the focus leaving its children is no call into it.
    dock->activateWindow();
    f().leStoryboardName->setFocus();
    QCoreApplication::processEvents();
    dock.reset();
}

TEST_F(ChronellWidgetTest, SelectionDrivesTheItemEditors)
{
    bindTour();
    kvon::StoryboardQt* tour = timeline.getStoryboardById("tour");
    const kvon::TimelineViewInfo view;
    const std::string orbit = tour->addItem(StoryboardItem::Orbit, {}, 0.0, view)->getId();
    auto* path = dynamic_cast<kvon::CameraPathAnimation*>(tour->addItem(StoryboardItem::CameraPath, orbit, 0, view));
    ASSERT_NE(path, nullptr);
    const std::string pathId = path->getId();
    const std::string second = path->insertKeyframeAfter(path->getFirstKeyframeId(), view);
    const std::string track = kvon::TimelineView::CameraTrackId();

    // Library open: an unknown item keeps it, a known one replaces it.
    dock->showStoryboardLibrary(true);
    dock->onItemSelected("nothing-here", track);
    EXPECT_EQ(details(), dock->library());
    dock->onItemSelected(orbit, track);
    EXPECT_EQ(details(), dock->itemEditor(StoryboardItem::Orbit));
    EXPECT_EQ(dock->itemEditor(StoryboardItem::Orbit)->currentItemId(), orbit);

    // Details open: the editor follows; the same item again does nothing.
    dock->onItemSelected(pathId, track);
    auto* pathEditor = static_cast<kvon::CameraPathSettings*>(dock->itemEditor(StoryboardItem::CameraPath));
    EXPECT_EQ(details(), pathEditor);
    EXPECT_EQ(dock->itemEditor(StoryboardItem::Orbit)->currentItemId(), "") << "others are detached";
    dock->onKeyframeSelected(second, pathId, track);
    EXPECT_EQ(pathEditor->currentKeyframeId(), second);

    // An edit selection of nothing: the old item's editor, then the empty page.
    dock->onItemSelectedForEdit("", "");
    EXPECT_EQ(dock->currentItemId(), "");
    EXPECT_EQ(details(), dock->itemEditor(0));

    // With another panel shown, a keyframe only moves the selection.
    dock->showStoryboardSunSkySettings();
    dock->onKeyframeSelected(second, pathId, track);
    EXPECT_EQ(dock->currentItemId(), pathId);
    EXPECT_EQ(details(), dock->sunSkySettings());
}

TEST_F(ChronellWidgetTest, AddingItemsMakesOneStepAndOpensTheirDetails)
{
    QToolButton* animations = f().tbAddAnimation;
    QAction* orbitAction = f().addActions.at(StoryboardItem::Orbit);
    EXPECT_EQ(animations->defaultAction(), f().addActions.at(StoryboardItem::Zoom));

    // Without a storyboard nothing is added and nothing opens.
    dock->setModel(&timeline);
    dock->onAddItem(StoryboardItem::Orbit);
    EXPECT_EQ(details(), nullptr);
    EXPECT_TRUE(steps.names.empty());
    EXPECT_FALSE(animations->isEnabled());

    bindTour();
    dock->showDetailsWidget(nullptr);
    kvon::StoryboardQt* tour = timeline.getStoryboardById("tour");
    orbitAction->trigger();
    ASSERT_EQ(tour->getItems().size(), 1u);
    EXPECT_EQ(tour->getItems()[0]->getType(), StoryboardItem::Orbit);
    EXPECT_EQ(animations->defaultAction(), orbitAction);
    EXPECT_EQ(animations->menu()->defaultAction(), orbitAction);
    EXPECT_TRUE(animations->isEnabled());
    ASSERT_EQ(steps.names.size(), 1u);
    EXPECT_EQ(steps.names.back(), L"Add storyboard item");
    EXPECT_EQ(details(), dock->itemEditor(0)) << "nothing selected yet: the details open empty";

    animations->click();
    ASSERT_EQ(tour->getItems().size(), 2u);
    EXPECT_EQ(tour->getItems()[1]->getType(), StoryboardItem::Orbit) << "the button adds the last animation";

    // A caption is added and leaves the animation default; a missing type adds nothing.
    f().addActions.at(11)->trigger();
    EXPECT_EQ(animations->defaultAction(), orbitAction);
    ASSERT_EQ(tour->getItems().size(), 3u);
    EXPECT_EQ(tour->getItems()[2]->getType(), StoryboardItem::Caption);
    QAction none(dock.get());
    QObject::connect(&none, &QAction::triggered, dock.get(), QOverload<>::of(&ChronellWidget::onAddItem));
    none.trigger();
    EXPECT_EQ(tour->getItems().size(), 3u);

    // A camera path is scrolled to, its last keyframe selected, its editor shown.
    f().tbAddCameraPath->click();
    ASSERT_EQ(tour->getItems().size(), 4u);
    auto* path = dynamic_cast<kvon::CameraPathAnimation*>(tour->getItems()[3]);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(animations->defaultAction(), orbitAction);
    EXPECT_EQ(dock->currentItemId(), path->getId());
    EXPECT_EQ(dock->currentTrackId(), kvon::TimelineView::CameraTrackId());
    EXPECT_EQ(f().gvTimeline->selectedKeyframeId(), path->getLastKeyframeId());
    EXPECT_EQ(details(), dock->itemEditor(StoryboardItem::CameraPath));
    EXPECT_EQ(steps.names.size(), 4u);

    // The additions are in the storyboard's file.
    timeline.save();
    TimelineModelQt reread;
    reread.setJsonFilesFolder(timeline.jsonFilesFolder(), false);
    ASSERT_TRUE(reread.load(std::string()));
    EXPECT_EQ(reread.getStoryboardById("tour")->getItems().size(), 4u);
}

TEST_F(ChronellWidgetTest, ClickingAnItemInTheTimelineOpensItsEditor)
{
    bindTour();
    dock->show();
    kvon::StoryboardQt* tour = timeline.getStoryboardById("tour");
    const std::string crane = tour->addItem(StoryboardItem::Crane, {}, 0.0, kvon::TimelineViewInfo())->getId();
    kvon::TimelineView* view = f().gvTimeline;
    view->zoomToTimeResolution(1.0);
    view->rebuild();
    f().tbItemDetails->setChecked(true);
    ASSERT_EQ(details(), dock->itemEditor(0));

    // The crane starts at 0: its bar begins at the view's left edge.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(20, 20)));
    EXPECT_EQ(dock->currentItemId(), crane);
    EXPECT_EQ(dock->currentTrackId(), kvon::TimelineView::CameraTrackId());
    EXPECT_EQ(details(), dock->itemEditor(StoryboardItem::Crane));
    EXPECT_EQ(dock->itemEditor(StoryboardItem::Crane)->currentItemId(), crane);

    // An empty spot selects nothing: the empty page again.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(20, 60)));
    EXPECT_EQ(dock->currentItemId(), "");
    EXPECT_EQ(details(), dock->itemEditor(0));
}

} // namespace
