#pragma once

// Moves the outer end of a centre-turn lane's taper, keeping its full-width
// part; its toolbar takes the transition length. Committed as "Update
// center turn transition length".

#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningGripGizmoBase.h>

#include <QCoreApplication>

namespace kvon {

class IntersectionCenterTurnTransitionStartGrip : public IntersectionWideningGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionCenterTurnTransitionStartGrip)

public:
    IntersectionCenterTurnTransitionStartGrip(DrawToolBase* tool, const LocalCS* localCS,
                                              const IntersectionGizmoInfo& info);

    bool getDbPoint(Vec3d& point) const override;
    bool ValidateStation(double station) const override;
    bool ApplyToArm(double station, ModelCore::IIntersectionArmManip* manip) const override;
    bool GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;

    MiniToolBarEdit* transitionEdit() const { return m_transitionLengthEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    double m_anchorStation = 0.0;
};

} // namespace kvon
