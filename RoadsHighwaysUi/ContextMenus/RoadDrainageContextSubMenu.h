#pragma once

// "Drainage" of the road menu: culverts and the drainage network of the
// active road, run by the shared road asset commands. Without a drainage
// service the items are disabled; Add Drainage Network is disabled, with a
// tip saying why, on a road that cannot take a network, and Delete Drainage
// Network is offered only on a road that has one.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

namespace kvon {

class RoadDrainageContextSubMenu : public DesignGeometryContextMenuHandlerUi {
public:
    using DesignGeometryContextMenuHandlerUi::DesignGeometryContextMenuHandlerUi;
    ~RoadDrainageContextSubMenu() override;

    // Nothing without an active road; else 6 items with a network, 5 without.
    unsigned getAssetMenus(const Dom& selection) override;
};

} // namespace kvon
