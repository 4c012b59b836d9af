#pragma once

// Draws the features of part classes (drainage structures, culverts, bridge
// parts) as solids for the tile mesh generator, in place of point markers.
// The generator reads the columns the mesher names for each row of a class it
// draws and hands it the rows of one tile at once; a row it leaves without
// triangles keeps its marker. Called on the generation threads, several at
// once.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvon {

class TilePartMesher {
public:
    struct Row {
        int64_t id = -1;
        const GeometryBuffer* geometry = nullptr; // model coordinates
        double groundZ = 0.0;                     // the ground under its first point
        std::map<std::wstring, double> numbers;   // non-null number columns asked for
        std::map<std::wstring, std::wstring> texts;
    };
    // World positions and three indices per triangle, wound outwards; empty
    // when the row is not drawn as a part.
    struct Mesh {
        std::vector<Vec3d> positions;
        std::vector<uint32_t> indices;
    };

    virtual ~TilePartMesher() = default;
    virtual bool drawsClass(ClassType type) const = 0;
    virtual std::vector<std::wstring> numberColumns(ClassType type) const = 0;
    virtual std::vector<std::wstring> textColumns(ClassType type) const = 0;
    // One mesh per row, in order.
    virtual std::vector<Mesh> meshRows(ClassType type, const std::vector<Row>& rows) const = 0;
};

} // namespace kvon
