// The four-button move bar: it signals what its enabled buttons ask for and
// stays hidden and silent for a model the user may not edit.

#include <common/TestSupport.h>

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Studio/Visibility/VerticalMoveBar.h>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

namespace {

using MoveBarEditCheck = kvon::IFeatureOpCheckSingleton<kvon::ModelCanBeEditedByUser, kvon::FeatureOpCheckSequence>;

// A check whose state is set once, at construction. A test adds it to the shared sequence by
// pointer, so it must outlive its registration there.
struct MoveBarFixedCheck : kvon::IFeatureOpCheck {
    explicit MoveBarFixedCheck(kvon::CheckState state) { setState(state, true); }
};

// Clicks the four buttons in turn; the counts of moveBegin, moveUp, moveDown, moveEnd.
std::array<int, 4> moveBarClickAll(kvon::VerticalMoveBar& bar)
{
    // The spies have to be connected before the first click. They are local, so each call counts
    // only its own clicks.
    QSignalSpy begin(&bar, &kvon::VerticalMoveBar::moveBegin);
    QSignalSpy up(&bar, &kvon::VerticalMoveBar::moveUp);
    QSignalSpy down(&bar, &kvon::VerticalMoveBar::moveDown);
    QSignalSpy end(&bar, &kvon::VerticalMoveBar::moveEnd);
    for (const char* name : {"btnBegin", "btnUp", "btnDown", "btnEnd"}) {
        auto* button = bar.findChild<QPushButton*>(QString::fromLatin1(name));
        // EXPECT instead of ASSERT, as ASSERT needs a function returning void. A button that isn't
        // found is reported and skipped, and the others are still clicked.
        EXPECT_NE(button, nullptr) << name;
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    return {begin.count(), up.count(), down.count(), end.count()};
}

TEST(VerticalMoveBar, EachEnabledButtonSignalsItsMove)
{
    oriv::test::app();
    // The edit check is shared by the whole process. If it failed here, the bar would hide and the
    // counts below would mean nothing.
    ASSERT_FALSE(MoveBarEditCheck::IsFalse());
    QWidget parent;
    // The parent owns the bar and deletes it at the end of the test.
    auto* bar = new kvon::VerticalMoveBar(&parent);
    parent.show();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->objectName(), "VerticalMoveBar");
    EXPECT_EQ(moveBarClickAll(*bar), (std::array<int, 4>{1, 1, 1, 1}));

    // Each flag doubles as the expected count: {false, true, true, false} must give {0, 1, 1, 0},
    // since a disabled button ignores the click.
    const struct {
        bool begin, up, down, end;
    } cases[] = {{false, false, false, false}, {false, true, true, false}, {true, false, false, true}};
    for (const auto& c : cases) {
        bar->setButtonsEnabled(c.begin, c.up, c.down, c.end);
        EXPECT_EQ(moveBarClickAll(*bar), (std::array<int, 4>{c.begin, c.up, c.down, c.end}))
            << c.begin << c.up << c.down << c.end;
    }
}

TEST(VerticalMoveBar, ForAModelTheUserMayNotEditItStaysHiddenAndSilent)
{
    oriv::test::app();
    MoveBarFixedCheck locked(kvon::CheckState::Failing);
    MoveBarEditCheck::Get().addCheck(&locked);
    // Takes the check out of the shared sequence on every way out, including a failed ASSERT.
    // Declared after locked, it is destroyed first, so the sequence never keeps a pointer to a
    // dead check.
    struct Unlock {
        MoveBarFixedCheck* check;
        ~Unlock() { MoveBarEditCheck::Get().removeCheck(check); }
    } unlock{&locked};
    ASSERT_TRUE(MoveBarEditCheck::IsFalse());

    QWidget parent;
    auto* bar = new kvon::VerticalMoveBar(&parent);
    parent.show();
    // The parent is shown, so the bar can only be invisible because it was hidden itself.
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->isEnabled());
    // Enabling the buttons must not get round the lock: in Qt the children of a disabled widget
    // stay disabled.
    bar->setButtonsEnabled(true, true, true, true);
    EXPECT_EQ(moveBarClickAll(*bar), (std::array<int, 4>{0, 0, 0, 0}));
}

} // namespace
