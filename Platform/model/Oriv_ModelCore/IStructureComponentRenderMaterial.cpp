#include "IStructureComponentRenderMaterial.h"

namespace kvon::ModelCore {

IStructureComponentRenderMaterial::~IStructureComponentRenderMaterial() = default;

} // namespace kvon::ModelCore
