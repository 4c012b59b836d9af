// EditTool's gizmos: those of the selection made anew, the box and its operations, and the gizmos
// of junctions, roads, terrain overlays and transitions.

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/EditToolHelpers.h>

#include <Framework/Tools/DrawTools/TransitionLengthEditGizmo.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/CFGradingZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/CFZoneEditGizmo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/EdgeLengthGizmo.h>
#include <Framework/Tools/DrawTools/EditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>
#include <Framework/Tools/DrawTools/ElevationGizmo.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>
#include <Framework/Tools/DrawTools/MarkupInfo.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Framework/Tools/DrawTools/TerrainOverlayScaleGizmo.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>
#include <exception>

namespace kvon {

namespace {

// A bridge or tunnel part's gizmos come from the answerer of its request
// (the bridge plug-in), which adds them to the edit tool; without an
// answerer installed nothing is asked.
void requestStructureGizmos(KvonDocument* doc, const ClassFeatureID& part, ClassType type)
{
    // Null without a document; the request then stays null too and the part gets no gizmos from
    // here.
    const auto reactors = doc ? doc->bridgeReactors() : nullptr;
    const bool tunnel = Tunnel::IsComponentClassType(type, false);
    const auto request = reactors ? reactors->getProperty(tunnel ? BridgeFrameworkReactors::BR_TUNNELCOMP_PUSHGIZMO
                                                                 : BridgeFrameworkReactors::BR_BRIDGECOMP_PUSHGIZMO)
                                  : nullptr;
    // Setting the value sends the request. The part's own class type goes with it, for tunnels
    // too, unlike the menu request, which names the tunnel's feature type.
    if (request)
        request->setValue(BridgeFrameworkReactors::createAssetRequest(part, type));
}

// What the selection's box asks of the tool: moves, turns and scales go
// through the tool's one transform.
class EditToolBoxOperations : public BBoxGizmo::Operations {
public:
    // Keeps a guarded pointer to the tool. The box shares ownership of this object, so it may
    // still be asked something after the tool has gone; the methods then answer false, NaN or do
    // nothing.
    explicit EditToolBoxOperations(EditTool* tool)
        : m_tool(tool)
    {
    }
    bool SupportsScaling(const ObjectInfo& feature) const override
    {
        const DrawToolSettings* settings = m_tool ? m_tool->GetDrawSettings(feature.classID(), feature.featureID())
                                                  : nullptr;
        return settings && settings->supportsScaling();
    }
    bool UsesModelInstance(const ObjectInfo& feature) const override
    {
        return m_tool && m_tool->UsesModelInstance(feature.classFeatureID());
    }
    // The box already holds the row here, so the tool judges that row and the object's id is not
    // needed.
    bool UsesModelInstanceOnRow(const ObjectInfo&, const CityFeature& row) const override
    {
        return m_tool && m_tool->UsesModelInstance(row);
    }
    bool HasPointGeometry(const ObjectInfo& feature) const override
    {
        KvonView* view = m_tool ? m_tool->View() : nullptr;
        Database* db = view ? view->Db() : nullptr;
        if (!db)
            return false;
        // The row has to be read before its geometry can be judged; a feature that is no longer in
        // the table counts as having no point geometry.
        CityFeature row(db, feature.classID());
        return row.queryID(feature.featureID()) && m_tool->HasPointGeometry(row);
    }
    double FeatureSpacing(const ObjectInfo& feature) const override
    {
        // NaN stands for no spacing. Callers have to test it with isnan, because NaN compares
        // unequal even to itself.
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        KvonView* view = m_tool ? m_tool->View() : nullptr;
        Database* db = view ? view->Db() : nullptr;
        if (!db)
            return none;
        CityFeature row(db, feature.classID());
        // The order matters: the table definition must exist before its columns are searched, and
        // the row is read last, so a class without a spacing column costs no query.
        if (!row.getTableDef() || row.getTableDef()->IndexOf(CityFeature::_Spacing()) < 0
            || !row.queryID(feature.featureID()))
            return none;
        // A stored null also becomes NaN, which keeps it apart from a real spacing of 0.
        const fdo::Value spacing = row.get(CityFeature::_Spacing());
        return spacing.IsNull() ? none : spacing.AsReal();
    }
    void TransformFeatures(const std::vector<ObjectInfo>& features, const Vec3f& translation, const Vec3f& rotation,
                           const Vec3f& centre, const Vec3f& scale, const float* height, const float* base) override
    {
        if (m_tool)
            m_tool->TransformFeatures(features, translation, rotation, centre, scale, height, base);
    }
    void SetMarkupSpacing(const ObjectInfo& markup, const std::wstring& className, double spacing) override
    {
        if (m_tool)
            m_tool->SetMarkupSpacing(markup, className, spacing);
    }

private:
    QPointer<EditTool> m_tool;
};

} // namespace

// Appends the gizmo, so the lookups that search from the back find the newest first. Showing
// applies to a Gizmo3D; another kind is stored without being shown, whatever show says. A null
// gizmo is ignored.
void EditTool::AddGizmo(Gizmo* gizmo, bool show)
{
    if (!gizmo)
        return;
    m_gizmos.push_back(gizmo);
    if (show)
        if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo))
            gizmo3D->Show();
}

