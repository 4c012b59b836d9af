#include "GirderSegmentGroup.h"

#include <Oriv_Data/Bridge.h>

namespace kvon {

const std::wstring& GirderSegmentGroup::DbTableName()
{
    // The name the bridge writes its groups under.
    static const std::wstring name = [] {
        for (const Bridge::PartClass& part : Bridge::PartClasses())
            if (part.type == ClassTypeNumber)
                return std::wstring(part.name);
        return std::wstring();
    }();
    return name;
}

} // namespace kvon
