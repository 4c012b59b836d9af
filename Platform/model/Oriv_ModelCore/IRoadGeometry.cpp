#include "IRoadGeometry.h"

namespace kvon::ModelCore {

IRoadGeometry::~IRoadGeometry() = default;

} // namespace kvon::ModelCore
