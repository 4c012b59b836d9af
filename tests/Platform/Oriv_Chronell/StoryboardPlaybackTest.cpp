// The current storyboard of a timeline and its playback along the clock.

#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Chronell/TimelineModelQt.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using kvon::StoryboardQt;
using kvon::TimelineModelQt;

namespace {

class StoryboardPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    StoryboardQt* add(const std::string& name, double duration)
    {
        auto* board = dynamic_cast<StoryboardQt*>(timeline.addStoryboard(name));
        EXPECT_NE(board, nullptr);
        if (board)
            board->setDuration(duration);
        return board;
    }

    TimelineModelQt timeline;
};

TEST_F(StoryboardPlaybackTest, PlaysAlongTheClockToTheEndAndStopsWhereAsked)
{
    StoryboardQt* board = add("Fly-over", 0.15);
    QSignalSpy playing(&timeline, &TimelineModelQt::playChanged);
    QSignalSpy times(board, &StoryboardQt::playTimeChanged);

    board->play();
    EXPECT_TRUE(board->isPlaying());
    EXPECT_TRUE(timeline.isPlaying());
    ASSERT_TRUE(oriv::test::waitFor([&] { return !board->isPlaying(); }));
    EXPECT_DOUBLE_EQ(board->playTime(), 0.15);
    EXPECT_GE(times.count(), 1);
    EXPECT_DOUBLE_EQ(times.last().at(0).toDouble(), 0.15);
    ASSERT_EQ(playing.count(), 2);
    EXPECT_TRUE(playing.at(0).at(0).toBool());
    EXPECT_FALSE(playing.at(1).at(0).toBool());

    // At the end, playing starts over; stopping keeps the time reached.
    board->setDuration(100);
    board->setPlayTime(100);
    board->play();
    EXPECT_LT(board->playTime(), 1.0);
    board->stopHere();
    EXPECT_FALSE(board->isPlaying());
    const double stopped = board->playTime();
    QCoreApplication::processEvents();
    EXPECT_EQ(board->playTime(), stopped);
    board->stopHere(); // stopped already: no second report
    EXPECT_EQ(playing.count(), 4);

    // Nothing to play: a zero duration never starts.
    StoryboardQt* empty = add("Empty", 0);
    empty->play();
    EXPECT_FALSE(empty->isPlaying());
}

TEST_F(StoryboardPlaybackTest, PlayTimeAndDurationStayWithinBounds)
{
    StoryboardQt* board = add("Tour", 10);
    const struct {
        double time;
        double kept;
    } cases[] = {{4.5, 4.5}, {-1, 0}, {11, 10}, {std::numeric_limits<double>::quiet_NaN(), 10},
                 {std::numeric_limits<double>::infinity(), 10}};
    for (const auto& row : cases) {
        board->setPlayTime(row.time);
        EXPECT_DOUBLE_EQ(board->playTime(), row.kept) << row.time;
    }
    // A shorter duration pulls the time in; a stored duration that is no
    // number or negative reads 0.
    board->setDuration(3);
    EXPECT_DOUBLE_EQ(board->playTime(), 3);
    board->content["duration"] = "long";
    EXPECT_DOUBLE_EQ(board->duration(), 0);
    board->content["duration"] = -2;
    EXPECT_DOUBLE_EQ(board->duration(), 0);
    board->setDuration(-5);
    EXPECT_DOUBLE_EQ(board->duration(), 0);
}

TEST_F(StoryboardPlaybackTest, TheCurrentStoryboardFollowsRemovalAndLoads)
{
    QTemporaryDir folder;
    timeline.setJsonFilesFolder(folder.path().toStdString(), false);
    StoryboardQt* tour = add("Tour", 5);
    StoryboardQt* flight = add("Flight", 5);
    EXPECT_EQ(timeline.getStoryboardNames(), (std::vector<std::string>{"Tour", "Flight"}));
    EXPECT_EQ(timeline.getStoryboardByName("Flight"), flight);
    EXPECT_EQ(timeline.getStoryboardByName("flight"), nullptr);
    EXPECT_EQ(timeline.currentStoryboard(), nullptr);

    std::vector<std::string> current;
    QObject::connect(&timeline, &TimelineModelQt::currentStoryboardChanged,
                     [&current](const kvon::TimelineID& id) { current.push_back(id); });
    QSignalSpy playing(&timeline, &TimelineModelQt::playChanged);
    EXPECT_FALSE(timeline.setCurrentStoryboard("no-such-id"));
    EXPECT_TRUE(timeline.setCurrentStoryboard(tour->id));
    EXPECT_EQ(timeline.currentStoryboard(), tour);
    EXPECT_EQ(current, std::vector<std::string>{tour->id});

    // Another storyboard made current: the one playing stops.
    tour->play();
    EXPECT_TRUE(timeline.setCurrentStoryboard(flight->id));
    EXPECT_FALSE(tour->isPlaying());
    EXPECT_EQ(playing.count(), 2);

    // Saved and loaded again: the current one is the new copy of the same id.
    const std::string flightId = flight->id;
    ASSERT_TRUE(timeline.save());
    flight->play();
    ASSERT_TRUE(timeline.load(std::string()));
    EXPECT_FALSE(timeline.isPlaying());
    EXPECT_FALSE(playing.last().at(0).toBool()) << "the copy that played is gone";
    ASSERT_NE(timeline.currentStoryboard(), nullptr);
    EXPECT_EQ(timeline.getCurrentStoryboardID(), flightId);
    EXPECT_DOUBLE_EQ(timeline.currentStoryboard()->duration(), 5);
    EXPECT_EQ(current.back(), flightId);

    // Removed: no current storyboard.
    std::vector<std::string> deleted;
    QObject::connect(&timeline, &TimelineModelQt::storyboardDeleted,
                     [&deleted](const kvon::TimelineID& id) { deleted.push_back(id); });
    EXPECT_TRUE(timeline.removeStoryboard(flightId));
    EXPECT_EQ(timeline.currentStoryboard(), nullptr);
    EXPECT_TRUE(timeline.getCurrentStoryboardID().empty());
    EXPECT_EQ(deleted, std::vector<std::string>{flightId});
    EXPECT_EQ(current.back(), "");
}

} // namespace
