#include "IProfileGeomManip.h"

#include <cmath>

namespace kvon::ModelCore {

IProfileGeomManip::~IProfileGeomManip() = default;

bool IProfileGeomManip::insertPVI(double station, double elevation)
{
    return std::isfinite(station) && std::isfinite(elevation) && addPVI(station, elevation, 0.0);
}

bool IProfileGeomManip::deletePVIAtStation(double station)
{
    for (unsigned i = 0, n = getPVICount(); i < n; ++i) {
        double pviStation = 0.0, elevation = 0.0;
        if (getPVIStationElevation(i, pviStation, elevation) && std::abs(pviStation - station) <= 1e-3)
            return deletePVI(i);
    }
    return false;
}

bool IProfileGeomManip::addDefaultVerticalCurve(unsigned /*index*/)
{
    return false;
}

bool IProfileGeomManip::reCreateProfile()
{
    return false;
}

bool IProfileGeomManip::reCreateDrapedProfile()
{
    return false;
}

} // namespace kvon::ModelCore
