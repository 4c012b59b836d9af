#include <Oriv_Platform/Properties/SimpleModificator.h>

#include <utility>

namespace kvon::Platform::Properties {

std::shared_ptr<SimpleModificator> SimpleModificator::Create(Function function)
{
    return std::make_shared<SimpleModificator>(std::move(function));
}

SimpleModificator::SimpleModificator(Function function) : m_function(std::move(function)) {}

SimpleModificator::~SimpleModificator() = default;

void SimpleModificator::changing(const Property&, const Property&, const Dom& value, bool*, const Dom*& newValue,
                                 std::unique_ptr<IContext>& context)
{
    if (!m_function)
        return;
    auto replacement = std::make_unique<DomContext>(m_function(value));
    newValue = &replacement->value;
    context = std::move(replacement);
}

} // namespace kvon::Platform::Properties
