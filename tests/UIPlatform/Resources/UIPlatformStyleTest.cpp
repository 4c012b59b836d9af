#include <UIPlatform/Resources/UIPlatformStyle.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QMainWindow>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace kvon {
namespace uiplatform {
namespace {

int transientHint(const QStyle& style, const QWidget* widget)
{
    const QStyleOption option(1);
    return style.styleHint(QStyle::SH_ScrollBar_Transient, &option, widget);
}

TEST(UIPlatformStyleTest, IsFusionWithEveryOtherHintPassedOn)
{
    oriv::test::app();
    UIPlatformStyle style;
    ASSERT_TRUE(style.baseStyle());
    EXPECT_EQ(style.baseStyle()->objectName().toLower(), "fusion");

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    for (QStyle::StyleHint hint : {QStyle::SH_DialogButtonLayout, QStyle::SH_Menu_SubMenuPopupDelay,
                                   QStyle::SH_ItemView_ActivateItemOnSingleClick, QStyle::SH_ScrollBar_ContextMenu})
        EXPECT_EQ(style.styleHint(hint), fusion->styleHint(hint)) << hint;
}

TEST(UIPlatformStyleTest, TransientScrollBarsFollowAncestorsUpToTheWindow)
{
    oriv::test::app();
    UIPlatformStyle style;
    QMainWindow mainWindow;
    auto* central = new QWidget(&mainWindow);
    auto* dialog = new QDialog(&mainWindow);
    auto* frame = new QFrame(dialog);
    auto* area = new QScrollArea(frame);

    EXPECT_EQ(transientHint(style, area), 0);
    EXPECT_EQ(transientHint(style, nullptr), 0);

    // The main window decides for what is inside it, not for its dialog.
    UIPlatformStyle::EnableTransientScrollbars(&mainWindow);
    EXPECT_EQ(transientHint(style, &mainWindow), 1);
    EXPECT_EQ(transientHint(style, central), 1);
    EXPECT_EQ(transientHint(style, area), 0);

    UIPlatformStyle::EnableTransientScrollbars(frame);
    EXPECT_EQ(transientHint(style, area), 1);
    EXPECT_EQ(transientHint(style, dialog), 0);

    frame->setProperty("useTransientScrollbars", false);
    EXPECT_EQ(transientHint(style, area), 0);
    UIPlatformStyle::EnableTransientScrollbars(dialog);
    EXPECT_EQ(transientHint(style, area), 1);

    UIPlatformStyle::EnableTransientScrollbars(nullptr);
}

// Puts the application's style back however the test ends.
class UIPlatformStyleRestorer {
public:
    UIPlatformStyleRestorer() : m_name(QApplication::style()->objectName()) {}
    ~UIPlatformStyleRestorer() { QApplication::setStyle(QStyleFactory::create(m_name)); }

private:
    QString m_name;
};

TEST(UIPlatformStyleTest, UsesTransientScrollbarsAsksTheApplicationStyle)
{
    oriv::test::app();
    QMainWindow mainWindow;
    auto* dialog = new QDialog(&mainWindow);
    auto* area = new QScrollArea(dialog);
    UIPlatformStyle::EnableTransientScrollbars(&mainWindow);

    {
        const UIPlatformStyleRestorer restorer;
        QApplication::setStyle(new UIPlatformStyle);
        EXPECT_FALSE(UIPlatformStyle::UsesTransientScrollbars(area));
        UIPlatformStyle::EnableTransientScrollbars(dialog);
        EXPECT_TRUE(UIPlatformStyle::UsesTransientScrollbars(area));
        EXPECT_TRUE(UIPlatformStyle::UsesTransientScrollbars(dialog));
    }
    // Plain Fusion has no transient scroll bars, whatever the property says.
    EXPECT_FALSE(UIPlatformStyle::UsesTransientScrollbars(area));
}

} // namespace
} // namespace uiplatform
} // namespace kvon
