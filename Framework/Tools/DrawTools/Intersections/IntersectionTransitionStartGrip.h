/*
 * Declares the widening grip that edits one length only. The base class drives the drag and the
 * commit and calls these overrides for the valid range, the write to the region and the texts.
 */
#pragma once

// Moves the outer end of a widening's transition; its toolbar takes the
// transition length. Committed as "Update intersection transition length".

#include <Framework/Tools/DrawTools/Intersections/IntersectionWideningGripGizmoBase.h>

#include <QCoreApplication>

namespace kvon {

class IntersectionTransitionStartGrip : public IntersectionWideningGripGizmoBase {
    Q_DECLARE_TR_FUNCTIONS(IntersectionTransitionStartGrip)

public:
    IntersectionTransitionStartGrip(DrawToolBase* tool, const LocalCS* localCS, const IntersectionGizmoInfo& info);

    bool getDbPoint(Vec3d& point) const override;
    bool ValidateStation(double station) const override;
    bool ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const override;
    void ReportEdit(bool success) override;
    QString GitMessage() const override;
    QString labelTextForHoverOver() const override;
    bool GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const override;
    MiniToolBarEdit* transitionEdit() const { return m_transitionLengthEdit; }

protected:
    bool SetupToolBar() override;
    void UpdateToolBarImpl() override;
    bool UpdateValues() override;

private:
    // Station of the transition's inner end, set once in the constructor; lengths and limits are
    // measured from it.
    double m_anchorStation = 0.0;
    // Mutable because the const ApplyToRegion records the length it tries to store.
    mutable double m_transitionLength = 0.0;
};

} // namespace kvon
