#pragma once

// The grades into and out of a PVI, shown read-only beside its grip.

#include "ConstraintGripMtbEdit.h"

namespace kvon {

class GradeInOutMtbEdit : public ConstraintGripMtbEdit {
public:
    explicit GradeInOutMtbEdit(bool followsGrip);

    void setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar) override;
    void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position) override;
    void toDom(Dom& record) const override;

    MiniToolBarEdit* gradeInEdit() const { return m_edit; }
    MiniToolBarEdit* gradeOutEdit() const { return m_gradeOutEdit; }

private:
    QPointer<MiniToolBarEdit> m_gradeOutEdit;
};

} // namespace kvon
