#pragma once

// Utility features lying within an outline in plan (a road stretch's buffer
// boundary): pipelines, pipe connectors and end structures, each kind
// narrowed by a filter on the feature.

#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>
#include <map>
#include <vector>

namespace kvon {

class Database;
class GeometryBuffer;
namespace ModelCore {
class IFeature;
}

class UtilHelper {
public:
    struct Filter {
        ModelCore::FeatureType type = ModelCore::FeatureType_DrainagePipeline;
        std::function<bool(const ModelCore::IFeature&)> accept;
    };
    using Filters = std::vector<Filter>;
    // Class number to the feature ids of that class, each id once.
    using FoundIds = std::map<ClassID, std::vector<int64_t>>;

    // How far outside the outline a feature still counts as within it: inlets
    // stand on the curb, which is the outline's edge.
    static constexpr double Reach = 1.0;

    // A connector or end structure by its position, a pipeline by any of
    // its vertices; the outline is the first ring of `boundary`.
    static FoundIds GetFeatureCFIDsWithinGeometryBuffer(const Database* db, const GeometryBuffer& boundary,
                                                        const Filters& filters);

    // Drainage (utility type 1) or other pipelines.
    static Filters CreatePipelineFilters(int utilityType);
    // Connectors of the utility type and kind (1 inlet, 2 manhole).
    static Filters CreatePipeConnectorFilters(int utilityType, int partType);
    // End structures; every drainage end structure serves usage 1 (outfalls).
    static Filters CreateEndStructureFilters(int usageType);
    // Pipes and connectors of no drainage network.
    static Filters CreateGenericPipelineFilters();
    static Filters CreateGenericPipeConnectorFilters();

    // Whether (x, y) lies in the first ring or within `reach` of it, without
    // building the buffered ring (a long road's outline has thousands of points).
    static bool WithinReachOfRing(const GeometryBuffer& ring, double x, double y, double reach);
};

} // namespace kvon
