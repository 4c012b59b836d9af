#pragma once

// "Add Structure" of the road menu: asks the bridge framework of the view's
// document to start a bridge (or, in a Tessaly-mode model, a tunnel) on the
// active road through its "CreateNewStructure" property. Where the document
// offers no such property nothing could start: the items are disabled and
// the command tells the user so.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

#include <Oriv_ModelCore/FeatureType.h>

#include <memory>

namespace kvon {

namespace Platform::Properties {
class Property;
}

class RoadStructuresContextSubMenu : public DesignGeometryContextMenuHandlerUi {
public:
    // Bound to the document's "CreateNewStructure": a structure started on
    // the road shows the road's horizontal stationing anew.
    RoadStructuresContextSubMenu(std::shared_ptr<IDesignGeometryDef> designGeometry, NavToolBase* tool);
    ~RoadStructuresContextSubMenu() override;

    static const char* const NotAvailable;

    // "Bridge", and "Tunnel" in a Tessaly-mode model; the items added.
    unsigned getAssetMenus(const Dom& selection) override;
    // False without a tool, view or active road, and when the document
    // offers no structure creation (the user told).
    bool addStructure(ModelCore::FeatureType type);

private:
    std::shared_ptr<Platform::Properties::Property> createProperty() const;

    // The property bound at construction; the document may drop it first.
    std::weak_ptr<Platform::Properties::Property> m_bound;
};

} // namespace kvon
