#pragma once

// Grows a boundary geometry in place by a distance (plan buffer).

namespace kvon {

class GeometryBuffer;

namespace WaterCore {

// On failure the geometry stays exactly as it was (logged).
void BufferPolygon(GeometryBuffer& geometry, double distance);

} // namespace WaterCore
} // namespace kvon
