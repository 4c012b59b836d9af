#include <Oriv_Platform/Properties/SimpleValidatorGroup.h>

#include <utility>

namespace kvon::Platform::Properties {

std::shared_ptr<SimpleValidatorGroup> SimpleValidatorGroup::Create(Check check, bool isError)
{
    return std::make_shared<SimpleValidatorGroup>(std::move(check), isError);
}

SimpleValidatorGroup::SimpleValidatorGroup(Check check, bool isError)
    : m_check(std::move(check))
    , m_isError(isError)
{
}

SimpleValidatorGroup::~SimpleValidatorGroup() = default;

IValidator::State SimpleValidatorGroup::validate(std::string& message) const
{
    message.clear();
    if (!m_check || m_check(getValidators(), message))
        return IValidator::Valid;
    return m_isError ? IValidator::Error : IValidator::Warning;
}

} // namespace kvon::Platform::Properties
