/*
 * Lets the user pin a station on the road and save the section there to the library under a typed
 * name. Hovering creates the tracker, a click pins it, and the chosen station reaches lockStation,
 * which stores it and opens the save panel. The panel's signals come back queued: saving goes
 * through addToLibrary and ends the tool on success, closing the panel exits it. m_stationLocked
 * ties these together, since the panel is shown and a save accepted only while it is set.
 */
#include "ComponentRoadSaveAssemblyTool.h"
#include "ComponentSectionAt.h"

#include <Framework/KvonDocument.h>
#include <Framework/SharedPanels/ISavePanel.h>
#include <Framework/Tools/DrawTools/StationTrackerGizmo.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioView.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadSaveAssemblyToolController.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace kvon {

namespace {

const char* const kSaveContext = "kvon::ComponentRoadSaveAssemblyTool";

// The tracker's record: the tool has one tracker.
struct SaveTrackerItem : IStationTracker::ItemData {
    int id = 1;
    std::wstring name = L"SaveAssembly";
};

} // namespace

ComponentRoadSaveAssemblyTool::ComponentRoadSaveAssemblyTool(QObject* parent)
    : ComponentRoadSubSelectionTool(false, parent, true)
{
}

std::unique_ptr<ComponentModel::RoadSubSelectionController> ComponentRoadSaveAssemblyTool::createController()
{
    return std::make_unique<ComponentModel::ComponentRoadSaveAssemblyToolController>(this, this, this);
}

// Looked up afresh on each call, as the active view can change. Null without an application, a
// main window or an active StudioView, so callers test it.
ISavePanel* ComponentRoadSaveAssemblyTool::savePanel()
{
    StudioApp* app = StudioApp::Instance();
    auto* view = app && app->MainWindow() ? dynamic_cast<StudioView*>(app->ActiveDocumentView()) : nullptr;
    return view ? view->GetISavePanel() : nullptr;
}

void ComponentRoadSaveAssemblyTool::attachView(kvon::IView* view)
{
    ComponentRoadSubSelectionTool::attachView(view);
    if (ISavePanel* panel = savePanel()) {
        // Queued, so the slot runs from the event loop after the panel has finished emitting, and
        // the tool can end itself without doing so inside the panel's signal.
        m_closing = connect(panel, &ISavePanel::itemSavePanelClosing, this,
                            &ComponentRoadSaveAssemblyTool::onItemSavePanelClosing, Qt::QueuedConnection);
        m_save = connect(panel, &ISavePanel::itemSavePanelOnSave, this,
                         &ComponentRoadSaveAssemblyTool::onItemSavePanelSave, Qt::QueuedConnection);
    }
}

void ComponentRoadSaveAssemblyTool::detachView()
{
    // The panel is hidden before the base class detaches, while View() can still be set. The
    // connections are dropped either way.
    if (View())
        if (ISavePanel* panel = savePanel())
            panel->showPanel(false, 400, 400);
    disconnect(m_closing);
    disconnect(m_save);
    ComponentRoadSubSelectionTool::detachView();
}

void ComponentRoadSaveAssemblyTool::setSuspended(bool suspended)
{
    ComponentRoadSubSelectionTool::setSuspended(suspended);
    if (ISavePanel* panel = savePanel()) {
        panel->clearInputText();
        // Resuming brings the panel back only if a station is still locked; suspending hides it in
        // both cases. The typed text is cleared each way.
        panel->showPanel(!suspended && m_stationLocked, 400, 400);
    }
}

void ComponentRoadSaveAssemblyTool::becameActive()
{
    ComponentRoadSubSelectionTool::becameActive();
    // Each activation starts without a station, so one locked in an earlier run cannot be saved by
    // mistake.
    m_station = 0.0;
    m_stationLocked = false;
}

bool ComponentRoadSaveAssemblyTool::OnMousePosition(QMouseEvent* event)
{
    // Only a plain hover creates the tracker; moves with a button held go straight to the base
    // class.
    if (event && event->buttons() == Qt::NoButton)
        stationTrackerGizmo();
    return ComponentRoadSubSelectionTool::OnMousePosition(event);
}

StationTrackerGizmo* ComponentRoadSaveAssemblyTool::stationTrackerGizmo()
{
    return findOrMakeTracker(this, std::make_shared<SaveTrackerItem>(), false);
}

bool ComponentRoadSaveAssemblyTool::onLeftClick(QMouseEvent* event, ComponentModel::HitInfo*, bool)
{
    StationTrackerGizmo* tracker = stationTrackerGizmo();
    // Only a tracker still following the pointer is pinned by the click. Once it is pinned,
    // further clicks are declined here.
    if (!tracker || !tracker->isFreeFloating())
        return false;
    tracker->setFreeFloat(false);
    tracker->leftClick();
    return tracker->OnMouseButtonUp(ConvertToKvonMouseEvent(event));
}

bool ComponentRoadSaveAssemblyTool::onStationChosen(ItemData*, double station)
{
    return lockStation(station);
}

