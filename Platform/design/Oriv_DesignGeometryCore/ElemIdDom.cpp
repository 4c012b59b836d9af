/*
 * Builds a JSON object from an element's identity, with kind and index cast to plain integers.
 */
#include "ElemIdDom.h"

namespace kvon::DesignGeometry {

Dom GetElemIdDom(const DesignGeom::DesignGeomElementID& id)
{
    Dom record = Dom::Object();
    record["ElementKind"] = int(id.kind);
    record["ElementId"] = unsigned(id.index);
    return record;
}

} // namespace kvon::DesignGeometry
