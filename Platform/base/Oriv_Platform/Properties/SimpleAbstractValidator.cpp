#include <Oriv_Platform/Properties/SimpleAbstractValidator.h>

namespace kvon::Platform::Properties {

SimpleAbstractValidator::SimpleAbstractValidator(bool isError) : m_isError(isError) {}

SimpleAbstractValidator::~SimpleAbstractValidator() = default;

IValidator::State SimpleAbstractValidator::check(const Dom&, bool&)
{
    return getState();
}

std::string SimpleAbstractValidator::getMessage() const
{
    return std::string();
}

} // namespace kvon::Platform::Properties
