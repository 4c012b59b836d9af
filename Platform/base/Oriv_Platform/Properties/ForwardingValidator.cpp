#include <Oriv_Platform/Properties/ForwardingValidator.h>

#include <Oriv_Platform/Properties/AbstractValidatorGroup.h>

namespace kvon::Platform::Properties {

ForwardingValidator::ForwardingValidator() : SimpleAbstractValidator(true) {}

ForwardingValidator::~ForwardingValidator() = default;

IValidator::State ForwardingValidator::check(const Dom& value, bool& veto)
{
    m_previousValue = m_value;
    m_value = value;
    m_message.clear();
    State state = Valid;
    if (const auto group = m_group.lock())
        state = group->validate(m_message);
    if (state == Valid)
        m_message.clear();
    else
        veto = true;
    setState(state);
    return state;
}

std::string ForwardingValidator::getMessage() const
{
    return m_message;
}

void ForwardingValidator::changeVetoed(const Property&, const Property&, const Dom&)
{
    // The refused value never arrived; the group judges the earlier one again.
    m_value = m_previousValue;
}

} // namespace kvon::Platform::Properties
