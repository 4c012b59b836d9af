#pragma once

// Moves the boundary between a widening's full width and its transition,
// keeping the transition's outer end; its toolbar takes both lengths.
// Committed as "Update intersection widening and transition length".

#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningGripGizmoBase.h>

#include <QCoreApplication>

namespace kvon {

class IntersectionTransitionEndGrip : public IntersectionWideningGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionTransitionEndGrip)

public:
    IntersectionTransitionEndGrip(DrawToolBase* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);

    bool getDbPoint(Vec3d& point) const override;
    bool ValidateStation(double station) const override;
    bool ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const override;
    void ReportEdit(bool success) override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;
    bool GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const override;
    MiniToolBarEdit* wideningEdit() const { return m_wideningLengthEdit; }
    MiniToolBarEdit* transitionEdit() const { return m_transitionLengthEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    double m_anchorStation = 0.0;
    double m_outerStation = 0.0;
    mutable double m_appliedWideningLength = 0.0;
    mutable double m_appliedTransitionLength = 0.0;
};

} // namespace kvon
