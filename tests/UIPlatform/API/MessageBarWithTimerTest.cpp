/*
 * Checks a message bar's type, title and text, and how it appears, times out and closes. Showing
 * and closing run over time, so tests let events run through waitFor() until a condition holds or
 * the time is up, then compare getVisible() with the widget's window opacity. With a time-out of
 * -1 the bar stays until hide() is called.
 */
#include <UIPlatform/API/MessageBarWithTimer.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using kvon::MessageBarWithTimer;
namespace MessageBarType = kvon::MessageBarType;

namespace {

class MessageBarWithTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before its windows are listed. A fatal failure in SetUp()
        // also keeps the test body from running.
        oriv::test::app();
        // A main window left by another test would be taken for this test's one.
        for (QWidget* w : QApplication::topLevelWidgets())
            ASSERT_FALSE(w->inherits("QMainWindow"));
    }

    // Finds the title by its object name and gives null if no label has it, so renaming the label
    // breaks these tests.
    static QLabel* titleOf(const MessageBarWithTimer& bar)
    {
        return bar.getQWidget()->findChild<QLabel*>(QStringLiteral("m_Title"));
    }
};

// The done-when check: a bar of type 2 carries the warning style class and title.
TEST_F(MessageBarWithTimerTest, WarningBarReportsItsStyleClassAndTitle)
{
    auto bar = std::make_shared<MessageBarWithTimer>(L"Check the alignment", 3000, 100, 200,
                                                     static_cast<MessageBarType::eType>(2));
    EXPECT_EQ(bar->getType(), "MessageBarWithTimer");
    EXPECT_EQ(bar->getMessageType(), MessageBarType::eWarning);
    EXPECT_EQ(bar->getMessageText(), L"Check the alignment");
    QLabel* title = titleOf(*bar);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("isType").toString(), QStringLiteral("warning"));
    EXPECT_EQ(title->text(), QStringLiteral("Warning"));
    EXPECT_FALSE(bar->getVisible());
}

TEST_F(MessageBarWithTimerTest, TypeZeroKeepsTheLookButReadsBackZero)
{
    auto bar = std::make_shared<MessageBarWithTimer>(L"text", -1, 0, 0, MessageBarType::eSuccess);
    bar->setMessageType(MessageBarType::eSuccess);
    EXPECT_EQ(titleOf(*bar)->text(), QStringLiteral("Success"));
    // eNone is stored and read back, but the title and style class stay those of eSuccess, the
    // type set just before.
    bar->setMessageType(MessageBarType::eNone);
    EXPECT_EQ(bar->getMessageType(), MessageBarType::eNone);
    EXPECT_EQ(titleOf(*bar)->text(), QStringLiteral("Success"));
    EXPECT_EQ(titleOf(*bar)->property("isType").toString(), QStringLiteral("success"));
}

TEST_F(MessageBarWithTimerTest, WithoutTimeOutItStaysUntilHidden)
{
    QMainWindow mainWindow;
    mainWindow.setGeometry(0, 0, 500, 300);
    auto bar = std::make_shared<MessageBarWithTimer>(L"persistent", -1, 10, 10, MessageBarType::eInformation);
    bar->setHorizontalPlacement(0);
    bar->setVerticalPlacement(2);
    bar->show();
    EXPECT_TRUE(bar->getVisible());
    QWidget* widget = bar->getQWidget();
    // Full opacity marks the end of the fade-in. The next wait is expected to fail: 80 ms must
    // pass without the bar closing.
    ASSERT_TRUE(oriv::test::waitFor([&] { return widget->windowOpacity() == 1.0; }));
    EXPECT_FALSE(oriv::test::waitFor([&] { return !bar->getVisible(); }, std::chrono::milliseconds(80)));

    // hide() takes effect at once, with no wait before the opacity reads 0.
    bar->hide();
    EXPECT_FALSE(bar->getVisible());
    EXPECT_EQ(widget->windowOpacity(), 0.0);

    // It can be shown again, and then times out like any other.
    bar->setTimeOutDuration(10);
    bar->show();
    EXPECT_TRUE(bar->getVisible());
    EXPECT_TRUE(oriv::test::waitFor([&] { return !bar->getVisible(); }));
}

TEST_F(MessageBarWithTimerTest, CancelCloseStopsAFadeOutWhereItIs)
{
    auto bar = std::make_shared<MessageBarWithTimer>(L"fading", 10, 0, 5000, MessageBarType::eTip);
    bar->show();
    QWidget* widget = bar->getQWidget();
    ASSERT_TRUE(oriv::test::waitFor([&] { return widget->windowOpacity() < 0.98; }));
    // Raised before cancelClose(), so that a fresh wait of the old 10 ms cannot end within the 30
    // ms watched below.
    bar->setTimeOutDuration(5000);
    bar->cancelClose();
    const double stoppedAt = widget->windowOpacity();
    oriv::test::waitFor([] { return false; }, std::chrono::milliseconds(30)); // events go on
    // Exact comparison is intended: one further step of the fade would change the value.
    EXPECT_EQ(widget->windowOpacity(), stoppedAt);
    EXPECT_TRUE(bar->getVisible());
    bar->hide();
}

} // namespace
