/*
 * Gives a 3D gizmo a fixed or growing row of mini toolbars, one per slot. Selecting the gizmo
 * creates and fills them, each gizmo update moves them along with its position, and deselecting
 * deletes them. Derived classes supply the content through SetupToolBar, UpdateToolBarImpl and
 * UpdateValues, which get the slot index. Slots hold their toolbars weakly, so an empty one is
 * skipped or filled anew.
 */
#include "GripGizmoMultiMtbs.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/GripGizmo.h>

#include <Oriv_Data/Database.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICanvas.h>


namespace kvon {

GripGizmoMultiMtbs::GripGizmoMultiMtbs(DrawToolBase* tool, const LocalCS* localCS, const Vec3f& size, short classId,
                                       bool flag, unsigned mtbCount)
    : Gizmo3D(tool ? tool->canvas() : nullptr, localCS, size, flag, 0)
    , m_slots(mtbCount)
    , m_tool(tool)
    , m_classId(classId)
{
}

GripGizmoMultiMtbs::~GripGizmoMultiMtbs()
{
    // Named with its class because virtual calls in a destructor don't reach derived overrides,
    // whose objects are already gone.
    GripGizmoMultiMtbs::ClearToolBars();
}

// Neutral defaults: a derived class overrides just what it needs. As SetupToolBar returns false
// here, a bar is not initialised or shown until an override returns true.
bool GripGizmoMultiMtbs::OnMouseButtonDown(const MouseEvent&) { return false; }
bool GripGizmoMultiMtbs::OnMousePosition(const MouseEvent&) { return false; }
bool GripGizmoMultiMtbs::OnMouseButtonUp(const MouseEvent&) { return false; }
bool GripGizmoMultiMtbs::IsSelected() const { return false; }
bool GripGizmoMultiMtbs::Requires3dGeometry() const { return false; }
bool GripGizmoMultiMtbs::HideMiniToolBars() const { return false; }
bool GripGizmoMultiMtbs::SetupToolBar(unsigned) { return false; }
void GripGizmoMultiMtbs::UpdateToolBarImpl(unsigned) {}
bool GripGizmoMultiMtbs::UpdateValues(unsigned) { return false; }

bool GripGizmoMultiMtbs::hit(const ObjectInfo& pick) const
{
    // The pick must be a gizmo and also carry this gizmo's own selection id, as other gizmos can
    // be picked too.
    return IsGizmo(pick) && pick.featureID() == SelectionID();
}

bool GripGizmoMultiMtbs::onGizmoUpdate(float, float, double)
{
    for (unsigned i = 0; i < m_slots.size(); ++i)
        UpdateToolBarPos(i);
    return true;
}

void GripGizmoMultiMtbs::SetSelected(bool selected)
{
    Gizmo3D::SetSelected(selected);
    ShowMiniToolBar(selected);
}

void GripGizmoMultiMtbs::ShowMiniToolBar(bool show)
{
    if (show)
        UpdateToolBars(true, false);
    else
        ClearToolBars();
}

bool GripGizmoMultiMtbs::isValidMtbIndex(unsigned index) const
{
    return index < m_slots.size() && m_slots[index].toolBar;
}

MiniToolBar* GripGizmoMultiMtbs::miniToolBar(unsigned index) const
{
    return index < m_slots.size() ? m_slots[index].toolBar.data() : nullptr;
}

void GripGizmoMultiMtbs::ToolEditToDom(Dom& record, const std::string& key, MiniToolBarEdit* edit)
{
    GripGizmo::ToolEditToDom(record, key.c_str(), edit);
}

void GripGizmoMultiMtbs::reserveMtbSlots(unsigned count)
{
    // Slots are only added, never dropped, so toolbars already open keep their index.
    if (count > m_slots.size())
        m_slots.resize(count);
}

void GripGizmoMultiMtbs::UpdateToolBars(bool show, bool keepHidden)
{
    // Returning here leaves bars that already exist as they are; hiding them is not done by this
    // call.
    if (HideMiniToolBars() || m_slots.empty())
        return;
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    for (unsigned j = 0; j < m_slots.size(); ++j) {
        // Only empty slots get a new bar, so repeated calls refresh the existing ones without
        // setting them up twice.
        if (!m_slots[j].toolBar) {
            QString name;
            if (m_classId != 0)
                if (Database* db = view ? view->Db() : nullptr)
                    name = QString::fromStdWString(db->GetDBClassName(m_classId));
            // The slot number keeps the names of one gizmo's bars apart; the class name in front
            // is added only when a class id and a database are at hand.
            name += QString::number(j);
            auto* bar = new MiniToolBar(app ? app->MainWindow() : nullptr, view, name);
            bar->passKeysToView();
            m_slots[j].toolBar = bar;
            // A new bar has never been placed, wherever the last one stood.
            m_slots[j].lastX = m_slots[j].lastY = 0;
            // The content must be added before init and the first fill, and the bar is shown last,
            // so it doesn't appear empty.
            if (SetupToolBar(j)) {
                bar->init(app ? app->UserSettings() : nullptr);
                UpdateToolBarImpl(j);
                if (show && !keepHidden)
                    bar->show();
            }
        }
        UpdateToolBarImpl(j);
        if (show) {
            // Only the first bar takes the keyboard; otherwise each later one would take it from
            // the one before.
            if (j == 0 && m_slots[0].toolBar)
                m_slots[0].toolBar->focus(true);
            UpdateToolBarPos(j);
        }
    }
}

void GripGizmoMultiMtbs::placeToolBar(unsigned index, int x, int y, bool animate)
{
    if (!isValidMtbIndex(index))
        return;
    Slot& slot = m_slots[index];
    // This runs for each slot on every gizmo update, so a bar whose pixel hasn't changed is left
    // alone.
    if (slot.lastX == x && slot.lastY == y)
        return;
    slot.toolBar->setScreenPos(x, y, animate);
    slot.lastX = x;
    slot.lastY = y;
}

void GripGizmoMultiMtbs::UpdateToolBarPos(unsigned index)
{
    ICanvas* canvas = m_tool ? m_tool->canvas() : nullptr;
    if (!isValidMtbIndex(index) || !canvas)
        return;
    const Vec3d screen = canvas->world2Screen(m_tool->localEdit2World(Position()));
    // The bars are offset from the grip and stepped down by 5 pixels per slot: with the grip at
    // (400, 300), slot 0 goes to (410, 305) and slot 1 to (410, 310).
    placeToolBar(index, int(screen.x) + 10, int(screen.y) + 5 * int(index + 1), false);
}

void GripGizmoMultiMtbs::ClearToolBars()
{
    for (Slot& slot : m_slots) {
        delete slot.toolBar.data();
        // The slot itself stays, so the next UpdateToolBars call can fill it again.
        slot.toolBar = nullptr;
    }
}

bool GripGizmoMultiMtbs::KeyTest(int key)
{
    // Only Return and Enter apply the fields; for other keys false tells the caller that nothing
    // was changed.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    KvonApplication* app = KvonApplication::Instance();
    bool any = false;
    for (unsigned i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].toolBar)
            continue;
        m_slots[i].toolBar->save(app ? app->UserSettings() : nullptr);
        // UpdateValues stands on the left of the "or" so that it runs for each open bar; the other
        // way round, the first success would skip the rest.
        any = UpdateValues(i) || any;
    }
    return any;
}

} // namespace kvon
