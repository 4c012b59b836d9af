/*
 * Connects a numeric text input to a source and a target property, converting units on the way in
 * and back on the way out. Create builds the widget, completes both handler lists, installs the
 * validator, then binds source, target and lock. A source value runs through the handlers and ends
 * in a formatter; typed text starts in a parser and then runs through the handlers. Formatters,
 * parser and validator all use the application's locale.
 */
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>

#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/Validators.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Properties/NumberFormatter.h>
#include <Oriv_Platform/Properties/NumberParser.h>
#include <Oriv_Platform/Properties/UnitChanger.h>
#include <Oriv_Platform/Units/LocaleSettings.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QValidator>

namespace kvon::uiplatform::inputwidget {

using kvon::Platform::Properties::NumberFormatter;
using kvon::Platform::Properties::NumberParser;
using kvon::Platform::Properties::UnitChanger;

// Defined here, where QValidator is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
SingleEditInputWidgetForDouble::~SingleEditInputWidgetForDouble() = default;

void SingleEditInputWidgetForDouble::setupUi(const std::string& title, const std::string& value,
                                             const std::string& name)
{
    // The base setup goes first, because the next line already dereferences the editor.
    SingleEditInputWidget::setupUi(title, value, name);
    editor()->setValidator(qt::Validators::Double);
}

std::shared_ptr<SingleEditInputWidgetForDouble>
SingleEditInputWidgetForDouble::Create(Property* source, Property* target, kvon::UnitType unitType, bool noPostfix,
                                       Property* lock, const Handlers& sourceHandlers,
                                       const Handlers& targetHandlers, double minimum, double maximum)
{
    Handlers sourceList = sourceHandlers;
    Handlers targetList = targetHandlers;
    const kvon::Unit displayUnit = service::UIPlatform::GetUnit(unitType);
    if (unitType != kvon::UT_Dimensionless) {
        const kvon::Unit defaultUnit = kvon::UnitConverter::GetDefaultUnit(unitType, kvon::UC_Metric);
        // Equal units need no changer. Otherwise, with centimetres as default and inches on
        // display, a source value of 2.54 is shown as 1, and a typed 1 reaches the target as 2.54.
        if (defaultUnit != displayUnit) {
            auto toDisplay = std::make_shared<UnitChanger>(defaultUnit, displayUnit);
            toDisplay->convertArrays = true;
            // In front of the caller's handlers, so the source handlers work on display units. The
            // target's changer also goes in front, so the target handlers already see default
            // units.
            sourceList.insert(sourceList.begin(), toDisplay);
            targetList.insert(targetList.begin(), std::make_shared<UnitChanger>(displayUnit, defaultUnit));
        }
    }
    const std::string value = source ? source->getValue().asString("") : std::string();
    const std::string name = source ? source->getName() : std::string();
    auto widget = std::make_shared<SingleEditInputWidgetForDouble>(nullptr, value, name, std::wstring());
    widget->setPostfix(noPostfix ? std::string() : service::UIPlatform::GetTrUnitString(displayUnit, true));
    // The range is checked against the text as typed, so it counts in display units, before any
    // conversion for the target.
    widget->m_qValidator = std::make_unique<qt::Validators::DoubleValidatorWithEmpty>(
        minimum, maximum, nullptr, NumberParser(kvon::LocaleSettings::AppLocale(), 23));
    widget->setQValidator(widget->m_qValidator.get());
    if (source) {
        const int precision = kvon::UnitsManager::getPrecision(unitType);
        // The text being edited carries three more digits than the one shown: a unit precision of
        // 2 gives 5 here, so starting an edit loses less of the value.
        widget->bindValueSource(source, precision, precision + 3, sourceList);
    }
    if (target)
        widget->bindValueTarget(target, targetList);
    if (lock) {
        widget->setLockable(true);
        lock->bind(widget->locked().get(), true);
    }
    return widget;
}

void SingleEditInputWidgetForDouble::bindValueSource(Property* source, int displayPrecision, int editPrecision,
                                                     const Handlers& handlers)
{
    if (!source)
        return;
    auto display = std::make_shared<NumberFormatter>(kvon::LocaleSettings::AppLocale());
    display->precision = displayPrecision;
    display->fixedDecimals = false;
    auto edit = std::make_shared<NumberFormatter>(kvon::LocaleSettings::AppLocale());
    edit->precision = editPrecision;
    edit->fixedDecimals = false;
    // Both chains share the handlers and differ only in the formatter. It must come last: it turns
    // the number into text, and the unit changers before it need a number.
    Handlers toValue = handlers;
    toValue.push_back(edit);
    Handlers toDisplay = handlers;
    toDisplay.push_back(display);
    source->bindOneWay(editor()->value().get(), true, toValue);
    source->bindOneWay(editor()->displayValue().get(), true, toDisplay);
}

void SingleEditInputWidgetForDouble::bindValueTarget(Property* target, const Handlers& handlers)
{
    if (!target)
        return;
    auto parser = std::make_shared<NumberParser>(kvon::LocaleSettings::AppLocale(), 23);
    parser->mode = 22;
    // The parser leads the chain, since the unit changers behind it work on numbers, not on typed
    // text.
    Handlers chain{parser};
    chain.insert(chain.end(), handlers.begin(), handlers.end());
    {
        // A throwaway property takes the value through the same chain while the markers are
        // evaluated, before the real target is bound. The unbind must stay inside this scope, or
        // value() would be left bound to a destroyed property.
        Property evaluation(nullptr, "evaluationProperty", Property::ReadWrite);
        value()->bindOneWay(&evaluation, false, chain);
        evaluateAllMarkers(true);
        value()->unbind(&evaluation);
    }
    value()->bindOneWay(target, false, chain);
}

} // namespace kvon::uiplatform::inputwidget
