#pragma once

// One edit of a constraint grip's mini tool bar: labelled number fields
// filled from the design geometry and written back into it when the user
// presses Return. Derived edits say which value; the base holds one field
// and places the bar beside its grip. Main thread.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QPointer>
#include <QPoint>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class ConstraintGripGizmo;
class MiniToolBar;

class ConstraintGripMtbEdit {
public:
    ConstraintGripMtbEdit(std::string name, int unitType, QString label, bool followsGrip);
    virtual ~ConstraintGripMtbEdit();

    virtual void setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar);
    // `position` is the grip's control point in the local edit frame.
    virtual void updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position);
    // True when the typed values changed the geometry.
    virtual bool updateValues(ConstraintGripGizmo* grip);
    virtual bool toolBarPosition(ConstraintGripGizmo* grip, const std::vector<QPointer<MiniToolBar>>& bars,
                                 unsigned index, QPoint& out);
    virtual void toDom(Dom& record) const;

    const std::string& name() const { return m_name; }
    MiniToolBarEdit* edit() const { return m_edit; }
    bool followsGrip() const { return m_followsGrip; }
    void clearCachedPosition() { m_cachedToolBarPos.reset(); }

protected:
    QPointer<MiniToolBarEdit> m_edit;
    std::string m_name;
    int m_unitType;
    QString m_label;
    bool m_followsGrip;
    std::unique_ptr<QPoint> m_cachedToolBarPos;
};

} // namespace kvon
