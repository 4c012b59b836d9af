#include <Oriv_Platform/Properties/PropertyCombinator.h>

#include <utility>

namespace kvon::Platform::Properties {

PropertyCombinator::PropertyCombinator(CombineFunction combine, bool immediate, int backPropagation)
    : backPropagationMode(backPropagation)
    , m_combine(std::move(combine))
    , m_immediate(immediate)
{
}

PropertyCombinator::~PropertyCombinator()
{
    for (const auto& weak : m_inputs)
        if (const auto input = weak.lock())
            input->unbind(this);
    if (const auto output = m_output.lock())
        output->unbind(this);
}

void PropertyCombinator::addInputProperty(const std::shared_ptr<Property>& input)
{
    if (!input)
        return;
    m_inputs.push_back(input);
    input->bindChanged(this, [this](const Property*, const Dom&) {
        if (followInputs && !m_busy)
            update();
    });
    if (m_immediate)
        update();
}

void PropertyCombinator::setOutputProperty(const std::shared_ptr<Property>& output)
{
    if (const auto previous = m_output.lock())
        previous->unbind(this);
    m_output = output;
    if (!output)
        return;
    output->bindChanged(this, [this](const Property*, const Dom& value) {
        if (!m_busy)
            outputChanged(value);
    });
    if (m_immediate)
        update();
}

void PropertyCombinator::update()
{
    const auto output = m_output.lock();
    if (!output || !m_combine)
        return;
    std::vector<Dom> values;
    for (const auto& weak : m_inputs)
        if (const auto input = weak.lock())
            values.push_back(input->getValue());
    const Dom combined = m_combine(values);
    const BusyScope busy(m_busy);
    output->setValue(combined);
}

void PropertyCombinator::outputChanged(const Dom& value)
{
    if (backPropagationMode != SetInputs)
        return;
    {
        const std::vector<std::weak_ptr<Property>> inputs = m_inputs;
        const BusyScope busy(m_busy);
        for (const auto& weak : inputs)
            if (const auto input = weak.lock())
                input->setValue(value);
    }
    // Inputs may have refused: the output shows what they hold now.
    if (followInputs)
        update();
}

} // namespace kvon::Platform::Properties
