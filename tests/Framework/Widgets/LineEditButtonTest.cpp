/*
 * Checks how a line edit makes room for its built-in button and when that button shows, and how a
 * field with a hideable unit loses its unit. Each test calls setters in sequence on one field and
 * reads back the style sheet, margins or button state, so later checks build on earlier calls. The
 * expected button width is computed from size hints, since it depends on the style in use.
 */
#include <Framework/Widgets/LineEditButton.h>
#include <Framework/Widgets/LineEditWithHideableUnit.h>

#include "../../common/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

using kvon::LineEditButton;

namespace {

class LineEditButtonTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    // The button's width as the field sizes it before it is shown.
    static int buttonWidth(const LineEditButton& field)
    {
        // The smaller hint wins, so the button is no wider than the field is high; the menu arrow
        // adds 8. Hints of 30 and 22 give 22, or 30 with an action.
        return qMin(field.button()->sizeHint().width(), field.sizeHint().height()) +
               (field.button()->actions().isEmpty() ? 0 : 8);
    }
};

TEST_F(LineEditButtonTest, StartsRightInsideAndRoundsItsCornersOnRequest)
{
    LineEditButton field;
    EXPECT_EQ(field.buttonPosition(), LineEditButton::RightInside);
    const int w = buttonWidth(field);
    EXPECT_EQ(field.styleSheet(), QStringLiteral(" QLineEdit { padding: 2px %1px 2px 2px; }").arg(w));

    const QString before = field.styleSheet();
    field.setRoundedCornerRadius(-1);
    field.setRoundedCornerRadius(0);
    EXPECT_EQ(field.styleSheet(), before);
    field.setRoundedCornerRadius(4);
    EXPECT_TRUE(field.styleSheet().contains(QStringLiteral(" border: 1px solid gray; border-radius: 4px;")));

    // A first action gives the button its menu arrow: 8 px more, and the padding with it.
    QAction action(QStringLiteral("One"), nullptr);
    field.addAction(&action);
    EXPECT_EQ(field.button()->actions().size(), 1);
    EXPECT_TRUE(field.styleSheet().contains(QStringLiteral("padding: 2px %1px 2px 2px;").arg(w + 8)));
    field.removeAction(&action);
    EXPECT_TRUE(field.button()->actions().isEmpty());
}

TEST_F(LineEditButtonTest, PositionAndVisibilityDecideWhetherTheButtonShows)
{
    LineEditButton field;
    field.resize(200, 24);
    // isVisible() is false for a child of a hidden parent, so the checks below need the field
    // shown.
    field.show();
    QSignalSpy clicked(&field, &LineEditButton::buttonClicked);
    QTest::mouseClick(field.button(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    field.setButtonVisible(true);
    field.setButtonPosition(LineEditButton::None);
    EXPECT_FALSE(field.button()->isVisible());
    field.setButtonPosition(LineEditButton::RightOutside);
    EXPECT_TRUE(field.button()->isVisible());
    // Outside the text area the button gets its room from the contents margin, so the style sheet
    // has no padding.
    EXPECT_GT(field.contentsMargins().right(), 0);
    EXPECT_EQ(field.styleSheet(), QStringLiteral(" QLineEdit { }"));

    field.setButtonVisible(false);
    // A resize must not bring the hidden button back.
    field.resize(220, 24);
    EXPECT_FALSE(field.button()->isVisible());
    // Position None wins: asking for a visible button does not show it until it has a place again.
    field.setButtonPosition(LineEditButton::None);
    field.setButtonVisible(true);
    EXPECT_FALSE(field.button()->isVisible());

    field.setButtonPosition(LineEditButton::LeftInside);
    EXPECT_TRUE(field.button()->isVisible());
    EXPECT_EQ(field.button()->x(), field.rect().left() + 1);
}

TEST_F(LineEditButtonTest, HidingTheUnitClearsTypeAndUnit)
{
    kvon::LineEditWithHideableUnit field(nullptr, kvon::UT_Length);
    field.setUnit(kvon::UOM_Foot);
    field.setUnitVisible(false);
    // Showing the unit again does not bring back the foot; initUnit() has to set type and unit
    // anew.
    field.setUnitVisible(true);
    EXPECT_EQ(field.unitType(), kvon::UT_None);
    EXPECT_EQ(field.unit(), kvon::UOM_None);
    field.initUnit(kvon::UT_Length, kvon::UOM_Meter);
    EXPECT_EQ(field.unitType(), kvon::UT_Length);
    EXPECT_EQ(field.unit(), kvon::UOM_Meter);
    EXPECT_TRUE(field.isUnitVisible());
}

} // namespace
