/*
 * Fills the popup menu for a road's lane or style zones and turns its entries into edits. fill
 * chooses the entries from the gizmo's property and edit mode and from the road's transition keys.
 * Delete, replace and properties act at once through the gizmo or the view, while the add and
 * split slots go through addOrSplitZone, which queues cfZoneAddOrSplit on the main thread. That
 * job runs the modal station picker, then fetches road, editor and gizmo afresh, changes the
 * zones, commits, stores the selection index and refreshes the gizmo, in that order.
 */
#include "ContextMenuCFZone.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/CFZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/ConstrainedStationPicker.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_Platform/MainThread.h>

#include <QMouseEvent>

namespace kvon {

namespace {

using IC = AppLayer::InteractionContext;

// Gives nullptr for a null tool, another kind of tool or another gizmo. Callers ask again after
// anything modal instead of holding on to an earlier result.
CFZoneEditGizmo* cfZoneGizmoOf(NavToolBase* tool)
{
    auto* drawTool = dynamic_cast<DrawToolBase*>(tool);
    return drawTool ? dynamic_cast<CFZoneEditGizmo*>(drawTool->FindEditGizmo()) : nullptr;
}

void cfZoneCommand(const wchar_t* command)
{
    Analytics::CommonCommandInvoked(command, Analytics::Waypoint(), 0);
}

// The job behind add and split, run on the main thread after the menu.
void cfZoneAddOrSplit(NavToolBase* tool, IC* context, int lanes, bool add, bool split)
{
    // The mode comes from the context active when the job runs, whereas the selection index and
    // the zone-mode check use the context captured at the click. Without an active context the
    // mode falls back to 0.
    IC* active = IC::GetInteractionContext();
    const int mode = active ? int(active->getEditMode()) : 0;
    // Usage is reported before the checks and the picker, so an add or split that the user then
    // cancels is counted too.
    if (mode == IC::eEditStyle)
        cfZoneCommand(add ? L"RoadContextMenu_AddStyleZone" : L"RoadContextMenu_SplitStyleZone");
    else if (mode == IC::eEditLanesForward || mode == IC::eEditLanesBackward)
        cfZoneCommand(add ? L"RoadContextMenu_AddLaneZone" : L"RoadContextMenu_SplitLaneZone");
    if (!context)
        return;
    int64_t index = context->getZoneSelectionIndex();
    // Locking the weak pointer keeps this road object alive until the function ends, through the
    // modal picker as well.
    const std::shared_ptr<ModelCore::IRoadModel> road = IC::ActiveRoadModel().lock();
    const auto editor = road ? road->zoneEditor() : nullptr;
    if (!editor || !context->isZoneEditMode(IC::eEditMode(mode)))
        return;
    CFZoneEditGizmo* gizmo = cfZoneGizmoOf(tool);
    Dom value;
    // Both conditions are needed: in the lane modes 0 is a real value, "No Lane", and only in
    // style mode does it mean that the style is still to be chosen. Declining the choice ends the
    // job before any station is picked.
    if (mode == IC::eEditStyle && lanes == 0) {
        if (!gizmo || !gizmo->chooseStyle(value))
            return;
    } else {
        value = Dom(lanes);
    }
    const std::wstring property = IC::GetEditModePropertyName(IC::eEditMode(mode));
    // Kept by value so that the road can be recognised by its id after the picker, even if a new
    // model object stands for it by then.
    const ClassFeatureID roadId = road->id();
    double start = 0.0, end = 0.0, station = 0.0;
    // An add yields a start and an end station, a split just one; a cancelled prompt gives false
    // and nothing has been changed yet.
    const bool picked =
        add ? ConstrainedStationPicker::promptAddZone(roadId, IC::eEditMode(mode), value, start, end)
            : split && ConstrainedStationPicker::promptSplitZone(roadId, IC::eEditMode(mode), value, station, false);
    if (!picked)
        return;
    // The picker ran modally: the edit tool may have read the road anew
    // meanwhile, and only the road it holds now is committed.
    const std::shared_ptr<ModelCore::IRoadModel> current = IC::ActiveRoadModel().lock();
    // If another road, or none, is active after the picker, the edit is dropped.
    const auto currentEditor = current && current->id() == roadId ? current->zoneEditor() : nullptr;
    if (!currentEditor)
        return;
    // When the editor refuses, neither the commit nor the selection change takes place.
    const bool done = add ? currentEditor->addZone(property, value, start, end, index)
                          : currentEditor->splitZone(property, station, value, index);
    if (!done)
        return;
    // The picker ran modally: the gizmo may have gone meanwhile.
    gizmo = cfZoneGizmoOf(tool);
    if (gizmo)
        gizmo->commitEdit(true);
    // Stored after the commit and before the refresh, so the gizmo refreshes with the new index
    // already in the context.
    context->setZoneSelectionIndex(index);
    if (gizmo)
        gizmo->refreshSelection();
}

} // namespace

ContextMenuCFZone::ContextMenuCFZone(NavToolBase* tool, std::shared_ptr<ModelCore::IRoadModel> road,
                                     QMouseEvent* event)
    : QMenu(nullptr)
    , m_tool(tool)
    , m_view(tool ? tool->View() : nullptr)
    , m_clickX(event ? event->x() : 0)
    , m_clickY(event ? event->y() : 0)
    , m_road(std::move(road))
{
    fill();
}

ContextMenuCFZone::~ContextMenuCFZone() = default;

void ContextMenuCFZone::fill()
{
    CFZoneEditGizmo* gizmo = cfZoneGizmoOf(m_tool);
    Vec3d world;
    if (!gizmo || !m_tool || !m_road || !m_tool->HitTestTerrain(float(m_clickX), float(m_clickY), world))
        return;
    const auto horizontal = m_road->horizontalGeometry();
    const auto reader = m_road->zoneReader();
    // Only the success of the lookup matters here, as proof that the click belongs to the road;
    // the location itself is not read.
    ModelCore::HorizLocation location;
    // The road answers in model coordinates, which the scene shares.
    if (!horizontal || !reader || !horizontal->getGeomDataNearPoint(Vec3d(world.x, world.y, 0.0), location))
        return;

    const std::wstring property = gizmo->zoneProperty();
    // A grading property gets no add or split entries from this menu.
    if (property != Road::_GradingData()) {
        addSeparator();
        // A style needs one plain entry per operation, since the job asks for the style later;
        // lane counts are offered up front in submenus.
        if (gizmo->editMode() == IC::eEditStyle) {
            connect(addAction(tr("Add Zone")), &QAction::triggered, this, &ContextMenuCFZone::onAddZone);
            connect(addAction(tr("Split Zone")), &QAction::triggered, this, &ContextMenuCFZone::onSplitZone);
        } else {
            using Slot = void (ContextMenuCFZone::*)();
            // The three arrays run in parallel and the index is the lane count: i = 3 pairs "3
            // Lanes" with OnAddThreeLaneZone or OnSplitThreeLaneZone, which pass on 3. Reordering
            // one array alone would attach a label to the wrong count.
            const char* texts[] = {"No Lane", "1 Lane", "2 Lanes", "3 Lanes", "4 Lanes", "5 Lanes"};
            const Slot adds[] = {&ContextMenuCFZone::OnAddNoLaneZone,    &ContextMenuCFZone::OnAddOneLaneZone,
                                 &ContextMenuCFZone::OnAddTwoLaneZone,   &ContextMenuCFZone::OnAddThreeLaneZone,
                                 &ContextMenuCFZone::OnAddFourLaneZone,  &ContextMenuCFZone::OnAddFiveLaneZone};
            const Slot splits[] = {&ContextMenuCFZone::OnSplitNoLaneZone,   &ContextMenuCFZone::OnSplitOneLaneZone,
                                   &ContextMenuCFZone::OnSplitTwoLaneZone,  &ContextMenuCFZone::OnSplitThreeLaneZone,
                                   &ContextMenuCFZone::OnSplitFourLaneZone, &ContextMenuCFZone::OnSplitFiveLaneZone};
            // The first pass builds the add submenu, the second the split submenu, with six
            // entries each.
            for (const bool add : {true, false}) {
                QMenu* sub = addMenu(add ? tr("Add Zone") : tr("Split Zone"));
                sub->setFixedWidth(90);
                for (int i = 0; i < 6; ++i)
                    connect(sub->addAction(tr(texts[i])), &QAction::triggered, this, add ? adds[i] : splits[i]);
            }
        }
    }

    // No transition keys is taken as one zone along the whole road, which leaves no zone that
    // could be deleted.
    const bool hasKeys = !reader->transitionKeys(property).empty();
    if (property == CityFeature::_ManualStyle()) {
        // A single style zone can only be replaced, so its delete entry is shown but disabled;
        // with keys present, delete is enabled and replace is left out.
        if (!hasKeys) {
            connect(addAction(tr("Replace Zone")), &QAction::triggered, this, &ContextMenuCFZone::onReplaceZone);
            QAction* remove = addAction(tr("Delete Zone"));
            connect(remove, &QAction::triggered, this, &ContextMenuCFZone::onDeleteZone);
            remove->setEnabled(false);
        } else {
            connect(addAction(tr("Delete Zone")), &QAction::triggered, this, &ContextMenuCFZone::onDeleteZone);
        }
    } else if (property == Road::_LanesForward() || property == Road::_LanesBackward()) {
        // Lane zones follow the same delete rule but have no replace entry.
        QAction* remove = addAction(tr("Delete Zone"));
        connect(remove, &QAction::triggered, this, &ContextMenuCFZone::onDeleteZone);
        remove->setEnabled(hasKeys);
    }
    addSeparator();
    connect(addAction(tr("Properties")), &QAction::triggered, this, &ContextMenuCFZone::OnShowProperties);
    setFocus();
}

void ContextMenuCFZone::addOrSplitZone(bool add, bool split, int lanes)
{
    // The menu is gone when the job runs: it takes nothing of it.
    // Tool and context may go before it runs.
    QPointer<NavToolBase> tool(m_tool);
    QPointer<IC> context(IC::GetInteractionContext());
    // Queuing lets the triggered slot return first, so the picker's event processing does not run
    // nested inside the menu's handler. A tool destroyed in the meantime turns its QPointer null
    // and the job does nothing.
    MainThread::InvokeAsync(
        [tool, context, lanes, add, split] {
            if (tool)
                cfZoneAddOrSplit(tool.data(), context.data(), lanes, add, split);
        },
        MainThread::Normal);
}

// The slots differ only in operation and lane count. onAddZone and OnAddNoLaneZone make the same
// call; the job tells style from "No Lane" by the edit mode.
void ContextMenuCFZone::onAddZone() { addOrSplitZone(true, false, 0); }
void ContextMenuCFZone::onSplitZone() { addOrSplitZone(false, true, 0); }
void ContextMenuCFZone::OnAddNoLaneZone() { addOrSplitZone(true, false, 0); }
void ContextMenuCFZone::OnAddOneLaneZone() { addOrSplitZone(true, false, 1); }
void ContextMenuCFZone::OnAddTwoLaneZone() { addOrSplitZone(true, false, 2); }
void ContextMenuCFZone::OnAddThreeLaneZone() { addOrSplitZone(true, false, 3); }
void ContextMenuCFZone::OnAddFourLaneZone() { addOrSplitZone(true, false, 4); }
void ContextMenuCFZone::OnAddFiveLaneZone() { addOrSplitZone(true, false, 5); }
void ContextMenuCFZone::OnSplitNoLaneZone() { addOrSplitZone(false, true, 0); }
void ContextMenuCFZone::OnSplitOneLaneZone() { addOrSplitZone(false, true, 1); }
void ContextMenuCFZone::OnSplitTwoLaneZone() { addOrSplitZone(false, true, 2); }
void ContextMenuCFZone::OnSplitThreeLaneZone() { addOrSplitZone(false, true, 3); }
void ContextMenuCFZone::OnSplitFourLaneZone() { addOrSplitZone(false, true, 4); }
void ContextMenuCFZone::OnSplitFiveLaneZone() { addOrSplitZone(false, true, 5); }

void ContextMenuCFZone::onDeleteZone()
{
    CFZoneEditGizmo* gizmo = cfZoneGizmoOf(m_tool);
    // Usage is reported below only for a deletion that succeeded, unlike add and split.
    if (!gizmo || !gizmo->deleteSelectedZone())
        return;
    if (gizmo->editMode() == IC::eEditLanesForward || gizmo->editMode() == IC::eEditLanesBackward)
        cfZoneCommand(L"RoadContextMenu_DeleteLaneZone");
    else if (gizmo->editMode() == IC::eEditStyle)
        cfZoneCommand(L"RoadContextMenu_DeleteStyleZone");
}

void ContextMenuCFZone::onReplaceZone()
{
    if (CFZoneEditGizmo* gizmo = cfZoneGizmoOf(m_tool))
        gizmo->replaceZoneStyle();
}

void ContextMenuCFZone::OnShowProperties()
{
    // The QPointer is null once the view has been destroyed, so the entry then has no effect.
    if (m_view)
        m_view->ShowProperties(true);
}

void ContextMenuCFZone::OnEditModeChanged(QAction* action)
{
    IC* context = IC::GetInteractionContext();
    if (!action || !context)
        return;
    // The action carries the mode as an integer in its data; data that does not convert gives 0.
    // Choosing the mode already in force is skipped, so the context gets no needless change.
    const int mode = action->data().toInt();
    if (mode != int(context->getEditMode()))
        context->setEditMode(IC::eEditMode(mode));
}

} // namespace kvon
