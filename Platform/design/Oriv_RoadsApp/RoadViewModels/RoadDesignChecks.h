#pragma once

// Where a road's geometry breaks the design standards of its design speed:
// a curve's radius below the speed's minimum radius, a profile grade or a
// junction tie-in grade beyond the speed's maximum grade. The tables are
// the road's standards set (RoadDesignStandards); a set or a speed row
// without a value checks nothing of it. Each finding is one sentence for
// the user, in the model's units (metres, km/h; mph for an imperial set).

#include <Oriv_Data/JunctionSurface.h>

#include <string>
#include <vector>

namespace kvon {

class ConstraintManager;
class RoadDesignStandards;
struct RoadSpeedStandard;

namespace RoadViewModels {

// The row of a road's speed in km/h (an imperial set tables mph); null
// without standards or rows.
const RoadSpeedStandard* SpeedRowOf(const RoadDesignStandards* standards, double speedKmh);
// Metres; 0 when the standards give none.
double MinimumRadiusOf(const RoadDesignStandards* standards, double speedKmh);
// A fraction; 0 when the standards give none.
double MaximumGradeOf(const RoadDesignStandards* standards, double speedKmh);

// "PI n" counts the road's vertices from 1 at its start.
std::vector<std::string> CheckRoadDesign(const ConstraintManager& road, const RoadDesignStandards* standards,
                                         const std::vector<JunctionSurface::TieIn>& tieIns);

} // namespace RoadViewModels
} // namespace kvon