bool ComponentRoadSaveAssemblyTool::onTrackingStarted(ItemData*)
{
    // Dragging again invalidates the old station: until a new one is chosen addToLibrary refuses
    // and the panel stays hidden. The typed name is not cleared, so lockStation can find it
    // afterwards.
    m_stationLocked = false;
    if (ISavePanel* panel = savePanel())
        panel->showPanel(false, 400, 400);
    return false;
}

bool ComponentRoadSaveAssemblyTool::getStationExtents(ItemData*, const Vec2d&, double station, Vec3f& first,
                                                      Vec3f& second)
{
    // The tracker spans the section the road has there; the default width
    // where it cannot be laid out.
    vrex::api::ComponentModel::AssemblyCrossSection section;
    if (ComponentModel::RoadSubSelectionController* controller = getController();
        controller && componentSectionAt(controller->model(), station, section)) {
        const std::vector<std::pair<double, double>> edges = section.getGradingPolyline();
        // Only a two-point line with positive width is used. Edges at -12 and 15 give (-12, 0, 0)
        // and (15, 0, 0); a line of zero width falls through to the default extents.
        if (edges.size() == 2 && edges.back().first > edges.front().first) {
            first = Vec3f(float(edges.front().first), 0, 0);
            second = Vec3f(float(edges.back().first), 0, 0);
            return true;
        }
    }
    trackerExtents(first, second);
    return true;
}

bool ComponentRoadSaveAssemblyTool::getStationTransformAtPoint(ItemData*, const Vec2d& point, Mat4f& transform,
                                                               double& station, Vec3f scale, Vec3f offset)
{
    return trackerTransformAtPoint(point, transform, station, scale, offset);
}

bool ComponentRoadSaveAssemblyTool::lockStation(double station)
{
    // The station is stored before the panel is looked up, so it is locked even when there is no
    // panel.
    m_station = station;
    m_stationLocked = true;
    if (ISavePanel* panel = savePanel()) {
        // A name typed before a drag is kept; the offer is one the library
        // does not hold yet.
        const std::wstring typed = panel->inputText();
        std::wstring name =
            typed.empty() ? QCoreApplication::translate(kSaveContext, "CustomAssembly").toStdWString() : typed;
        if (auto* controller = dynamic_cast<ComponentModel::ComponentRoadSaveAssemblyToolController*>(getController()))
            controller->refreshDefaultName(name);
        panel->setDefaultText(name);
        panel->setIconPath(L"<img src='img://qrc/Icons/Common/add_to_library_24.png' width='30' height='30'/>");
        panel->showPanel(true, 400, 400);
    }
    return true;
}

bool ComponentRoadSaveAssemblyTool::addToLibrary(const QString& name, QString& refused)
{
    using Controller = ComponentModel::ComponentRoadSaveAssemblyToolController;
    auto* controller = dynamic_cast<Controller*>(getController());
    // The general message is set first so that every early return, and a failed library call at
    // the end, already has a text. It is still set on success, so refused means something only
    // when the result is false.
    refused = QCoreApplication::translate(kSaveContext, "Save not successful!");
    if (!controller || !m_stationLocked)
        return false;
    std::wstring styleId;
    int errorType = Controller::NameOk;
    if (!controller->getStyleId(name.toStdWString(), styleId, errorType)) {
        switch (errorType) {
        case Controller::NameEmpty: refused = QCoreApplication::translate(kSaveContext, "Name can't be empty"); break;
        case Controller::NameBadCharacter:
            // The character list is joined on outside the translated text, so it reads the same in
            // each language.
            refused = QCoreApplication::translate(kSaveContext,
                                                  "Name should not contain any of the following characters: ")
                      + QStringLiteral("\\ / : * ? \" < > |");
            break;
        case Controller::NameExists: refused = QCoreApplication::translate(kSaveContext, "Name already exists"); break;
        // An error without a case of its own yields an empty message, in place of the general one.
        default: refused.clear(); break;
        }
        return false;
    }
    return controller->addToLibrary(styleId, m_station, L"Add component to library");
}

void ComponentRoadSaveAssemblyTool::onItemSavePanelSave(const QString& inputName)
{
    ISavePanel* panel = savePanel();
    if (!panel)
        return;
    QString refused;
    if (!addToLibrary(inputName, refused)) {
        // The panel and the typed name are left alone on failure, so the user can correct the name
        // and save again.
        panel->setWarningMessage(refused.toStdWString());
        return;
    }
    if (KvonDocument* doc = activeDocument())
        doc->RefreshStyles();
    // lockStation takes any text left in the panel for a typed name, so without this a later run
    // could offer the name just saved.
    panel->clearInputText();
    if (ComponentModel::RoadSubSelectionController* controller = getController())
        controller->onExitTool();
    finishAction();
}

// Closing the panel counts as leaving the tool, not just hiding the panel. The text is cleared
// first, so an abandoned name is not offered again.
void ComponentRoadSaveAssemblyTool::onItemSavePanelClosing()
{
    if (ISavePanel* panel = savePanel())
        panel->clearInputText();
    onExitTool();
}

} // namespace kvon
