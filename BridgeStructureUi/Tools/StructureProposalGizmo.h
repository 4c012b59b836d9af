#pragma once

// The stretch a new bridge or tunnel would take while its end is picked:
// the road's outline from the start station to the cursor's, translucent.
// It is drawn over the scene: lying on the road surface, in the scene's
// depth it would be lost in the road's own. Owned by the creator tool.
// Main thread only.

#include <Oriv_VisAPI/Gizmo3D.h>

#include <memory>

namespace kvon {

class IStructureStationGeometryDetailsProvider;
class NavToolBase;

class StructureProposalGizmo : public Gizmo3D {
public:
    // The tool's local edit frame must have its origin.
    // The stretch is the road's own outline, as its station geometry gives it.
    StructureProposalGizmo(NavToolBase* tool, std::shared_ptr<IStructureStationGeometryDetailsProvider> stations);

    // Shows the stretch between the stations (either order); false, with
    // nothing shown, where the road gives no outline there.
    bool setStretch(double start, double end);
    // Shows nothing.
    void clear();

    static Color colour();

private:
    std::shared_ptr<IStructureStationGeometryDetailsProvider> m_stations;
};

} // namespace kvon
