#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>

#include "DialogTestSupport.h"

#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::LightBoxBackground;

namespace {

class LightBoxBackgroundTest : public oriv::test::dialogs::MainWindowTest {};

TEST_F(LightBoxBackgroundTest, ShadesTheMainWindowFromInsideAndFollowsIt)
{
    auto* contents = new QLabel(QStringLiteral("model"));
    contents->setAutoFillBackground(true);
    contents->setStyleSheet(QStringLiteral("background: white;"));
    mainWindow().setCentralWidget(contents);

    auto lightBox = std::make_unique<LightBoxBackground>();
    ASSERT_TRUE(dimmedOnce());
    QFrame* cover = covers().front();
    // A child, not a translucent window: it needs no compositor to dim.
    EXPECT_FALSE(cover->isWindow());
    EXPECT_EQ(cover->parentWidget(), &mainWindow());
    auto* shade = cover->findChild<QFrame*>();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->styleSheet(), QStringLiteral("background-color: rgba(0,0,0,60%);"));
    EXPECT_EQ(shade->geometry(), cover->rect());

    // What the window shows: its white contents darkened, not black.
    const QImage shot = mainWindow().grab().toImage();
    const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_GT(middle.value(), 60) << middle.name().toStdString();
    EXPECT_LT(middle.value(), 140) << middle.name().toStdString();

    mainWindow().move(140, 90);
    mainWindow().resize(640, 480);
    EXPECT_TRUE(dimmedOnce());
    EXPECT_EQ(shade->geometry(), QRect(0, 0, 640, 480));

    // A dock added while it dims stays under the shade.
    auto* dock = new QDockWidget(&mainWindow());
    mainWindow().addDockWidget(Qt::LeftDockWidgetArea, dock);
    EXPECT_EQ(mainWindow().children().last(), cover);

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

// The box is shown over the middle of the window it dims, wherever that is.
TEST_F(LightBoxBackgroundTest, AMessageBoxIsCentredOnItsWindow)
{
    using kvon::uiplatform::ModalMessageBox;
    using kvon::uiplatform::StandardButton;
    for (const QRect& area : {QRect(100, 80, 800, 600), QRect(700, 300, 1000, 700)}) {
        mainWindow().setGeometry(area);
        ModalMessageBox box("Delete Model", "Do you want to delete the model \"Alpha\" from your computer?",
                            StandardButton::OK | StandardButton::Cancel, true);
        QWidget* window = box.getQWidget()->window();
        QRect shown;
        QTimer::singleShot(0, [&] {
            shown = window->geometry();
            oriv::test::dialogs::dialogButton(box, "m_pushButtonOK")->click();
        });
        oriv::test::dialogs::ModalWatchdog watchdog(window);
        EXPECT_EQ(box.show(), StandardButton::OK);
        ASSERT_FALSE(shown.isEmpty());
        const QPoint offset = shown.center() - mainWindow().geometry().center();
        EXPECT_LE(offset.manhattanLength(), 2)
            << "box at " << shown.x() << "," << shown.y() << " size " << shown.width() << "x" << shown.height();
        reactivateMainWindow();
    }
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
