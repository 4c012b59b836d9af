// The four number controls with their real spin boxes: properties against
// the box (the range before the value, the stored value pushed again after
// a range change), a typed number committed once on Enter, Escape going
// back, an unfocused box ignoring the wheel, and a refused number put back
// with its reason in the error tip.

#include <UIPlatform/API/DoubleSpinBox.h>
#include <UIPlatform/API/LabeledDoubleSpinBox.h>
#include <UIPlatform/API/LabeledSpinBox.h>
#include <UIPlatform/API/SpinBox.h>
#include <UIPlatform/API/Qt/DoubleSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/LabeledDoubleSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/LabeledSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/SpinBoxQWidget.h>

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>

#include "ControlTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::SimpleValidator;
using kvon::uiplatform::controls::DoubleSpinBox;
using kvon::uiplatform::controls::LabeledDoubleSpinBox;
using kvon::uiplatform::controls::LabeledSpinBox;
using kvon::uiplatform::controls::SpinBox;
using kvon::uiplatform::qt::DoubleSpinBoxQWidget;
using kvon::uiplatform::qt::LabeledDoubleSpinBoxQWidget;
using kvon::uiplatform::qt::LabeledSpinBoxQWidget;
using kvon::uiplatform::qt::SpinBoxQWidget;
using oriv::test::controls::ActiveHost;
using oriv::test::controls::qtWidgetOf;
using oriv::test::tips::findTip;
using oriv::test::tips::tipText;

namespace {

class SpinBoxTest : public oriv::test::tips::TipTest {
protected:
    // Clicks into the box, selects its text and types `text`.
    template <typename Box>
    static void typeNumber(Box* box, const QString& text)
    {
        auto* edit = box->template findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(edit->selectedText(), edit->text()) << "a click selects the whole text";
        QTest::keyClicks(box, text);
    }
};

TEST_F(SpinBoxTest, DefaultsAndPropertiesReachTheBox)
{
    SpinBox spin;
    auto* box = qtWidgetOf<SpinBoxQWidget>(spin);
    EXPECT_EQ(spin.getType(), "SpinBox");
    EXPECT_EQ(spin.value(), spin.getProperty("value"));
    EXPECT_EQ(box->value(), 50);
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), 100);
    // An unset prefix is stored as null, while the typed getter turns that into an empty string.
    EXPECT_TRUE(spin.getPropertyValue("prefix").isNull());
    EXPECT_EQ(spin.getPrefix(), "");
    EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);

    spin.setSuffix(" m");
    EXPECT_EQ(box->suffix(), QStringLiteral(" m"));
    // The range never changes the stored value; the box shows it within the range.
    spin.setMaximum(40);
    // With the maximum at 40 the box can hold no more than 40, yet the property keeps 50. Raising
    // the maximum to 100 brings 50 back, which works only because the stored value is pushed
    // again: a Qt spin box does not remember what it clamped.
    EXPECT_EQ(spin.getValue(), 50);
    EXPECT_EQ(box->value(), 40);
    spin.setMaximum(100);
    EXPECT_EQ(box->value(), 50);
    spin.setEditable(false);
    EXPECT_FALSE(box->isEnabled());

    // The arguments run value, decimals, minimum, maximum, step, name. 2.5 and 0.25 fit within
    // three decimals, so no rounding by the box blurs the comparison.
    DoubleSpinBox decimal(2.5, 3, -1.0, 9.0, 0.25, "d");
    auto* dbox = qtWidgetOf<DoubleSpinBoxQWidget>(decimal);
    EXPECT_EQ(decimal.getType(), "DoubleSpinBox");
    EXPECT_EQ(decimal.getDecimals(), 3);
    EXPECT_EQ(dbox->decimals(), 3);
    EXPECT_DOUBLE_EQ(dbox->value(), 2.5);
    EXPECT_DOUBLE_EQ(dbox->singleStep(), 0.25);
}

TEST_F(SpinBoxTest, LabeledBoxesBindTitleAndFlags)
{
    LabeledSpinBox spin("Lanes", 2, 1, 8, 1, "lanes");
    auto* widget = qtWidgetOf<LabeledSpinBoxQWidget>(spin);
    EXPECT_EQ(widget->getTitle(), "Lanes");
    EXPECT_EQ(widget->getValue(), 2);
    EXPECT_EQ(widget->getMaximum(), 8);
    spin.setTitle("Lane count");
    EXPECT_EQ(widget->getTitle(), "Lane count");
    // For the labeled control the flag has to reach the title label too, as a dynamic property on
    // it, and not just the box.
    spin.setEditable(false);
    EXPECT_FALSE(widget->editable());
    EXPECT_FALSE(widget->titleLabel()->property("editable").toBool());
    spin.setEnabled(false);
    EXPECT_FALSE(widget->enabled());
    spin.setPrefix("n=");
    EXPECT_EQ(widget->getPrefix(), "n=");
    EXPECT_NO_THROW(spin.setPropertyValue("tag", Dom("x")));

    LabeledDoubleSpinBox milk("Milk", 3.0, 2, 0.0, 25.0, 0.5, "milk");
    auto* dwidget = qtWidgetOf<LabeledDoubleSpinBoxQWidget>(milk);
    EXPECT_EQ(milk.getType(), "LabeledDoubleSpinBox");
    EXPECT_EQ(dwidget->getDecimals(), 2);
    milk.setDecimals(1);
    EXPECT_EQ(dwidget->getDecimals(), 1);
    // With one decimal the box cannot show 7.25 exactly. getValue() must still give 7.25, so the
    // rounded number in the box may not flow back into the property.
    milk.setValue(7.25);
    EXPECT_DOUBLE_EQ(milk.getValue(), 7.25) << "the property keeps what the box rounds";
}

