#include "Stack.h"

namespace kvon {
namespace uiplatform {
namespace stack {

std::unique_ptr<Stack> Stack::s_instance;

Stack::Stack() = default;

Stack::~Stack() = default;

Stack* Stack::Instance()
{
    return s_instance.get();
}

void Stack::Shutdown()
{
    // Code run by the stack's destruction must already see no stack.
    std::unique_ptr<Stack> stack = std::move(s_instance);
    stack.reset();
}

} // namespace stack
} // namespace uiplatform
} // namespace kvon
