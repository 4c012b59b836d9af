#pragma once

// What the widening grips of a region side share: the side's stations read
// from the model when the grip is made (corner, widening inner end,
// transition boundary and outer end along the arm's centreline), the drag
// that turns a point into a station there, the fill of the area a drag
// changes, and the commit through the region manipulator.
//
// Stations grow away from the junction; the direction rule asks a station
// to lie beyond a reference on the side away from the junction.

#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmoBase.h>

#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QPointer>

namespace kvon {

class IntersectionHighlightGizmo;
class MiniToolBarEdit;

namespace ModelCore {
class IHorizGeomInfo;
class IIntersectionRegionManip;
} // namespace ModelCore

class IntersectionWideningGripGizmoBase : public IntersectionGripGizmoBase {
public:
    IntersectionWideningGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);
    ~IntersectionWideningGripGizmoBase() override;

    void UpdatePreviewGizmo() override;
    void ClearPreviewGizmo() override;
    bool getDbPoint(Vec3d& point) const override;
    bool setDbPoint(const Vec3d& point) override;
    void UpdatePreviewGeometry(ModelCore::IIntersectionModel& model) const override;
    bool UpdatePreviewParams(ModelCore::IIntersectionModel& model) const override;
    void InitializePreviewGizmo() override;
    bool SubEndFeatureUpdate() override;

    virtual bool ValidateStation(double station) const;
    virtual bool ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const;
    virtual void ReportEdit(bool success);

    double station() const { return m_info.station; }
    double cornerStation() const { return m_cornerStation; }
    double wideningInnerStation() const { return m_wideningInnerStation; }
    double transitionInnerStation() const { return m_transitionInnerStation; }
    double transitionOuterStation() const { return m_transitionOuterStation; }
    const IntersectionHighlightGizmo* highlight() const { return m_highlight.get(); }

protected:
    std::shared_ptr<const ModelCore::IHorizGeomInfo> centerline() const;
    bool project(const Vec3d& model, double& station) const;
    // The station of a model point of the side; -1 when refused.
    double stationOf(const Vec3d& model) const;
    // s lies beyond ref, away from the junction.
    bool beyond(double s, double ref) const;
    // A vertex of the side's polyline of the current model region (first or last).
    bool regionVertex(bool transition, bool first, Vec3d& point) const;
    bool sideFirst() const { return m_info.isIncoming; }
    // Typed lengths: a toolbar length edit of the shared form.
    MiniToolBarEdit* makeLengthEdit(const QString& name) const;

    double m_labelOffset = 0.0;
    double m_wideningInnerStation = 0.0;
    double m_transitionOuterStation = 0.0;
    double m_transitionInnerStation = 0.0;
    double m_cornerStation = 0.0;
    QPointer<MiniToolBarEdit> m_wideningLengthEdit;
    QPointer<MiniToolBarEdit> m_transitionLengthEdit;

private:
    std::shared_ptr<IntersectionHighlightGizmo> m_highlight;
};

} // namespace kvon
