#pragma once

// What every intersection grip shares: its description, the drag cycle
// with the model's preview transaction (press begins it, a refused commit
// cancels it, a good one keeps it), the preview outline of the edited part,
// and the commit through the grip's own SubEndFeatureUpdate. Positions are
// kept in model coordinates (getDbPoint, setDbPoint) and handed to the grip
// base in local edit coordinates.
//
// Main thread only.

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionGizmoInfo.h>

#include <Oriv_CoreAPI/Analytics.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kvon {

class Label2D;
class PolylineGizmo;

namespace ModelCore {
class IIntersectionModel;
}

class IntersectionGripGizmoBase : public CFGripGizmoBase {
public:
    using ModelFunction = std::function<bool(ModelCore::IIntersectionModel&)>;

    IntersectionGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);
    ~IntersectionGripGizmoBase() override;

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool OnMousePosition(const MouseEvent& event) override;
    bool OnMouseButtonUp(const MouseEvent& event) override;
    bool KeyTest(int key) override;
    void Hide() override;
    bool GetPoint(Vec3d& point) const override;
    bool SetPoint(const Vec3d& point) override;

    // Commits the edit to the model; false when it was refused.
    virtual bool EndFeatureUpdate();
    virtual void UpdatePreviewGizmo();
    virtual void ShowPreview(const ModelFunction& function);
    virtual void ClearPreviewGizmo();
    virtual bool getDbPoint(Vec3d& point) const;
    virtual bool setDbPoint(const Vec3d& point);
    virtual bool validateDbPoint(const Vec3d& point) const;
    virtual void UpdatePreviewGeometry(ModelCore::IIntersectionModel& model) const;
    virtual bool UpdatePreviewParams(ModelCore::IIntersectionModel& model) const;
    virtual bool SubEndFeatureUpdate();
    virtual void OnEditFailed();
    virtual QString GitMessage() const;
    virtual void InitializePreviewGizmo();
    virtual QString labelTextForHoverOver() const;
    virtual bool GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const;

    // The zone kind of the grip's kind; -1 (logged) for an unknown kind.
    int zoneType() const;
    void showHoverLabel(bool show, float x, float y);
    const IntersectionGizmoInfo& info() const { return m_info; }
    std::shared_ptr<ModelCore::IIntersectionModel> intersectionModel() const;
    PolylineGizmo* previewGizmo() const { return m_preview.get(); }
    const std::shared_ptr<GeometryBuffer>& previewPolyline() const { return m_previewPolyline; }
    // The label shown for a key (0 the hover text); null when none is shown.
    Label2D* label(int key) const;

    // The usage waypoint of a grip edit ("Pravo.EditIntersectionByGrip"); the
    // values go with it only when the edit failed.
    static void ReportGripEdit(const std::wstring& name, bool success,
                               const std::vector<std::pair<std::wstring, Analytics::Waypoint::Value>>& failed);

protected:
    // Runs the function on the model (none: no change), then reads the preview geometry back.
    bool runPreview(const ModelFunction& function);
    // Model and local edit coordinates of the grip's tool.
    Vec3d modelToLocal(const Vec3d& model) const { return toLocal(model); }
    Vec3d localToModel(const Vec3d& local) const { return toModel(local); }
    // The view pixel of a model point on the ground; false without a view.
    bool modelToScreen(const Vec3d& model, float& x, float& y) const;
    // Only registered keys are ever shown.
    void registerLabelKey(int key);
    // An empty text removes the key's label.
    void showLabel(int key, const QString& text, float x, float y);
    void removeLabel(int key);
    void refreshDragLabels();
    void removeDragLabels();

    mutable IntersectionGizmoInfo m_info;

private:
    std::shared_ptr<PolylineGizmo> m_preview;
    std::shared_ptr<GeometryBuffer> m_previewPolyline; // local edit coordinates
    std::map<int, QPointer<Label2D>> m_labels;
};

} // namespace kvon
