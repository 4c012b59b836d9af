#pragma once

// How much material a bridge holds, for the view of a selected part: the
// whole bridge, its substructure (abutments, piers and their foundations),
// its superstructure (the bridge's own, its deck and girders) and the
// selected part's own volumes (a girder group's with its girders'). The
// volumes are the bridge library's for each part's current layout (cubic
// metres). It reads only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <vector>

namespace kvon {

namespace ModelCore {
class IStructureVolumes;
}

// One material's volume; `kind` 0 precast, 1 cast in place, 2 structural,
// 3 reinforcing.
struct BridgeVolume {
    double volume = 0.0;
    int32_t kind = 0;
};
using BridgeVolumeList = std::vector<BridgeVolume>;

class IBridgeVolumesView {
public:
    virtual ~IBridgeVolumesView();
    virtual void setBridge(const ClassFeatureID& bridge) = 0;
    virtual void setTotalVolumes(const BridgeVolumeList& volumes) = 0;
    virtual void setSubstructureVolumes(const BridgeVolumeList& volumes) = 0;
    virtual void setSuperstructureVolumes(const BridgeVolumeList& volumes) = 0;
    virtual void setSelectionVolumes(const BridgeVolumeList& volumes) = 0;
};

class BridgeVolumesController {
public:
    explicit BridgeVolumesController(int64_t context);
    virtual ~BridgeVolumesController();
    BridgeVolumesController(const BridgeVolumesController&) = default;
    BridgeVolumesController& operator=(const BridgeVolumesController&) = default;

    // Fills the view for the part (the bridge itself or one of its parts);
    // false, the view untouched, when no bridge is found for it.
    bool initialize(IBridgeVolumesView* view, const ClassFeatureID& partId) const;

    // The volume of `kind` in the list; 0 when it has none.
    static double volumeOf(const BridgeVolumeList& volumes, int32_t kind);

private:
    int64_t m_context;
};

} // namespace kvon
