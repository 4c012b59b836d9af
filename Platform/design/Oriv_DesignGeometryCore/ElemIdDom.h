#pragma once

// The automation record of a design-geometry element: how UI handlers and
// their warnings name it.

#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_Json/Dom.h>

namespace kvon::DesignGeometry {

// {"ElementKind": kind, "ElementId": index}
Dom GetElemIdDom(const DesignGeom::DesignGeomElementID& id);

} // namespace kvon::DesignGeometry
