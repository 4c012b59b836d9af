#pragma once

// Where water runs along the curbs of a component road's cross section:
// each curb component's gutter, the lowest point of its outline above its
// base (the flow line at the curb face). Curb components are those whose
// definition is a curb ("…Curb…" in its id).

namespace vrex::api::ComponentModel {
struct AssemblyCrossSection;
}

namespace kvon::ComponentRoadCurbs {

struct Gutter {
    bool found = false;
    double offset = 0.0; // metres right of the centreline (negative: left)
    double height = 0.0; // metres above the centreline's profile
};

// The section's gutters, left then right; false when it has no curb.
bool guttersOf(const vrex::api::ComponentModel::AssemblyCrossSection& section, Gutter gutters[2]);

// Curb bits of the section: 1 left, 2 right.
int curbBits(const vrex::api::ComponentModel::AssemblyCrossSection& section);

} // namespace kvon::ComponentRoadCurbs
