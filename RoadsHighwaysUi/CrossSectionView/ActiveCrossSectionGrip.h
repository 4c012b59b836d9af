#pragma once

// The grip set of the one cross-section slice that follows the station the
// cross-section view shows. Its Show and Hide act on the slice alone, so the
// set never counts as hidden once it exists: the road gizmos offer it every
// event. A new set shows nothing (its slice has no valid section). Main
// thread.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGrips.h>

#include <Oriv_RoadsApp/RoadCrossSection.h>

#include <memory>

namespace kvon {

class CrossSectionSliceGizmo;

class ActiveCrossSectionGrip : public DesignGeometryGrips {
    Q_OBJECT
public:
    ActiveCrossSectionGrip(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, const LocalCS* localCS);
    ~ActiveCrossSectionGrip() override;

    void setSliceLocalCS(const RoadViewModels::RoadCrossSection& section, bool showBackArrow, bool showAheadArrow);
    void setSliceActive(bool active);
    void updateSliceScale(const DesignGeometryUI::ViewChangeInfo& info);
    // Only Escape reaches the slice.
    bool KeyTest(int key, bool& consumed);
    bool KeyTest(int key) override;

    bool OnMouseButtonDown(const ObjectInfo& pick, const MouseEvent& event) override;
    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    void Show() override;
    void Hide() override;
    // The base's tree with the slice's ("ActiveCrossSection") as its child.
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;

    const std::shared_ptr<CrossSectionSliceGizmo>& slice() const { return m_slice; }

    // The slice at the view model's section of a station: arrows unless the
    // station is the first (back) or last (ahead) incremental station.
    static void arrowsAt(double station, const std::vector<double>& incremental, bool& back, bool& ahead);

protected:
    void signalGripMoved() const override {}

private:
    std::shared_ptr<CrossSectionSliceGizmo> m_slice;
};

} // namespace kvon
