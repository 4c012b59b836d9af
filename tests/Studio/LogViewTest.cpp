/*
 * Checks the log view over a model that already holds four records of three levels. The tests
 * drive the view through its own actions, looked up by their text, and read the result from the
 * view's model. That model is not the log model itself: it reverses the arrival order and leaves
 * out levels that are unchecked in the menu.
 */
#include <Studio/LogModel.h>
#include <Studio/LogView.h>

#include "../common/TestSupport.h"

#include <Oriv_Platform/Log.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QSet>

namespace {

QString logViewLevelName(kvon::Log::Level level)
{
    return QString::fromStdWString(kvon::Log::LevelString(level));
}

class LogViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        model = std::make_unique<kvon::LogModel>(QString(), std::function<void()>());
        KVON_LOG(kvon::Log::Info, "info");
        KVON_LOG(kvon::Log::Warning, "warning");
        KVON_LOG(kvon::Log::Error, "error");
        KVON_LOG(kvon::Log::Warning, "warning again");
        // The records must be rows before the view is made, so each test starts with a view over
        // existing content.
        ASSERT_TRUE(oriv::test::waitFor([&] { return model->rowCount() == 4; }));
        view = std::make_unique<kvon::LogView>(model.get());
    }

    // Finds an action by its exact text and returns null if there is none. The tests use the
    // result unchecked, so the text must match a menu entry.
    QAction* action(const QString& text) const
    {
        for (QAction* a : view->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    QStringList shownMessages() const
    {
        QStringList messages;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            messages << view->model()->index(row, 4).data().toString();
        return messages;
    }

    std::unique_ptr<kvon::LogModel> model;
    // Declared after the model so that it is destroyed first; the view is given only a plain
    // pointer to the model.
    std::unique_ptr<kvon::LogView> view;
};

TEST_F(LogViewTest, ShowsNewestFirstWithTheMenuInOrder)
{
    EXPECT_EQ(shownMessages(), QStringList({"warning again", "error", "warning", "info"}));

    QStringList texts;
    for (const QAction* a : view->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QStringList expected = {"Clear Log", "Open Log File", "-"};
    // Counts down from Fatal to Trace, so the menu is expected to list the most severe level
    // first.
    for (kvon::Log::Level level = kvon::Log::Fatal; level >= kvon::Log::Trace; --level)
        expected << logViewLevelName(level);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::ActionsContextMenu);

    // Records arriving later go on top.
    KVON_LOG(kvon::Log::Info, "newest");
    ASSERT_TRUE(oriv::test::waitFor([&] { return view->model()->rowCount() == 5; }));
    EXPECT_EQ(shownMessages().first(), QStringLiteral("newest"));
}

TEST_F(LogViewTest, LevelFilterShowsOnlyCheckedLevels)
{
    // Each level starts out checked, so one trigger per level turns them all off and no row is
    // left.
    for (kvon::Log::Level level = kvon::Log::Trace; level <= kvon::Log::Fatal; ++level)
        action(logViewLevelName(level))->trigger(); // unchecks
    EXPECT_EQ(view->model()->rowCount(), 0);

    // Triggering again checks the level. The rows return in their newest-first places, so "error"
    // later lands between the two warnings.
    action(logViewLevelName(kvon::Log::Warning))->trigger();
    EXPECT_EQ(shownMessages(), QStringList({"warning again", "warning"}));

    action(logViewLevelName(kvon::Log::Error))->trigger();
    EXPECT_EQ(shownMessages(), QStringList({"warning again", "error", "warning"}));
}

TEST_F(LogViewTest, ClearEmptiesModelAndView)
{
    action(QStringLiteral("Clear Log"))->trigger();
    // Both counts are zero as soon as the action returns, without running events.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(view->model()->rowCount(), 0);
}

} // namespace
