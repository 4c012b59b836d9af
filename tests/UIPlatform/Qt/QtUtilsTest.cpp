#include <UIPlatform/Qt/QtUtils.h>
#include <UIPlatform/Qt/StylizedDialog.h>

#include "common/TestSupport.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include <memory>

TEST(QtUtilsTest, GetMainWindowFindsTopLevelMainWindow)
{
    oriv::test::app();
    EXPECT_EQ(kvon::QtUtils::GetMainWindow(), nullptr);
    QWidget other;
    auto window = std::make_unique<QMainWindow>();
    EXPECT_EQ(kvon::QtUtils::GetMainWindow(), window.get());
    window.reset();
    EXPECT_EQ(kvon::QtUtils::GetMainWindow(), nullptr);
}

TEST(QtUtilsTest, StylizedDialogHasNoHelpButtonAndNoStyleWhileToggleOff)
{
    oriv::test::app();
    QWidget parent;
    kvon::StylizedDialog dialog(&parent, Qt::WindowContextHelpButtonHint | Qt::WindowTitleHint);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_TRUE(dialog.styleSheet().isEmpty());
}
