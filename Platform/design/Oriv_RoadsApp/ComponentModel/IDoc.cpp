#include "IDoc.h"

namespace kvon::ComponentModel {

// Out of line, so that casts across libraries find one type.
IDoc::~IDoc() = default;

bool IDoc::streetStyleZones(std::vector<StreetStyleZone>& zones) const
{
    zones.clear();
    return false;
}

} // namespace kvon::ComponentModel
