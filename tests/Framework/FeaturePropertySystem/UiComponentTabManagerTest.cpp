// The Tab order of components floating over the view: only components on
// screen join or are reached, Tab wraps, and the current one is announced
// as it changes.

#include <Framework/FeaturePropertySystem/UiComponentTabManager.h>

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dg = kvon::DesignGeometry;

namespace {

struct TabTestEntry {
    int id = 0;
    std::shared_ptr<bool> onScreen = std::make_shared<bool>(true);
    bool isOnScreen() const { return *onScreen; }
};

struct TabTestLog {
    explicit TabTestLog(dg::UiComponentTabManager<TabTestEntry>& tabs)
    {
        tabs.activated.connect([this](const TabTestEntry& e) { events.push_back("+" + std::to_string(e.id)); });
        tabs.deactivated.connect([this](const TabTestEntry& e) { events.push_back("-" + std::to_string(e.id)); });
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

bool tabTestKey(dg::UiComponentTabManager<TabTestEntry>& tabs, QEvent::Type type, int key = Qt::Key_Tab)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    return tabs.eventFilter(nullptr, &event);
}

} // namespace

TEST(UiComponentTabManager, TabMovesToTheNextComponentOnScreenAndWraps)
{
    dg::UiComponentTabManager<TabTestEntry> tabs(false);
    TabTestLog log(tabs);
    TabTestEntry a{1}, b{2}, c{3}, off{4};
    *off.onScreen = false;
    for (const TabTestEntry& e : {a, b, off, c})
        tabs.add(e);
    EXPECT_EQ(tabs.entries().size(), 3u) << "a component off screen does not join";
    EXPECT_TRUE(log.take().empty()) << "no auto-activation";

    const struct {
        bool changed;
        std::vector<std::string> events;
    } steps[] = {
        {true, {"+1"}}, {true, {"-1", "+2"}}, {true, {"-2", "+3"}}, {true, {"-3", "+1"}},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(tabTestKey(tabs, QEvent::KeyPress)) << "the press is taken";
        EXPECT_EQ(tabTestKey(tabs, QEvent::KeyRelease), step.changed);
        EXPECT_EQ(log.take(), step.events);
    }

    *b.onScreen = false;
    EXPECT_TRUE(tabs.next());
    EXPECT_EQ(log.take(), (std::vector<std::string>{"-1", "+3"})) << "skips what left the screen";
    EXPECT_FALSE(tabTestKey(tabs, QEvent::KeyRelease, Qt::Key_Backtab));

    tabs.setEnabled(false);
    EXPECT_FALSE(tabTestKey(tabs, QEvent::KeyRelease));
    EXPECT_TRUE(log.take().empty()) << "Tab is left alone while the view has no focus";
}

TEST(UiComponentTabManager, SelectingClearingAndRemovingKeepTheCurrentOneRight)
{
    dg::UiComponentTabManager<TabTestEntry> tabs(true);
    TabTestLog log(tabs);
    TabTestEntry a{1}, b{2}, c{3};
    tabs.add(a);
    tabs.add(b);
    tabs.add(c);
    EXPECT_EQ(log.take(), std::vector<std::string>{"+1"}) << "the first joins as current";

    EXPECT_TRUE(tabs.selectIf([](const TabTestEntry& e) { return e.id == 3; }));
    EXPECT_TRUE(tabs.selectIf([](const TabTestEntry& e) { return e.id == 3; }));
    EXPECT_FALSE(tabs.selectIf([](const TabTestEntry& e) { return e.id == 9; }));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"-1", "+3"}));

    // A receiver that clears again while deactivated runs sees no current.
    int reentered = 0;
    auto connection = tabs.deactivated.connect([&](const TabTestEntry&) {
        ++reentered;
        tabs.clearCurrent();
    });
    tabs.clearCurrent();
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(tabs.currentIndex(), -1);
    connection.disconnect();
    log.take();

    tabs.selectIf([](const TabTestEntry& e) { return e.id == 2; });
    log.take();
    tabs.removeIf([](const TabTestEntry& e) { return e.id == 1; });
    EXPECT_EQ(tabs.currentIndex(), 0) << "the current one moved down with the list";
    EXPECT_TRUE(log.take().empty());
    tabs.removeIf([](const TabTestEntry& e) { return e.id == 2; });
    EXPECT_EQ(log.take(), std::vector<std::string>{"+3"}) << "removing the current one moves on";
}
