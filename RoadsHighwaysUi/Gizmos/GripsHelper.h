#pragma once

// The road's own grip sets in the road edit gizmo, besides the alignment's:
// the profile (PVI) grips, the active cross-section grip (the slice at the
// cross-section view's station), the design-speed grips and the
// superelevation grips. It makes them, shows or hides them by the interaction context's
// facets (1 the profile, shown off the plan view; 2 the design speeds; 4
// the superelevation, made when first shown), hands them the gizmo's mouse
// events in a fixed order, shows their menus, keeps the hover highlight of
// the profile grips and owns the road's cross-section view model, whose
// sections the slices show. Main thread.

#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>
#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_VisAPI/MouseEvent.h>
#include <signals.h>

#include <memory>
#include <vector>

namespace kvon {

class ActiveCrossSectionGrip;
class ConstraintGripGizmo;
class DesignGeometryFeaturizerBase;
class DesignGeometryGrips;
class DrawToolBase;
class LocalCS;
class SuperelevationGrips;

namespace RoadViewModels {
class CrossSectionViewModel;
}
namespace Platform::Properties {
class Property;
}

class GripsHelper {
public:
    using ViewChanged = signals::signal<void(DesignGeometryUI::ViewChangeInfo)>;

    // The sets read and move the featurizer's geometry; a design-speed set
    // is made only for a road the context holds as its active road.
    GripsHelper(DrawToolBase* tool, const LocalCS* localCS, DesignGeometryFeaturizerBase* featurizer,
                ViewChanged& viewChanged);
    ~GripsHelper();

    // Whether the facet is one of these sets'; `forceUpdate` when a set was
    // switched on. The visibility applies at the next view change.
    bool changeFacetDisplay(AppLayer::InteractionContext::eFacet facet, bool on, bool& forceUpdate);

    // Sets in the order vertical, active cross section, superelevation,
    // design speed. Press: every visible set is asked; move and release:
    // until one takes it.
    bool onMouseButtonDown(const ObjectInfo& pick, const MouseEvent& event);
    bool onMousePosition(const MouseEvent& event, bool& verticalTookIt);
    // `endActionDue`: a set whose edits the gizmo stores was asked.
    bool onMouseButtonUp(const MouseEvent& event, bool& endActionDue);
    bool allGripsHidden() const;
    // The menu of the profile or design-speed grip under the pick; false when none offers one.
    bool showGripContextMenu(const ObjectInfo& pick, const std::shared_ptr<Platform::Properties::Property>& endAction);
    // The profile grip under (x, y) of the gizmo is highlighted.
    bool updateHoveredGrip(float x, float y, Gizmo3D& gizmo);
    std::vector<Dom> collectGripDoms(const Gizmo3D::GDCallback& callback) const;

    const std::shared_ptr<DesignGeometryGrips>& verticalGrips() const { return m_verticalGrips; }
    const std::shared_ptr<DesignGeometryGrips>& designSpeedGrips() const { return m_designSpeedGrips; }
    const std::shared_ptr<ActiveCrossSectionGrip>& activeCrossSectionGrip() const { return m_activeCrossSectionGrip; }
    const std::shared_ptr<SuperelevationGrips>& superelevationGrips() const { return m_superelevationGrips; }
    const std::shared_ptr<RoadViewModels::CrossSectionViewModel>& crossSectionViewModel() const
    {
        return m_crossSectionViewModel;
    }

private:
    std::vector<std::shared_ptr<DesignGeometryGrips>> visibleSets() const;
    static bool visible(const std::shared_ptr<DesignGeometryGrips>& set);
    void makeSuperelevationGrips();

    std::shared_ptr<DesignGeometryGrips> m_verticalGrips;
    std::shared_ptr<ActiveCrossSectionGrip> m_activeCrossSectionGrip;
    std::shared_ptr<DesignGeometryGrips> m_designSpeedGrips;
    std::shared_ptr<SuperelevationGrips> m_superelevationGrips;
    std::shared_ptr<RoadViewModels::CrossSectionViewModel> m_crossSectionViewModel;
    DrawToolBase* m_tool;
    const LocalCS* m_localCS;
    DesignGeometryFeaturizerBase* m_featurizer;
    ViewChanged& m_viewChanged;
    std::shared_ptr<ConstraintGripGizmo> m_hoveredGrip;
    signals::connections m_connections;
};

} // namespace kvon
