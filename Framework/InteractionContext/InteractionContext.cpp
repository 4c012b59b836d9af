/*
 * Holds what the user is working on: the edit mode, the active road with its picked part or zone,
 * the facets and the time spent with them. Changes are announced in two ways side by side, by Qt
 * signals (Q_EMIT) and by signal members (emit), and the new state is stored before a Changed
 * signal goes out. The setters affect each other: a new mode can reset the zone index, and
 * releasing or creating a road clears its sub-selection. Apart from fireActiveToolHasChanged,
 * which can change the edit mode, the fire methods raise signals and leave the state alone.
 */
#include "InteractionContext.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawTool.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Data/SpatialObject.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <Styles/GradingData.h>

#include <QCoreApplication>

#include <chrono>
#include <exception>

namespace kvon {
namespace AppLayer {

// The order here is the order of the names in a reported facet combination.
const std::vector<InteractionContext::eFacet> InteractionContext::_gFacetEnumIter = {
    InteractionContext::eFacetGeometry, InteractionContext::eFacetDesignSpeed,
    InteractionContext::eFacetSuperelevation};

namespace {

// Usage names of the facets, as the usage report spells them.
const std::map<int32_t, std::wstring>& icFacetUsageNames()
{
    // Every facet of _gFacetEnumIter needs an entry: reportFacetUsage looks names up with at(),
    // which throws for a missing one, and it runs in the destructor, where an escaping exception
    // ends the process.
    static const std::map<int32_t, std::wstring> names = {
        {InteractionContext::eFacetGeometry, L"Geometry"},
        {InteractionContext::eFacetDesignSpeed, L"DesignSpeed"},
        {InteractionContext::eFacetSuperelevation, L"Superelevation"}};
    return names;
}

// 100-ns ticks of the system clock.
int64_t icNowTicks()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Callers pass their full name because the source position recorded with the entry is this
// helper's own for all of them.
void icLogException(const char* function, const std::exception& e)
{
    // Asked first, so that the text is not converted when warnings are not logged.
    if (Log::DoAdd(Log::Warning))
        Log::Add(Log::Warning, QString::fromUtf8(e.what()).toStdWString(),
                 "ApplicationLayer\\InteractionContext", __LINE__, function);
}

// The active document, or null without application or active document.
KvonDocument* icActiveDocument()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocument() : nullptr;
}

} // namespace

InteractionContext::InteractionContext(KvonDocument* document)
    : QObject(nullptr)
    , m_document(document)
{
}

InteractionContext::~InteractionContext()
{
    // Ends the interval still running and sends the totals, which would be lost with the members.
    reportFacetUsage();

    // Disconnect every event's targets, waiting for calls still running.
    // The state members go after this body; the signals are members too, but
    // waiting here means no target runs into a half-destroyed context.
    ActiveToolHasChanged.disconnect_all();
    // A signal member added to the class belongs in this list as well. The Qt signals are not in
    // it: QObject's own destructor breaks their connections.
    ActiveObjectChanging.disconnect_all();
    ActiveObjectChanged.disconnect_all();
    ActiveObjectReloading.disconnect_all();
    ActiveObjectReloaded.disconnect_all();
    FeatureChanged.disconnect_all();
    RoadSubSelectionChanged.disconnect_all();
    RoadGradingSelected.disconnect_all();
    EditModeChanged.disconnect_all();
    DesignRoadModified.disconnect_all();
    ConstraintsModified.disconnect_all();
    HorizontalCurveChanged.disconnect_all();
    ProfileViewZoomExtents.disconnect_all();
    ProfileViewExtentsChanged.disconnect_all();
    ProfilePVISelected.disconnect_all();
    ProfilePVIDeselected.disconnect_all();
    PVISelected.disconnect_all();
    PVIDeselected.disconnect_all();
    PVIHovered.disconnect_all();
    PVIUnhovered.disconnect_all();
    VerticalCurveSelected.disconnect_all();
    PISelected.disconnect_all();
    CulvertsAdded.disconnect_all();
    RoadObjectCardCommandActive.disconnect_all();
    DesignGeometryModified.disconnect_all();
    DesignGeometryCommitted.disconnect_all();
    DesignGeometryEditAborted.disconnect_all();
    DesignSpeedModified.disconnect_all();
    SuperelevationModified.disconnect_all();
    FacetChanged.disconnect_all();
    ShowRoadCrossSectionPanel.disconnect_all();
    CurrentRoadCrossSectionChanged.disconnect_all();
    RoadCrossSectionVisiblityChanged.disconnect_all();
    RoadSuperelevationGizmoVisiblityChanged.disconnect_all();
    RoadCrossSectionGizmoSelected.disconnect_all();
    RoadCrossSectionGizmoMoving.disconnect_all();
    HideUiComponents.disconnect_all();
    ShowLinearFeatureCrossSectionPanel.disconnect_all();
    LinearFeatureCrossSectionGizmoVisiblityChanged.disconnect_all();
    LinearFeatureCrossSectionGizmoSelected.disconnect_all();
    LinearFeatureCrossSectionGizmoMoving.disconnect_all();
    LinearFeatureCrossSectionIntervalChanged.disconnect_all();
    LinearFeatureCrossSectionGizmoUpdate.disconnect_all();
    VertexSelectionChanged.disconnect_all();
    RefineCurbLine.disconnect_all();
    // The active road model is only released: it stays in the model-core cache.
}

// ---------------------------------------------------------------- access

InteractionContext* InteractionContext::GetInteractionContext()
{
    // Goes through the active document, so the result changes with it and should not be kept. Null
    // when there is no application or no active document.
    KvonDocument* doc = icActiveDocument();
    return doc ? doc->GetInteractionContext() : nullptr;
}

// Hands out a weak pointer, so holding it does not keep a road alive that the context has
// released. Callers have to lock it and test the result; it is empty from the start without a
// context or an active road.
std::weak_ptr<ModelCore::IRoadModel> InteractionContext::ActiveRoadModel()
{
    InteractionContext* context = GetInteractionContext();
    return context ? context->activeRoadModel() : std::weak_ptr<ModelCore::IRoadModel>();
}

// Returns -1 for every case without a class: no document, no model or database, or no valid single
// feature. Callers test for that value before using it as a key.
short InteractionContext::GetSingleSelectedFeatureClass()
{
    KvonDocument* doc = icActiveDocument();
    if (!doc)
        return -1;
    KvonModel* model = doc->Model();
    if (!model || !model->Db())
        return -1;
    ClassFeatureID id;
    doc->GetSingleSelectedFeature(id);
    return id.isValid() ? id.classID : ClassID(-1);
}

// ---------------------------------------------------------------- edit mode

void InteractionContext::setEditMode(eEditMode mode)
{
    // Setting the current mode again does nothing at all: no signal is raised and the zone index
    // is kept.
    if (mode == m_editMode)
        return;
    const eEditMode old = m_editMode;
    m_editMode = mode;
    // Remembered before the signals go out, so that a target which asks for the mode of the
    // selected class does not get the old one.
    setEditModeForSelectedClassToCurrentMode();
    Q_EMIT editModeChanged(mode, old);
    EditModeChanged.emit(true, mode);
    // A range test, so it depends on the order of the enum: the modes from grading to backward
    // lanes must stay together. Entering one of them selects index 0. If the reader counts no
    // zones for the mode, setZoneSelectionIndex turns that into -1; in grading mode 0 is stored as
    // it is.
    if (mode >= eEditRoadsideGrading && mode <= eEditLanesBackward)
        setZoneSelectionIndex(0);
}

InteractionContext::eEditMode InteractionContext::getEditModeForClass(const short& classID)
{
    // A geometry-only road allows no other mode, whatever is remembered for its class. A class not
    // seen before starts with geometry too.
    if (activeRoadIsGeometryOnly())
        return eEditGeometry;
    const auto it = m_editModePerClass.find(classID);
    return it == m_editModePerClass.end() ? eEditGeometry : it->second;
}

InteractionContext::eEditMode InteractionContext::reinitEditModeFromClass(const short& classID)
{
    setEditMode(getEditModeForClass(classID));
    return m_editMode;
}

InteractionContext::eEditMode InteractionContext::reinitEditModeFromSelectedClass()
{
    // The current mode is the fallback: with no single feature selected, or after an exception,
    // setEditMode below receives the mode it already has and does nothing.
    eEditMode mode = m_editMode;
    try {
        const short classID = GetSingleSelectedFeatureClass();
        if (classID != -1) {
            const auto it = m_editModePerClass.find(classID);
            eEditMode stored = it == m_editModePerClass.end() ? eEditGeometry : it->second;
            if (activeRoadIsGeometryOnly())
                stored = eEditGeometry;
            mode = stored;
        }
    } catch (const std::exception& e) {
        icLogException("kvon::AppLayer::InteractionContext::reinitEditModeFromSelectedClass", e);
        mode = m_editMode;
    }
    setEditMode(mode);
    return mode;
}

// Files the current mode under the class of the selected feature, so that selecting that class
// again can restore it. Without a single selected feature nothing is remembered.
void InteractionContext::setEditModeForSelectedClassToCurrentMode()
{
    try {
        const short classID = GetSingleSelectedFeatureClass();
        if (classID == -1)
            return;
        // Overwrites an earlier entry, so only the last mode of each class is known.
        m_editModePerClass[classID] = m_editMode;
    } catch (const std::exception& e) {
        icLogException("kvon::AppLayer::InteractionContext::setEditModeForSelectedClassToCurrentMode", e);
    }
}

bool InteractionContext::isZoneEditMode(eEditMode mode) const
{
    // Grading is left out, since its selection is a part id and not the number of a zone.
    return mode == eEditStyle || mode == eEditLanesForward || mode == eEditLanesBackward;
}

// Maps a mode to the road property it edits, which is also the key for the zone reader's queries.
// A value outside the five modes gives an empty name.
std::wstring InteractionContext::GetEditModePropertyName(eEditMode mode)
{
    switch (mode) {
    case eEditGeometry:
        return SpatialObject::_Geometry();
    case eEditRoadsideGrading:
        return Road::_GradingData();
    case eEditStyle:
        return CityFeature::_ManualStyle();
    case eEditLanesForward:
        return Road::_LanesForward();
    case eEditLanesBackward:
        return Road::_LanesBackward();
    }
    return std::wstring();
}

// The translated name for display; GetEditModePropertyName gives the untranslated one for data
// access.
std::wstring InteractionContext::GetEditModeString(eEditMode mode)
{
    switch (mode) {
    case eEditGeometry:
        return tr("Geometry").toStdWString();
    case eEditRoadsideGrading:
        return tr("Roadside Grading").toStdWString();
    case eEditStyle:
        return tr("Style").toStdWString();
    case eEditLanesForward:
        return tr("Lanes Forward").toStdWString();
    case eEditLanesBackward:
        return tr("Lanes Backward").toStdWString();
    }
    return std::wstring();
}

// ---------------------------------------------------------------- zones and sub-selections

void InteractionContext::setZoneSelectionIndex(const int64_t& index)
{
    // The zone count depends on the mode's property, so an index is valid only for the mode in
    // which it was set. With three zones 0 to 2 are kept, while 3 becomes -1, meaning no zone.
    // Without a zone reader the index is taken unchecked.
    const std::wstring property = GetEditModePropertyName(m_editMode);
    m_zoneSelectionIndex = index;
    // In grading mode the index is a grading part id, not a zone number.
    if (m_editMode != eEditRoadsideGrading && m_zoneReader
        && index >= m_zoneReader->zoneCount(property))
        m_zoneSelectionIndex = -1;
    // Raised on every call, also when the index is the same as before.
    RoadSubSelectionChanged.emit(true);
}

// Selects what lies under a picked point. In grading mode the picked object itself names the part;
// otherwise the zone reader translates the point into a zone index. Without an active road, or
// with a geometry-only one, the previous selection stays.
void InteractionContext::setRoadSubselection(const Vec<3, double>& point, const ObjectInfo* object)
{
    if (!m_activeRoadModel || m_activeRoadModel->isGeometryOnly())
        return;
    if (object && m_editMode == eEditRoadsideGrading) {
        setZoneSelectionIndex(object->featurePartID());
        return;
    }
    // A road made by createRoadModel hands out no zones: nothing can be
    // picked on it, so the selection is cleared.
    const std::wstring property = GetEditModePropertyName(m_editMode);
    // -1 stands for no zone. The check that follows also turns an index past the last zone into
    // -1, except in grading mode, where the value is not a zone number.
    int64_t index = m_zoneReader ? m_zoneReader->zoneIndexAtPoint(property, point) : -1;
    if (m_editMode != eEditRoadsideGrading && m_zoneReader && index >= m_zoneReader->zoneCount(property))
        index = -1;
    m_zoneSelectionIndex = index;
    RoadSubSelectionChanged.emit(true);
}

// Replaces the picked part of the road. An empty ObjectInfo with a null `hit` clears the
// selection, which is how the road methods below use it.
void InteractionContext::setActiveRoadModelSubSelection(const ObjectInfo& object, const Vec<3, double>* hit)
{
    m_roadSubSelection = object;
    // The point is copied, so the caller's need not outlive the call.
    m_roadSubSelectionHit = hit ? std::optional<Vec<3, double>>(*hit) : std::nullopt;
    // Must come before the next step: isRoadGradingSubSelected examines the stored object and
    // needs the part id without its flag. The zone index, by contrast, receives the id as it was
    // passed in.
    m_roadSubSelection.setFeaturePart(removeFlagOnRoadComponentFeaturePartID(object.featurePartID()));
    m_zoneSelectionIndex = isRoadGradingSubSelected() ? object.featurePartID() : -1;
    Q_EMIT componentRoadSubSelectionChanged();
}

// Null when the selection was made without a point. The pointer leads into this object and is good
// only until the next sub-selection, so callers should copy the point if they keep it.
const Vec<3, double>* InteractionContext::getActiveRoadModelSubSelectionWoldHit() const
{
    return m_roadSubSelectionHit ? &*m_roadSubSelectionHit : nullptr;
}

// Stored apart from the road's sub-selection: it does not touch the zone index, and a change of
// the active road does not clear it.
void InteractionContext::setActiveIntersectionModelSubSelection(const ObjectInfo& object,
                                                                const Vec<3, double>* hit)
{
    m_intersectionSubSelection = object;
    m_intersectionSubSelectionHit = hit ? std::optional<Vec<3, double>>(*hit) : std::nullopt;
    Q_EMIT componentIntersectionSubSelectionChanged();
}

const Vec<3, double>* InteractionContext::getActiveIntersectionSubSelectionWorldHit() const
{
    return m_intersectionSubSelectionHit ? &*m_intersectionSubSelectionHit : nullptr;
}

bool InteractionContext::isRoadGradingSubSelected() const
{
    // Grading parts and other components share one id range. A positive id that GradingData
    // assigns a type is grading; with type 0 it counts as a component in
    // isRoadComponentSubSelected, so the two tests are never both true.
    const int64_t part = m_roadSubSelection.featurePartID();
    return m_roadSubSelection.valid() && part > 0 && GradingData::getTypeByFeaturePartID(part) != 0;
}

bool InteractionContext::isRoadComponentSubSelected() const
{
    return m_roadSubSelection.valid() && m_roadSubSelection.featurePartID() >= 1 && !isRoadGradingSubSelected();
}

// ---------------------------------------------------------------- active road model

bool InteractionContext::activateRoadModel(const Database* database, const ClassFeatureID& id, bool reload)
{
    // Makes the road `id` the active one, or releases the active one if `id` is no suitable road.
    // The result says whether a road is active at the end. The order is fixed: save the pick,
    // release the old road, fetch the new one, announce, store, restore the pick, announce again.
    KvonDocument* doc = icActiveDocument();
    if (!doc)
        return false;

    // A missing database or a feature without a constrained road definition means that no road is
    // to be active.
    if (!database || !TransportationModelUtilities::IsAConstrainedDefinitionForARoad(database, id)) {
        deactivateRoadModel(true);
        // Normally false here. It is true only if a target of the signals just raised has
        // activated a road itself.
        return static_cast<bool>(m_activeRoadModel);
    }

    // Only the road that is active already can be reloaded; any other road
    // (the document passes `reload` after every undo) is a change of road.
    if (m_activeRoadModel && m_activeRoadModel->id() == id) {
        // The road is active already and no fresh read is wanted, so nothing is raised and the
        // selection stays.
        if (!reload)
            return true;
    } else {
        // From here on `reload` decides which pair of signals is raised, so targets can tell a new
        // road from a refreshed one.
        reload = false;
    }

    // A reload (after an undo) keeps the component the user had picked on it.
    const ObjectInfo keptPart = reload && isRoadComponentSubSelected() ? m_roadSubSelection : ObjectInfo();
    const std::optional<Vec<3, double>> keptHit = reload ? m_roadSubSelectionHit : std::nullopt;
    // Dropping the old road from the cache makes a reload read it anew.
    deactivateRoadModel(false);

    // The cast yields null when the feature cannot be had or is not a road model.
    std::shared_ptr<ModelCore::IRoadModel> road = std::dynamic_pointer_cast<ModelCore::IRoadModel>(
        ModelCore::CacheManager::Instance()->getFeature(doc->sessionHandler(), id));
    if (!road) {
        deactivateRoadModel(true);
        return static_cast<bool>(m_activeRoadModel);
    }

    // The old road is released by now, so targets of this signal no longer find it as the active
    // one.
    if (reload)
        ActiveObjectReloading.emit(true, this);
    else
        ActiveObjectChanging.emit(true, this);
    m_activeRoadModel = std::move(road);
    // The reader belongs to the road just stored; the two have to change together, or zone queries
    // would be answered from another road.
    m_zoneReader = m_activeRoadModel->zoneReader();
    // Done after the road is in place, so that targets of the sub-selection signal find the new
    // road, and before the Changed or Reloaded signal, so that its targets find the restored pick.
    if (keptPart.valid())
        setActiveRoadModelSubSelection(keptPart, keptHit ? &*keptHit : nullptr);
    if (reload)
        ActiveObjectReloaded.emit(true, this);
    else
        ActiveObjectChanged.emit(true, this);
    return static_cast<bool>(m_activeRoadModel);
}

void InteractionContext::deactivateRoadModel(bool notify)
{
    // Without an active road no signal is raised, so repeated calls are harmless.
    if (!m_activeRoadModel)
        return;
    if (notify)
        ActiveObjectChanging.emit(true, this);
    // Needs the road's id and therefore comes before the reset. Without an active document there
    // is no session to address, and the road is released without touching the cache.
    if (KvonDocument* doc = icActiveDocument())
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(doc->sessionHandler(),
                                                                    m_activeRoadModel->id());
    m_zoneReader.reset();
    m_activeRoadModel.reset();
    // Done with or without `notify`, so targets of componentRoadSubSelectionChanged are called
    // even when the road signals are suppressed. The empty selection also sets the zone index to
    // -1.
    setActiveRoadModelSubSelection(ObjectInfo(), nullptr);
    if (notify)
        ActiveObjectChanged.emit(true, this);
}

bool InteractionContext::createRoadModel(ModelCore::RoadCreationContext* context)
{
    KvonDocument* doc = icActiveDocument();
    if (!doc)
        return false;
    // Both signals are raised even if no road results, so targets can rely on getting them as a
    // pair. The return value tells whether a road was made.
    ActiveObjectChanging.emit(true, this);
    // The previous road is only released; the zone reader stays as it was.
    m_activeRoadModel = std::dynamic_pointer_cast<ModelCore::IRoadModel>(
        ModelCore::CacheManager::Instance()->createFeature(doc->sessionHandler(), context));
    // The picked part belonged to the previous road.
    setActiveRoadModelSubSelection(ObjectInfo(), nullptr);
    ActiveObjectChanged.emit(true, this);
    return static_cast<bool>(m_activeRoadModel);
}

bool InteractionContext::isActiveRoadModel(const ClassFeatureID& id) const
{
    return m_activeRoadModel && m_activeRoadModel->id() == id;
}

bool InteractionContext::activeRoadIsGeometryOnly() const
{
    return m_activeRoadModel && m_activeRoadModel->isGeometryOnly();
}

// ---------------------------------------------------------------- facets

void InteractionContext::setFacet(eFacet facet, bool on)
{
    // Facets can be switched in any mode. The choice is kept and takes effect once isFacetOn's
    // conditions are met.
    if (on)
        m_facets.insert(facet);
    else
        m_facets.erase(facet);
    // Closes the interval of the old combination. getFacets gives an empty set outside geometry
    // mode or without a road, so such time is counted under mask 0, no facet.
    updateFacetUsage(getFacets());
    FacetChanged.emit(true, facet, on);
}

bool InteractionContext::isFacetOn(eFacet facet) const
{
    // A facet counts as on only while a road's geometry is being edited. The stored set is not
    // changed by this, so the facets return with the mode.
    if (m_editMode != eEditGeometry || !m_activeRoadModel)
        return false;
    return m_facets.count(facet) != 0;
}

std::set<InteractionContext::eFacet> InteractionContext::getFacets() const
{
    if (m_editMode != eEditGeometry || !m_activeRoadModel)
        return {};
    return m_facets;
}

// Starts timing the present combination. If an interval is already running, it is added to the
// totals first.
void InteractionContext::startFacetWaypointTracking()
{
    updateFacetUsage(getFacets());
}

// Stops the clock but keeps the totals, which stay until reportFacetUsage sends them.
void InteractionContext::stopFacetWaypointTracking()
{
    addElapsedFacetTime();
    m_facetUsage.current.reset();
}

void InteractionContext::addElapsedFacetTime()
{
    // No current mask means that no interval is running.
    if (!m_facetUsage.current)
        return;
    // Whole seconds only: 25,000,000 ticks count as 2, and 9,999,999 as 0.
    const int32_t seconds = static_cast<int32_t>((icNowTicks() - m_facetUsage.start) / 10000000);
    // The start time is not moved here. Callers must reset the mask or set a new start afterwards,
    // or the same interval would be added twice.
    m_facetUsage.seconds[*m_facetUsage.current] += seconds;
}

void InteractionContext::updateFacetUsage(const std::set<eFacet>& facets)
{
    addElapsedFacetTime();
    // Joins the facets into one number that serves as the key of the totals. This requires each
    // facet value to be a bit of its own.
    int32_t mask = 0;
    for (eFacet f : facets)
        mask |= f;
    m_facetUsage.current = mask;
    m_facetUsage.start = icNowTicks();
}

// Sends one waypoint per combination that was timed, mask 0 included.
void InteractionContext::reportFacetUsage()
{
    addElapsedFacetTime();
    m_facetUsage.current.reset();
    const auto& names = icFacetUsageNames();
    for (const auto& [mask, seconds] : m_facetUsage.seconds) {
        std::wstring combination;
        // Takes the mask apart again. Each name brings its own comma: geometry with superelevation
        // gives "Geometry,Superelevation," and mask 0 an empty text.
        for (eFacet f : _gFacetEnumIter)
            if (mask & f)
                combination += names.at(f) + L",";
        Analytics::Waypoint waypoint(L"Pravo.InteractionContext.FacetUseTimes",
                                     L"Pravo.InteractionContext.FacetUseTimes.STATE");
        waypoint.addAttribute(L"Pravo.InteractionContext.FacetUseTimes.FacetCombination", combination);
        waypoint.addAttribute(L"Pravo.InteractionContext.FacetUseTimes.Time.Seconds", seconds);
        Analytics::WaypointReached(waypoint);
    }
    // Emptied after sending, so a second report would not count the same time again.
    m_facetUsage.seconds.clear();
}

// ---------------------------------------------------------------- UI-handler managers

std::vector<std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>>
InteractionContext::GetUiComponentManagers() const
{
    // A copy of the list, but the managers in it are shared with the context.
    return m_uiComponentManagers;
}

void InteractionContext::SetUiComponentManagers(
    std::vector<std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr>>& managers)
{
    // Replaces the whole list and leaves the caller's untouched. The former managers are merely
    // released; clearUiComponentManagers is the one that also clears them.
    m_uiComponentManagers.assign(managers.begin(), managers.end());
}

void InteractionContext::clearUiComponentManagers()
{
    // Other owners may hold a manager beyond this call, so each is cleared and not just dropped.
    // Null entries are skipped.
    for (const auto& manager : m_uiComponentManagers)
        if (manager)
            manager->clearAll({});
    m_uiComponentManagers.clear();
}

// ---------------------------------------------------------------- fire operations

void InteractionContext::fireActiveObjectChanged()
{
    ActiveObjectChanged.emit(true, this);
}

void InteractionContext::fireActiveToolHasChanged(Tool* tool)
{
    if (!icActiveDocument())
        return;
    ActiveToolHasChanged.emit(true, tool);
    // A null tool fails both casts, so it is announced but leaves the modes as they are.
    if (dynamic_cast<DesignGeometryDrawTool*>(tool) || dynamic_cast<DesignGeometryDrawToolBase*>(tool)) {
        // setEditMode records the mode for the selected class alone. Without this loop, selecting
        // a feature of another class after drawing would bring back its old mode.
        for (auto& entry : m_editModePerClass)
            entry.second = eEditGeometry;
        setEditMode(eEditGeometry);
    }
}

void InteractionContext::fireAddedFeatureEditGizmoToTool(DrawToolBase* tool)
{
    Q_EMIT addedFeatureEditGizmoToTool(tool);
}

void InteractionContext::fireComponentIntersectionSubSelectionChanged()
{
    Q_EMIT componentIntersectionSubSelectionChanged();
}

void InteractionContext::fireComponentRoadSubSelectionChanged()
{
    Q_EMIT componentRoadSubSelectionChanged();
}

// All the constraint variants end here. Targets of the general road signal are told as well, but
// only while a road is active, since its id has to be passed along.
void InteractionContext::fireConstraintsModified(bool vertical, bool b)
{
    ConstraintsModified.emit(true, vertical, b);
    if (m_activeRoadModel)
        DesignRoadModified.emit(true, m_activeRoadModel->id());
}

void InteractionContext::fireConstraintsModifiedInCanvas(const CONTROL_POINT_ID& point, bool b)
{
    // The flag is turned around: a horizontal control point reports vertical = false.
    fireConstraintsModified(!point.horizontal, b);
}

void InteractionContext::fireConvertedFromOriv(const std::vector<Vec2d>& vecStaElev)
{
    Q_EMIT convertedFromOriv(vecStaElev);
}

void InteractionContext::fireCulvertsAdded()
{
    CulvertsAdded.emit(true);
}

void InteractionContext::fireCurrentRoadCrossSectionChanged(bool a, double station)
{
    CurrentRoadCrossSectionChanged.emit(true, a, station);
}

void InteractionContext::fireDesignGeometryCommitted(eSourceOfChange source, ClassFeatureID id)
{
    DesignGeometryCommitted.emit(true, source, id);
}

void InteractionContext::fireDesignGeometryEditAborted(eSourceOfChange source, int geometry, ClassFeatureID id)
{
    DesignGeometryEditAborted.emit(true, source, geometry, id);
}

void InteractionContext::fireDesignGeometryModified(eSourceOfChange source, int geometry, ClassFeatureID id,
                                                    bool complete)
{
    DesignGeometryModified.emit(true, source, geometry, id, complete);
}

void InteractionContext::fireDesignRoadModified(const ClassFeatureID& id)
{
    DesignRoadModified.emit(true, id);
}

void InteractionContext::fireDesignSpeedModified(eSourceOfChange source, ClassFeatureID id, bool complete)
{
    DesignSpeedModified.emit(true, source, id, complete);
}

void InteractionContext::fireDrainageNetworkAdded()
{
    Q_EMIT drainageNetworkAdded();
}

void InteractionContext::fireDrainageNetworkDeleted()
{
    Q_EMIT drainageNetworkDeleted();
}

void InteractionContext::fireEditModeChanged(eEditMode mode)
{
    // Raises only this signal. The stored mode stays as it is and the Qt signal editModeChanged is
    // not raised; setEditMode does all of that.
    EditModeChanged.emit(true, mode);
}

void InteractionContext::fireFacetChanged(eFacet facet, bool on)
{
    // Neither the facet set nor the usage times change here, unlike in setFacet.
    FacetChanged.emit(true, facet, on);
}

void InteractionContext::fireFeatureChanged(const ClassFeatureID& id)
{
    FeatureChanged.emit(true, id);
    // Compared after the targets of FeatureChanged have run, so a road they activated or released
    // is taken into account.
    if (m_activeRoadModel && m_activeRoadModel->id() == id)
        DesignRoadModified.emit(true, id);
}

void InteractionContext::fireGizmosUpdated()
{
    Q_EMIT gizmosUpdated();
}

void InteractionContext::fireHideUiComponents(std::vector<int>& components)
{
    HideUiComponents.emit(true, components);
}

void InteractionContext::fireHorizontalConstraintsModified(unsigned)
{
    // The index is not passed on: targets learn that horizontal constraints changed, not which
    // one.
    fireConstraintsModified(false, false);
}

void InteractionContext::fireHorizontalCurveChanged(unsigned index, const Vec<3, double>& point)
{
    HorizontalCurveChanged.emit(true, index, point);
}

void InteractionContext::fireLinearFeatureCrossSectionGizmoMoving(double value)
{
    LinearFeatureCrossSectionGizmoMoving.emit(true, value);
}

void InteractionContext::fireLinearFeatureCrossSectionGizmoSelected(double value)
{
    LinearFeatureCrossSectionGizmoSelected.emit(true, value);
}

void InteractionContext::fireLinearFeatureCrossSectionGizmoUpdate(double value)
{
    LinearFeatureCrossSectionGizmoUpdate.emit(true, value);
}

void InteractionContext::fireLinearFeatureCrossSectionGizmoVisiblityChanged(bool visible)
{
    LinearFeatureCrossSectionGizmoVisiblityChanged.emit(true, visible);
}

void InteractionContext::fireLinearFeatureCrossSectionIntervalChanged(double value)
{
    LinearFeatureCrossSectionIntervalChanged.emit(true, value);
}

void InteractionContext::firePISelected(unsigned index, const Vec<3, double>& point)
{
    PISelected.emit(true, index, point);
}

void InteractionContext::firePVIDeselected()
{
    PVIDeselected.emit(true);
}

void InteractionContext::firePVIHovered(bool a, double station, double elevation)
{
    PVIHovered.emit(true, a, station, elevation);
}

void InteractionContext::firePVISelected(CONTROL_POINT_ID point)
{
    PVISelected.emit(true, point);
}

void InteractionContext::firePVIUnhovered()
{
    PVIUnhovered.emit(true);
}

void InteractionContext::fireProfilePVIDeselected()
{
    ProfilePVIDeselected.emit(true);
}

void InteractionContext::fireProfilePVISelected(CONTROL_POINT_ID point)
{
    ProfilePVISelected.emit(true, point);
}

void InteractionContext::fireProfileViewExtentsChanged(double left, double bottom, double right, double top)
{
    ProfileViewExtentsChanged.emit(true, left, bottom, right, top);
}

void InteractionContext::fireProfileViewZoomExtents()
{
    ProfileViewZoomExtents.emit(true);
}

void InteractionContext::fireRefineCurbLine(double value)
{
    RefineCurbLine.emit(true, value);
}

void InteractionContext::fireRoadCrossSectionGizmoMoving(double station)
{
    RoadCrossSectionGizmoMoving.emit(true, station);
}

void InteractionContext::fireRoadCrossSectionGizmoSelected(double station)
{
    RoadCrossSectionGizmoSelected.emit(true, station);
}

void InteractionContext::fireRoadCrossSectionVisiblityChanged(bool visible)
{
    RoadCrossSectionVisiblityChanged.emit(true, visible);
}

void InteractionContext::fireRoadGradingSelected(bool selected)
{
    RoadGradingSelected.emit(true, selected);
}

void InteractionContext::fireRoadObjectCardCommandActive(bool active)
{
    RoadObjectCardCommandActive.emit(true, active);
}

void InteractionContext::fireRoadSubSelectionChanged()
{
    // Tells targets to read the zone index again without changing it.
    RoadSubSelectionChanged.emit(true);
}

void InteractionContext::fireRoadSuperelevationGizmoVisiblityChanged(bool visible)
{
    RoadSuperelevationGizmoVisiblityChanged.emit(true, visible);
}

void InteractionContext::fireSelectionChanged()
{
    Q_EMIT selectionChanged();
}

void InteractionContext::fireShowLinearFeatureCrossSectionPanel(bool show, bool hasStation, double station)
{
    ShowLinearFeatureCrossSectionPanel.emit(true, show, hasStation, station);
}

void InteractionContext::fireShowRoadCrossSectionPanel(bool show, bool hasStation, double station)
{
    ShowRoadCrossSectionPanel.emit(true, show, hasStation, station);
}

void InteractionContext::fireSuperelevationModified(eSourceOfChange source, ClassFeatureID id, bool complete,
                                                    QString undoText)
{
    SuperelevationModified.emit(true, source, id, complete, undoText);
}

void InteractionContext::fireVertexSelectionChanged(std::map<double, Color> vertices)
{
    VertexSelectionChanged.emit(true, vertices);
}

void InteractionContext::fireVerticalConstraintsModifiedInProfile()
{
    // The counterpart of fireHorizontalConstraintsModified, with vertical = true.
    fireConstraintsModified(true, false);
}

void InteractionContext::fireVerticalCurveSelected(unsigned index)
{
    VerticalCurveSelected.emit(true, index);
}

} // namespace AppLayer
} // namespace kvon
