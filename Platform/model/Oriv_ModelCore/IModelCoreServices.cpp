#include "IModelCoreServices.h"

namespace kvon::ModelCore {

// Out of line so the type's identity lives in this library only: services
// are found by type across library boundaries.
IModelCoreServices::~IModelCoreServices() = default;

} // namespace kvon::ModelCore
