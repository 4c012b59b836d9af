#include "ConstraintGripMtbEdit.h"

#include "ConstraintGripGizmo.h"

#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/ICanvas.h>

namespace kvon {

ConstraintGripMtbEdit::ConstraintGripMtbEdit(std::string name, int unitType, QString label, bool followsGrip)
    : m_name(std::move(name))
    , m_unitType(unitType)
    , m_label(std::move(label))
    , m_followsGrip(followsGrip)
{
}

ConstraintGripMtbEdit::~ConstraintGripMtbEdit() = default;

void ConstraintGripMtbEdit::setupToolBar(ConstraintGripGizmo*, MiniToolBar* bar)
{
    if (!bar)
        return;
    const QString name = QString::fromStdString(m_name);
    // Lengths, radii and stations of type 2 show in the user's length unit.
    m_edit = m_unitType == UT_Length ? NewDisplayLengthEdit(name, UT_Length, false)
                                     : new MiniToolBarEdit(name, UnitType(m_unitType), false, false);
    bar->addLabel(m_label);
    bar->addEdit(m_edit);
}

void ConstraintGripMtbEdit::updateToolBar(ConstraintGripGizmo*, const Vec3d&) {}

bool ConstraintGripMtbEdit::updateValues(ConstraintGripGizmo*)
{
    return false;
}

bool ConstraintGripMtbEdit::toolBarPosition(ConstraintGripGizmo* grip, const std::vector<QPointer<MiniToolBar>>& bars,
                                            unsigned index, QPoint& out)
{
    if (!grip || (!m_followsGrip && m_cachedToolBarPos))
        return false;
    DrawToolBase* tool = grip->getTool();
    ICanvas* canvas = grip->canvas();
    if (!tool || !canvas)
        return false;
    const Vec3d& anchor = m_followsGrip ? grip->livePosition() : grip->committedPosition();
    int dy = 5;
    if (index > 0 && index - 1 < bars.size() && bars[index - 1])
        dy = bars[index - 1]->height() + 5 + 5;
    const Vec3d screen = canvas->world2Screen(tool->localEdit2World_D(anchor));
    out = QPoint(int(screen.x) + 10, int(screen.y) + dy);
    m_cachedToolBarPos = std::make_unique<QPoint>(out);
    return true;
}

void ConstraintGripMtbEdit::toDom(Dom& record) const
{
    GripGizmo::ToolEditToDom(record, m_name.c_str(), m_edit);
}

} // namespace kvon
