#include <UIPlatform/API/UITooltipManager.h>

#include "TipTestSupport.h"
#include "UiTestWidgets.h"

#include <UIPlatform/API/TooltipImpl.h>

#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::service::UITooltipManager;
using oriv::test::TestInput;
using oriv::test::service::RecordingFeature;
using oriv::test::tips::findTip;
using oriv::test::tips::tipText;
namespace MessageBarType = kvon::MessageBarType;

namespace {

class UITooltipManagerTest : public oriv::test::tips::TipTest {
protected:
    void SetUp() override
    {
        TipTest::SetUp();
        feature = std::make_shared<RecordingFeature>("tips", nullptr);
        ASSERT_TRUE(UIPlatform::Instance().registerFeature(feature));
        field = std::make_shared<TestInput>("field");
        field->setURI("gui://tips/field");
        field->setPropertyValue("tooltip", kvon::Dom("From the property"));
        feature->root().children.push_back(field);
    }

    static UITooltipManager::TooltipInfo hover(const std::string& uri, const std::wstring& text)
    {
        UITooltipManager::TooltipInfo info;
        info.x = 100;
        info.y = 100;
        info.width = 40;
        info.height = 20;
        info.uri = uri;
        info.text = text;
        return info;
    }

    static bool tooltipVisible()
    {
        QWidget* tip = findTip<QWidget>("Tooltip");
        return tip && tip->isVisible();
    }

    // The message bars that exist (shown or not).
    static QList<QWidget*> messageBars()
    {
        QList<QWidget*> bars;
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String("MessageBar"))
                bars << widget;
        return bars;
    }
    static QString barText(QWidget* bar) { return bar->findChild<QLabel*>(QStringLiteral("m_Contents"))->text(); }
    static QString barType(QWidget* bar)
    {
        return bar->findChild<QLabel*>(QStringLiteral("m_Title"))->property("isType").toString();
    }

    std::shared_ptr<RecordingFeature> feature;
    std::shared_ptr<TestInput> field;
};

TEST_F(UITooltipManagerTest, InitializeKeepsOneInstanceAndShutdownIsHarmlessTwice)
{
    UITooltipManager* first = &UITooltipManager::Instance();
    UITooltipManager::Initialize();
    EXPECT_EQ(&UITooltipManager::Instance(), first);
    UITooltipManager::Shutdown();
    UITooltipManager::Shutdown();
    UITooltipManager::Initialize();
}

TEST_F(UITooltipManagerTest, TextComesFromRegistryThenWidgetThenObject)
{
    const std::string uri = "gui://tips/field";
    manager().setTooltip(uri, L"From the registry");
    manager().showTooltip(0, 0, hover(uri, L"Own text"));
    EXPECT_TRUE(tooltipVisible());
    EXPECT_EQ(tipText("Tooltip"), QStringLiteral("From the registry"));

    // An empty text removes the entry.
    manager().setTooltip(uri, L"");
    manager().showTooltip(0, 0, hover(uri, L"Own text"));
    EXPECT_EQ(tipText("Tooltip"), QStringLiteral("Own text"));

    manager().showTooltip(0, 0, hover(uri, L""));
    EXPECT_EQ(tipText("Tooltip"), QStringLiteral("From the property"));

    // A registry entry needs no object.
    UITooltipManager::SetTooltip("gui://tips/nowhere", L"Registered only");
    manager().showTooltip(0, 0, hover("gui://tips/nowhere", L""));
    EXPECT_EQ(tipText("Tooltip"), QStringLiteral("Registered only"));
}

