#include <UIPlatform/API/Qt/MessageBarWithTimerQWidget.h>

#include <UIPlatform/API/Qt/MessageBarWithTimerQWidgetEventFilter.h>
#include <UIPlatform/API/Qt/UIPlatformFadingEffect.h>

#include "../styles/StyleTestSupport.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>

using kvon::MessageBarWithTimerQWidget;

namespace {

// The style folder the application ships, found from this file's place in
// the source tree.
std::wstring messageBarStyleFolder()
{
    QDir root(oriv::test::sourceRoot());
    return root.filePath(QStringLiteral("AppFolder/data/Resources/ui/styles")).toStdWString();
}

class MessageBarWithTimerQWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // A main window left by another test would be taken for this test's one.
        for (QWidget* w : QApplication::topLevelWidgets())
            ASSERT_FALSE(w->inherits("QMainWindow"));
    }

    static QLabel* label(QWidget& bar, const char* name) { return bar.findChild<QLabel*>(QLatin1String(name)); }
    static QString title(QWidget& bar) { return label(bar, "m_Title")->text(); }
    static QString isType(QWidget& bar) { return label(bar, "m_Title")->property("isType").toString(); }
};

TEST_F(MessageBarWithTimerQWidgetTest, IsAHiddenClickThroughToolWindowWithItsForm)
{
    MessageBarWithTimerQWidget bar;
    EXPECT_EQ(bar.objectName(), QStringLiteral("MessageBar"));
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(bar.parentWidget(), nullptr);
    EXPECT_EQ(bar.windowType(), Qt::Tool);
    EXPECT_TRUE(bar.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(bar.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(bar.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(bar.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(bar.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(bar.windowOpacity(), 0.0);
    EXPECT_EQ(bar.getMessageType(), 0);

    ASSERT_NE(bar.layout(), nullptr);
    EXPECT_EQ(bar.layout()->objectName(), QStringLiteral("verticalLayout"));
    EXPECT_EQ(bar.layout()->sizeConstraint(), QLayout::SetFixedSize);
    auto* frame = bar.findChild<QFrame*>(QStringLiteral("m_Frame"));
    ASSERT_NE(frame, nullptr);
    for (const char* name : {"m_pixmap", "m_Title", "m_Contents"}) {
        ASSERT_NE(label(bar, name), nullptr) << name;
        EXPECT_EQ(label(bar, name)->parentWidget(), frame) << name;
    }
    EXPECT_TRUE(label(bar, "m_Title")->font().bold());
    EXPECT_TRUE(title(bar).isEmpty());
    EXPECT_EQ(bar.getMessageText(), L"m_Contents");
}

// The done-when check of the bar: type 2 is the warning look.
TEST_F(MessageBarWithTimerQWidgetTest, MessageTypesSetTitleAndStyleClass)
{
    MessageBarWithTimerQWidget bar;
    const struct {
        int type;
        const char* title;
        const char* isType;
    } looks[] = {
        {1, "Failure", "error"}, {2, "Warning", "warning"},         {3, "Success", "success"},
        {4, "Tip", "tip"},       {5, "Information", "information"},
    };
    for (const auto& look : looks) {
        bar.setMessageType(look.type);
        EXPECT_EQ(bar.getMessageType(), look.type);
        EXPECT_EQ(title(bar), QLatin1String(look.title)) << look.type;
        EXPECT_EQ(isType(bar), QLatin1String(look.isType)) << look.type;
    }

    bar.setMessageType(2);
    for (int other : {0, 6, -1}) {
        bar.setMessageType(other);
        EXPECT_EQ(bar.getMessageType(), other);
        EXPECT_EQ(title(bar), QStringLiteral("Warning"));
        EXPECT_EQ(isType(bar), QStringLiteral("warning"));
    }
}

TEST_F(MessageBarWithTimerQWidgetTest, StyleRulesOfTheNewTypeApplyAtOnce)
{
    MessageBarWithTimerQWidget bar;
    kvon::uiplatform::styles::StyleSheetReaderTestAccess::ApplyStyle(messageBarStyleFolder(), &bar,
                                                                     L"MessageBarWithTimer.qss", std::wstring());
    ASSERT_FALSE(bar.styleSheet().isEmpty());
    bar.ensurePolished();
    QLabel* titleLabel = label(bar, "m_Title");
    const auto titleColour = [titleLabel] { return titleLabel->palette().color(titleLabel->foregroundRole()); };

    bar.setMessageType(1);
    const QColor error = titleColour();
    bar.setMessageType(2);
    const QColor warning = titleColour();
    EXPECT_NE(error, warning);
    bar.setMessageType(1);
    EXPECT_EQ(titleColour(), error);
}

TEST_F(MessageBarWithTimerQWidgetTest, RichTextIsWrappedAndPlainTextGrowsTheBar)
{
    MessageBarWithTimerQWidget bar;
    QLabel* contents = label(bar, "m_Contents");
    bar.setMessageText(L"<b>Saved</b> the design");
    EXPECT_TRUE(contents->wordWrap());
    EXPECT_EQ(bar.getMessageText(), L"<b>Saved</b> the design");

    bar.setMessageText(L"short");
    EXPECT_FALSE(contents->wordWrap());
    const int shortWidth = bar.width();
    bar.setMessageText(L"a much longer plain message that needs far more room than the short one");
    EXPECT_FALSE(contents->wordWrap());
    EXPECT_GT(bar.width(), shortWidth); // the fixed-size bar took its new size at once
    EXPECT_EQ(bar.size(), bar.sizeHint());
}

TEST_F(MessageBarWithTimerQWidgetTest, PlacementsOverTheMainWindow)
{
    QMainWindow mainWindow;
    mainWindow.setCentralWidget(new QWidget);
    mainWindow.setGeometry(100, 50, 600, 400);
    auto bar = std::make_unique<MessageBarWithTimerQWidget>();
    EXPECT_EQ(bar->parentWidget(), &mainWindow);
    EXPECT_TRUE(bar->isWindow());
    EXPECT_EQ(bar->windowOpacity(), 0.0);
    bar->setMessageText(L"placed");
    const QSize size = bar->sizeHint();
    const QPoint origin = mainWindow.pos();
    const int areaHeight = mainWindow.centralWidget()->height();

    const struct {
        int horizontal;
        int vertical;
        int x;
        int y;
    } cases[] = {
        {2, 1, origin.x() + 600 - size.width() - 10 + 1, origin.y() + 100 + 16}, // defaults
        {1, 0, origin.x() + 10 + 1, origin.y() + areaHeight / 2 + 16},
        {0, 2, origin.x() + (600 - size.width()) / 2 + 1, origin.y() + areaHeight - 1 - size.height() + 16},
        {7, 9, origin.x() + (600 - size.width()) / 2 + 1, origin.y() + areaHeight - 1 - size.height() + 16},
    };
    bool defaults = true;
    for (const auto& c : cases) {
        if (!defaults) {
            bar->setHorizontalPlacement(c.horizontal);
            bar->setVerticalPlacement(c.vertical);
        }
        defaults = false;
        bar->updatePosition();
        EXPECT_EQ(bar->pos(), QPoint(c.x, c.y)) << c.horizontal << "/" << c.vertical;
    }
}

TEST_F(MessageBarWithTimerQWidgetTest, FullScreenMainWindowLiftsABottomBarByTheTitleBar)
{
    QMainWindow mainWindow;
    mainWindow.setCentralWidget(new QWidget);
    auto bar = std::make_unique<MessageBarWithTimerQWidget>();
    bar->setHorizontalPlacement(0);
    bar->setVerticalPlacement(2);
    mainWindow.show();
    QApplication::processEvents();
    bar->updatePosition();
    const int normalY = bar->pos().y() - mainWindow.pos().y() - mainWindow.centralWidget()->height();

    mainWindow.showFullScreen();
    ASSERT_TRUE(oriv::test::waitFor([&] { return mainWindow.isFullScreen(); }));
    QApplication::processEvents();
    bar->updatePosition();
    const int fullY = bar->pos().y() - mainWindow.pos().y() - mainWindow.centralWidget()->height();
    EXPECT_EQ(normalY - fullY, mainWindow.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &mainWindow));
}

TEST_F(MessageBarWithTimerQWidgetTest, FollowsTheMainWindowThroughTheFilter)
{
    kvon::installMessageBarFilter();
    {
        QMainWindow mainWindow;
        mainWindow.setCentralWidget(new QWidget);
        mainWindow.setGeometry(100, 50, 600, 400);
        mainWindow.show();
        auto bar = std::make_unique<MessageBarWithTimerQWidget>();
        bar->setHorizontalPlacement(0);
        bar->setVerticalPlacement(2);
        bar->updatePosition();
        bar->fadingEffect().setFadeInDuration(0);
        bar->fadingEffect().setVisible(true);
        const QPoint before = bar->pos();
        const QPoint offset = before - mainWindow.pos();

        mainWindow.move(mainWindow.pos() + QPoint(40, 30));
        EXPECT_TRUE(oriv::test::waitFor([&] { return bar->pos() == mainWindow.pos() + offset; }));
        mainWindow.resize(700, 500);
        EXPECT_TRUE(oriv::test::waitFor([&] { return bar->pos() == mainWindow.pos() + offset + QPoint(50, 100); }));
    }
    kvon::removeMessageBarFilter();
}

TEST_F(MessageBarWithTimerQWidgetTest, WithoutMainWindowItStaysWhereItIsAndStillFades)
{
    MessageBarWithTimerQWidget bar;
    bar.move(33, 44);
    bar.updatePosition();
    EXPECT_EQ(bar.pos(), QPoint(33, 44));

    kvon::uiplatform::qt::UIPlatformFadingEffect& fading = bar.fadingEffect();
    fading.setFadeInDuration(20);
    fading.setFadeOutDuration(20);
    fading.setTimeOutDuration(20);
    fading.setVisible(true);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(oriv::test::waitFor([&] { return bar.windowOpacity() == 1.0; }));
    EXPECT_TRUE(oriv::test::waitFor([&] { return !bar.isVisible(); }));
    EXPECT_EQ(bar.windowOpacity(), 0.0);
}

TEST_F(MessageBarWithTimerQWidgetTest, BarGoesWithItsMainWindow)
{
    kvon::installMessageBarFilter();
    auto mainWindow = std::make_unique<QMainWindow>();
    QPointer<MessageBarWithTimerQWidget> bar = new MessageBarWithTimerQWidget;
    EXPECT_EQ(kvon::MessageBarWithTimerQWidgetEventFilter::Instance()->mainWindowGeometryChanged.size(), 1u);
    mainWindow.reset();
    EXPECT_TRUE(bar.isNull());
    EXPECT_EQ(kvon::MessageBarWithTimerQWidgetEventFilter::Instance()->mainWindowGeometryChanged.size(), 0u);
    kvon::removeMessageBarFilter();
}

} // namespace
