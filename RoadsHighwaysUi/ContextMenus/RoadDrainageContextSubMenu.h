#pragma once

// "Drainage" of the road menu: culverts and the drainage network of the
// active road, run by the shared road asset commands. Without a drainage
// service the items are disabled.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

namespace kvon {

class RoadDrainageContextSubMenu : public DesignGeometryContextMenuHandlerUi {
public:
    using DesignGeometryContextMenuHandlerUi::DesignGeometryContextMenuHandlerUi;
    ~RoadDrainageContextSubMenu() override;

    // Nothing without an active road; else 4 items with a curb, 3 without.
    unsigned getAssetMenus(const Dom& selection) override;
};

} // namespace kvon