TEST_F(UITooltipManagerTest, NoTextShowsNothingAndKeepsAShownTip)
{
    manager().showTooltip(0, 0, hover("gui://tips/nowhere", L""));
    EXPECT_FALSE(tooltipVisible());
    field->setPropertyValue("tooltip", kvon::Dom(""));
    manager().showTooltip(0, 0, hover("gui://tips/field", L""));
    EXPECT_FALSE(tooltipVisible());

    manager().showTooltip(0, 0, hover("", L"Shown"));
    ASSERT_TRUE(tooltipVisible());
    manager().showTooltip(0, 0, hover("", L""));
    EXPECT_TRUE(tooltipVisible());
    EXPECT_EQ(tipText("Tooltip"), QStringLiteral("Shown"));

    UITooltipManager::HideTooltip();
    EXPECT_FALSE(tooltipVisible());

    // Without the service only the first two sources count.
    UIPlatform::Shutdown();
    manager().showTooltip(0, 0, hover("gui://tips/field", L""));
    EXPECT_FALSE(tooltipVisible());
}

TEST_F(UITooltipManagerTest, ABottomScreenTipReplacesTheLastAndZeroTimeOutStays)
{
    QMainWindow mainWindow;
    mainWindow.setGeometry(0, 0, 600, 400);
    const QPoint point(10, 10);
    const QRect rect(0, 0, 481, 50);

    manager().showBottomScreenTipWithTimer(point, rect, L"Persistent", 0, 0, 0);
    ASSERT_EQ(messageBars().size(), 1);
    QPointer<QWidget> first = messageBars().front();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(barText(first), QStringLiteral("Persistent"));
    EXPECT_FALSE(oriv::test::waitFor([&] { return !first->isVisible(); }, std::chrono::milliseconds(100)));

    manager().showBottomScreenWarningTipWithTimer(point, rect, L"Replaced", 5000, 0, 0);
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(messageBars().size(), 1);
    QWidget* second = messageBars().front();
    EXPECT_EQ(barText(second), QStringLiteral("Replaced"));
    EXPECT_EQ(barType(second), QStringLiteral("warning"));

    // The same text and type: only the time-out starts again, now short.
    manager().refreshBottomScreenTipWithTimer(L"Replaced", 20, MessageBarType::eWarning);
    EXPECT_EQ(messageBars().front(), second);
    EXPECT_TRUE(oriv::test::waitFor([&] { return !second->isVisible(); }));

    // A hidden bar comes back with the new text and type.
    manager().refreshBottomScreenTipWithTimer(L"Refreshed", 0, MessageBarType::eSuccess);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(barText(second), QStringLiteral("Refreshed"));
    EXPECT_EQ(barType(second), QStringLiteral("success"));

    manager().hideCurrentTip();
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(messageBars().size(), 1);
}

TEST_F(UITooltipManagerTest, RefreshWithoutABarDoesNothing)
{
    manager().refreshBottomScreenTipWithTimer(L"Nothing", 100, MessageBarType::eTip);
    manager().hideCurrentTip();
    EXPECT_TRUE(messageBars().isEmpty());
}

