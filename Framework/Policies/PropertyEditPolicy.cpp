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

} // namespace kvon
