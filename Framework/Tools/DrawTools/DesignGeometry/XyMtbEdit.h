#pragma once

// The plan position of a horizontal control point in user coordinates:
// typed X and Y move the point there.

#include "ConstraintGripMtbEdit.h"

namespace kvon {

class XyMtbEdit : public ConstraintGripMtbEdit {
public:
    explicit XyMtbEdit(bool followsGrip);

    void setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar) override;
    void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position) override;
    bool updateValues(ConstraintGripGizmo* grip) override;
    void toDom(Dom& record) const override;

    MiniToolBarEdit* xEdit() const { return m_edit; }
    MiniToolBarEdit* yEdit() const { return m_yEdit; }

private:
    QPointer<MiniToolBarEdit> m_yEdit;
    Vec3d m_userPosition;
};

} // namespace kvon
