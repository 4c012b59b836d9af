#pragma once

// What the outfall section helpers share: the proposed ground along sample
// lines from the active model, and a profile in the section's local frame.

#include "OutfallHandler.h"

#include <Oriv_Data/ClassTypes.h>

#include <utility>
#include <vector>

namespace kvon {
class LocalCS;
}

namespace kvon::WaterCore::OutfallUtils::XSectionSampling {

// A sample line: two points in model coordinates.
using SampleLine = std::pair<Vec3d, Vec3d>;

// The proposed-ground profiles (model coordinates) of the lines, in their
// order, from the model-core service's active model; false without one or
// when the model has no ground under a line.
bool computeProfiles(const std::vector<SampleLine>& lines, const std::vector<ClassType>& classes,
                     std::vector<std::vector<Vec3d>>& profiles);

// The profile in local coordinates, each point with its plan distance from
// `startLocal`; empty for fewer than two points.
SectionLine toLocal(const LocalCS& cs, const Vec3d& startLocal, const std::vector<Vec3d>& profile);

} // namespace kvon::WaterCore::OutfallUtils::XSectionSampling
