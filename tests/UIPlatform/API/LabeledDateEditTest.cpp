// The labelled date edit with its real widget: the forms of "date" on
// screen, the user's edits back into the property (ISO text, null when
// cleared), Delete and Escape, the various-values state, the calendar, and
// the tooltip that an empty text does not replace.

#include <UIPlatform/API/LabeledDateEdit.h>
#include <UIPlatform/API/Qt/LabeledDateEditQWidget.h>

#include <Oriv_Platform/Properties/Property.h>

#include "ControlTestSupport.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using kvon::Dom;
using kvon::uiplatform::controls::LabeledDateEdit;
using kvon::uiplatform::qt::LabeledDateEditQWidget;
using oriv::test::controls::ActiveHost;
using oriv::test::controls::qtWidgetOf;

namespace {

using LabeledDateEditTest = oriv::test::tips::TipTest;

TEST_F(LabeledDateEditTest, DateFormsOnScreen)
{
    // A control made without a date starts blank, and its main value is the date property itself,
    // so value() and date() must compare equal.
    LabeledDateEdit edit;
    auto* widget = qtWidgetOf<LabeledDateEditQWidget>(edit);
    EXPECT_EQ(edit.getType(), "LabeledDateEdit");
    EXPECT_EQ(edit.value(), edit.date());
    EXPECT_EQ(edit.getDisplayFormat(), "dd-MMM-yyyy");
    EXPECT_EQ(widget->getDate(), "");

    // The rows run in turn on one control, so each must also clear what the row before it left.
    // 2015-02-29 blanks the field because 2015 is no leap year, 29.02.2016 because it is not ISO
    // text, and an array means various values even when it is empty.
    const struct {
        Dom date;
        const char* shown;
        bool various;
    } cases[] = {
        {Dom("2016-02-29"), "2016-02-29", false},
        {Dom("1997-07-16T19:20:30.45+01:00"), "1997-07-16", false},
        {Dom("2015-02-29"), "", false},
        {Dom("29.02.2016"), "", false},
        {Dom(), "", false},
        {Dom::Array(), "", true},
    };
    for (const auto& c : cases) {
        edit.setDate(c.date);
        EXPECT_EQ(widget->getDate(), c.shown) << c.shown;
        EXPECT_EQ(widget->getSpecialValueText() == QStringLiteral("Various values"), c.various) << c.shown;
    }
    // A real date has to replace the various-values state first, or the new format would have
    // nothing to show. The format changes only the text on screen; the property keeps its ISO
    // form.
    edit.setDate(Dom("2016-02-29"));
    edit.setDisplayFormat("yyyy/MM/dd");
    EXPECT_EQ(widget->dateEdit()->text(), QStringLiteral("2016/02/29"));
    EXPECT_EQ(edit.getDate().asString(), "2016-02-29");
}

TEST_F(LabeledDateEditTest, UserEditsReachTheProperty)
{
    LabeledDateEdit edit("Built", Dom("2001-01-05T08:00:00"), "", "built");
    // This format puts the day last, so End reaches the day section and Up turns 05 into 06.
    edit.setDisplayFormat("yyyy-MM-dd");
    auto* widget = qtWidgetOf<LabeledDateEditQWidget>(edit);
    ActiveHost host(widget);
    QDateEdit* dateEdit = widget->dateEdit();
    dateEdit->setFocus();
    // The last section (the day) steps up.
    QTest::keyClick(dateEdit, Qt::Key_End);
    QTest::keyClick(dateEdit, Qt::Key_Up);
    EXPECT_EQ(edit.getDate().asString(), "2001-01-06") << "the calendar date, not the date-time";

    QTest::keyClick(dateEdit, Qt::Key_Delete);
    EXPECT_TRUE(edit.getDate().isNull()) << "a cleared field stores null";
    EXPECT_EQ(widget->getDate(), "");

    // Any key but Delete and Escape empties the various-values state;
    // Escape brings back what the control set last.
    edit.setDate(Dom::Array());
    QTest::keyClick(dateEdit, Qt::Key_Left);
    // The text is one space and not empty, because Qt takes an empty special value text as none
    // and would show the minimum date.
    EXPECT_EQ(widget->getSpecialValueText(), QStringLiteral(" "));
    QTest::keyClick(dateEdit, Qt::Key_Escape);
    EXPECT_EQ(widget->getSpecialValueText(), QStringLiteral("Various values"));
}

TEST_F(LabeledDateEditTest, CalendarPicksADay)
{
    LabeledDateEdit edit("Built", Dom(""), "", "built");
    auto* widget = qtWidgetOf<LabeledDateEditQWidget>(edit);
    // Emitting the signal by hand runs the menu's handlers without opening a popup. With no date
    // stored, the calendar starts on today.
    Q_EMIT widget->calendarMenu()->aboutToShow();
    EXPECT_EQ(widget->calendarWidget()->selectedDate(), QDate::currentDate());
    // Emitting clicked does not by itself select the day in the calendar, so the last check shows
    // that the stored date is loaded when the menu is about to show.
    Q_EMIT widget->calendarWidget()->clicked(QDate(2020, 5, 17));
    EXPECT_EQ(edit.getDate().asString(), "2020-05-17");
    Q_EMIT widget->calendarMenu()->aboutToShow();
    EXPECT_EQ(widget->calendarWidget()->selectedDate(), QDate(2020, 5, 17));
}

TEST_F(LabeledDateEditTest, FlagsAndTooltip)
{
    LabeledDateEdit edit("Built", Dom("2020-01-01"), "First tip", "built");
    auto* widget = qtWidgetOf<LabeledDateEditQWidget>(edit);
    EXPECT_EQ(widget->toolTip(), QStringLiteral("First tip"));
    // The setter and the property are two ways in, and an empty text must leave the first tip
    // standing through both.
    EXPECT_FALSE(edit.setToolTip(""));
    edit.setPropertyValue("tooltip", Dom(""));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("First tip"));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(widget->dateEdit(), &enter);
    EXPECT_TRUE(widget->calendarButton()->property("calendarButtonVisible").toBool());
    edit.setEditable(false);
    EXPECT_TRUE(widget->dateEdit()->isReadOnly());
    // The same enter event that showed the button must now leave it hidden, since a read-only
    // field offers no calendar.
    QApplication::sendEvent(widget->dateEdit(), &enter);
    EXPECT_FALSE(widget->calendarButton()->property("calendarButtonVisible").toBool());
    edit.setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    edit.setTitle("Opened");
    EXPECT_EQ(widget->getTitle(), "Opened");
}

} // namespace
