#pragma once

// An assembly's cross section at one station: one part per component, its
// outline in section coordinates (x metres to the right of the centreline,
// negative to the left; y metres up from the centreline's height).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vrex::api::ComponentModel {

struct CrossSectionPart {
    std::wstring definitionId;
    int64_t id = 0; // the reference's, 0 when it has none
    std::string name;
    // The definition's material, or the reference's own style when it names one.
    std::wstring material;
    std::vector<std::pair<double, double>> outline; // closed; the last point is not repeated
    double min[2] = {0.0, 0.0};
    double max[2] = {0.0, 0.0};
};

struct AssemblyCrossSection {
    double station = 0.0;
    std::vector<CrossSectionPart> parts;
    // Why the section could not be built; empty when it was.
    std::string error;

    // The section's outer edges as (offset, height), leftmost first: the
    // point of smallest offset and the point of largest. Sections here
    // have no daylighting, so the grading ends where the components do.
    // Empty without parts.
    std::vector<std::pair<double, double>> getGradingPolyline() const;
};

} // namespace vrex::api::ComponentModel
