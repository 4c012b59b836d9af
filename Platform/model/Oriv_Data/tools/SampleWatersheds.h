#pragma once

// The shipped samples' watersheds with the land uses and soils covering
// them, and a project site: W1 "North Creek" (NRCS curve number, 101.6 mm)
// and W2 "South Creek" (rational method), beside the town's centre.

#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QString>

namespace kvon {

// The plan box the watersheds and the project site take.
BBox2d SampleWatershedsBlock(const SampleModelOptions& options);

bool AddSampleWatersheds(const QString& folder, const QString& name, const SampleModelOptions& options,
                         QString* error);

} // namespace kvon
