#pragma once

// The grip set that shows a road's superelevation while the road is
// edited with the superelevation facet on: one slice at each critical cross
// section (highlighted where the cross-section view stands) and a
// translucent carpet beside the road over the run-out and run-off zones of
// every superelevated curve. Slices and carpet are made once, from the road
// as it is when the set is built. Main thread.

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGrips.h>

#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_Platform/Math/Color.h>

#include <memory>
#include <vector>

namespace kvon {

namespace Gizmos {
class PlaygroundSceneGraphicsGizmo;
}
class CrossSectionSliceGizmo;
namespace ModelCore {
class IRoadModel;
}
namespace RoadViewModels {
class CrossSectionViewModel;
}

class SuperelevationGrips : public DesignGeometryGrips {
    Q_OBJECT
public:
    struct CarpetZone {
        double start = 0.0;
        double end = 0.0;
        bool clockwise = false;
        bool runout = false; // else run-off
    };

    // `colors` may name "SERunoutCarpet" and "SERunoffCarpet".
    SuperelevationGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                        const LocalCS* localCS, std::shared_ptr<RoadViewModels::CrossSectionViewModel> viewModel,
                        const ColorOverrides& colors);
    ~SuperelevationGrips() override;

    bool OnMouseButtonDown(const ObjectInfo& pick, const MouseEvent& event) override;
    void Show() override;
    void Hide() override;
    // The base's tree with a child per slice ("CriticalSection", its
    // station, code and highlight) and per drawn carpet zone
    // ("RunoutCarpet" or "RunoffCarpet", its start and end).
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;
    virtual void initColors(const ColorOverrides& colors);

    void clearSliceHighlights();
    // Highlights the slices within 1e-3 of the station, only when shown;
    // true when one was highlighted.
    bool highlightSliceAtStation(bool shown, double station);
    void updateSliceScale(const DesignGeometryUI::ViewChangeInfo& info);

    // The zones of the curves in carpet order (per curve ranges 1, 2, 4, 3
    // as present), each curve's side taken from its first element where
    // that is a curve, else the previous curve's.
    static std::vector<CarpetZone> collectCarpetZones(const std::vector<ModelCore::Superelevation::CurveData>& curves,
                                                      const ModelCore::IRoadModel* road);

    const std::vector<std::shared_ptr<CrossSectionSliceGizmo>>& slices() const { return m_slices; }
    const std::vector<CarpetZone>& drawnZones() const { return m_drawnZones; }
    const Color& runoffColor() const { return m_runoffColor; }
    const Color& runoutColor() const { return m_runoutColor; }

    // A grip of the set has moved.
    mutable signals::signal<void(bool)> gripMoved;

protected:
    void signalGripMoved() const override;

private:
    void drawCarpet();

    std::shared_ptr<RoadViewModels::CrossSectionViewModel> m_viewModel;
    std::shared_ptr<Gizmos::PlaygroundSceneGraphicsGizmo> m_carpetGizmo;
    Color m_runoffColor;
    Color m_runoutColor;
    std::vector<std::shared_ptr<CrossSectionSliceGizmo>> m_slices;
    std::vector<CarpetZone> m_drawnZones;
};

} // namespace kvon
