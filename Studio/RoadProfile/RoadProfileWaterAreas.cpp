#include "RoadProfileWaterAreas.h"

namespace kvon {

RoadProfileWaterAreas::RoadProfileWaterAreas() = default;
RoadProfileWaterAreas::~RoadProfileWaterAreas() = default;

} // namespace kvon
