#include "IStructureConstraintOwned.h"

namespace kvon::ModelCore {

IStructureConstraintOwned::~IStructureConstraintOwned() = default;

} // namespace kvon::ModelCore
