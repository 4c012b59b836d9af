#pragma once

// The shipped samples' building pads: the model made for building-pad design
// (its "BuildingPad" class) and two pads on open ground, each a rectangle at
// its elevation with a grading of one level, a 1:2 cut and fill slope face
// for each edge: "Depot Pad" at the mean ground of its corners (cut on its
// high side, fill on its low side) and "Yard Pad" 2 m above its highest
// corner (fill all round). Their gradings are filed as terrain operations
// under each face, so the ground is cut and filled to their slopes.

#include <Oriv_Data/SampleModel.h>

#include <QString>

namespace kvon {

bool AddSampleBuildingPads(const QString& folder, const QString& name, const SampleModelOptions& options,
                           QString* error);

} // namespace kvon
