#include "IDoc.h"

namespace kvon::ComponentModel {

// Out of line, so that casts across libraries find one type.
IDoc::~IDoc() = default;

bool IDoc::commitRoadModelUpdatesWith(const ChangedAreas& also, std::set<short>& changedClasses)
{
    for (const auto& [cls, areas] : also)
        changedClasses.insert(cls);
    if (!also.empty())
        generateModel(also);
    return commitRoadModelUpdatesForClasses(changedClasses);
}

bool IDoc::streetStyleZones(std::vector<StreetStyleZone>& zones) const
{
    zones.clear();
    return false;
}

} // namespace kvon::ComponentModel
