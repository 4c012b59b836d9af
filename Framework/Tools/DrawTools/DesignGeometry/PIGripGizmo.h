#pragma once

// The grip of a horizontal PI or a line's pass-through point: its menu
// removes the point, converts the PI's curve (none, plain curve,
// spiral-curve-spiral) and frames the point; each change is final at once
// (a committed step) or, refused, told to the user and aborted.

#include "ConstraintGeometryGripGizmo.h"

class QAction;

namespace kvon {

class PIGripGizmo : public ConstraintGeometryGripGizmo {
    Q_OBJECT
public:
    using ConstraintGeometryGripGizmo::ConstraintGeometryGripGizmo;

    bool addContextMenuActions(QMenu* menu) const override;
    using ConstraintGripGizmo::SetSelected;
    void SetSelected(bool selected, const ShapePair& pair, bool& changed) override;

protected Q_SLOTS:
    virtual void onFitInScreen();
    virtual bool onRemovePoint();
    virtual bool onChangeCurveType(QAction* action);

private:
    // 1 plain curve, 2 spiral-curve-spiral, 3 none.
    int currentCurveType() const;
    DesignGeom::CurveValues curveValues() const;
    ClassFeatureID featureId() const;
};

} // namespace kvon
