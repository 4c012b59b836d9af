/*
 * Runs the editing session around one GeometryEditGizmo. attachView sets up the local frame and
 * then makes the gizmo, SetShape replaces it, and detachView removes it. The gizmo writes its
 * edits into m_geometry, the buffer shared with the caller, and ExecuteRequest later reads that
 * same buffer as the selection filter. Finishing runs the request, hides the gizmo and only then
 * emits the signals, after which the tool may no longer exist.
 */
#include "GeometryEditingManipulator.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/ContextMenuEdit.h>
#include <Framework/Tools/DrawTools/GeometryEditGizmo.h>

#include <Framework/SelectionSet.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Flarex/IView.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace kvon {

GeometryEditingManipulator::GeometryEditingManipulator(std::shared_ptr<GeometryBuffer> geometry,
                                                       SelectionUtil::SpatialShape shape, bool extruded,
                                                       QObject* parent)
    : DrawToolBase(parent), m_geometry(std::move(geometry)), m_shape(shape), m_extruded(extruded)
{
    setObjectName(QStringLiteral("GeometryEditingManipulator"));
}

GeometryEditingManipulator::~GeometryEditingManipulator() = default;

SelectionUtil::SpatialShape GeometryEditingManipulator::Shape() const
{
    return m_shape;
}

// The gizmo takes its shape at construction, hence a new one. While detached only the value is
// kept, and attachView uses it.
void GeometryEditingManipulator::SetShape(SelectionUtil::SpatialShape shape)
{
    m_shape = shape;
    if (!view())
        return;
    NewPolygonGizmoInstance();
    ShowGizmo(true, m_editGizmo);
}

void GeometryEditingManipulator::SetAllowSelectionSetChange(bool allow)
{
    m_allowSelectionSetChange = allow;
}

bool GeometryEditingManipulator::AllowSelectionSetChange() const
{
    return m_allowSelectionSetChange;
}

bool GeometryEditingManipulator::isOneShot()
{
    return false;
}

EditGizmoBase* GeometryEditingManipulator::FindEditGizmo()
{
    return m_editGizmo;
}

// Does nothing for a null gizmo or without a canvas, so callers pass m_editGizmo unchecked.
void GeometryEditingManipulator::ShowGizmo(bool show, GeometryEditGizmo* gizmo)
{
    if (!canvas() || !gizmo)
        return;
    if (show)
        gizmo->Show();
    else
        gizmo->Hide();
}

void GeometryEditingManipulator::NewPolygonGizmoInstance()
{
    if (!canvas() || !view())
        return;
    if (m_editGizmo) {
        m_editGizmo->Hide();
        removeGizmo(m_editGizmo); // deletes it
        m_editGizmo = nullptr;
    }
    // The new gizmo copies m_geometry afresh, so edits already written back survive the exchange,
    // while a drag still under way is lost.
    m_editGizmo = new GeometryEditGizmo(this, m_geometry, m_shape, m_extruded);
    addGizmo(m_editGizmo);
}

void GeometryEditingManipulator::attachView(IView* newView)
{
    DrawToolBase::attachView(newView);
    if (!view())
        return;
    if (KvonView* documentView = View())
        documentView->setCursor(Qt::ArrowCursor);
    // The frame must be set up before the gizmo is made, since the gizmo's constructor converts
    // the region with it. A missing region gives a default box.
    InitCoordinateSystems(m_geometry ? m_geometry->GetBBox2d() : BBox<2, double>());
    NewPolygonGizmoInstance();
    ShowGizmo(true, m_editGizmo);
}

void GeometryEditingManipulator::detachView()
{
    // The gizmo goes before the base class detaches, because ShowGizmo needs the canvas to hide
    // it. Clearing the pointer keeps FindEditGizmo from returning a deleted gizmo.
    if (m_editGizmo) {
        ShowGizmo(false, m_editGizmo);
        removeGizmo(m_editGizmo);
        m_editGizmo = nullptr;
    }
    DrawToolBase::detachView();
}

void GeometryEditingManipulator::setSuspended(bool suspended)
{
    DrawToolBase::setSuspended(suspended);
    if (!view())
        return;
    ShowGizmo(!suspended, m_editGizmo);
    view()->Update();
}

void GeometryEditingManipulator::FinishSelection(bool repaint)
{
    KvonView* documentView = View();
    if (repaint && m_shape == 1 && documentView)
        documentView->repaint();
    // The request runs before the signals, so their receivers already find the new selection. Its
    // result is ignored: the session ends even when nothing was selected.
    ExecuteRequest(m_controlHeld);
    ShowGizmo(false, m_editGizmo);
    if (documentView)
        documentView->setCursor(Qt::ArrowCursor);
    // Whoever waits for the finish may pop or delete this tool.
    QPointer<GeometryEditingManipulator> self(this);
    Q_EMIT actionFinished(this);
    if (self)
        Q_EMIT endSelection();
}

// Returns false, leaving the selection alone, when there is no gizmo, no permission, no selection
// set or no region with points.
bool GeometryEditingManipulator::ExecuteRequest(bool)
{
    if (!m_editGizmo || !m_allowSelectionSetChange)
        return false;
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    // The region carries the request: the features it meets in plan replace
    // the selection, as with the region selection tool. An empty region asks
    // for nothing (it would only clear what the user had selected).
    if (!selection || !m_geometry || m_geometry->point_count() == 0)
        return false;
    selection->combineFilter(SelectionSet::Replace, -1,
                             fdo::Expression::CreateSpatialFilter(DatabaseTable::_Geometry(), *m_geometry, 4));
    return true;
}

void GeometryEditingManipulator::OnExitEditMode()
{
    Q_EMIT actionFinished(this);
}

bool GeometryEditingManipulator::OnMouseButtonDoubleClick(QMouseEvent*)
{
    FinishSelection(true);
    return true;
}

bool GeometryEditingManipulator::OnKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_allowSelectionSetChange)
            return DrawToolBase::OnKeyDown(event);
        // No member is used after this signal, as a receiver may drop the tool in answer to it.
        Q_EMIT actionCanceled(this);
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The press state is cleared first, while the tool surely still exists; FinishSelection
        // may end with it deleted.
        resetPressState();
        FinishSelection(true);
        return true;
    case Qt::Key_Control:
        // Only the state is noted here; the key still goes on to the base class, as it does on
        // release.
        m_controlHeld = true;
        break;
    default:
        break;
    }
    return DrawToolBase::OnKeyDown(event);
}

bool GeometryEditingManipulator::OnKeyUp(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_controlHeld = false;
    return DrawToolBase::OnKeyUp(event);
}

void GeometryEditingManipulator::ShowContextMenu(QMouseEvent* event)
{
    if (!event)
        return;
    // The menu lives on the stack: exec returns only once it is closed, so the connection lasts
    // just as long as the menu is open.
    ContextMenuEdit menu(this, event, ContextMenuEdit::AddVertex | ContextMenuEdit::RemoveVertex, true);
    connect(&menu, &ContextMenuEdit::exitEditMode, this, &GeometryEditingManipulator::OnExitEditMode);
    menu.exec(event->globalPos());
}

} // namespace kvon
