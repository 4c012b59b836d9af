#pragma once

// "Road Assembly" of a component road's menu: the component-road commands
// that replace its assembly and add it to the library.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

namespace kvon {

class RoadAssemblySubMenu : public DesignGeometryContextMenuHandlerUi {
public:
    using DesignGeometryContextMenuHandlerUi::DesignGeometryContextMenuHandlerUi;
    ~RoadAssemblySubMenu() override;

    // "Replace Assembly" and "Add To Library"; 2.
    unsigned getAssetMenus(const Dom& selection) override;
};

} // namespace kvon
