#pragma once

// Quantities of one feature over the model's terrain, measured as
// CoreModel::computeQTO measures a polygon (CoreModelQuantities.cpp).

#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {
namespace api {

class CoreModel;

// The earthwork of one feature (a road's row, a building pad): cut and fill
// in cubic metres between the surveyed ground and the ground its own terrain
// operations design, each over the surveyed ground; 0 and 0 for a feature
// that shapes no ground. False, the outputs untouched, for a model without
// terrain or an invalid feature.
bool ComputeFeatureEarthwork(const CoreModel& model, const ClassFeatureID& owner, double& cut, double& fill);

} // namespace api
} // namespace kvon
