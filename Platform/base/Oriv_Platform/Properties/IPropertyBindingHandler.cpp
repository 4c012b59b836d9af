#include <Oriv_Platform/Properties/IPropertyBindingHandler.h>

#include <utility>

namespace kvon::Platform::Properties {

IPropertyBindingHandler::IContext::~IContext() = default;

IPropertyBindingHandler::DomContext::DomContext(Dom v) : value(std::move(v)) {}

IPropertyBindingHandler::~IPropertyBindingHandler() = default;

void IPropertyBindingHandler::changing(const Property&, const Property&, const Dom&, bool*,
                                       const Dom*&, std::unique_ptr<IContext>&)
{
}

void IPropertyBindingHandler::changeVetoed(const Property&, const Property&, const Dom&) {}

void IPropertyBindingHandler::changed(const Property&, const Property&, const Dom&) {}

} // namespace kvon::Platform::Properties