// Puts the gizmo at the front, where FindEditGizmo and FindElevationGizmo look last, so it does
// not hide gizmos the tool added itself. It is not shown here.
void EditTool::PushGizmo(Gizmo* gizmo)
{
    if (gizmo)
        m_gizmos.insert(m_gizmos.begin(), gizmo);
}

void EditTool::deleteGizmo(Gizmo* gizmo)
{
    // Taken out of the list before it is deleted, so that m_gizmos holds no dangling pointer.
    // Erasing invalidates iterators: a caller looping over the list must stop after this call.
    m_gizmos.erase(std::remove(m_gizmos.begin(), m_gizmos.end(), gizmo), m_gizmos.end());
    delete gizmo;
}

// Returns the newest edit gizmo that is still live. MarkGizmosDone leaves finished gizmos in the
// list, hence the IsDone test.
const EditGizmoBase* EditTool::FindEditGizmo() const
{
    for (auto it = m_gizmos.rbegin(); it != m_gizmos.rend(); ++it)
        if (const auto* edit = dynamic_cast<const EditGizmoBase*>(*it); edit && !edit->IsDone())
            return edit;
    return nullptr;
}

EditGizmoBase* EditTool::FindEditGizmo()
{
    // The static_cast picks the const overload, without which this would call itself forever; the
    // const_cast removes just the const added here.
    return const_cast<EditGizmoBase*>(static_cast<const EditTool*>(this)->FindEditGizmo());
}

const ElevationGizmo* EditTool::FindElevationGizmo() const
{
    for (auto it = m_gizmos.rbegin(); it != m_gizmos.rend(); ++it)
        if (const auto* grip = dynamic_cast<const ElevationGizmo*>(*it))
            return grip;
    return nullptr;
}

bool EditTool::hasElevationGizmo() const
{
    return FindElevationGizmo() != nullptr;
}

// Returns -1 both when no edit gizmo is live and when the live one is not a FeatureEditGizmo.
int64_t EditTool::GetEditGizmoFeatureID() const
{
    const auto* gizmo = dynamic_cast<const FeatureEditGizmo*>(FindEditGizmo());
    return gizmo ? gizmo->GetObjectInfo()->featureID() : -1;
}

// Collects what is being edited, so that snapping can leave it out. A gizmo may pass both casts
// and add its feature as well as its markup; the set merges ids that are the same.
std::set<ClassFeatureID> EditTool::SnapExcluded() const
{
    std::set<ClassFeatureID> edited;
    for (const Gizmo* gizmo : m_gizmos) {
        if (const auto* feature = dynamic_cast<const FeatureEditGizmo*>(gizmo))
            if (feature->GetObjectInfo()->classFeatureID().isValid())
                edited.insert(feature->GetObjectInfo()->classFeatureID());
        if (const auto* edit = dynamic_cast<const EditGizmoBase*>(gizmo))
            if (edit->markupInfo().classFeatureID.isValid())
                edited.insert(edit->markupInfo().classFeatureID);
    }
    return edited;
}

