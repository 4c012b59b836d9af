#include <UIPlatform/API/impl/Widget/MessageBarWithTimerImpl.h>

#include <UIPlatform/API/Qt/MessageBarWithTimerQWidget.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <memory>

using kvon::MessageBarWithTimerImpl;

namespace {

class MessageBarWithTimerImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // A main window left by another test would be taken for this test's one.
        for (QWidget* w : QApplication::topLevelWidgets())
            ASSERT_FALSE(w->inherits("QMainWindow"));
    }
};

TEST_F(MessageBarWithTimerImplTest, HostsABarAndPassesOperationsOn)
{
    QMainWindow mainWindow;
    mainWindow.setGeometry(100, 50, 600, 400);
    mainWindow.show(); // its frame, and so its position, is known
    auto impl = std::make_unique<MessageBarWithTimerImpl>();
    auto* bar = qobject_cast<kvon::MessageBarWithTimerQWidget*>(impl->getQWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(impl->getHostedQWidget(), bar);
    EXPECT_TRUE(impl->getStyleSheetFileName().empty());

    impl->setMessageText(L"hello");
    EXPECT_EQ(impl->getMessageText(), L"hello");
    EXPECT_EQ(bar->getMessageText(), L"hello");
    impl->setMessageType(kvon::MessageBarType::eTip);
    EXPECT_EQ(impl->getMessageType(), kvon::MessageBarType::eTip);
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("m_Title"))->property("isType").toString(), "tip");

    impl->setFadeInDuration(0);
    impl->setFadeOutDuration(0);
    impl->setTimeOutDuration(-1);
    impl->setHorizontalPlacement(1);
    impl->setVerticalPlacement(1);
    impl->show();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(impl->isVisible());
    EXPECT_EQ(bar->windowOpacity(), 1.0);
    EXPECT_EQ(bar->pos(), mainWindow.pos() + QPoint(11, 116));

    impl->hide();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->windowOpacity(), 0.0);

    // The time-out set later applies from the next show on.
    impl->setTimeOutDuration(10);
    impl->show();
    EXPECT_TRUE(oriv::test::waitFor([&] { return !bar->isVisible(); }));
}

TEST_F(MessageBarWithTimerImplTest, CancelCloseRestartsTheTimeOut)
{
    auto impl = std::make_unique<MessageBarWithTimerImpl>();
    QWidget* bar = impl->getQWidget();
    impl->setFadeInDuration(0);
    impl->setFadeOutDuration(0);
    impl->setTimeOutDuration(5000);
    impl->show();
    impl->setTimeOutDuration(10);
    impl->cancelClose();
    EXPECT_TRUE(oriv::test::waitFor([&] { return !bar->isVisible(); }));
}

TEST_F(MessageBarWithTimerImplTest, OperationsDoNothingOnceTheBarIsGone)
{
    auto mainWindow = std::make_unique<QMainWindow>();
    auto impl = std::make_unique<MessageBarWithTimerImpl>();
    impl->setMessageText(L"gone soon");
    impl->setMessageType(kvon::MessageBarType::eWarning);
    mainWindow.reset(); // takes the bar along
    EXPECT_EQ(impl->getQWidget(), nullptr);

    impl->setMessageText(L"ignored");
    impl->setMessageType(kvon::MessageBarType::eFailure);
    impl->setTimeOutDuration(1);
    impl->setFadeInDuration(1);
    impl->setFadeOutDuration(1);
    impl->setHorizontalPlacement(0);
    impl->setVerticalPlacement(0);
    impl->cancelClose();
    impl->show();
    impl->hide();
    EXPECT_EQ(impl->getMessageText(), L"");
    EXPECT_EQ(impl->getMessageType(), 0);
    EXPECT_FALSE(impl->isVisible());
}

} // namespace
