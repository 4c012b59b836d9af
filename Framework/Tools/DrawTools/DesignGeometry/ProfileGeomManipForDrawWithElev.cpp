#include "ProfileGeomManipForDrawWithElev.h"

namespace kvon {

ProfileGeomManipForDrawWithElev::~ProfileGeomManipForDrawWithElev() = default;

} // namespace kvon
