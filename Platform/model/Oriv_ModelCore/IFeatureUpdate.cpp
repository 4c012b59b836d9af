#include "IFeatureUpdate.h"

namespace kvon::ModelCore {

IFeatureUpdate::~IFeatureUpdate() = default;

} // namespace kvon::ModelCore
