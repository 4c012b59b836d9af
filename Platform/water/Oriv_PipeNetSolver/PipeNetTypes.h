#pragma once

// The pipe-network engine's structure and tailwater codes and the key/value
// maps of part sizes (metres) that the design rules fill for it.

#include <cstddef>
#include <vector>
#include <map>

namespace solvane {

enum VertexType {
    VertexType_None = 0,
    VertexType_Inlet = 1,
    VertexType_AccessHole = 2,
    VertexType_Outfall = 3,
};

enum EdgeType {
    EdgeType_Pipe = 0,
};

enum PipeShapeType {
    PipeShape_None = 0,
    PipeShape_Circular = 1,
};

// A point of the network in the engine's local frame, metres.
struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The water level at a pipe's outlet the network is solved from.
enum PipeTailwaterType {
    PipeTailwater_Default = 0,
    // The mean of critical depth and the pipe's diameter.
    PipeTailwater_AverageCriticalAndDiameter = 1,
    PipeTailwater_Crown = 2,
};

class DrainagePartKeyValueMap {
public:
    virtual ~DrainagePartKeyValueMap();

    // A key already present keeps its first value: false.
    bool add(double key, double value);
    void clear() { m_values.clear(); }

    bool empty() const { return m_values.empty(); }
    std::size_t size() const { return m_values.size(); }
    const std::map<double, double>& values() const { return m_values; }

private:
    std::map<double, double> m_values;
};

// Pipe size -> the smallest structure that takes it.
class MinStructureSizeMap : public DrainagePartKeyValueMap {};

// Inner pipe size -> wall thickness.
class PipeWallThicknessMap : public DrainagePartKeyValueMap {};

} // namespace solvane
