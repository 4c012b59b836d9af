#pragma once

#include <memory>
#include <string>

namespace kvon {
namespace uiplatform {
namespace stack {

// The docked column of property panels; one per process.
class Stack {
public:
    ~Stack();
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // The stack, or null while there is none.
    static Stack* Instance();
    // Empties the singleton first, then destroys the stack; nothing when
    // there is none.
    static void Shutdown();

    // A key that sorts strictly between `lower` and `upper` (either may be
    // empty for an open end). Keys are lowercase letters compared byte-wise;
    // keys made from well-formed keys never end in "a", so there is always
    // room below them.
    static std::string GenerateStackSortKeyBetween(const std::string& lower, const std::string& upper);

private:
    Stack();

    static std::unique_ptr<Stack> s_instance;
};

} // namespace stack
} // namespace uiplatform
} // namespace kvon
