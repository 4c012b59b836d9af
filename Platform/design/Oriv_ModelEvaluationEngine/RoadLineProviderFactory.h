#pragma once

// Makes the line providers of road data, and the outline a design road
// covers in plan (its buffer boundary).

#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <utility>

namespace kvon {

class Database;
class GeometryBuffer;
class RoadData;
class RoadLineProvider;

// Nothing set asks for more than the centre and edge lines.
struct RoadLineOptions {
    int flags = 0;
};

class RoadLineProviderFactory {
public:
    static RoadLineProviderFactory* instance();

    // Lines sampled every `stepLength` metres; `lineKinds` is kept for the
    // callers that name which lines they want (all are given here). Null
    // without road data.
    std::shared_ptr<RoadLineProvider> createRoadLineProvider(const std::shared_ptr<RoadData>& road,
                                                             double stepLength,
                                                             const RoadLineOptions& options = RoadLineOptions(),
                                                             int lineKinds = 2) const;

    // The design road's closed outline between its edges, sampled every
    // 10 m; false when it has no road data, alignment or widths.
    static bool getDesignRoadBufferBoundary(const Database* db, const ClassFeatureID& road, GeometryBuffer& outline);
    // The same between two stations of its alignment; false when they
    // leave no stretch of it.
    static bool getDesignRoadBufferBoundary(const Database* db, const ClassFeatureID& road,
                                            const std::pair<double, double>& stations, GeometryBuffer& outline);
    // Its two edges, left and right, in station order.
    static bool getDesignRoadBufferBoundary(const Database* db, const ClassFeatureID& road, GeometryBuffer& left,
                                            GeometryBuffer& right);

private:
    RoadLineProviderFactory() = default;
};

} // namespace kvon
