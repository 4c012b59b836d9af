#include "MultiplexerProperty.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/PropertyCombinator.h>

namespace kvon {

using Platform::Properties::Property;
using Platform::Properties::PropertyCombinator;

MultiplexerProperty::MultiplexerProperty(const std::string& name)
    : SimpleViewModelProperty(std::make_shared<Property>(nullptr, name, Dom(), Property::ReadWrite),
                              std::make_shared<Property>(nullptr, "editable", Dom(), Property::ReadWrite))
{
}

MultiplexerProperty::~MultiplexerProperty() = default;

Dom MultiplexerProperty::CombineSameOrArray(const std::vector<Dom>& values)
{
    Dom result;
    for (const Dom& value : values) {
        if (value == result)
            continue;
        if (result.isNull()) {
            result = value;
            continue;
        }
        result.toArray();
        break;
    }
    return result;
}

Dom MultiplexerProperty::CombineAllTrue(const std::vector<Dom>& values)
{
    for (const Dom& value : values) {
        if (!value.asBool(false))
            return Dom(false);
    }
    return Dom(true);
}

void MultiplexerProperty::addInputs(const IViewModelProperty& input)
{
    if (m_skipped)
        return;
    if (!m_editableCombinator) {
        m_editableCombinator = std::make_unique<PropertyCombinator>(&MultiplexerProperty::CombineAllTrue, true,
                                                                    PropertyCombinator::KeepInputs);
        m_editableCombinator->followInputs = true;
    }
    // A model property without an editable state counts as editable.
    auto editable = input.editable();
    if (!editable)
        editable = std::make_shared<Property>(nullptr, "editable", Dom(true), Property::ReadWrite);
    m_inputsKeptAlive.push_back(editable);
    m_editableCombinator->addInputProperty(editable);

    if (!m_valueCombinator) {
        m_valueCombinator = std::make_unique<PropertyCombinator>(&MultiplexerProperty::CombineSameOrArray, true,
                                                                 PropertyCombinator::KeepInputs);
        m_valueCombinator->followInputs = true;
        m_valueCombinator->backPropagationMode = PropertyCombinator::SetInputs;
    }
    if (auto value = input.value())
        m_valueCombinator->addInputProperty(value);
    else
        KVON_LOG(Log::Warning, "MultiplexerProperty: a model property of " << m_value->getName().c_str() << " has no value");
}

void MultiplexerProperty::setOutputs()
{
    if (m_skipped)
        return;
    if (m_valueCombinator)
        m_valueCombinator->setOutputProperty(m_value);
    if (m_editableCombinator)
        m_editableCombinator->setOutputProperty(m_editable);
}

void MultiplexerProperty::reset()
{
    m_skipped = false;
    m_valueCombinator.reset();
    m_editableCombinator.reset();
    m_inputsKeptAlive.clear();
}

} // namespace kvon
