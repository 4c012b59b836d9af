// The HUD's storyboard player over the document's timeline: the list with
// the current storyboard first, changing, playing and moving it from the
// movie's commands, and the movie kept in step with the storyboard.

#include "HUDTestSupport.h"

#include <Studio/CanvasUI/HUDStoryboardPanel.h>

#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <common/TestSupport.h>

#include <QComboBox>
#include <QSlider>
#include <QToolButton>

namespace {

using hudtest::HUDFixture;
using kvon::Dom;
using kvon::HUDMovie;
using kvon::StoryboardQt;

using HUDStoryboardTest = HUDFixture;

Dom hudStoryArgs(const Dom& value)
{
    Dom array = Dom::Array();
    array.append(value);
    return array;
}

QStringList hudStoryListed(HUDMovie* played)
{
    QStringList names;
    QComboBox* list = played->storyboardPlayer()->storyboardList();
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

TEST_F(HUDStoryboardTest, ThePlayerChangesPlaysAndMovesTheCurrentStoryboard)
{
    StudioView* view = showModel();
    HUDMovie* played = movie(view);
    ASSERT_NE(played, nullptr);
    kvon::TimelineModelQt* timeline = view->Document()->GetTimeline();
    ASSERT_NE(timeline, nullptr);
    ASSERT_EQ(StudioMainWindow::GetDoc(), view->Document());

    auto* tour = dynamic_cast<StoryboardQt*>(timeline->addStoryboard("Tour"));
    auto* flight = dynamic_cast<StoryboardQt*>(timeline->addStoryboard("Flight"));
    ASSERT_TRUE(tour && flight);
    tour->setDuration(10);
    flight->setDuration(20);
    // No current storyboard: the names only, and the slider as first registered.
    EXPECT_EQ(hudStoryListed(played), (QStringList{"Tour", "Flight"}));
    EXPECT_EQ(played->command("ID_Storyboard_Control")->maximum, 100.0);

    // Unknown names and commands without a current storyboard change nothing.
    exec("ID_Storyboard_Change", hudStoryArgs(Dom("flight")));
    exec("ID_Storyboard_Play", Dom::Array());
    exec("ID_Storyboard_Control", hudStoryArgs(Dom(3.0)));
    EXPECT_EQ(timeline->currentStoryboard(), nullptr);
    EXPECT_FALSE(flight->isPlaying());

    exec("ID_Storyboard_Change", hudStoryArgs(Dom("Flight")));
    EXPECT_EQ(timeline->currentStoryboard(), flight);
    EXPECT_EQ(hudStoryListed(played), (QStringList{"Flight", "Tour"})) << "the current one first";
    const HUDMovie::Command* slider = played->command("ID_Storyboard_Control");
    EXPECT_EQ(slider->maximum, 20.0);
    EXPECT_EQ(slider->value, 0.0);

    // Paused: the slider's time only moves the storyboard, and the movie follows.
    exec("ID_Storyboard_Control", hudStoryArgs(Dom(5.0)));
    EXPECT_DOUBLE_EQ(flight->playTime(), 5.0);
    EXPECT_FALSE(flight->isPlaying());
    EXPECT_EQ(played->command("ID_Storyboard_Control")->value, 5.0);
    EXPECT_EQ(played->storyboardPlayer()->timeSlider()->value(), 50);
    exec("ID_Storyboard_Control", hudStoryArgs(Dom("7"))); // no number: nothing
    EXPECT_DOUBLE_EQ(flight->playTime(), 5.0);

    // Play, move while playing (it goes on from there), then pause.
    exec("ID_Storyboard_Play", Dom::Array());
    EXPECT_TRUE(flight->isPlaying());
    EXPECT_TRUE(played->storyboardPlayer()->playButton()->isChecked());
    exec("ID_Storyboard_Control", hudStoryArgs(Dom(12.0)));
    EXPECT_TRUE(flight->isPlaying());
    EXPECT_GE(flight->playTime(), 12.0);
    ASSERT_TRUE(oriv::test::waitFor([&] { return played->command("ID_Storyboard_Control")->value > 12.0; }))
        << "the movie's slider follows the playing storyboard";
    exec("ID_Storyboard_Play", Dom::Array());
    EXPECT_FALSE(flight->isPlaying());
    EXPECT_FALSE(played->storyboardPlayer()->playButton()->isChecked());

    // A longer storyboard widens the slider; a removed current one leaves the names.
    flight->setDuration(30);
    EXPECT_EQ(played->command("ID_Storyboard_Control")->maximum, 30.0);
    timeline->removeStoryboard(flight->id);
    EXPECT_EQ(hudStoryListed(played), (QStringList{"Tour"}));
    exec("ID_Storyboard_Play", Dom::Array());
    EXPECT_FALSE(tour->isPlaying()) << "no current storyboard after the removal";
}

} // namespace