TEST_F(SpinBoxTest, TypedNumberIsCommittedOnceOnEnter)
{
    LabeledSpinBox spin("Lanes", 2, 1, 8, 1, "lanes");
    auto* widget = qtWidgetOf<LabeledSpinBoxQWidget>(spin);
    ActiveHost host(widget);
    std::vector<int> changes;
    // Listens on the main value itself, so the vector shows how often a commit happens as well as
    // what it carries.
    spin.value()->valueChanged.connect([&](const Property*, const Dom& v) { changes.push_back(int(v.asInt())); });

    typeNumber(widget->spinBox(), QStringLiteral("5"));
    EXPECT_TRUE(widget->titleLabel()->property("inputFocus").toBool());
    EXPECT_EQ(widget->spinBox()->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_TRUE(changes.empty()) << "nothing before editing finishes";
    QTest::keyClick(widget->spinBox(), Qt::Key_Return);
    EXPECT_EQ(changes, std::vector<int>{5});
    EXPECT_EQ(spin.getValue(), 5);
    // Leaving the box with the same value reports nothing more.
    host.other()->setFocus();
    // Qt signals the end of editing on Return and again when focus leaves. The second signal finds
    // 5 already stored and must not add another entry.
    EXPECT_EQ(changes, std::vector<int>{5});
    EXPECT_FALSE(widget->titleLabel()->property("inputFocus").toBool());

    // Escape goes back to the value at focus-in and reports nothing.
    host.other()->setFocus();
    // The click is a new focus-in with 5 in the box, so Escape discards the 7 and returns to 5,
    // not to the 2 the control was built with. Escape also gives up the focus.
    typeNumber(widget->spinBox(), QStringLiteral("7"));
    QTest::keyClick(widget->spinBox(), Qt::Key_Escape);
    EXPECT_EQ(widget->getValue(), 5);
    EXPECT_EQ(spin.getValue(), 5);
    EXPECT_FALSE(widget->spinBox()->hasFocus());
}

// Typed key by key, a number outside the range is kept whole, never cut to
// the digits the range allows ("200" to "2"), and Return refuses it: the
// range in words, the stored value shown again, nothing reported.
TEST_F(SpinBoxTest, OutOfRangeNumberIsRefusedWholeWithItsRange)
{
    LabeledDoubleSpinBox radius("Radius", 5.0, 2, 1.0, 15.0, 0.5, "radius");
    auto* dwidget = qtWidgetOf<LabeledDoubleSpinBoxQWidget>(radius);
    // The suffix is set on the widget, not through the control. It then appears both in the text
    // shown and in the range message, hence "5.00 m" and "1.00 m".
    dwidget->setSuffix(" m");
    LabeledSpinBox lanes("Lanes", 2, 1, 6, 1, "lanes");
    auto* iwidget = qtWidgetOf<LabeledSpinBoxQWidget>(lanes);
    ActiveHost host(dwidget);
    // Both boxes share one window, so host.other() can take the focus from either of them.
    host.window()->layout()->addWidget(iwidget);
    // One vector collects the reports of both controls, so a single emptiness check covers
    // whichever box the current case types into.
    std::vector<double> changes;
    radius.value()->valueChanged.connect([&](const Property*, const Dom& v) { changes.push_back(v.asDouble()); });
    lanes.value()->valueChanged.connect([&](const Property*, const Dom& v) { changes.push_back(v.asDouble()); });

    const QString radiusRange = QStringLiteral("Enter a value between 1.00 m and 15.00 m");
    // Several inputs start with digits that would be valid alone: "200" and "25" begin with 2,
    // "19" with 1, and "40" with 4, which fits 1..6. Cutting the input would therefore store a
    // wrong number silently. "-50" and "-2" need a minus sign accepted although both minimums are
    // 1, and "0" lies just below the minimum.
    const struct {
        QAbstractSpinBox* box;
        QString typed, shownAfter, message;
    } cases[] = {
        {dwidget->spinBox(), "200", "5.00 m", radiusRange}, {dwidget->spinBox(), "25", "5.00 m", radiusRange},
        {dwidget->spinBox(), "19", "5.00 m", radiusRange},  {dwidget->spinBox(), "-50", "5.00 m", radiusRange},
        {dwidget->spinBox(), "0", "5.00 m", radiusRange},   {iwidget->spinBox(), "-2", "2", "Enter a value between 1 and 6"},
        {iwidget->spinBox(), "40", "2", "Enter a value between 1 and 6"},
    };
    for (const auto& c : cases) {
        host.other()->setFocus();
        // Focus by Tab makes a Qt spin box select its whole text, so the typed characters replace
        // the old number. Moving the focus away beforehand makes this a fresh focus-in for
        // repeated cases on the same box.
        c.box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(c.box, c.typed);
        // Compares only the start of the text, because the suffix follows the number in the radius
        // box.
        EXPECT_TRUE(c.box->text().startsWith(c.typed)) << c.typed.toStdString() << " shown as " << c.box->text().toStdString();
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_EQ(c.box->text(), c.shownAfter) << c.typed.toStdString();
        EXPECT_EQ(QToolTip::text(), c.message) << c.typed.toStdString();
        // Leaving after the refusal ends editing a second time; by then the box holds the stored
        // value again, so there must still be nothing to report.
        host.other()->setFocus();
        EXPECT_TRUE(changes.empty()) << c.typed.toStdString();
    }
    EXPECT_DOUBLE_EQ(radius.getValue(), 5.0);
    EXPECT_EQ(lanes.getValue(), 2);

    // Left instead of Return: refused alike.
    dwidget->spinBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(dwidget->spinBox(), QStringLiteral("16"));
    host.other()->setFocus();
    EXPECT_EQ(dwidget->spinBox()->text(), QStringLiteral("5.00 m"));
    EXPECT_TRUE(changes.empty());
    // The message may come up a little after the focus has moved, so it is awaited for up to two
    // seconds. The last case left the lanes range in the tooltip, so an old text cannot satisfy
    // this wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == radiusRange; }, 2000));

    // A number in the range is taken as typed.
    dwidget->spinBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(dwidget->spinBox(), QStringLiteral("12.5"));
    QTest::keyClick(dwidget->spinBox(), Qt::Key_Return);
    // The vector was empty until here, so this also proves that the refused numbers were never
    // reported late.
    EXPECT_EQ(changes, std::vector<double>{12.5});
}

TEST_F(SpinBoxTest, UnfocusedBoxIgnoresTheWheel)
{
    SpinBox spin(10, 0, 100, 1, "s");
    auto* box = qtWidgetOf<SpinBoxQWidget>(spin);
    ActiveHost host(box);
    // 120 is one wheel notch in Qt's units. The event is sent straight to the box, so the box
    // itself has to decide by its focus: the same event does nothing first and gives 11 once
    // focused.
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_EQ(box->value(), 10);
    box->setFocus();
    QApplication::sendEvent(box, &wheel);
    EXPECT_EQ(box->value(), 11);
    EXPECT_EQ(spin.getValue(), 10) << "a wheel step is reported only when editing finishes";
    host.other()->setFocus();
    EXPECT_EQ(spin.getValue(), 11);
}

TEST_F(SpinBoxTest, RefusedNumberIsPutBackAndTheErrorTipSaysWhy)
{
    LabeledSpinBox spin("Lanes", 2, 1, 8, 1, "lanes");
    Property model(nullptr, "model", Dom(2));
    // 6 lies inside the box's own range 1..8, so the range check lets it through and the refusal
    // comes from the validator on the binding, which allows at most 4. Box, control and model must
    // then all agree on 2 again.
    spin.value()->bindOneWay(
        &model, false,
        SimpleValidator::Create([](const Dom& v) { return v.asInt() <= 4; }, "At most 4 lanes", true));
    auto* widget = qtWidgetOf<LabeledSpinBoxQWidget>(spin);
    ActiveHost host(widget);
    typeNumber(widget->spinBox(), QStringLiteral("6"));
    QTest::keyClick(widget->spinBox(), Qt::Key_Return);
    EXPECT_EQ(spin.getValue(), 2);
    EXPECT_EQ(widget->getValue(), 2);
    EXPECT_EQ(model.getValue().asInt(), 2);

    manager().showErrortip(&spin);
    ASSERT_NE(findTip<QWidget>("Errortip"), nullptr);
    EXPECT_EQ(tipText("Errortip"), QStringLiteral("At most 4 lanes"));

    // Focus leaves first so that the click in typeNumber is a new focus-in and selects the text. 3
    // passes both range and validator, which shows that a refusal does not block later commits.
    host.other()->setFocus();
    typeNumber(widget->spinBox(), QStringLiteral("3"));
    QTest::keyClick(widget->spinBox(), Qt::Key_Return);
    EXPECT_EQ(spin.getValue(), 3);
    EXPECT_EQ(model.getValue().asInt(), 3);
}

} // namespace
