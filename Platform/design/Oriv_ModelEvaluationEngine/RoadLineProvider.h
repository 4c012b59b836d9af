#pragma once

// The lines along a road: its centre line and its two edges, sampled at a
// station step and at the alignment's element ends, in model coordinates
// (z the profile's height where the road has one, else 0).

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>

namespace kvon {

class RoadData;

class RoadLineProvider {
public:
    RoadLineProvider(std::shared_ptr<const RoadData> road, double stepLength);

    const std::shared_ptr<const RoadData>& roadData() const { return m_road; }
    double stepLength() const { return m_step; }

    // False without the road's alignment.
    bool getCenterLine(GeometryBuffer& line) const;
    // The edges at the road's widths; false without alignment or widths.
    bool getLeftEdgeLine(GeometryBuffer& line) const;
    bool getRightEdgeLine(GeometryBuffer& line) const;
    // The same lines between two stations (either order), with points at both
    // ends; false as above or when the stretch misses the alignment.
    bool getCenterLine(double start, double end, GeometryBuffer& line) const;
    bool getLeftEdgeLine(double start, double end, GeometryBuffer& line) const;
    bool getRightEdgeLine(double start, double end, GeometryBuffer& line) const;
    // The closed outline between the edges (left edge forward, right edge
    // back); false as the edges.
    bool getBufferBoundary(GeometryBuffer& outline) const;
    // The outline between two stations.
    bool getBufferBoundary(double start, double end, GeometryBuffer& outline) const;

private:
    // The line at an offset from the alignment: 0 the centre, -1 the left
    // edge, 1 the right edge.
    bool line(int side, GeometryBuffer& out) const;
    bool line(int side, double from, double to, GeometryBuffer& out) const;

    std::shared_ptr<const RoadData> m_road;
    double m_step;
};

} // namespace kvon
