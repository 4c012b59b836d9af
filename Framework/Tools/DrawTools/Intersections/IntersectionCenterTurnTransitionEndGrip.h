#pragma once

// Moves the boundary between a centre-turn lane's full width and its taper,
// keeping the taper's outer end; its toolbar takes both lengths. Committed
// as "Update center turn widening and transition length".

#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningGripGizmoBase.h>

#include <QCoreApplication>

namespace kvon {

class IntersectionCenterTurnTransitionEndGrip : public IntersectionWideningGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionCenterTurnTransitionEndGrip)

public:
    IntersectionCenterTurnTransitionEndGrip(DrawToolBase* tool, const LocalCS* localCS,
                                            const IntersectionGizmoInfo& info);

    bool getDbPoint(Vec3d& point) const override;
    bool ValidateStation(double station) const override;
    bool ApplyToArm(double station, ModelCore::IIntersectionArmManip* manip) const override;
    bool GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;

    MiniToolBarEdit* wideningEdit() const { return m_wideningLengthEdit; }
    MiniToolBarEdit* transitionEdit() const { return m_transitionLengthEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    double m_anchorStation = 0.0;
    double m_outerStation = 0.0;
};

} // namespace kvon
