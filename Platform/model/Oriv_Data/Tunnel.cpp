#include "Tunnel.h"

namespace kvon {

bool Tunnel::IsComponentClassType(ClassType type, bool partsOnly)
{
    if (type == ComponentClassTypeNumber)
        return true;
    return type == ClassTypeNumber && !partsOnly;
}

} // namespace kvon
