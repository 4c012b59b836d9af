#pragma once

// The tool that draws a ramp: a component road, always laid out by
// elements, that leaves a design road at the edge of its lanes and normally
// joins another (or the same) road there. Its first point must lie on a
// road edge (a red grip shows where before the first click); on finishing,
// each end on a road edge is extended by a line to that road's centreline
// and the ramp's profile is fixed from the roads' heights (or the terrain at
// a free end).

#include "ComponentRoadDrawTool.h"

#include <RoadsHighwaysUi/DrawTools/RoadEdgeSnap.h>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <Oriv_RoadsApp/RampEndBaselines.h>

namespace kvon {

class RampDrawTool : public ComponentRoadDrawTool {
    Q_OBJECT

public:
    explicit RampDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent = nullptr);
    ~RampDrawTool() override;

    // Settings whose "Configuration" has "IsRamp" true.
    static bool IsRampSettings(const std::shared_ptr<DrawToolSettings>& settings);

    bool isElementBasedLayout() const override { return true; }
    // Ramps are always laid out by elements: logged and ignored.
    void setUseElementBasedLayout(bool elementBased) override;
    std::wstring defaultDrawStyle() const override;
    // The component road's choice, then a warning that stays while the
    // assembly does not have its lanes on one side only.
    void SetDrawStyle(const wchar_t* style) override;

    // Over a design road that is a component road: where the ramp meets the
    // edge of its lanes on the cursor's side. Model coordinates.
    bool snapToRoadEdge(const Vec3d& point, RoadEdgeSnap& snap);
    // Over an intersection (ClassType 214, 230 or 243), where no ramp point
    // may be placed.
    bool isOverBlockingFeature(const Vec3d& point);
    // Lanes of the draw style's assembly: 0 none, 1 left only, 2 right only, 3 both.
    int classifyRampAssembly() const;

protected:
    void teardown() override;
    void finishDraw() override;
    std::unique_ptr<DesignGeometry::IDesignGeometryStateConfigurator> createConfigurator() const override;
    std::unique_ptr<DesignGeometryFeaturizerBase> createFeaturizer() const override;
    void handleMousePosition(const Vec3d& worldPoint, Qt::KeyboardModifiers modifiers) override;
    void handleLeftMouseButtonUp(const Vec3d& worldPoint, Qt::KeyboardModifiers modifiers) override;
    // The creation properties and the angles at which the ramp's ends meet
    // their road edges.
    using ComponentRoadDrawTool::createFeaturePropertyProvider;
    std::shared_ptr<DesignGeometry::IFeaturePropertyProvider>
    createFeaturePropertyProvider(const std::shared_ptr<DesignGeometry::DrawToolController>& controller) const override;
    std::shared_ptr<CustomBindingHandlers> createCustomBindingHandlers() const override;

private:
    struct PointLess {
        bool operator()(const Vec3d& a, const Vec3d& b) const
        {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        }
    };
    struct HoverSnap {
        ClassFeatureID road{-1, -1};
        std::shared_ptr<Vec3d> gripPoint = std::make_shared<Vec3d>(0.0, 0.0, 0.0);
    };

    // The feature and scene point under a model point, as the view shows it.
    bool hitUnder(const Vec3d& point, Vec3d& hit, ObjectInfo& info) const;
    void updateHoverGrip(const RoadEdgeSnap& snap);
    // While drawing: the next point in the edit frame (on the road edge
    // snapped to, if any), or none where the pointer may not add one (the
    // tool is then marked forbidden).
    std::optional<Vec3d> nextDrawnPoint(const Vec3d& worldPoint, const RoadEdgeSnap& snap, bool snapped);
    // The ramp end's tie-in on the road's centreline, model coordinates.
    std::optional<Vec3d> findCenterlineTieInPoint(const RoadEdgeSnap& snap, bool sideFlag) const;
    // The terrain's height at a plan point of the drawing, in its frame; NaN
    // where the view has none.
    double terrainElevation(const Vec3d& local);
    void showWarningTip(const std::wstring& text);

    // The road edge's baseline of a snap, in the drawing's frame.
    std::unique_ptr<DesignGeometry::RampEndBaselines::Baseline> baselineOf(const RoadEdgeSnap& snap) const;

    std::map<Vec3d, RoadEdgeSnap, PointLess> edgeSnaps;
    HoverSnap hoverSnap;
    std::shared_ptr<DesignGeometry::RampEndBaselines> endBaselines = std::make_shared<DesignGeometry::RampEndBaselines>();
};

} // namespace kvon
