#include "PropertyEditPolicy.h"

namespace kvon {

namespace {

struct EditEverything : IPropertyEditPolicy {};

} // namespace

std::shared_ptr<PropertyEditPolicy> PropertyEditPolicy::Instance()
{
    // Never destroyed: plug-ins' policies must not be released after their
    // libraries are unloaded at exit.
    static const auto* instance = new std::shared_ptr<PropertyEditPolicy>(std::make_shared<PropertyEditPolicy>());
    return *instance;
}

PropertyEditPolicy::PropertyEditPolicy()
{
    m_defaultHandler = std::make_shared<EditEverything>();
}

PropertyEditPolicy::~PropertyEditPolicy() = default;

void PropertyEditPolicy::configure()
{
    // A copy: a callback may register another one.
    const std::vector<std::function<void()>> callbacks = m_configCallbacks;
    for (const std::function<void()>& callback : callbacks)
        callback();
}

void PropertyEditPolicy::registerConfigCb(const std::function<void()>& callback)
{
    if (!callback)
        return;
    m_configCallbacks.push_back(callback);
    callback();
}

} // namespace kvon
