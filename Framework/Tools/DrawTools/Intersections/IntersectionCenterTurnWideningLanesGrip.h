#pragma once

// Changes the number of an arm's centre-turn lanes by a sideways drag from
// the lane's edge (one lane per lane width, up to what the arm's two
// halves hold) or typed in its toolbar. Committed as "Edit number of center
// turn widening lanes".

#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningGripGizmoBase.h>

#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>

namespace kvon {

class IntersectionCenterTurnWideningLanesGrip : public IntersectionWideningGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionCenterTurnWideningLanesGrip)

public:
    IntersectionCenterTurnWideningLanesGrip(DrawToolBase* tool, const LocalCS* localCS,
                                            const IntersectionGizmoInfo& info);

    bool getDbPoint(Vec3d& point) const override;
    bool setDbPoint(const Vec3d& point) override;
    bool ApplyToArm(double station, ModelCore::IIntersectionArmManip* manip) const override;
    void OnEditFailed() override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;

    int laneCount() const { return m_info.centerTurnLaneCount; }
    int initialLaneCount() const { return m_initialLaneCount; }
    int maxLaneCount() const { return m_maxLaneCount; }
    double midStation() const { return m_midStation; }
    double referenceOffset() const { return m_referenceOffset; }
    MiniToolBarEdit* laneEdit() const { return m_laneEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    // -1 where more lanes lie towards smaller offsets, +1 otherwise.
    double laneSide() const { return m_armFlag == m_info.rightSideDriving ? -1.0 : 1.0; }

    QPointer<MiniToolBarEdit> m_laneEdit;
    double m_midStation = 0.0;
    int m_initialLaneCount = 0;
    double m_referenceOffset = 0.0;
    int m_maxLaneCount = 0;
};

} // namespace kvon
