#pragma once

#include <memory>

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

private:
    Stack();

    static std::unique_ptr<Stack> s_instance;
};

} // namespace stack
} // namespace uiplatform
} // namespace kvon
