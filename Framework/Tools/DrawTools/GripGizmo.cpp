/*
 * Ties a floating tool bar to the selection of a grip and supplies neutral defaults for what
 * derived grips override. Selecting runs UpdateToolBar, which makes the bar on first need, fills
 * it and places it; a gizmo update then moves it along, and deselecting deletes it. A confirmed
 * key goes through KeyTest to UpdateValues. m_miniToolBar is the shared state: null means there is
 * no bar.
 */
#include "GripGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Data/Database.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICanvas.h>

namespace kvon {

GripGizmo::GripGizmo(NavToolBase* tool, const LocalCS* cs, const Vec3f& position, int16_t classId, bool flag,
                     int renderMode)
    : Gizmo3D(tool ? tool->canvas() : nullptr, cs, position, flag, renderMode)
    , m_tool(tool)
    , m_classId(classId)
{
}

GripGizmo::~GripGizmo()
{
    delete m_miniToolBar;
}

bool GripGizmo::OnMouseButtonDown(const MouseEvent&)
{
    return false;
}

bool GripGizmo::OnMousePosition(const MouseEvent&)
{
    return false;
}

bool GripGizmo::OnMouseButtonUp(const MouseEvent&)
{
    return false;
}

bool GripGizmo::IsSelected() const
{
    return false;
}

bool GripGizmo::Requires3dGeometry()
{
    return false;
}

bool GripGizmo::HideMiniToolBars() const
{
    return false;
}

bool GripGizmo::SetupToolBar()
{
    return false;
}

void GripGizmo::UpdateToolBarImpl() {}

bool GripGizmo::UpdateValues()
{
    return false;
}

bool GripGizmo::hit(const ObjectInfo& info) const
{
    return IsGizmo(info) && info.featureID() == SelectionID();
}

bool GripGizmo::onGizmoUpdate(float, float, double)
{
    UpdateToolBarPos();
    return true;
}

void GripGizmo::SetSelected(bool selected)
{
    Gizmo3D::SetSelected(selected);
    if (selected)
        UpdateToolBar();
    else
        ClearToolBar();
}

bool GripGizmo::KeyTest(int key)
{
    if (!m_miniToolBar || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    // The state is saved before UpdateValues because an override may clear the bar while applying,
    // after which m_miniToolBar is null.
    if (KvonApplication* app = KvonApplication::Instance())
        m_miniToolBar->save(app->UserSettings());
    return UpdateValues();
}

void GripGizmo::ShowMiniToolBar(bool show)
{
    if (show)
        UpdateToolBar();
    else
        ClearToolBar();
}

void GripGizmo::ToolEditToDom(Dom& dom, const char* key, MiniToolBarEdit* edit)
{
    // A hidden edit leaves dom untouched, so an older value under the key survives.
    if (!edit || !edit->isVisible())
        return;
    // Lengths are recorded in metres, whatever unit the field shows them in.
    const bool length = edit->unitType() == UT_Length || edit->unitType() == UT_Width;
    dom[key] = Dom(length ? edit->metres() : edit->getValue());
}

Database* GripGizmo::database() const
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    return view ? view->Db() : nullptr;
}

void GripGizmo::UpdateToolBar()
{
    if (HideMiniToolBars())
        return;
    if (!m_miniToolBar) {
        QString title;
        if (m_classId != 0)
            if (Database* db = database())
                title = QString::fromStdWString(db->GetDBClassName(m_classId));
        KvonApplication* app = KvonApplication::Instance();
        QWidget* mainWindow = app ? app->MainWindow() : nullptr;
        m_miniToolBar = new MiniToolBar(mainWindow, m_tool ? m_tool->View() : nullptr, title);
        // Return applies what was typed through the tool's keys (KeyTest).
        m_miniToolBar->passKeysToView();
        // Without this reset, a bar made again at an unmoved grip would match the old position in
        // placeToolBarAt and not be placed.
        m_lastBarX = m_lastBarY = 0;
        // Saved state is restored and values are filled in before show, so the bar does not appear
        // unfilled. This runs once per bar; later calls only refresh, focus and move it.
        if (SetupToolBar()) {
            m_miniToolBar->init(app ? app->UserSettings() : nullptr);
            UpdateToolBarImpl();
            m_miniToolBar->show();
        }
    }
    UpdateToolBarImpl();
    m_miniToolBar->focus(true);
    UpdateToolBarPos();
}

void GripGizmo::placeToolBarAt(const Vec3d& world)
{
    if (!m_miniToolBar || !canvas())
        return;
    const Vec3d screen = canvas()->world2Screen(world);
    // Truncated to whole pixels: screen (200.7, 80.2) gives (210, 85), and a drift to (200.9,
    // 80.4) gives the same, so the bar is left alone.
    const int x = int(screen.x) + 10, y = int(screen.y) + 5;
    if (x == m_lastBarX && y == m_lastBarY)
        return;
    m_miniToolBar->setScreenPos(x, y, false);
    m_lastBarX = x;
    m_lastBarY = y;
}

void GripGizmo::UpdateToolBarPos()
{
    if (m_miniToolBar && m_tool)
        placeToolBarAt(m_tool->localEdit2World(Position()));
}

void GripGizmo::ClearToolBar()
{
    delete m_miniToolBar;
    // Null makes the next UpdateToolBar build a fresh bar and keeps the destructor from deleting
    // this one again.
    m_miniToolBar = nullptr;
}

} // namespace kvon
