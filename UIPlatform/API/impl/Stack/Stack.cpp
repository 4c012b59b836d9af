#include "Stack.h"

namespace kvon {
namespace uiplatform {
namespace stack {

namespace {

// Characters count as signed bytes; past the end of a key reads as 0.
int stackSortKeyChar(const std::string& key, size_t i)
{
    return i < key.size() ? static_cast<signed char>(key[i]) : 0;
}

// A key after `key`: its leading z's, then halfway from the next letter to z.
std::string stackSortKeyAfter(const std::string& key)
{
    std::string result;
    size_t i = 0;
    while (i < key.size() && key[i] == 'z')
        result += key[i++];
    if (i == key.size())
        result += 'm';
    else
        result += static_cast<char>('z' - ('z' - stackSortKeyChar(key, i)) / 2);
    return result;
}

// A key before `key`: its leading a's, then halfway from a to the next
// letter; never ending in "a".
std::string stackSortKeyBefore(const std::string& key)
{
    std::string result;
    size_t i = 0;
    while (i < key.size() && key[i] == 'a')
        result += key[i++];
    const int middle = 'a' + (stackSortKeyChar(key, i) - 'a') / 2;
    result += static_cast<char>(middle);
    if (middle == 'a')
        result += 'm';
    return result;
}

} // namespace

std::unique_ptr<Stack> Stack::s_instance;

Stack::Stack() = default;

Stack::~Stack() = default;

Stack* Stack::Instance()
{
    return s_instance.get();
}

std::string Stack::GenerateStackSortKeyBetween(const std::string& lower, const std::string& upper)
{
    if (lower.empty() && upper.empty())
        return "m";
    if (lower.empty())
        return stackSortKeyBefore(upper);
    if (upper.empty())
        return stackSortKeyAfter(lower);

    std::string result;
    for (size_t i = 0;; ++i) {
        const int l = stackSortKeyChar(lower, i);
        const int u = stackSortKeyChar(upper, i);
        if (l == u) {
            // Equal keys have nothing between them; stop at their end.
            if (l == 0)
                return result + 'm';
            result += static_cast<char>(l);
            continue;
        }
        if (l == 0)
            return result + stackSortKeyBefore(upper.substr(i));
        const int middle = l + (u - l) / 2;
        result += static_cast<char>(middle);
        if (middle != l)
            return result;
        if (i + 1 == lower.size())
            return result + 'm';
        return result + stackSortKeyAfter(lower.substr(i + 1));
    }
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
