#include "Bridge.h"

namespace kvon {

bool Bridge::IsComponentClassType(ClassType type, bool partsOnly)
{
    switch (type) {
    case 226: // girder group
    case 227:
    case 228:
    case 229:
    case 231: // girder
    case 237:
        return true;
    case ClassTypeNumber:
        return !partsOnly;
    default:
        return false;
    }
}

void Bridge::GetComponentClassTypes(std::vector<ClassType>& types, bool partsOnly)
{
    for (ClassType type : {226, 227, 228, 229, 231, 237})
        types.push_back(type);
    if (!partsOnly)
        types.push_back(ClassTypeNumber);
}

} // namespace kvon
