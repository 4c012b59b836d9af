#pragma once

// The featurizer of a new ramp: its profile is the station-elevation map the
// ramp tool builds from the roads it joins (or the terrain at a free end).
// Elevations are in the drawing's frame, heights above the geometry's
// reference point.

#include "RoadAlignmentFeaturizer.h"

#include <map>

namespace kvon {

class RampFeaturizer : public RoadAlignmentFeaturizer {
public:
    explicit RampFeaturizer(Database* db);
    ~RampFeaturizer() override;

    // An empty map leaves the ramp's profile as drawn.
    void setStationElevationMap(std::map<double, double> map) { m_stationElevations = std::move(map); }
    const std::map<double, double>& stationElevationMap() const { return m_stationElevations; }
    // The plan length of the drawn ramp; 0 without geometry.
    double getTotalLength() const;

protected:
    // Two or more entries become the profile's PVIs, without curves.
    void prepareGeometry(DesignGeometryDef& geometry) override;

private:
    std::map<double, double> m_stationElevations;
};

} // namespace kvon
