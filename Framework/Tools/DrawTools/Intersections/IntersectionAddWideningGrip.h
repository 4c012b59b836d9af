#pragma once

// Adds a widening to a region side (or re-lengthens the one there) by a drag
// away from the corner: up to twice the default transition the length is
// split evenly, beyond it the transition keeps the default length.

#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningGripGizmoBase.h>

#include <QCoreApplication>

namespace kvon {

class IntersectionAddWideningGrip : public IntersectionWideningGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionAddWideningGrip)

public:
    IntersectionAddWideningGrip(DrawToolBase* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);

    bool OnMouseButtonDown(const MouseEvent& event) override;
    bool getDbPoint(Vec3d& point) const override;
    bool ValidateStation(double station) const override;
    bool ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const override;
    void ReportEdit(bool success) override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;
    bool GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const override;

    double defaultTransitionLength() const { return m_defaultTransitionLength; }
    double appliedWideningLength() const { return m_appliedWideningLength; }
    double appliedTransitionLength() const { return m_appliedTransitionLength; }
    // Widening and transition lengths of a drag over `distance` with the default transition.
    static void Split(double distance, double defaultTransition, double& widening, double& transition);
    // Where the split puts the boundary between widening and transition of a drag from `start`.
    static double SplitStation(double station, double start, double defaultTransition);
    // 20 m, or the nearest multiple of 10 display units when 20 m is more than 10 of them.
    static double DefaultTransitionLength();

private:
    double m_startStation = 0.0;
    double m_defaultTransitionLength = 20.0;
    mutable double m_appliedWideningLength = 0.0;
    mutable double m_appliedTransitionLength = 0.0;
    Vec3d m_restPoint; // model coordinates
};

} // namespace kvon
