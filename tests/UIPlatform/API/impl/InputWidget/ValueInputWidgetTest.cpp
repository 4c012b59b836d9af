// The ready-made input windows: the numeric single edit bound to a tool's
// source, target and lock (units, precision, the lock on Return, the
// caller's range), and the point input judged while typing.

#include "UIPlatform/API/service/ServiceTestSupport.h"

#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetField.h>
#include <UIPlatform/API/impl/InputWidget/Point2DInputWidget.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QApplication>
#include <QTest>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::SimpleValidator;
using kvon::uiplatform::inputwidget::Point2DInputWidget;
using kvon::uiplatform::inputwidget::SingleEditInputWidgetForDouble;

// Every test here needs the service running, so it is initialized with the test's resources after
// the base set-up.
class ValueInputWidgetTest : public oriv::test::service::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        initialize(resources());
    }
};

// Looks through the whole tree of child widgets by type, as the line edit lies somewhere inside
// the editor's Qt widget.
kvon::uiplatform::qt::QElideLineEdit* valueInputTestEdit(const kvon::uiplatform::widget::Widget& editor)
{
    return editor.getQWidget()->findChild<kvon::uiplatform::qt::QElideLineEdit*>();
}

// Types into the editor as the user does, then presses Return.
void valueInputTestType(const kvon::uiplatform::widget::Widget& editor, const QString& text, bool andReturn)
{
    auto* edit = valueInputTestEdit(editor);
    // With everything selected, the first key replaces the old text instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (andReturn)
        QTest::keyClick(edit, Qt::Key_Return);
}

TEST_F(ValueInputWidgetTest, DoubleWidgetShowsTheSourceInDisplayUnits)
{
    // Set before the widget is created, so that its unit text and first value are already in
    // millimetres.
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Millimeter);
    Property source(nullptr, "offset", Dom(1.5));
    Property target(nullptr, "typed", Property::ReadWrite);
    auto widget = SingleEditInputWidgetForDouble::Create(&source, &target, kvon::UT_Length, false, nullptr, {}, {});
    const int precision = kvon::UnitsManager::getPrecision(kvon::UT_Length);
    EXPECT_EQ(widget->getName(), "offset");
    EXPECT_EQ(widget->getPostfix(), kvon::uiplatform::service::UIPlatform::GetTrUnitString(kvon::UOM_Millimeter, true));
    // The source holds metres: 1.5 m is shown as 1500.
    EXPECT_EQ(std::stod(widget->getValue()), 1500.0);
    EXPECT_EQ(std::stod(widget->getDisplayValue()), 1500.0);
    // Gives 1234.56789 mm, which has enough decimals to tell the two texts apart. With a precision
    // of 2 the edit text reads 1234.56789, and the shown text has at most two decimals.
    source.setValue(Dom(1.23456789));
    // Edit text has three decimals more than the shown text.
    const auto decimals = [](const std::string& text) {
        // Accepts a point or a comma, as the decimal sign may follow the locale.
        const auto dot = text.find_first_of(".,");
        return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    };
    EXPECT_LE(decimals(widget->getDisplayValue()), precision);
    EXPECT_EQ(decimals(widget->getValue()), precision + 3);

    // Typed in millimetres, stored in metres.
    valueInputTestType(*widget->editor(), QStringLiteral("250"), true);
    // 250 mm divided by 1000 gives 0.25, so the typed text is converted back before it is stored.
    EXPECT_DOUBLE_EQ(target.getValue().asDouble(0), 0.25);

    auto plain = SingleEditInputWidgetForDouble::Create(&source, nullptr, kvon::UT_Dimensionless, true, nullptr, {}, {});
    EXPECT_EQ(plain->getPostfix(), "");
    // The unit setting is static and outlives this test's widgets, so it is put back to metres for
    // whatever runs next.
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
}

