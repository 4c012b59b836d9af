#pragma once

// A closed rectangle in plan (model coordinates), the polygon feature the
// watershed, land-use, soil and storage tests draw.

#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace water_test {

inline kvon::GeometryBuffer planBox(double x0, double y0, double x1, double y1)
{
    kvon::GeometryBuffer g(5, kvon::GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    g.MoveTo(x0, y0);
    g.LineTo(x1, y0);
    g.LineTo(x1, y1);
    g.LineTo(x0, y1);
    g.Close();
    return g;
}

} // namespace water_test
