#include <Oriv_Platform/Properties/IValidator.h>

#include <Oriv_Platform/Properties/Property.h>

namespace kvon::Platform::Properties {

IValidator::IValidator()
    : m_state(std::make_shared<Property>(nullptr, "state", Dom(static_cast<int>(Valid)), Property::Read))
{
}

IValidator::~IValidator() = default;

IValidator::State IValidator::getState() const
{
    return static_cast<State>(m_state->getValue().asInt(Valid));
}

void IValidator::setState(State state)
{
    m_state->setValue(Dom(static_cast<int>(state)));
}

void IValidator::changing(const Property&, const Property&, const Dom& value, bool* veto, const Dom*&,
                          std::unique_ptr<IContext>&)
{
    bool stop = false;
    check(value, stop);
    if (stop && veto)
        *veto = true;
}

IValidator::State IValidator::TraceAndCollect(const Property* property, std::vector<TraceEntry>* results)
{
    std::vector<std::pair<int, std::string>> entries;
    Property::forEachReachableBinding(property, [&entries](Property::Binding& binding) {
        Property::collectTrace(binding, entries);
    });
    int combined = Valid;
    for (const auto& entry : entries) {
        combined |= entry.first;
        if (results)
            results->emplace_back(static_cast<State>(entry.first), entry.second);
    }
    return static_cast<State>(combined);
}

void IValidator::TraceAndClear(const Property* property)
{
    Property::forEachReachableBinding(property, [](Property::Binding& binding) { Property::clearTrace(binding); });
}

} // namespace kvon::Platform::Properties
