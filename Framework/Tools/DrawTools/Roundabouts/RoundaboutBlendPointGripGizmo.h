#pragma once

// The grip of an arm zone: slides the arm's blend point along the arm road,
// keeping its distance from the roundabout's reference point inside the
// allowed range, previews the arm and its neighbour, and commits through
// RoundaboutModelUtil::UpdateArm.
//
// Main thread only.

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGripGizmoBase.h>

#include <Oriv_ModelCore/IRoundaboutModel.h>

#include <functional>

namespace kvon {

class EditTool;

namespace ModelCore {
class IRoundaboutArmManip;
}

class RoundaboutBlendPointGripGizmo : public RoundaboutGripGizmoBase {
public:
    using ArmFunction = std::function<bool(ModelCore::IRoundaboutArmManip*)>;

    RoundaboutBlendPointGripGizmo(EditTool* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info);
    ~RoundaboutBlendPointGripGizmo() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool GetPoint(Vec3d& point) const override;
    bool getDbPoint(Vec3d& point) const override;
    bool setDbPoint(const Vec3d& point) override;
    bool validateDbPoint(const Vec3d& point) const override;
    void UpdatePreviewGeometry(const std::shared_ptr<GeometryBuffer>& geometry) override;
    void setPreviewParameter() override;
    bool SubEndFeatureUpdate() override;
    QString labelTextForHoverOver() const override;
    QString labelTextForDrag() const override;
    using RoundaboutGripGizmoBase::ShowPreview;
    void ShowPreview(const ArmFunction& function);

private:
    void initMoveRange();
    bool updateModel(const ArmFunction& function);
    bool UpdateBlendPointParamsWhenDragging(const Vec3d& point, ModelCore::IRoundaboutArmManip* manip);
    std::shared_ptr<const ModelCore::IRoundaboutModel::ArmRoad> armRoad() const;
    // The station of the roundabout's reference point on the arm road.
    double referenceStation(const ModelCore::IRoundaboutModel::ArmAlignment& line, bool along) const;
};

} // namespace kvon
