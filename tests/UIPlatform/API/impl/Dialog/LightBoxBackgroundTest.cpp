#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>

#include "DialogTestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::LightBoxBackground;

namespace {

class LightBoxBackgroundTest : public oriv::test::dialogs::MainWindowTest {};

TEST_F(LightBoxBackgroundTest, CoversTheMainWindowAndFollowsIt)
{
    auto lightBox = std::make_unique<LightBoxBackground>();
    ASSERT_TRUE(dimmedOnce());
    QFrame* cover = covers().front();
    EXPECT_TRUE(cover->isWindow());
    EXPECT_TRUE(cover->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(cover->windowFlags() & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);
    auto* shade = cover->findChild<QFrame*>();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->styleSheet(), QStringLiteral("background-color: rgba(0,0,0,60%);"));

    mainWindow().move(140, 90);
    mainWindow().resize(640, 480);
    EXPECT_EQ(cover->geometry(), mainWindow().geometry());
    EXPECT_EQ(shade->geometry(), QRect(0, 0, 640, 480));

    lightBox.reset();
    EXPECT_TRUE(covers().isEmpty());
    // The main window goes on moving without it.
    mainWindow().move(10, 10);
    EXPECT_EQ(mainWindow().pos(), QPoint(10, 10));
}

TEST_F(LightBoxBackgroundTest, NestedLightBoxesStackAndLeaveOneByOne)
{
    auto outer = std::make_unique<LightBoxBackground>();
    auto inner = std::make_unique<LightBoxBackground>();
    EXPECT_EQ(covers().size(), 2);
    inner.reset();
    EXPECT_TRUE(dimmedOnce());
    outer.reset();
    EXPECT_TRUE(covers().isEmpty());
}

TEST_F(LightBoxBackgroundTest, OutlivingTheMainWindowIsHarmless)
{
    auto lightBox = std::make_unique<LightBoxBackground>();
    TearDown(); // the main window goes first and takes the cover with it
    lightBox.reset();
}

// Without a main window there is nothing to dim: no window, no crash.
TEST(LightBoxBackgroundWithoutMainWindowTest, DimsNothing)
{
    oriv::test::app();
    const int before = QApplication::topLevelWidgets().size();
    {
        LightBoxBackground lightBox;
        EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

} // namespace