// Marks the gizmos finished without removing or deleting them. It also switches gizmo updates on
// again: the CommitAndRegen overloads reach this before they start the commit, so the rebuild that
// follows is not turned away at the top of UpdateGizmos.
void EditTool::MarkGizmosDone()
{
    m_gizmoUpdatesEnabled = true;
    for (Gizmo* gizmo : m_gizmos)
        gizmo->SetDone();
}

void EditTool::addBBOXGizmo()
{
    AddGizmo(new BBoxGizmo(this, localEditCS(), Vec3f(0, 0, 0), std::make_shared<EditToolBoxOperations>(this)), true);
}

void EditTool::addEdgeLabels(const ObjectInfo& object, ClassType type)
{
    if (!editToolEdgeLabels())
        return;
    // Buildings get extruded labels, while water, coverages and land areas get draped ones. Other
    // classes also receive a kind here but leave at the next test.
    const EdgeLengthGizmo::GeomType kind
        = type == ClassType_Building ? EdgeLengthGizmo::Extruded : EdgeLengthGizmo::Draped;
    if (type != ClassType_Building && type != ClassType_Water && type != ClassType_Coverage
        && type != ClassType_LandArea)
        return;
    KvonView* documentView = View();
    CityFeature feature(documentView ? documentView->Db() : nullptr, ClassID(object.classID()));
    // Labels only for features drawn by their outline, not by a model.
    if (!feature.queryID(object.featureID()) || UsesModelInstance(feature))
        return;
    MarkupInfo markup;
    // Without an outline markup there is nothing to measure, so the feature simply gets no labels.
    if (InitializeMarkup(markup, object))
        AddGizmo(new EdgeLengthGizmo(canvas(), markup.geometry.get(), localEditCS(), kind), false);
}

void EditTool::UpdateFeatureBBox(const BBox<3, float>& box)
{
    if (!editToolEdgeLabels())
        return;
    // Hands the box's lowest and highest z to the edge labels, so a box from z 10 to z 25 gives
    // them 10 and 25. With no labels in the list nothing happens.
    for (Gizmo* gizmo : m_gizmos)
        if (auto* labels = dynamic_cast<EdgeLengthGizmo*>(gizmo))
            labels->setMinMaxElev(box.min.z, box.max.z);
}

