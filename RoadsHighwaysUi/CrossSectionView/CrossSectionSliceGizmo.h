#pragma once

// One road cross section standing in the 3-D view as a vertical slice
// across the road: the outlines of its components, a translucent plane
// behind them with a bold boundary and, while the slice is active, arrow
// heads pointing ahead and back along the road. Dragging it turns the
// pointer's terrain point into a station on the road and announces it
// through the interaction context; the slice itself moves only when the
// road gizmos answer with a new section. Main thread.
//
// The section's transform is in model coordinates (the view model knows no
// view); the slice maps it into its drawing surface's frame, so no separate
// elevation shift is needed.

#include <Framework/FeaturePropertySystem/ViewChangeInfo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripGizmo.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_RoadsApp/RoadCrossSection.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer;

namespace Gizmos {
class PlaygroundSceneGraphicsGizmo;
}

class CrossSectionSliceGizmo : public ConstraintGripGizmo {
    Q_OBJECT
public:
    CrossSectionSliceGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classType, Unit unit,
                           const RoadViewModels::RoadCrossSection& section, float screenScale);
    ~CrossSectionSliceGizmo() override;

    bool getControlPoint(Vec3d&) const override { return false; }
    bool isHorizontal() const override { return false; }
    bool isVertical() const override { return false; }
    using ConstraintGripGizmo::SetSelected;
    void SetSelected(bool selected, const ObjectInfo& pick, bool& changed) override;
    // Selecting opens the cross-section panel at the slice's station.
    void SetSelected(bool selected) override;
    void setHover(bool hover) override;
    virtual void setActive(bool active);
    // 0 idle, 1 hovered, 2 active, 3 active and hovered; others are 0.
    virtual void setColorState(int state);

    // A fresh drawing surface for the section.
    void setSection(const RoadViewModels::RoadCrossSection& section, bool showBackArrow, bool showAheadArrow);
    double station() const { return m_section.station; }
    const RoadViewModels::RoadCrossSection& section() const { return m_section; }
    void updateScreenScale(const DesignGeometryUI::ViewChangeInfo& info);

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    // Always false: the view's other handlers see the release too.
    bool OnMouseButtonUp(const MouseEvent& event) override;
    // Escape while an active slice is dragged puts it back.
    bool KeyTest(int key) override;
    void Show() override;
    void Hide() override;
    bool hit(const ObjectInfo& pick) const override;
    Dom GetDom(const GDCallback& callback, const std::string& name, bool flag) const override;

    // The road the slice stands on: the featurizer's, else the context's active road's.
    std::shared_ptr<IDesignGeometryDef> sliceDesignGeometry() const;

    bool isActive() const { return m_active; }
    bool isHovered() const { return m_hovered; }
    bool isSliceDragging() const { return m_sliceDragging; }
    const Color& lineColor() const { return m_lineColor; }
    const Color& fillColor() const { return m_fillColor; }
    float screenScale() const { return m_screenScale; }
    const std::shared_ptr<Gizmos::PlaygroundSceneGraphicsGizmo>& surface() const { return m_surface; }
    // "CS." + "." + the station with six decimals.
    static std::wstring elementPrefix(double station);

    // In slice coordinates (x across, z up); false for an empty box.
    static bool buildPlaneGeometry(const double min[2], const double max[2], const double transform[4][4],
                                   GeometryBuffer& outline, std::vector<Vec3d>& mesh);
    static std::vector<Vec3d> buildArrowGeometry(double anchorX, double anchorZ, float screenScale, bool ahead,
                                                 const double transform[4][4]);
    // (x, y, z, 1) times the matrix, divided by its fourth component.
    static Vec3d mapSlicePoint(const double transform[4][4], double x, double y, double z);

protected:
    void signalGripMoved() const override {}

private:
    void updateGraphics();
    // Station of the road under the screen point (through the terrain); false off the road.
    bool stationAt(float x, float y, double& station) const;
    std::vector<Vec3f> toSurface(const std::vector<Vec3d>& model) const;

    bool m_active = false;
    bool m_hovered = false;
    bool m_sliceDragging = false;
    RoadViewModels::RoadCrossSection m_section;
    double m_dragStartStation = 0.0;
    Vec2f m_pressAt;
    std::shared_ptr<Gizmos::PlaygroundSceneGraphicsGizmo> m_surface;
    Color m_lineColor;
    Color m_fillColor;
    float m_screenScale = 1.0f;
    bool m_showBackArrow = false;
    bool m_showAheadArrow = false;
    Unit m_unit;
};

} // namespace kvon
