#pragma once

// An assembly's cross section at one station: one part per component, its
// outline in section coordinates (x metres to the right of the centreline,
// negative to the left; y metres up from the centreline's height).

#include <cstdint>
#include <map>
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
    // The definition's attributes and expressions as evaluated here.
    std::map<std::string, double> parameters;
    // Mirrored: a component placed on the left side.
    bool flipped = false;
    std::vector<std::pair<double, double>> outline; // closed; the last point is not repeated
    double min[2] = {0.0, 0.0};
    double max[2] = {0.0, 0.0};
};

// What a face of the top surface belongs to: the travelled way (lanes,
// shoulders), a curb and its gutter, or any other component's top.
enum FaceKind { FaceKind_Pavement = 0, FaceKind_Surface = 2, FaceKind_Gutter = 5, FaceKind_None = 13 };

// A face of the section's top surface as (offset, height) points, its start
// nearer the centreline; `componentIndex` indexes `parts`. The empty face
// has no points, kind 13 and index -1.
struct Segment {
    std::pair<double, double> start{0.0, 0.0}, end{0.0, 0.0};
    int kind = FaceKind_None;
    int componentIndex = -1;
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

    bool valid() const { return error.empty() && !parts.empty(); }
    // The top surface of the components (there is no ground here, so all of
    // it lies above ground): the left faces listed from the left edge in,
    // the right faces from the centreline out, a curb's face as a vertical
    // face of the curb. False without parts.
    bool getFacesAboveGround(std::vector<Segment>& left, std::vector<Segment>& right) const;
};

} // namespace vrex::api::ComponentModel