// Rebuilds the gizmos for the current selection: the old ones are marked done, one target feature
// is looked for, its edit gizmo is made, and then the box and the transition gizmo are added where
// they apply. The returns inside the try leave the whole method, so they skip the box, the signals
// and the redraw.
void EditTool::UpdateGizmos(bool notify)
{
    if (!m_gizmoUpdatesEnabled)
        return;
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    // With nothing to edit, the stored part is cleared as well, so a structure request already
    // posted finds no part and sends nothing.
    if (!view() || !db || !selection || selection->queryIsEmpty()) {
        m_structureRequestPart = ClassFeatureID();
        m_selectedIds.clear();
        MarkGizmosDone();
        return;
    }
    AppLayer::InteractionContext* context = interactionContext();
    bool addedEditGizmo = false;
    // An exception is logged and goes no further. Gizmos added before it stay in the list, and the
    // redraw at the end is still asked for.
    try {
        std::vector<ClassFeatureID> ids;
        selection->queryClassFeatureIDs(-1, ids, 2);
        MarkGizmosDone();
        // A later rebuild supersedes a request not yet sent.
        m_structureRequestPart = ClassFeatureID();
        // ShowContextMenu reads this list later to decide whether a single bridge or tunnel part
        // is selected.
        m_selectedIds = ids;
        // Records which commit these gizmos already reflect. If commit 5 has started and the
        // rebuild stores 5, that commit's signal finds 5 >= 5 and, with live gizmos, asks for its
        // rebuild to be skipped; a stored 4 would not.
        m_builtAfterCommit = m_commitSerial;
        // These are the gizmos the leader's selection would otherwise have to build, so
        // selectLeaderLater need not call this method again.
        m_skippedForLeader = false;
        // A part selected on its own is not edited as its feature.
        if (selection->getOnlySelectedObject().featurePartID() != -1)
            return;

        // Component roads are passed over; two other features: no target.
        ClassFeatureID target;
        // A component road with one road gives that road as target. Two roads bring the count to
        // 2, the target is cleared below, and no feature edit gizmo is made, though the box may
        // still be.
        int candidates = 0;
        for (const ClassFeatureID& id : ids) {
            if (db->GetClassType(id.classID) == ClassType_ComponentRoad)
                continue;
            if (++candidates == 1)
                target = id;
        }
        if (candidates > 1)
            target = ClassFeatureID();
        const ClassType type = target.isValid() ? db->GetClassType(target.classID) : ClassType_Unknown;
        const int editMode = context && target.isValid() ? int(context->reinitEditModeFromClass(target.classID)) : 0;
        if (type == ClassType_ProjectSite || type == ClassType_ParkingRow || type == ClassType_ParkingArea) {
            // Site-design features are edited only while site design is offered.
            const auto siteDesign = DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
            // A service that is not installed counts as site design being off.
            if (!siteDesign || !siteDesign->isSiteDesignEnabled(db))
                return;
        }
        if (editToolIsComponent(type)) {
            // Bridge and tunnel parts are edited by their own framework: it
            // is asked for the part's gizmos.
            requestStructureGizmosLater(target, type);
            return;
        }

        // A grading picked on the selected road's side slope is edited as
        // its grading zone, in whichever mode the road was selected.
        const int definitionMode = context && context->isRoadGradingSubSelected()
                                       ? int(AppLayer::InteractionContext::eEditRoadsideGrading)
                                       : editMode;
        // Creating the gizmo is part of the condition: if it fails, the ordinary handling below
        // still gets its turn with the same target.
        if (type == ClassType_ConstrainedDefinition && definitionMode >= 1 && definitionMode <= 4
            && createDesignGeometryEditGizmo(target, ObjectInfo(target), definitionMode)) {
            addedEditGizmo = true;
        } else if (target.isValid()) {
            // Null settings leave a feature without an edit gizmo or labels, except for a
            // junction, which is tested first and does not need them.
            const DrawToolSettings* settings = GetDrawSettings(target.classID, target.featureID);
            if (type == ClassType_Intersection) {
                addedEditGizmo = addJunctionEditGizmo(target);
            } else if (settings) {
                CityObject row(db, target.classID);
                if (row.queryID(target.featureID)) {
                    const ObjectInfo object(target);
                    ObjectInfo definition;
                    // The grip is no edit gizmo, so addedEditGizmo stays false and the signal for
                    // an added one is not sent. A grip that failed to initialise is freed by its
                    // unique_ptr.
                    if (type == ClassType_Coverage && editMode != 0) {
                        auto grip = std::make_unique<ElevationGizmo>(this, localEditCS(), object);
                        if (grip->initialized())
                            AddGizmo(grip.release(), true);
                    } else if (TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, object,
                                                                                                  definition)) {
                        // A road row of a designed road: its grading or
                        // zones are edited on the road's definition.
                        if (context && context->isRoadGradingSubSelected())
                            addedEditGizmo = createDesignGeometryEditGizmo(
                                definition.classFeatureID(), definition,
                                AppLayer::InteractionContext::eEditRoadsideGrading);
                        // Second of three tries for a designed road: the grading zone if one is
                        // sub-selected, then the class's handler, then the definition's own gizmo.
                        // The last is refused for edit modes outside 1 to 4.
                        if (!addedEditGizmo)
                            addedEditGizmo = getEditToolHandler(db->GetClassType(row.getClassID()))
                                                 ->addFeatureEditGizmos(row, localEditCS(), object);
                        if (!addedEditGizmo)
                            addedEditGizmo
                                = createDesignGeometryEditGizmo(definition.classFeatureID(), definition, editMode);
                    } else {
                        addedEditGizmo = getEditToolHandler(db->GetClassType(row.getClassID()))
                                             ->addFeatureEditGizmos(row, localEditCS(), object);
                    }
                    addEdgeLabels(object, type);
                }
            }
        }

        // With several components selected there is no target and the earlier return is not taken,
        // so this test is what keeps the box away from them. One feature of another kind in the
        // selection brings the box back.
        bool onlyComponents = !ids.empty();
        for (const ClassFeatureID& id : ids)
            onlyComponents = onlyComponents && editToolIsComponent(db->GetClassType(id.classID));
        // The handler of the first feature's class decides for the whole selection.
        const bool skipBox
            = !ids.empty() && getEditToolHandler(db->GetClassType(ids.front().classID))->skipBboxGizmo(ids);
        // The box belongs to mode 0 with no side slope picked; in other modes it would compete
        // with the zone gizmos. Without an interaction context neither condition applies.
        if (!skipBox && !onlyComponents
            && (!context || (context->getEditMode() == 0 && !context->isRoadGradingSubSelected()))) {
            if (ids.size() == 1)
                initTerrainOverlayScaleGizmo(ids.front());
            addBBOXGizmo();
        }
        // Tried whether or not the box was added; the method itself turns down a feature it cannot
        // initialise a gizmo for.
        if (ids.size() == 1)
            initTransitionLengthGizmo(ids.front());
        if (notify)
            fireGizmosUpdated();
        if (context)
            context->setAllowUpdateGizmosSignalToFire(true);
        // Sent last, when the new gizmos are all in the list, so a listener that looks them up
        // finds the full set.
        if (addedEditGizmo)
            fireAddedFeatureEditGizmoToTool();
    } catch (const std::exception& error) {
        KVON_LOG(Log::Warning, QString::fromUtf8(error.what()));
    }
    if (KvonView* v = View())
        v->RenderLater();
}