TEST_F(ValueInputWidgetTest, TypedValueAndReturnLockTheField)
{
    Property source(nullptr, "length", Dom(3.0));
    Property target(nullptr, "typed", Property::ReadWrite);
    Property lock(nullptr, "lock", Dom(false));
    auto widget =
        SingleEditInputWidgetForDouble::Create(&source, &target, kvon::UT_Dimensionless, true, &lock, {}, {});
    // Handing over a lock property is what makes the field lockable here.
    ASSERT_TRUE(widget->getLockable());

    // Return without an edit neither locks nor stops at the field.
    bool handled = false;
    // The signal is raised directly, with no text typed first, so that only the "nothing edited"
    // case is tested.
    widget->field()->returnPressed.emit(true, handled);
    EXPECT_FALSE(handled);
    // The fallback is the wrong answer on purpose: a lock that no longer holds a bool would read
    // as true and fail. The check for true further down uses false in the same way.
    EXPECT_FALSE(lock.getValue().asBool(true));

    valueInputTestType(*widget->editor(), QStringLiteral("12"), true);
    // One Return after an edit writes the target, locks the field and sets the lock property, in
    // step with each other.
    EXPECT_DOUBLE_EQ(target.getValue().asDouble(0), 12.0);
    EXPECT_TRUE(widget->getLocked());
    EXPECT_TRUE(lock.getValue().asBool(false));

    // The next keystroke frees the value again.
    QTest::keyClick(valueInputTestEdit(*widget->editor()), Qt::Key_3);
    EXPECT_FALSE(widget->getLocked());
    EXPECT_FALSE(lock.getValue().asBool(true));
}

TEST_F(ValueInputWidgetTest, RejectedTextShowsErrorsAndDoesNotLock)
{
    Property source(nullptr, "length", Dom(3.0));
    Property target(nullptr, "typed", Property::ReadWrite);
    Property lock(nullptr, "lock", Dom(false));
    auto positive = SimpleValidator::Create([](const Dom& v) { return v.asDouble(0) > 0; }, "must be positive", true);
    // The range of -1000 to 1000 lets "-5" through as text, so the rejection below can only come
    // from the validator; the default range does not accept a negative number.
    auto widget = SingleEditInputWidgetForDouble::Create(&source, &target, kvon::UT_Dimensionless, true, &lock, {},
                                                         {positive}, -1000.0, 1000.0);
    valueInputTestType(*widget->editor(), QStringLiteral("-5"), true);
    EXPECT_EQ(widget->field()->getMarker(), 4);
    EXPECT_FALSE(widget->getLocked());
    // The target was never given a value, so the fallback 0 comes back; a commit would have left
    // -5.
    EXPECT_DOUBLE_EQ(target.getValue().asDouble(0), 0.0);
}

TEST_F(ValueInputWidgetTest, TextRangeIsTheCallers)
{
    Property source(nullptr, "offset", Dom(0.0));
    // Empty text counts as acceptable, so a user may clear the edit.
    const struct {
        const char* text;
        bool acceptable;
    } cases[] = {{"-5", true}, {"99", true}, {"500", false}, {"", true}};
    auto ranged =
        SingleEditInputWidgetForDouble::Create(&source, nullptr, kvon::UT_Dimensionless, true, nullptr, {}, {}, -100, 100);
    for (const auto& c : cases) {
        // validate() takes the text and the cursor position by reference and may change them, so
        // each case works on its own copies.
        QString text = QString::fromLatin1(c.text);
        int position = text.size();
        // Anything but Acceptable counts as a refusal, so it does not matter whether "500" is
        // judged invalid or merely unfinished.
        EXPECT_EQ(ranged->qValidator()->validate(text, position) == QValidator::Acceptable, c.acceptable) << c.text;
    }
    // Callers that give no range keep the one they had.
    auto unranged = SingleEditInputWidgetForDouble::Create(&source, nullptr, kvon::UT_Dimensionless, true, nullptr, {}, {});
    QString negative = QStringLiteral("-5");
    int position = 2;
    EXPECT_NE(unranged->qValidator()->validate(negative, position), QValidator::Acceptable);
}