TEST_F(UITooltipManagerTest, EveryKindOfMessageGetsItsLook)
{
    QMainWindow mainWindow;
    const QPoint p;
    const QRect r;
    using Show = std::function<void()>;
    const struct {
        Show show;
        const char* type;
    } cases[] = {
        {[&] { manager().showBottomScreenFailureTipWithTimer(p, r, L"m", 5000, 0, 0); }, "error"},
        {[&] { manager().showBottomScreenFailurePersistentTip(p, r, L"m", 0, 0); }, "error"},
        {[&] { manager().showBottomScreenWarningPersistentTip(p, r, L"m", 0, 0); }, "warning"},
        {[&] { manager().showBottomScreenSuccessTipWithTimer(p, r, L"m", 5000, 0, 0); }, "success"},
        {[&] { manager().showBottomScreenSuccessPersistentTip(p, r, L"m", 0, 0); }, "success"},
        {[&] { manager().showBottomScreenTipMessageWithTimer(p, r, L"m", 5000, 0, 0); }, "tip"},
        {[&] { manager().showBottomScreenTipMessagePersistentTip(p, r, L"m", 0, 0); }, "tip"},
        {[&] { manager().showBottomScreenInformationTipWithTimer(p, r, L"m", 5000, 0, 0); }, "information"},
        {[&] { manager().showBottomScreenInformationPersistentTip(p, r, L"m", 0, 0); }, "information"},
        {[&] { manager().showBottomScreenTipPersistent(p, r, L"m", 0, 0, MessageBarType::eWarning); }, "warning"},
        {[&] { UITooltipManager::ShowPersistentTip(p, r, L"m", 0, 0, MessageBarType::eTip); }, "tip"},
        {[&] { UITooltipManager::ShowFailureTipWithTimer(p, r, L"m", 5000, 0, 0); }, "error"},
        {[&] { UITooltipManager::ShowFailurePersistentTip(p, r, L"m", 0, 0); }, "error"},
        {[&] { UITooltipManager::ShowWarningTipWithTimer(p, r, L"m", 5000, 0, 0); }, "warning"},
        {[&] { UITooltipManager::ShowWarningPersistentTip(p, r, L"m", 0, 0); }, "warning"},
        {[&] { UITooltipManager::ShowSuccessTipWithTimer(p, r, L"m", 5000, 0, 0); }, "success"},
        {[&] { UITooltipManager::ShowSuccessPersistentTip(p, r, L"m", 0, 0); }, "success"},
        {[&] { UITooltipManager::ShowTipMessageWithTimer(p, r, L"m", 5000, 0, 0); }, "tip"},
        {[&] { UITooltipManager::ShowTipMessagePersistentTip(p, r, L"m", 0, 0); }, "tip"},
        {[&] { UITooltipManager::ShowInstructionalTipWithTimer(p, r, L"m", 5000, 0, 0); }, "information"},
        {[&] { UITooltipManager::ShowInstructionalPersistentTip(p, r, L"m", 0, 0); }, "information"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A plain bar first, so that each case must set its own look.
        UITooltipManager::ShowBottomScreenTipWithTimer(p, r, L"plain", 5000, 0, 0);
        c.show();
        ASSERT_EQ(messageBars().size(), 1) << index;
        EXPECT_EQ(barType(messageBars().front()), QString::fromLatin1(c.type)) << index;
        EXPECT_TRUE(messageBars().front()->isVisible()) << index;
        ++index;
    }
    UITooltipManager::HideCurrentTip();
    EXPECT_FALSE(messageBars().front()->isVisible());
}

TEST_F(UITooltipManagerTest, ForwardersDoNothingWithoutAManager)
{
    UITooltipManager::Shutdown();
    const QPoint p;
    const QRect r;
    UITooltipManager::ShowTooltip(0, 0, hover("", L"text"));
    UITooltipManager::HideTooltip();
    UITooltipManager::SetTooltip("gui://tips/field", L"text");
    UITooltipManager::ShowErrortip(field.get());
    UITooltipManager::HideErrortip(nullptr);
    UITooltipManager::ShowHelpTip(p, r, std::make_unique<TestInput>("help"));
    UITooltipManager::HideHelpTip();
    UITooltipManager::ShowBottomScreenTipWithTimer(p, r, L"text", 10, 0, 0);
    UITooltipManager::RefreshBottomScreenTipWithTimer(L"text", 10, MessageBarType::eTip);
    UITooltipManager::HideCurrentTip();
    EXPECT_EQ(findTip<QWidget>("Tooltip"), nullptr);
    EXPECT_EQ(findTip<QWidget>("Errortip"), nullptr);
    EXPECT_EQ(findTip<QWidget>("HelpTip"), nullptr);
    EXPECT_TRUE(messageBars().isEmpty());
}

TEST_F(UITooltipManagerTest, ShutdownDestroysEveryWindow)
{
    QMainWindow mainWindow;
    manager().showTooltip(0, 0, hover("", L"text"));
    manager().showBottomScreenTipWithTimer(QPoint(), QRect(), L"text", 0, 0, 0);
    ASSERT_NE(findTip<QWidget>("Tooltip"), nullptr);
    ASSERT_EQ(messageBars().size(), 1);
    UITooltipManager::Shutdown();
    EXPECT_EQ(findTip<QWidget>("Tooltip"), nullptr);
    EXPECT_TRUE(messageBars().isEmpty());
}

} // namespace