// Gathers requests made in quick succession into one. The newest part is kept and a single timer
// is posted: if part A and then part B are selected before it fires, just B is asked for, with B's
// type.
void EditTool::requestStructureGizmosLater(const ClassFeatureID& part, ClassType type)
{
    m_structureRequestPart = part;
    m_structureRequestType = type;
    // exchange sets the flag and tells whether it was set before. If so, the waiting timer will
    // pick up the part stored above.
    if (std::exchange(m_structureRequestPosted, true))
        return;
    // The tool is the timer's context object, so Qt drops the call if the tool is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the request is sent, so that a rebuild set off by the answer can post a
        // new one.
        m_structureRequestPosted = false;
        // Takes the part and empties the slot. UpdateGizmos also empties it when it rebuilds, and
        // the invalid id then stops the request.
        const ClassFeatureID part = std::exchange(m_structureRequestPart, ClassFeatureID());
        if (part.isValid() && View())
            requestStructureGizmos(document(), part, m_structureRequestType);
    });
}

// Returns true once a junction gizmo is in the list. A junction without a cached model, or a gizmo
// that reports itself invalid, gives false and adds nothing.
bool EditTool::addJunctionEditGizmo(const ClassFeatureID& junction)
{
    KvonDocument* doc = document();
    const auto model = doc ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IJunctionModel>(
                                 doc->sessionHandler(), junction)
                           : nullptr;
    if (!model)
        return false;
    // Kind 1 gets the roundabout gizmo; any other kind is edited as an intersection.
    if (model->junctionKind() == 1) {
        auto roundabout = std::make_unique<RoundaboutEditGizmo>(this, localEditCS(), ObjectInfo(junction));
        if (!roundabout->valid())
            return false;
        // release comes after the valid test: until then the unique_ptr frees a rejected gizmo,
        // and from here the tool's list holds the pointer.
        AddGizmo(roundabout.release(), true);
        return true;
    }
    auto gizmo = std::make_unique<IntersectionEditGizmo>(this, localEditCS(), ObjectInfo(junction));
    if (!gizmo->valid())
        return false;
    AddGizmo(gizmo.release(), true);
    return true;
}

