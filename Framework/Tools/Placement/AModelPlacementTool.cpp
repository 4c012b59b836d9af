#include "AModelPlacementTool.h"

#include <Oriv_Flarex/IView.h>
#include <Oriv_Navigation/Navigation.h>
#include <Oriv_VisAPI/Gizmo3D.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace kvon {

AModelPlacementTool::AModelPlacementTool(QObject* parent) : NavToolBase(parent)
{
    setObjectName(QStringLiteral("AModelPlacementTool"));
    EnableSelection(false);
}

AModelPlacementTool::~AModelPlacementTool() = default;

std::vector<Gizmo*> AModelPlacementTool::AllGizmos() const
{
    std::vector<Gizmo*> gizmos;
    for (const std::unique_ptr<Gizmo>& gizmo : m_gizmos)
        gizmos.push_back(gizmo.get());
    return gizmos;
}

void AModelPlacementTool::addGizmo(std::unique_ptr<Gizmo> gizmo)
{
    if (gizmo)
        m_gizmos.push_back(std::move(gizmo));
}

void AModelPlacementTool::deleteAllGizmos() { m_gizmos.clear(); }

bool AModelPlacementTool::ownsGizmo(const Gizmo* gizmo) const
{
    return gizmo && std::any_of(m_gizmos.begin(), m_gizmos.end(),
                                [gizmo](const std::unique_ptr<Gizmo>& own) { return own.get() == gizmo; });
}

bool AModelPlacementTool::followCursor(const QPoint& pixel)
{
    Vec3d world;
    if (!hitTest(Vec2i(pixel.x(), pixel.y()), 1, &world, nullptr))
        return false;
    m_hitPoint = world;
    m_hasHit = true;
    if (m_gizmos.empty() && !localEditCSInitialized()) {
        initLocalEditCS(m_hitPoint);
        initModelGizmo();
    }
    const Vec3f local = world2LocalEditCS(m_hitPoint);
    for (const std::unique_ptr<Gizmo>& gizmo : m_gizmos)
        gizmo->SetPosition(local);
    return true;
}

void AModelPlacementTool::attachView(IView* view)
{
    NavToolBase::attachView(view);
    m_hasHit = false;
    m_placed = false;
    if (auto* widget = dynamic_cast<QWidget*>(view))
        followCursor(widget->mapFromGlobal(QCursor::pos()));
}

void AModelPlacementTool::detachView()
{
    NavToolBase::detachView();
    m_hasHit = false;
    m_placed = false;
    clearLocalEditCS();
    deleteAllGizmos();
}

void AModelPlacementTool::finish()
{
    placementFinished();
    Q_EMIT actionFinished(this);
}

bool AModelPlacementTool::OnKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Q_EMIT actionCanceled(this);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a point under the cursor yet there is nowhere to drop.
        if (m_hasHit)
            finish();
        return true;
    default:
        return NavToolBase::OnKeyDown(event);
    }
}

bool AModelPlacementTool::OnMouseButtonDoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return true;
    if (followCursor(event->pos())) {
        placementFinished();
        m_placed = true;
    }
    return true;
}

bool AModelPlacementTool::OnMousePosition(QMouseEvent* event)
{
    followCursor(event->pos());
    return NavToolBase::OnMousePosition(event);
}

bool AModelPlacementTool::OnMouseButtonUp(QMouseEvent*)
{
    // The base's release would select or open a menu; only its drag state
    // is ended here, so navigation does not stay in a drag.
    navigation().removeNavState(Navigation::NavMouseDrag);
    resetPressState();
    if (m_placed) {
        m_placed = false;
        Q_EMIT actionFinished(this);
    }
    return true;
}

bool AModelPlacementTool::OnMouseWheel(QWheelEvent* event)
{
    if (!wheelGesturesEnabled())
        return NavToolBase::OnMouseWheel(event);
    followCursor(event->position().toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Some platforms turn a wheel with Alt held into a sideways one.
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (modifiers == Qt::ControlModifier) {
        const float factor = delta > 0 ? 1.2f : 0.8f;
        for (const std::unique_ptr<Gizmo>& gizmo : m_gizmos) {
            const Vec3f size = gizmo->Size();
            gizmo->SetSize(size.x * factor, size.y * factor, size.z * factor);
        }
    } else if (modifiers == Qt::ShiftModifier) {
        for (const std::unique_ptr<Gizmo>& gizmo : m_gizmos)
            if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo.get()))
                gizmo3D->SetOffsetZ(gizmo3D->OffsetZ() + static_cast<float>(delta * OffsetPerDelta));
    } else if (modifiers == Qt::AltModifier) {
        // Gizmo3D turns in radians; the steps are in degrees.
        const float step = static_cast<float>(qDegreesToRadians(delta * RotationPerDelta));
        for (const std::unique_ptr<Gizmo>& gizmo : m_gizmos)
            if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo.get()))
                gizmo3D->SetRotateZ(gizmo3D->RotateZ() + step);
    } else {
        return NavToolBase::OnMouseWheel(event);
    }
    event->accept();
    return true;
}

} // namespace kvon
