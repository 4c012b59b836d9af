#include "Bridge.h"

namespace kvon {

bool Bridge::IsComponentClassType(ClassType type, bool partsOnly)
{
    switch (type) {
    case GirderGroupClassType:
    case PierClassType:
    case AbutmentClassType:
    case PierFoundationClassType:
    case GirderClassType:
    case DeckClassType:
        return true;
    case ClassTypeNumber:
        return !partsOnly;
    default:
        return false;
    }
}

void Bridge::GetComponentClassTypes(std::vector<ClassType>& types, bool partsOnly)
{
    for (ClassType type : {GirderGroupClassType, PierClassType, AbutmentClassType, PierFoundationClassType,
                           GirderClassType, DeckClassType})
        types.push_back(type);
    if (!partsOnly)
        types.push_back(ClassTypeNumber);
}

} // namespace kvon
