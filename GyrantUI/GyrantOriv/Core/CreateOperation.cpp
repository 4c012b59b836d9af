#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

Operation* CreateOperation(int kind)
{
    switch (kind) {
    default:
        return nullptr;
    }
}

} // namespace Gyrant
