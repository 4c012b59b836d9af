#include <Studio/Features/Home/Impl/FlyoutMenuSortButtonImpl.h>

#include <common/TestSupport.h>

#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Widget/ButtonImpl.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

using kvon::FlyoutMenuSortButtonImpl;

namespace {

class FlyoutMenuSortButtonImplTest : public ::testing::Test {
protected:
    FlyoutMenuSortButtonImplTest()
    {
        oriv::test::app();
        button = std::make_unique<FlyoutMenuSortButtonImpl>("action_Home_SortByDate", "Date",
                                                             "Sort by modification date", L"", L"");
        button->setCheckable(true);
    }

    kvon::uiplatform::qt::QElidePushButton& push() const { return *button->getImpl()->button(); }
    bool ascendingShown() const { return push().property("SortDirectionAscending").toBool(); }
    bool descendingShown() const { return push().property("SortDirectionDescending").toBool(); }

    std::unique_ptr<FlyoutMenuSortButtonImpl> button;
};

TEST_F(FlyoutMenuSortButtonImplTest, StartsWithoutDirectionAndKeepsTheGivenTooltip)
{
    EXPECT_EQ(button->getSortDirection(), 0);
    EXPECT_TRUE(button->isIndicatorCleared());
    EXPECT_EQ(push().toolTip(), QStringLiteral("Sort by modification date"));
    EXPECT_EQ(push().objectName(), QStringLiteral("action_Home_SortByDate"));
}

TEST_F(FlyoutMenuSortButtonImplTest, AnUncheckedItemShowsNoArrowAndItsFirstTriggerKeepsTheDirection)
{
    button->setSortDirection(1, true);
    EXPECT_TRUE(button->isIndicatorCleared()) << "not checked";
    EXPECT_FALSE(ascendingShown());

    button->setChecked(true);
    EXPECT_EQ(button->toggleSortDirection(), 1);
    EXPECT_TRUE(ascendingShown());
    EXPECT_FALSE(descendingShown());
    EXPECT_FALSE(button->isIndicatorCleared());
    EXPECT_EQ(button->toggleSortDirection(), 2);
    EXPECT_FALSE(ascendingShown());
    EXPECT_TRUE(descendingShown());
    EXPECT_EQ(button->toggleSortDirection(), 1);
}

TEST_F(FlyoutMenuSortButtonImplTest, UncheckingClearsTheArrowAndKeepsTheStoredDirection)
{
    button->setChecked(true);
    button->setSortDirection(2, true);
    ASSERT_TRUE(descendingShown());
    button->setChecked(false);
    EXPECT_FALSE(ascendingShown());
    EXPECT_FALSE(descendingShown());
    EXPECT_TRUE(button->isIndicatorCleared());
    EXPECT_TRUE(push().icon().isNull());
    EXPECT_EQ(button->getSortDirection(), 2);
    // Checked again, the first trigger shows the stored direction.
    button->setChecked(true);
    EXPECT_EQ(button->toggleSortDirection(), 2);

    // Direction 0 shows nothing even while checked.
    button->setSortDirection(0, true);
    EXPECT_TRUE(button->isIndicatorCleared());
    EXPECT_FALSE(descendingShown());
}

TEST_F(FlyoutMenuSortButtonImplTest, ATooltipFormatNamesTheNextDirection)
{
    button->setChecked(true);
    button->setSortDirection(1, true);
    button->setToolTipTexts(QStringLiteral("%1 (%2)"), QStringLiteral("ascending"), QStringLiteral("descending"));
    EXPECT_EQ(push().toolTip(), QStringLiteral("Sort by modification date (descending)"));
    button->toggleSortDirection();
    EXPECT_EQ(push().toolTip(), QStringLiteral("Sort by modification date (ascending)"));
    // Any empty part leaves the tooltip as it is.
    button->setToolTipTexts(QString(), QStringLiteral("ascending"), QStringLiteral("descending"));
    EXPECT_EQ(push().toolTip(), QStringLiteral("Sort by modification date (ascending)"));
}

} // namespace
