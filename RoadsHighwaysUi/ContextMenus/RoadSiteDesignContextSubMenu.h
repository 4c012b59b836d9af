#pragma once

// "Site Design" of the road menu: a right-of-way site along the active
// road, run by the shared road asset commands. Without a site-design
// service the item is disabled.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

namespace kvon {

class RoadSiteDesignContextSubMenu : public DesignGeometryContextMenuHandlerUi {
public:
    using DesignGeometryContextMenuHandlerUi::DesignGeometryContextMenuHandlerUi;
    ~RoadSiteDesignContextSubMenu() override;

    // "Add Right of Way" and a separator; 1.
    unsigned getAssetMenus(const Dom& selection) override;
};

} // namespace kvon
