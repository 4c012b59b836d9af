#pragma once

// The in-place editor of a design road's centreline: the design-geometry
// edit gizmo (alignment, markup, horizontal grips) with the road's profile
// drawn and its vertical grips, its design-speed grips, and a status line
// of station, offset and curve radius under the cursor. What shows follows
// the interaction context's facets: 1 the geometry (horizontal grips, the
// profile and its grips, those only off the plan view), 2 the design
// speeds, 4 the superelevation (its slices follow the cross-section view's
// station). Each grip drag ends as one undo step of the base. Main thread.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>

#include <memory>
#include <string>

namespace kvon {

class ActiveRoadModelFeaturizer;
class DesignGeometryVerticalMarkupGizmo;
class SuperelevationGrips;

namespace RoadViewModels {
class CrossSectionViewModel;
}

class RoadCenterlineEditGizmo : public DesignGeometryEditGizmo {
public:
    RoadCenterlineEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& info);
    ~RoadCenterlineEditGizmo() override;

    void initialize() override;
    bool hasStatusLine() const override { return true; }
    // "Station: s Offset: o", then " Radius: r (arc)" or " (Spiral)" over a
    // curve; false, text untouched, off the alignment's ends.
    bool GetStatusLine(const Vec3d& local, const Unit& unit, std::string& text) const override;

    const std::shared_ptr<DesignGeometryGrips>& verticalGrips() const { return m_verticalGrips; }
    const std::shared_ptr<DesignGeometryGrips>& designSpeedGrips() const { return m_designSpeedGrips; }
    const std::shared_ptr<SuperelevationGrips>& superelevationGrips() const { return m_superelevationGrips; }

protected:
    void makeGrips() override;
    bool ignoreFacets() const override { return false; }
    bool changeFacetDisplay(AppLayer::InteractionContext::eFacet facet, bool on, bool& created) override;
    bool postDesignGeometryModified(Source source, int kind, const ClassFeatureID& id, bool final) override;
    // The road's own menu.
    std::unique_ptr<ContextMenuDesignGeomEdit> createContextMenu(const MouseEvent& event) override;

private:
    void makeVerticalGrips();
    void makeDesignSpeedGrips();
    void makeSuperelevationGrips();
    void makeVerticalMarkup();

    std::shared_ptr<DesignGeometryGrips> m_verticalGrips;
    std::shared_ptr<DesignGeometryGrips> m_designSpeedGrips;
    std::shared_ptr<SuperelevationGrips> m_superelevationGrips;
    std::shared_ptr<RoadViewModels::CrossSectionViewModel> m_crossSectionViewModel;
    std::shared_ptr<DesignGeometryVerticalMarkupGizmo> m_verticalMarkup;
    // Makes the road the context's active road: its facets apply then.
    std::shared_ptr<ActiveRoadModelFeaturizer> m_roadModelFeaturizer;
};

} // namespace kvon
