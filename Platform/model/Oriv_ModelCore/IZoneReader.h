#pragma once

// Read access to the zones of a road: for each zone property of the road
// (lanes forward, lanes backward, manual style, ...) the road is cut into
// zones along its stations. A road model hands one out; its holders keep it
// alive as long as they need it.

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <string>

namespace kvon::ModelCore {

class IZoneReader {
public:
    virtual ~IZoneReader();

    // Number of zones of the property; 0 when the road has none.
    virtual int64_t zoneCount(const std::wstring& property) const = 0;
    // Index of the zone of the property under a point; -1 when the point
    // lies on no zone of it.
    virtual int64_t zoneIndexAtPoint(const std::wstring& property, const Vec3d& point) const = 0;
};

} // namespace kvon::ModelCore
