#include "IDesignGeometryDef.h"

namespace kvon {

IDesignGeometryDef::~IDesignGeometryDef() = default;

} // namespace kvon
