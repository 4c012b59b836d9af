#pragma once

// Changes the number of a widening's lanes by a sideways drag from the
// middle of the widening (one lane per lane width) or typed in its toolbar.
// Committed as "Edit number of widening lanes".

#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningGripGizmoBase.h>

#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>

namespace kvon {

class IntersectionWideningLanesGrip : public IntersectionWideningGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionWideningLanesGrip)

public:
    IntersectionWideningLanesGrip(DrawToolBase* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);

    bool getDbPoint(Vec3d& point) const override;
    bool setDbPoint(const Vec3d& point) override;
    bool ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const override;
    void ReportEdit(bool success) override;
    void OnEditFailed() override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;

    int laneCount() const { return m_info.laneCount; }
    int initialLaneCount() const { return m_initialLaneCount; }
    MiniToolBarEdit* laneEdit() const { return m_laneEdit; }
    // The lane count a drag `d` metres outward from the middle asks for.
    static int CountForDrag(int initial, double d, double laneWidth);

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    QPointer<MiniToolBarEdit> m_laneEdit;
    double m_wideningLaneWidth = -1.0;
    int m_initialLaneCount = -1;
    mutable int m_appliedLaneCount = -1;
    double m_midOffset = -1.0;
    Vec3d m_midPoint;
    Vec3d m_laneDirection;
};

} // namespace kvon
