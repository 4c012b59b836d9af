#include <Oriv_Platform/Properties/AbstractValidatorGroup.h>

#include <Oriv_Platform/Properties/ForwardingValidator.h>

namespace kvon::Platform::Properties {

AbstractValidatorGroup::AbstractValidatorGroup() = default;

AbstractValidatorGroup::~AbstractValidatorGroup() = default;

void AbstractValidatorGroup::addValidator(const std::shared_ptr<ForwardingValidator>& validator)
{
    if (validator)
        m_validators[validator->getName()] = validator;
}

} // namespace kvon::Platform::Properties
