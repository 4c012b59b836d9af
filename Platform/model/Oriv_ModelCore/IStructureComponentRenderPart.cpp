#include "IStructureComponentRenderPart.h"

namespace kvon::ModelCore {

IStructureComponentRenderPart::~IStructureComponentRenderPart() = default;

} // namespace kvon::ModelCore