bool EditTool::createDesignGeometryEditGizmo(const ClassFeatureID& road, const ObjectInfo& picked, int editMode)
{
    AppLayer::InteractionContext* context = interactionContext();
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    // The tests run from left to right, so activateRoadModel, which changes the context's active
    // road, is reached only with a database and a mode from 1 to 4.
    if (!context || !db || editMode < 1 || editMode > 4 || !context->activateRoadModel(db, road, false))
        return false;
    // The context hands out a weak reference. Locking it keeps the model alive while its zone
    // editor is checked and the gizmo is made.
    const std::shared_ptr<ModelCore::IRoadModel> model = context->activeRoadModel().lock();
    if (!model || !model->zoneEditor())
        return false;
    // The roadside grading mode gets the grading zone gizmo; the other modes from 1 to 4 share the
    // general zone gizmo. Both receive the picked object, which may be a road row or its
    // definition.
    if (editMode == AppLayer::InteractionContext::eEditRoadsideGrading)
        AddGizmo(std::make_unique<CFGradingZoneEditGizmo>(this, localEditCS(), picked, &editMode).release(), true);
    else
        AddGizmo(std::make_unique<CFZoneEditGizmo>(this, localEditCS(), picked, &editMode).release(), true);
    clearFeaturePropertyManager();
    return true;
}

// Replaces the scale gizmo. The old one is removed before the new feature is looked at, so it also
// goes when the selection is no longer an overlay.
void EditTool::initTerrainOverlayScaleGizmo(const ClassFeatureID& feature)
{
    for (Gizmo* gizmo : m_gizmos)
        if (dynamic_cast<TerrainOverlayScaleGizmo*>(gizmo)) {
            deleteGizmo(gizmo);
            // The deletion changed m_gizmos, so the loop's iterators are no longer valid and the
            // loop must end here.
            break;
        }
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    // An overlay is recognised by its class id, the same test ContextMenuFlags uses for the
    // placing entry.
    if (!db || feature.classID != TerrainOverlaySupport::GetOverlayClassID(db))
        return;
    auto gizmo = std::make_unique<TerrainOverlayScaleGizmo>(this, localEditCS(), feature);
    if (!gizmo->initialized())
        return;
    // The callback may run after the tool is gone, so it holds a guarded pointer. The feature is
    // captured by copy, since the reference passed in does not outlive this call.
    QPointer<EditTool> self(this);
    gizmo->setApplyCallback([self, feature](const TerrainOverlayConfig& config) {
        if (self)
            self->ApplyTerrainOverlayScale(feature, config);
    });
    AddGizmo(gizmo.release(), true);
}

// Adds a transition length gizmo when the feature has something for it to edit, and carries the
// selected transition from the gizmo before the commit to the one after it.
void EditTool::initTransitionLengthGizmo(const ClassFeatureID& feature)
{
    KvonView* documentView = View();
    auto gizmo = std::make_unique<TransitionLengthEditGizmo>(canvas(), localEditCS());
    // When this fails, the unique_ptr frees the gizmo and m_selectedTransition keeps its value for
    // a later gizmo that does initialise.
    if (!gizmo->initialize(feature, documentView ? documentView->Db() : nullptr))
        return;
    gizmo->Show();
    QPointer<EditTool> self(this);
    gizmo->setCallback([self](const QString& name, const std::set<short>& classes, const BBox2d& region,
                              const TransitionLengthEditGizmo& changed) {
        if (!self)
            return;
        // The next gizmo, made after the commit, selects it again.
        self->m_selectedTransition = changed.getSelectedTransition();
        // This overload takes the region in the tool's local coordinates and converts it with
        // localBoxToModel. The transition is stored first because the rebuild that follows the
        // commit reads it.
        self->CommitAndRegen(name, classes, region, ClassFeatureID());
    });
    gizmo->setSelectedTransition(m_selectedTransition);
    // Used once. After an edit of transition 2 the next gizmo is given 2, and the reset to -1
    // keeps that choice from reaching the gizmo of another feature.
    m_selectedTransition = -1;
    AddGizmo(gizmo.release(), true);
}

} // namespace kvon
