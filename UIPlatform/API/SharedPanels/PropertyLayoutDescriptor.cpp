/*
 * Collects how one row is tied to a view-model property and then makes the tie. Some setters write
 * straight into the row configuration's properties and need a non-empty configuration; others fill
 * two handler lists, one for each direction. bind() looks the property up by the row's name and
 * hands each list to its own one-way value binding. checkShown() comes later, once the row has
 * been placed in a parent.
 */
#include "PropertyLayoutDescriptor.h"

#include "RowConfig.h"

#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Properties/IModificator.h>
#include <Oriv_Platform/Properties/IValidator.h>
#include <Oriv_Platform/Properties/SimpleWrappingValidator.h>
#include <Oriv_Platform/Properties/UnitChanger.h>
#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon {

using Platform::Properties::IValidator;
using Platform::Properties::Property;

PropertyLayoutDescriptor::PropertyLayoutDescriptor(std::shared_ptr<const RowConfig> rowConfig)
    : m_rowConfig(std::move(rowConfig))
{
}

PropertyLayoutDescriptor::~PropertyLayoutDescriptor() = default;

std::string PropertyLayoutDescriptor::propertyName() const
{
    return m_rowConfig ? m_rowConfig->name() : std::string();
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::setToolTip(const std::string& text)
{
    m_rowConfig->tooltip()->setValue(Dom(text));
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::setConfigurable(bool configurable)
{
    m_rowConfig->configurable()->setValue(Dom(configurable));
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::setDynamic(bool dynamic)
{
    m_rowConfig->dynamic()->setValue(Dom(dynamic));
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::setHidable(bool hideable)
{
    m_rowConfig->hideable()->setValue(Dom(hideable));
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::setEditable(bool editable, bool keepEditable)
{
    // With keepEditable the row's own flag stays in charge: bind() then neither lowers it nor ties
    // it to the model's editable property.
    m_rowConfig->editable()->setValue(Dom(editable));
    m_keepEditable = keepEditable;
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::setIgnored(bool ignored)
{
    m_ignored = ignored;
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::setNotBindabledWithModel(bool notBindable)
{
    m_notBindableWithModel = notBindable;
    return *this;
}

PropertyLayoutDescriptor&
PropertyLayoutDescriptor::addFormatter(const std::shared_ptr<Platform::Properties::IModificator>& formatter)
{
    m_toView.push_back(formatter);
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::addHandler(const HandlerPtr& handler, Direction direction,
                                                               bool atFront)
{
    // Position matters because each list is a chain of handlers. With Both, the same handler
    // instance is put into the two lists.
    const auto put = [&](Handlers& list) { list.insert(atFront ? list.begin() : list.end(), handler); };
    if (direction == Both || direction == ToView)
        put(m_toView);
    if (direction == Both || direction == FromView)
        put(m_fromView);
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::addUnitConverters(UnitType unitType, Unit displayUnit,
                                                                      Unit modelUnit)
{
    // Both defaults are resolved before the comparison, so a default that turns out equal to the
    // other unit adds no converter. With a model in metres and a display in feet, the row gets
    // metres to feet and the way back gets feet to metres.
    if (modelUnit == UOM_None)
        modelUnit = UnitConverter::GetDefaultUnit(unitType, UC_Metric);
    if (displayUnit == UOM_None)
        displayUnit = uiplatform::service::UIPlatform::GetUnit(unitType);
    if (displayUnit == modelUnit)
        return *this;
    auto toView = std::make_shared<Platform::Properties::UnitChanger>(modelUnit, displayUnit);
    // A mixed selection travels to the row as an array, so its elements need converting as well.
    toView->convertArrays = true;
    m_toView.push_back(toView);
    m_fromView.push_back(std::make_shared<Platform::Properties::UnitChanger>(displayUnit, modelUnit));
    return *this;
}

PropertyLayoutDescriptor&
PropertyLayoutDescriptor::addValidator(const std::shared_ptr<IValidator>& validator, bool wrapperAtFront,
                                       bool validatorAtFront)
{
    // An array is a mixed multi-selection: it is shown, never judged.
    auto wrapper = std::make_shared<Platform::Properties::SimpleWrappingValidator>(
        [validator](const Dom& value) {
            if (value.isArray())
                return true;
            // The veto flag is discarded here; only the verdict Valid lets the value pass.
            bool veto = false;
            return validator->check(value, veto) == IValidator::Valid;
        },
        [validator](IValidator::State) { return validator->getMessage(); }, false);
    // The two directions get different objects: the wrapper only marks what the row shows, while
    // the validator itself sits on the way back to the model.
    m_toView.insert(wrapperAtFront ? m_toView.begin() : m_toView.end(), wrapper);
    m_fromView.insert(validatorAtFront ? m_fromView.begin() : m_fromView.end(), validator);
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::onBind(Callback callback)
{
    m_onBind = std::move(callback);
    return *this;
}

PropertyLayoutDescriptor& PropertyLayoutDescriptor::onShown(Callback callback)
{
    m_onShown = std::move(callback);
    return *this;
}

bool PropertyLayoutDescriptor::bind(const std::string& panelTag, IViewModelHelper& helper)
{
    // A row without a model counterpart counts as bound, so it is not left out, and its callback
    // still runs.
    if (m_notBindableWithModel) {
        if (m_onBind)
            m_onBind(panelTag, helper, m_rowConfig.get());
        return true;
    }
    // propertyName() asks the row for its name, which builds the row if it does not exist yet.
    const auto property = helper.getProperty(propertyName(), panelTag);
    const auto modelValue = property ? property->value() : nullptr;
    if (!modelValue)
        return false;
    // The callback runs before the bindings are made, so it can prepare the row before the model's
    // value arrives.
    if (m_onBind)
        m_onBind(panelTag, helper, m_rowConfig.get());

    const std::shared_ptr<Property> rowEditable = m_keepEditable ? nullptr : m_rowConfig->editable();
    const std::shared_ptr<Property> modelEditable = property->editable();
    // If the model has no editable property there is nothing to bind below, so an editable row is
    // switched off here once.
    if (rowEditable && rowEditable->getValue().asBool(false)
        && (!modelEditable || !modelEditable->getValue().asBool(false)))
        rowEditable->setValue(Dom(false));
    if (rowEditable && modelEditable) {
        modelEditable->bindOneWay(rowEditable, true);
        helper.recordConnection(modelEditable, rowEditable.get());
    }

    const std::shared_ptr<Property> rowValue = m_rowConfig->value();
    // Two one-way bindings, because each direction has its own handlers. Only the model's side is
    // pushed at once; a freshly built row must not write its initial value into the model.
    modelValue->bindOneWay(rowValue, true, m_toView);
    rowValue->bindOneWay(modelValue, false, m_fromView);
    helper.recordConnection(modelValue, rowValue.get());
    return true;
}

bool PropertyLayoutDescriptor::checkShown(const std::string& panelTag, IViewModelHelper& helper)
{
    const auto& row = m_rowConfig->row();
    // Until the row sits in a parent the callback is held back and false is returned, so the
    // caller can ask again.
    if (!row || !row->getParent())
        return false;
    if (m_onShown)
        m_onShown(panelTag, helper, m_rowConfig.get());
    return true;
}

} // namespace kvon
