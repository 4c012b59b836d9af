#include "IStructureVolumes.h"

namespace kvon::ModelCore {

IStructureVolumes::~IStructureVolumes() = default;

} // namespace kvon::ModelCore
