#pragma once

// Where the instances of a decoration stand along a line: one every
// `spacing` metres from the range's start (shifted by `spacingOffset`) up to
// its end, each `offset` metres to the right of the line and up from it.
// An instance turns with the line: its model's x axis runs along the line
// and its y axis to the left; one on the left of the line is turned half
// round, so a model built to reach over the road from its right side
// reaches over it from either side. A tilting decoration also leans with
// the line's grade. The decoration's own transform is applied first, in
// the model's space.

#include <Styles/TransportationStyle.h>

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>
#include <vector>

namespace kvon {

struct DecorationPlacement {
    double station = 0.0; // plan metres along the line from its first point
    Vec3d position;
    double heading = 0.0; // radians, anticlockwise from the x axis
    // The model's space to the line's: position, heading, tilt and the
    // decoration's transform.
    Mat4d transform;
    std::wstring instancedModel;
};

// A decoration repeated more often than this is cut short (and says so in
// the log): a spacing of a millimetre on a long road would take the memory.
constexpr size_t MaxDecorationPlacements = 20000;

// The placements over [start, end] (plan metres along `line` from its first
// point, clamped to the line); none for a line shorter than two points, a
// spacing that is not positive and finite, or an empty range.
std::vector<DecorationPlacement> placeDecoration(const TransportationStyle::Decoration& decoration,
                                                 const std::vector<Vec3d>& line, double start, double end);

} // namespace kvon
