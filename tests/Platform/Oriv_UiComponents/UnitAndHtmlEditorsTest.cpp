// The unit spin boxes keep base units while they show the display unit; the
// time edit gives and takes seconds; the HTML editor inserts attribute
// placeholders and reports its changes.

#include <common/TestSupport.h>

#include <Oriv_UiComponents/HtmlEditorWidget.h>
#include <Oriv_UiComponents/KvonTimeEdit.h>
#include <Oriv_UiComponents/LengthUnitSpinBox.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <cmath>

// Two readings of one box are compared: value() gives metres whatever unit is shown, while the
// qualified QDoubleSpinBox::value() gives the number on display.
TEST(UnitSpinBox, KeepsTheQuantityAcrossUnitsAndIgnoresNoUnit)
{
    oriv::test::app();
    kvon::LengthUnitSpinBox box;
    box.setDecimals(3);
    // A plain QDoubleSpinBox stops at 99.99 by default, short of the 100 feet shown below.
    box.setMaximum(1000000);
    box.setValue(30.48);
    EXPECT_EQ(box.suffix(), QStringLiteral(" m"));
    box.setUnit(kvon::UOM_Foot, kvon::UOM_None);
    EXPECT_EQ(box.unit(), kvon::UOM_Foot);
    EXPECT_DOUBLE_EQ(box.QDoubleSpinBox::value(), 100.0) << "shown in feet";
    EXPECT_NEAR(box.value(), 30.48, 1e-9) << "read in metres";
    // setValue takes metres even while feet are shown: 3.048 / 0.3048 = 10.
    box.setValue(3.048);
    EXPECT_NEAR(box.QDoubleSpinBox::value(), 10.0, 1e-9);

    // No unit, with no unit to fall back to: the box stays as it is.
    box.setUnit(kvon::UOM_None, kvon::UOM_None);
    EXPECT_EQ(box.unit(), kvon::UOM_Foot);
    // The second argument is the fallback, used when the first is no unit.
    box.setUnit(kvon::UOM_None, kvon::UOM_Meter);
    EXPECT_EQ(box.unit(), kvon::UOM_Meter);
    EXPECT_NEAR(box.value(), 3.048, 1e-9);
}

TEST(HtmlEditorWidget, InsertsTheChosenAttributesPlaceholderAtTheCursor)
{
    oriv::test::app();
    kvon::HtmlEditorWidget editor;
    QSignalSpy changed(&editor, &kvon::HtmlEditorWidget::textChanged);
    editor.setColumns({"NAME", "HEIGHT"}, {"Name", ""});
    auto* list = editor.findChild<QComboBox*>(QStringLiteral("htmlColumns"));
    ASSERT_TRUE(list);
    // Two attributes make three entries, because index 0 is taken by an entry that stands for no
    // attribute; the attributes start at 1.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(1), QStringLiteral("Name"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("HEIGHT")) << "no display name: the attribute's own";

    editor.setPlainText(QStringLiteral("<b></b>"));
    auto* text = editor.findChild<QPlainTextEdit*>(QStringLiteral("htmlText"));
    QTextCursor cursor = text->textCursor();
    // Position 3 lies just after the opening tag, so the placeholder has to land between the two
    // tags.
    cursor.setPosition(3);
    text->setTextCursor(cursor);
    // Setting the index from code does not emit activated, so the signal is raised by hand to act
    // as the user's choice of HEIGHT.
    Q_EMIT list->activated(2);
    EXPECT_EQ(editor.getText(), QStringLiteral("<b>{HEIGHT}</b>"));
    EXPECT_EQ(list->currentIndex(), 0);
    // Setting the text and inserting the placeholder each report at least one change.
    EXPECT_GE(changed.count(), 2);

    editor.setColumns({}, {});
    EXPECT_FALSE(list->isEnabled());
}

TEST(KvonTimeEdit, GivesAndTakesSecondsAndClampsToItsRange)
{
    oriv::test::app();
    kvon::KvonTimeEdit edit(nullptr, 15, 1);
    EXPECT_EQ(edit.displayFormat(), QStringLiteral("HH:mm:ss.zzz"));
    const struct {
        double in, out;
    } cases[] = {
        {90.5, 90.5}, {3725.25, 3725.25}, {0.0004, 0.0}, {-3.0, 0.0},
        {std::nan(""), 0.0}, {100000.0, 86399.999},
    };
    for (const auto& c : cases) {
        edit.setTimeInS(c.in);
        EXPECT_DOUBLE_EQ(edit.timeInS(), c.out) << c.in;
    }
    QSignalSpy changed(&edit, &QTimeEdit::timeChanged);
    edit.setTimeInS(12.0);
    // The edit still held the last table row's 86399.999, so 12.0 is a real change, and it is
    // reported once.
    EXPECT_EQ(changed.count(), 1);

    edit.setMaximumTimeInS(60.0);
    edit.setTimeInS(75.0);
    EXPECT_DOUBLE_EQ(edit.timeInS(), 60.0);

    // The display format follows the fields asked for: without hours and milliseconds only mm:ss
    // is left.
    kvon::KvonTimeEdit minutes(nullptr, kvon::KvonTimeEdit::Minutes | kvon::KvonTimeEdit::Seconds);
    EXPECT_EQ(minutes.displayFormat(), QStringLiteral("mm:ss"));
}
