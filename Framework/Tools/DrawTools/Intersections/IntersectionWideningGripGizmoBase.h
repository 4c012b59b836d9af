#pragma once

// What the widening and centre-turn-lane grips of a region side share: the
// side's stations read from the model when the grip is made (corner,
// widening inner end, transition boundary and outer end along the arm's
// centreline, and the same three of the arm's centre-turn lane), the drag
// that turns a point into a station there, the fill of the area a drag
// changes, the dimension labels, and the commit through the region
// manipulator (kinds 2 to 5) or the arm manipulator (kinds 7 to 10).
//
// The direction rule asks a station to lie beyond a reference on the side
// away from the junction.

#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmoBase.h>

#include <Oriv_ModelCore/JunctionArmID.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QPointer>

namespace kvon {

class IntersectionHighlightGizmo;
class MiniToolBarEdit;

namespace ModelCore {
class IHorizGeomInfo;
class IIntersectionArmManip;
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
    virtual bool ApplyToArm(double station, ModelCore::IIntersectionArmManip* manip) const;
    virtual void ReportEdit(bool success);

    // Lengths of a boundary moved to `station` that keep the outer end in place.
    static void BoundaryLengths(double station, double anchor, double outer, double& widening, double& transition);

    double station() const { return m_info.station; }
    double cornerStation() const { return m_cornerStation; }
    double wideningInnerStation() const { return m_wideningInnerStation; }
    double transitionInnerStation() const { return m_transitionInnerStation; }
    double transitionOuterStation() const { return m_transitionOuterStation; }
    double centerTurnInnerStation() const { return m_centerTurnInnerStation; }
    double centerTurnBoundaryStation() const { return m_centerTurnBoundaryStation; }
    double centerTurnOuterStation() const { return m_centerTurnOuterStation; }
    double labelOffset() const { return m_labelOffset; }
    const ModelCore::JunctionArmID& armId() const { return m_armId; }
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
    // Kinds 3 and 8: "Transition length:"; kinds 4 and 9 also "Widening length:" first.
    bool setupLengthToolBar(bool withWidening);
    // Shows the lengths in the toolbar's edits that exist.
    void showLengths(double widening, double transition) const;
    // A typed transition length puts the station that far beyond the anchor.
    bool takeTypedTransition(double anchor);
    // Typed widening and transition lengths put the station and the outer end beyond the anchor.
    bool takeTypedLengths(double anchor, double& outer);
    // The grip's kind edits the arm's centre-turn lane (7 to 10).
    bool editsArm() const { return m_info.type >= 7; }
    // The dimension label of the stretch from station a to station b.
    bool stretchLabel(double a, double b, QString& text, float& x, float& y, int& flag) const;
    // A point of the side's arm at a station and lateral offset (model coordinates).
    bool armPoint(double station, double offset, Vec3d& point) const;

    double m_labelOffset = 0.0;
    double m_wideningInnerStation = 0.0;
    double m_transitionOuterStation = 0.0;
    double m_transitionInnerStation = 0.0;
    double m_cornerStation = 0.0;
    ModelCore::JunctionArmID m_armId;
    bool m_armFlag = false;
    double m_centerTurnInnerStation = 0.0;
    double m_centerTurnOuterStation = 0.0;
    double m_centerTurnBoundaryStation = 0.0;
    double m_centerTurnNarrowOffset = 0.0;
    double m_centerTurnFullOffset = 0.0;
    double m_laneWidth = 0.0;
    double m_centerTurnWidths[2] = {0.0, 0.0};
    QPointer<MiniToolBarEdit> m_wideningLengthEdit;
    QPointer<MiniToolBarEdit> m_transitionLengthEdit;

private:
    std::shared_ptr<IntersectionHighlightGizmo> m_highlight;
};

} // namespace kvon