TEST_F(ValueInputWidgetTest, PointIsJudgedWhileTypingAndCommittedOnReturn)
{
    Point2DInputWidget widget(nullptr, kvon::Vec<2, double>(1.0, 2.0), "pt");
    // The editor's name is the widget's name plus a suffix, and the field takes its name from the
    // x editor.
    EXPECT_EQ(widget.xEditor()->getName(), "pt_x");
    EXPECT_EQ(widget.field()->getName(), "pt_x");
    Property target(nullptr, "target", Property::ReadWrite);
    // The validator gets the whole point, not a single coordinate, and reads x out of it.
    auto inRange =
        SimpleValidator::Create([](const Dom& v) { return Point2DInputWidget::ReadPoint(v)[0] <= 100; }, "too far", true);
    widget.bindValueTarget(&target, {inRange});

    // A rejected x shows at once, before any commit.
    auto* x = valueInputTestEdit(*widget.xEditor());
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("500"));
    EXPECT_EQ(widget.field()->getMarker(), 4);
    // Removing one digit turns 500 into 50, which is within 100, so the mark goes away with the
    // keystroke and no Return.
    QTest::keyClick(x, Qt::Key_Backspace);
    EXPECT_EQ(widget.field()->getMarker(), 0);

    // Leaving the editor commits the text as the user typed it.
    valueInputTestType(*widget.xEditor(), QStringLiteral("7"), false);
    // Called directly in place of a loss of focus. The 7 is now held by the editor, while the
    // widget's point keeps x = 1.
    widget.xEditor()->onTextChanged("7");
    EXPECT_EQ(widget.getValue()[0], 1.0) << "committed into the editors only";
    // Return in the y editor commits the whole point, so the 7 waiting in the x editor goes along
    // with the 8.
    valueInputTestType(*widget.yEditor(), QStringLiteral("8"), true);
    EXPECT_EQ(widget.getValue()[0], 7.0);
    EXPECT_EQ(widget.getValue()[1], 8.0);
    EXPECT_EQ(Point2DInputWidget::ReadPoint(target.getValue())[1], 8.0);

    // A new point from the source replaces what was typed.
    Property source(nullptr, "mouse", Point2DInputWidget::WritePoint(kvon::Vec<2, double>(3, 4)));
    widget.bindValueSource(&source, 2, 5, {});
    // Leaves a 9 waiting in the x editor, which the new source value has to override both in the
    // point and in the editor's text.
    widget.xEditor()->onTextChanged("9");
    source.setValue(Point2DInputWidget::WritePoint(kvon::Vec<2, double>(5, 6)));
    EXPECT_EQ(widget.getValue()[0], 5.0);
    EXPECT_EQ(std::stod(widget.xEditor()->getValue()), 5.0);
}

TEST_F(ValueInputWidgetTest, PointReadsOnlyTwoElementArrays)
{
    // Anything that is not an array reads as the zero point.
    EXPECT_EQ(Point2DInputWidget::ReadPoint(Dom("x"))[0], 0.0);
    Dom three = Dom::Array();
    for (int i = 0; i < 3; ++i)
        three.append(Dom(i + 1));
    // Were the first two elements of a longer array used, this would be 2; the 0 shows that a
    // wrong length voids the whole array.
    EXPECT_EQ(Point2DInputWidget::ReadPoint(three)[1], 0.0);
    Dom mixed = Dom::Array();
    mixed.append(Dom("a"));
    mixed.append(Dom(4.5));
    // With the right length each element is read by itself: the text becomes 0 and the number
    // beside it is kept.
    EXPECT_EQ(Point2DInputWidget::ReadPoint(mixed)[0], 0.0);
    EXPECT_EQ(Point2DInputWidget::ReadPoint(mixed)[1], 4.5);
}

} // namespace
