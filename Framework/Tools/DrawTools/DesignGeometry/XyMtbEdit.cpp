/*
 * Lets the user read and type a control point's plan position in user coordinates. Positions pass
 * from the local edit frame to the user system for display, and typed values go back through local
 * and world to the geometry's own frame before the point is moved. updateToolBar must have run
 * before updateValues, because it stores the shown position that edits are compared with and the
 * height that a typed X and Y lack.
 */
#include "XyMtbEdit.h"

#include "ConstraintGeometryGripGizmo.h"

#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Utils/CRSHelper.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Without a user coordinate system the local frame is what the user sees.
Vec3d xyToUser(DrawToolBase* tool, const Vec3d& local)
{
    // Also returns the local point when the transform fails. xyToLocal falls back the same way, so
    // without a user system the two cancel out.
    CRSHelper crs;
    Vec3d user;
    if (!crs.UserCRS() || !crs.TransformLocal2User(tool->localEditCS(), local, user, false))
        return local;
    return user;
}

Vec3d xyToLocal(DrawToolBase* tool, const Vec3d& user)
{
    CRSHelper crs;
    Vec3d local;
    if (!crs.UserCRS() || !crs.TransformUser2Local(tool->localEditCS(), user, local, false))
        return user;
    return local;
}

} // namespace

XyMtbEdit::XyMtbEdit(bool followsGrip)
    : ConstraintGripMtbEdit(std::string(), 0, QString(), followsGrip)
{
}

void XyMtbEdit::setupToolBar(ConstraintGripGizmo* grip, MiniToolBar* bar)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    DrawToolBase* tool = grip ? grip->getTool() : nullptr;
    Vec3d p;
    if (!bar || !geometryGrip || !tool || !geometryGrip->getControlPoint(p))
        return;
    // The accepted range is 1000 local units either side of the point. For a point at X 5000 with
    // no user system it runs from 4000 to 6000.
    const Vec3d low = xyToUser(tool, Vec3d(p.x - 1000, p.y - 1000, p.z));
    const Vec3d high = xyToUser(tool, Vec3d(p.x + 1000, p.y + 1000, p.z));
    const QString message = QCoreApplication::translate("kvon::xyMtbEdit", "Big distance to the original value.");
    m_edit = new MiniToolBarEdit(QStringLiteral("VertexX"), UnitType(0), false, false);
    m_yEdit = new MiniToolBarEdit(QStringLiteral("VertexY"), UnitType(0), false, false);
    CRSHelper crs;
    for (MiniToolBarEdit* edit : {m_edit.data(), m_yEdit.data()}) {
        // Without a user coordinate system the fields keep their default precision.
        if (const SRSCoordSys* user = crs.UserCRS())
            edit->setPrecision(user->GetPrecision(-2));
        edit->setFixedWidth(105);
    }
    // The corners are ordered again because the transform to user coordinates may flip or turn an
    // axis, leaving low greater than high.
    m_edit->setRange(std::min(low.x, high.x), std::max(low.x, high.x), message, false, false);
    m_yEdit->setRange(std::min(low.y, high.y), std::max(low.y, high.y), message, false, false);
    bar->addLabel(QCoreApplication::translate("kvon::xyMtbEdit", "X:"));
    bar->addEdit(m_edit);
    bar->addLabel(QCoreApplication::translate("kvon::xyMtbEdit", "Y:"));
    bar->addEdit(m_yEdit);
}

void XyMtbEdit::updateToolBar(ConstraintGripGizmo* grip, const Vec3d& position)
{
    DrawToolBase* tool = grip ? grip->getTool() : nullptr;
    if (!m_edit || !m_yEdit || !tool)
        return;
    // The height is not shown, but it stays in m_userPosition.z for the way back.
    m_userPosition = xyToUser(tool, position);
    m_edit->setValue(m_userPosition.x);
    m_yEdit->setValue(m_userPosition.y);
    // As the fields show them, so that untouched fields read as unchanged.
    m_userPosition.x = m_edit->getValue();
    m_userPosition.y = m_yEdit->getValue();
}

bool XyMtbEdit::updateValues(ConstraintGripGizmo* grip)
{
    auto* geometryGrip = dynamic_cast<ConstraintGeometryGripGizmo*>(grip);
    DrawToolBase* tool = grip ? grip->getTool() : nullptr;
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    if (!m_edit || !m_yEdit || !geometryGrip || !tool || !geometry)
        return false;
    const Vec3d typed(m_edit->getValue(), m_yEdit->getValue(), m_userPosition.z);
    // An empty or unreadable field that yields NaN is rejected first, as NaN never equals the
    // shown value.
    if (std::isnan(typed.x) || std::isnan(typed.y) || (typed.x == m_userPosition.x && typed.y == m_userPosition.y))
        return false;
    // The order of frames matters: user to local, local to world, then world to the geometry's
    // frame, which moveControlPoint is given.
    const Vec3d world = tool->localEdit2World_D(xyToLocal(tool, typed));
    if (!geometry->moveControlPoint(geometryGrip->PointId(), grip->worldToGeometry(world)))
        return false;
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireConstraintsModifiedInCanvas(geometryGrip->PointId(), false);
    return true;
}

void XyMtbEdit::toDom(Dom& record) const
{
    GripGizmo::ToolEditToDom(record, "editX", m_edit);
    GripGizmo::ToolEditToDom(record, "editY", m_yEdit);
}

} // namespace kvon
