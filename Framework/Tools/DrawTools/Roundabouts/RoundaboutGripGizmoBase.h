#pragma once

// What every roundabout grip shares: its description, the drag cycle inside
// the model's preview session (a press begins it, a refused commit rolls it
// back, a good one keeps it), the previewed outline, the hover and drag
// labels, and the commit through the grip's SubEndFeatureUpdate. The model
// is never written while dragging. Grips report no usage analytics.
//
// Main thread only.

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutGizmoInfo.h>

#include <Oriv_Flarex/Label2D.h>

#include <QPointer>
#include <QString>

#include <memory>

namespace kvon {


class PolylineGizmo;

namespace ModelCore {
class IRoundaboutModel;
}

class RoundaboutGripGizmoBase : public CFGripGizmoBase {
public:
    RoundaboutGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS, const RoundaboutGizmoInfo& info,
                            bool elevationStyle);
    ~RoundaboutGripGizmoBase() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    void Hide() override;
    bool SetPoint(const Vec3d& point) override;

    // Commits the edit; false when it was refused (the preview is rolled back).
    virtual bool EndFeatureUpdate();
    virtual void ClearPreviewGizmo();
    virtual bool getDbPoint(Vec3d& point) const;
    virtual bool setDbPoint(const Vec3d& point);
    virtual bool validateDbPoint(const Vec3d& point) const;
    virtual void UpdatePreviewGeometry(const std::shared_ptr<GeometryBuffer>& geometry);
    virtual void setPreviewParameter();
    virtual bool UpdateRoundelPreviewParams();
    virtual bool UpdatePreviewParams();
    virtual void ShowPreview();
    virtual bool SubEndFeatureUpdate();
    virtual void UpdateFailedCallback();
    virtual void InitializePreviewGizmo();
    virtual QString labelTextForHoverOver() const;
    virtual QString labelTextForDrag() const;

    void setHoverLabelVisible(bool visible);
    const RoundaboutGizmoInfo& info() const { return m_info; }
    std::shared_ptr<ModelCore::IRoundaboutModel> roundaboutModel() const;
    PolylineGizmo* previewGizmo() const { return m_previewPolyline.get(); }
    PolylineGizmo* auxiliaryGizmo() const { return m_auxiliaryPolyline.get(); }
    const std::shared_ptr<GeometryBuffer>& previewGeometry() const { return m_previewGeometry; }
    Label2D* hoverLabel() const { return m_hoverLabel; }
    Label2D* dragLabel() const { return m_dragLabel; }

    Vec3d modelToLocal(const Vec3d& point) const { return toLocal(point); }
    Vec3d localToModel(const Vec3d& point) const { return toModel(point); }
    Vec3d modelToScreen(const Vec3d& point) const { return localToScreen(toLocal(point)); }
    Vec3d localToScreen(const Vec3d& point) const;

protected:
    void showLabel(QPointer<Label2D>& label, const QString& text, bool visible);
    void showHoverLabel();
    void showDragLabel();
    void dropLabels();

    RoundaboutGizmoInfo m_info;

private:
    std::shared_ptr<PolylineGizmo> m_previewPolyline;
    std::shared_ptr<GeometryBuffer> m_previewGeometry;
    std::shared_ptr<PolylineGizmo> m_auxiliaryPolyline;
    std::shared_ptr<GeometryBuffer> m_auxiliaryGeometry;
    QPointer<Label2D> m_hoverLabel;
    QPointer<Label2D> m_dragLabel;
    bool m_hoverLabelVisible = false;
    bool m_elevationStyle;
};

} // namespace kvon
