#include <UIPlatform/API/Qt/MessageBarWithTimerQWidgetEventFilter.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QMainWindow>

#include <gtest/gtest.h>

using kvon::MessageBarWithTimerQWidgetEventFilter;

namespace {

class MessageBarWithTimerQWidgetEventFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        ASSERT_EQ(MessageBarWithTimerQWidgetEventFilter::Instance(), nullptr);
    }
    void TearDown() override { kvon::removeMessageBarFilter(); }
};

TEST_F(MessageBarWithTimerQWidgetEventFilterTest, OneInstanceBetweenInstallAndRemove)
{
    kvon::installMessageBarFilter();
    MessageBarWithTimerQWidgetEventFilter* filter = MessageBarWithTimerQWidgetEventFilter::Instance();
    ASSERT_NE(filter, nullptr);
    MessageBarWithTimerQWidgetEventFilter::install();
    EXPECT_EQ(MessageBarWithTimerQWidgetEventFilter::Instance(), filter);

    kvon::removeMessageBarFilter();
    EXPECT_EQ(MessageBarWithTimerQWidgetEventFilter::Instance(), nullptr);
    MessageBarWithTimerQWidgetEventFilter::uninstall();
    EXPECT_EQ(MessageBarWithTimerQWidgetEventFilter::Instance(), nullptr);

    MessageBarWithTimerQWidgetEventFilter::install();
    EXPECT_NE(MessageBarWithTimerQWidgetEventFilter::Instance(), nullptr);
}

TEST_F(MessageBarWithTimerQWidgetEventFilterTest, TellsOfMainWindowMovesAndResizesOnly)
{
    kvon::installMessageBarFilter();
    int changes = 0;
    signals::connection c =
        MessageBarWithTimerQWidgetEventFilter::Instance()->mainWindowGeometryChanged.connect([&] { ++changes; });

    QWidget plain;
    plain.show();
    plain.move(40, 40);
    plain.resize(90, 90);
    QApplication::processEvents();
    EXPECT_EQ(changes, 0);

    QMainWindow mainWindow;
    mainWindow.setGeometry(10, 10, 200, 100);
    mainWindow.show();
    QApplication::processEvents();
    changes = 0;
    mainWindow.move(60, 70);
    EXPECT_TRUE(oriv::test::waitFor([&] { return changes > 0; }));
    EXPECT_TRUE(oriv::test::waitFor([&] { return mainWindow.pos() == QPoint(60, 70); })); // not consumed
    changes = 0;
    mainWindow.resize(300, 150);
    EXPECT_TRUE(oriv::test::waitFor([&] { return changes > 0; }));
    EXPECT_EQ(mainWindow.size(), QSize(300, 150));

    changes = 0;
    mainWindow.setWindowTitle(QStringLiteral("other events"));
    QApplication::processEvents();
    EXPECT_EQ(changes, 0);
    c.disconnect();
}

} // namespace
