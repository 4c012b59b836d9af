#pragma once

// Draws the parts of bridges made in the model (rows whose "ParentGuid"
// names their bridge) from their own columns: the deck as its slab swept
// along its line with the cross slope, girders as I-sections swept along
// their lines, piers as a cap with a column down to the footing, footings,
// abutments and bearings as blocks; a tunnel's sized segment as its box or
// round section swept along its stretch of road, with a headwall and wing
// walls at each portal. Every other row of a part class
// goes to the mesher it wraps (the parametric families); without one it
// keeps its marker.

#include <Oriv_Generator/TilePartMesher.h>

#include <memory>

namespace kvon {

class BridgePartMesher : public TilePartMesher {
public:
    explicit BridgePartMesher(std::shared_ptr<const TilePartMesher> others = nullptr);

    bool drawsClass(ClassType type) const override;
    std::vector<std::wstring> numberColumns(ClassType type) const override;
    std::vector<std::wstring> textColumns(ClassType type) const override;
    std::vector<Mesh> meshRows(ClassType type, const std::vector<Row>& rows) const override;

    // One bridge part's solid; empty when the row does not describe one.
    static Mesh MeshPart(ClassType type, const Row& row);

private:
    std::shared_ptr<const TilePartMesher> m_others;
};

} // namespace kvon
