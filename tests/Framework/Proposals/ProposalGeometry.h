#pragma once

// Shapes the proposal tests seed their models with.

#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace proposaltest {

// A closed square of the given side, its lower-left corner at (x, 0).
inline kvon::GeometryBuffer squareBuffer(double x, double size)
{
    kvon::GeometryBuffer g(8, kvon::GeometryBuffer::Dim_XY, true);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    g.MoveTo(x, 0);
    g.LineTo(x + size, 0);
    g.LineTo(x + size, size);
    g.LineTo(x, size);
    g.Close();
    return g;
}

} // namespace proposaltest
