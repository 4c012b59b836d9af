#pragma once

// A grip of the roundel: turns the dragged point into one parameter of the
// roundel manipulator, previews the whole roundabout with that change, and
// refuses (with a warning beside the grip) a point whose preview fails. The
// commit goes through RoundaboutModelUtil::UpdateRoundel. The radius grips
// carry a dimension into which a value can be typed.
//
// Main thread only.

#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGripGizmoBase.h>

#include <Oriv_ModelCore/IRoundaboutModel.h>

#include <functional>

namespace kvon {

class DimensionGizmo;
class EditTool;

namespace ModelCore {
class IRoundaboutRoundelManip;
}

class RoundaboutRoundelGripGizmo : public RoundaboutGripGizmoBase {
public:
    using RoundelFunction = std::function<bool(ModelCore::IRoundaboutRoundelManip*)>;

    RoundaboutRoundelGripGizmo(DrawToolBase* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info,
                               bool elevationStyle);
    ~RoundaboutRoundelGripGizmo() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    bool GetPoint(Vec3d& point) const override;
    bool getDbPoint(Vec3d& point) const override;
    bool setDbPoint(const Vec3d& point) override;
    bool validateDbPoint(const Vec3d& point) const override;
    void UpdatePreviewGeometry(const std::shared_ptr<GeometryBuffer>& geometry) override;
    using RoundaboutGripGizmoBase::ShowPreview;
    void ShowPreview(const RoundelFunction& function);

    // Re-reads the grip's point while another roundel grip is dragged.
    virtual bool UpdatePoint();
    virtual void setGripShapeVisible(bool visible);
    virtual bool UpdateRoundelParamsWhenDragging(ModelCore::IRoundaboutRoundelManip* manip, const Vec3d& point);
    virtual void adjustElevation(Vec3d& point) const;
    virtual bool getProjectedPointOnGripPath(const Vec3d& local, Vec3d& projected) const;
    virtual bool UpdateDimensionGeometry();

    bool previewRoundelChange(const RoundelFunction& function);
    bool refreshDimension();
    DimensionGizmo* dimension() const { return m_dimension.get(); }
    Label2D* restrictionLabel() const { return m_restrictionLabel; }

protected:
    // The radius grips' dimension, with the function a typed value goes to.
    void makeDimension(std::shared_ptr<DimensionGizmo> dimension, std::function<bool(double)> typed);
    // After a typed value was accepted: a fresh preview, then the commit
    // when the value differs from the grip's first one.
    bool commitTyped(bool differs);
    EditTool* editTool() const;
    // The foot of the point on the plan line through the grip and the roundel's centre.
    Vec3d projectOnRadialLine(const Vec3d& local) const;
    // Plan distance from the manipulator's centre to a model point.
    double radiusTo(const ModelCore::IRoundaboutRoundelManip& manip, const Vec3d& model) const;
    // The plan unit vector from the grip towards the roundel's centre (0 when they meet).
    Vec3d towardsCentre() const;
    // The grip moves to a model point the reader gives.
    void placeAt(const Vec3d& model);
    // The elevation the tool finds under the pointer, above a local point.
    double pointerElevation(const Vec3d& local) const;
    ModelCore::IRoundaboutModel::Roundel* reader() const { return m_roundelReader; }

    double m_mouseX = 0.0;
    double m_mouseY = 0.0;
    ModelCore::IRoundaboutModel::Roundel* m_roundelReader;
    std::shared_ptr<DimensionGizmo> m_dimension;
    Vec3d m_initialPosition;
    QPointer<Label2D> m_restrictionLabel;
};

} // namespace kvon
