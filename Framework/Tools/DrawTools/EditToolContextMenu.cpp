// EditTool's context menu: the entries a selection offers, and what they do.

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/EditToolHelpers.h>

#include <Framework/Clipboard/ClipboardMenuEntries.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/ContextMenuEdit.h>
#include <Framework/Tools/DrawTools/FeatureCombineEdit.h>
#include <Framework/Tools/DrawTools/CFEditGizmoBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>
#include <Framework/Tools/DrawTools/ElevationGizmo.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace kvon {

namespace {

// A single selected bridge (tunnel) part's request for its menu entries,
// answered by the bridge plug-in; false when none is installed or the
// selection is no single bridge or tunnel part. A tunnel's part is asked
// with the tunnel's feature type, a bridge's with the part's own.
bool requestStructureMenu(KvonDocument* doc, const std::vector<ClassFeatureID>& selected, ClassType type,
                          const QPoint& at)
{
    // The reactors hang off the document, so without a document there is nobody to ask and the
    // menu keeps its ordinary entries.
    const auto reactors = doc ? doc->bridgeReactors() : nullptr;
    const bool tunnel = Tunnel::IsComponentClassType(type, false);
    if (!reactors || selected.size() != 1 || !(tunnel || Bridge::IsComponentClassType(type, false)))
        return false;
    // Bridge and tunnel parts have separate request properties. The same test picks the property
    // here and the feature type put into the request below, so the two must stay in step.
    const auto request = reactors->getProperty(tunnel ? BridgeFrameworkReactors::BR_TUNNELCOMP_OPENMENU
                                                      : BridgeFrameworkReactors::BR_BRIDGECOMP_OPENMENU);
    if (!request)
        return false;
    // Setting the value is what sends the request. ShowContextMenu holds m_menuBeingFilled just
    // for the length of this call, so an answer has to add its entries before setValue returns.
    request->setValue(BridgeFrameworkReactors::createAssetMousePointRequest(
        selected.front(), tunnel ? ModelCore::FeatureType_Tunnel : ModelCore::StructureFeatureType(type), at.x(),
        at.y()));
    return true;
}

} // namespace

// Finds the feature the menu is about by trying in turn the live edit gizmo, the elevation grip,
// the selection box and the document's single selected feature, then builds the bit set that
// ContextMenuEdit is made with. The feature goes out through menuFeature, which may be null. The
// call can also change m_leaderCandidate, through updateFeaturePartEditMenu.
unsigned EditTool::ContextMenuFlags(ClassFeatureID* menuFeature)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    KvonDocument* doc = document();
    EditGizmoBase* gizmo = FindEditGizmo();
    ClassFeatureID feature;
    ClassType type = 0;
    // An edit gizmo of another kind fails this cast and leaves type at 0, so the feature is then
    // taken from the document's single selection further down.
    if (const auto* edit = dynamic_cast<const FeatureEditGizmo*>(gizmo)) {
        feature = edit->GetObjectInfo()->classFeatureID();
        type = db ? db->GetClassType(feature.classID) : ClassType_Unknown;
    }
    const ElevationGizmo* grip = gizmo ? nullptr : FindElevationGizmo();
    if (grip && db) {
        feature = grip->feature().classFeatureID();
        type = db->GetClassType(feature.classID);
    } else if (!gizmo) {
        // The box's features: one kind only (culverts may be several).
        const BBoxGizmo* box = nullptr;
        // There is no break, so the last live box in the list wins. Boxes marked done may still be
        // in m_gizmos and have to be passed over.
        for (Gizmo* candidate : m_gizmos)
            if (auto* b = dynamic_cast<const BBoxGizmo*>(candidate); b && !b->IsDone())
                box = b;
        // While seen is 0 no kind has been met. Two culverts keep it at ClassType_Culvert; two
        // buildings, or a culvert and a building, set it back to 0. The ended flag is needed as
        // well, because 0 alone would let a third feature start the search afresh.
        ClassType seen = 0;
        bool ended = false;
        for (size_t i = 0; box && db && !ended && i < box->features().size(); ++i) {
            const ClassFeatureID id = box->features()[i].classFeatureID();
            const ClassType t = db->GetClassType(id.classID);
            // The markups the features were made from come with them.
            if (t == ClassType_ComponentRoad || t == ClassType_Markup)
                continue;
            feature = id;
            if (seen == 0) {
                seen = t;
            } else if (t != seen || t != ClassType_Culvert) {
                seen = 0;
                ended = true;
            }
        }
        type = seen;
    }
    if (type == 0 && doc) {
        ClassFeatureID single;
        doc->GetSingleSelectedFeature(single);
        if (single.isValid() && db) {
            feature = single;
            type = db->GetClassType(single.classID);
        }
    }
    if (menuFeature)
        *menuFeature = feature;
    // Bit 0x8 is in all four values and a class adds one more: 0x28 is 0x8 with 0x20, 0x48 is 0x8
    // with 0x40, and 0x20008 is 0x8 with 0x20000.
    unsigned flags = type == ClassType_Coverage ? 0x28u
        : type == ClassType_Culvert             ? 0x48u
        : type == ClassType_Watershed           ? 0x20008u
                                                : 0x8u;

    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    std::vector<ClassFeatureID> selected;
    if (selection && db)
        selection->queryClassFeatureIDs(-1, selected);
    std::vector<ClassFeatureID> kept;
    // db needs no test inside this loop: selected is filled only when db is set, so without a
    // database there are no ids to go through.
    for (const ClassFeatureID& id : selected)
        if (db->GetClassType(id.classID) != ClassType_ComponentRoad)
            kept.push_back(id);
    // Combining two or more features; separating a transportation unit.
    if (kept.size() >= 2)
        flags |= 0x2000u;
    if (db && !TransportationUnitSupport::CollectUniqueTransportationUnitNames(db, kept).empty())
        flags |= 0x4000u;
    // Land-description conversions.
    if (selected.size() >= 2 && db) {
        // This looks at selected, not kept, so a component road among the features fails the test
        // below. Two parcels give 0x200000; a parcel and an easement give 0x800000, the bit for
        // mixed kinds.
        std::set<ClassType> types;
        for (const ClassFeatureID& id : selected)
            types.insert(db->GetClassType(id.classID));
        const bool lld = std::all_of(types.begin(), types.end(),
            [](ClassType t) { return t == ClassType_RightOfWay || t == ClassType_Parcel || t == ClassType_Easement; });
        if (lld) {
            if (types.size() == 1)
                flags |= *types.begin() == ClassType_RightOfWay ? 0x100000u
                    : *types.begin() == ClassType_Parcel        ? 0x200000u
                                                                : 0x400000u;
            else
                flags |= 0x800000u;
        }
    }
    // Runs ahead of the early return for components, so that the leader candidate is worked out
    // for them as well.
    if (selection)
        updateFeaturePartEditMenu(*selection, flags);
    // Terrain-overlay placing: the model's overlays are the rows of its overlay class.
    if (db && feature.isValid() && feature.classID == TerrainOverlaySupport::GetOverlayClassID(db) && kept.size() == 1)
        flags |= 0x40000u;

    if (editToolIsComponent(type))
        return flags;
    // A single intersection with its gizmo collects 0x8, 0x7 and 0xC00, together 0xC0F; a
    // roundabout ends at 0x40F. Bits set earlier for the selection are kept.
    if (gizmo && type != ClassType_Culvert) {
        flags |= 0x7u;
        if (dynamic_cast<IntersectionEditGizmo*>(gizmo))
            flags |= 0xC00u;
        else if (dynamic_cast<RoundaboutEditGizmo*>(gizmo))
            flags |= 0x400u;
        // A road drawn or imported as one, not made from a design, converts
        // to a component road and drapes.
        ObjectInfo definition;
        // The call writes the associated definition into its last argument, but just the return
        // value counts here. A single road without a definition goes from 0xF to 0x28F.
        if (type == ClassType_Road && db
            && !TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(
                db, ObjectInfo(feature.classID, feature.featureID), definition))
            flags |= 0x280u;
        if (const auto siteDesign = DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>()) {
            const bool enabled = siteDesign->isSiteDesignEnabled(db);
            if (enabled && type == ClassType_Coverage)
                flags |= 0x1000u;
            // Takes back the combining bit 0x2000 and the gizmo bits 0x7, so it must come after
            // both were set. One parking row drops from 0xF to 0x8.
            if (!enabled
                && (type == ClassType_ProjectSite || type == ClassType_ParkingRow || type == ClassType_ParkingArea))
                flags &= ~0x2007u;
        }
    }
    return flags;
}

// Runs the site extractor over the selection and commits what it reports. A missing service,
// selection or extractor ends the method before anything is changed or committed.
void EditTool::ExtractSiteFromAssets()
{
    const auto sites = DynamicServiceManager::getService<SiteDesign::SiteCore::ISiteDesignCoreServices>();
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (!sites || !selection || selection->queryIsEmpty())
        return;
    std::vector<ClassFeatureID> ids;
    selection->queryClassFeatureIDs(-1, ids, 3);
    const auto extractor = sites->siteExtractor();
    if (!extractor)
        return;
    // Both are filled by the extractor: the classes to signal and regenerate, and one box that
    // serves for all of them.
    std::set<short> classes;
    BBox2d region;
    extractor->extractSites(ids, classes, region);
    // The extractor's region is in model coordinates: regenerated as it is.
    RegionMap regions;
    for (const short classID : classes)
        editToolAddRegion(regions, classID, region);
    // This overload passes the regions on without localBoxToModel; the one taking a plain box and
    // a leader would convert them as if they were local. The false sends the checkpoint through
    // the queue, and the empty leader leaves the selection alone.
    CommitAndRegen(QStringLiteral("Extract Sites"), classes, regions, false, ClassFeatureID());
}

// Works out which feature makeLeader would promote and sets bit 0x8000 when that would change
// something. It acts on a lone selected part; a part id of -1 means the whole feature is selected.
void EditTool::updateFeaturePartEditMenu(const SelectionSet& selection, unsigned& flags)
{
    const ObjectInfo item = selection.getOnlySelectedObject();
    if (!item.valid() || item.featurePartID() == -1)
        return;
    // The picked feature itself is the first candidate. It is cleared when its class has no
    // transportation units, kept when the part id names no member, and replaced when the id
    // decodes to one.
    m_leaderCandidate = item.classFeatureID();
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    if (!TransportationUnitSupport::ClassSupportsTransportationUnit(db, item.classID())) {
        m_leaderCandidate = ClassFeatureID();
        return;
    }
    const ClassFeatureID member = decodeTransportationUnitPartID(item.classID(), item.featurePartID());
    if (!member.isValid())
        return;
    m_leaderCandidate = member;
    // The entry is offered for a member that belongs to a named unit and does not lead it yet.
    if (!TransportationUnitSupport::IsLeader(db, member)
        && !TransportationUnitSupport::GetTransportationUnitName(db, member).empty())
        flags |= 0x8000u;
}

// Promotes the candidate that updateFeaturePartEditMenu stored, so the menu flags must have been
// worked out for the current selection first.
void EditTool::makeLeader()
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (!db || !m_leaderCandidate.isValid())
        return;
    const std::wstring unit = TransportationUnitSupport::GetTransportationUnitName(db, m_leaderCandidate);
    if (unit.empty())
        return;
    std::set<short> classes;
    BBox2d region;
    // On success the call has filled classes and region with what needs regenerating. On failure
    // the method stops here, with no synchronising and no commit.
    if (!TransportationUnitSupport::MakeLeader(db, unit, m_leaderCandidate, classes, region)) {
        KVON_LOG(Log::Warning, "Edit tool: the unit's new leader could not be stored");
        return;
    }
    const KvonApplication* app = KvonApplication::Instance();
    // Synchronised ahead of the commit, so that the change signals and the new tiles come after
    // the unit's members have followed their leader.
    TransportationUnitSupport::SynchronizeUnits(db, app ? app->GetResourceDataPath().toStdWString() : std::wstring(),
                                                {unit});
    // The unit's extent is in model coordinates: regenerated as it is.
    RegionMap regions;
    for (const short classID : classes)
        editToolAddRegion(regions, classID, region);
    CommitAndRegen(QStringLiteral("Make new leader feature."), classes, regions, false, ClassFeatureID());
    Analytics::CommonCommandInvoked(L"EditTool_makeLeader", Analytics::Waypoint(), 0);
}

// Chooses between a gizmo's own menu and the tool's general one. The general menu is filled in a
// fixed order: flagged entries, gizmo, class handler, clipboard, then the bridge plug-in.
void EditTool::ShowContextMenu(QMouseEvent* event)
{
    // Zone and design-geometry gizmos bring their own menus.
    EditGizmoBase* gizmo = FindEditGizmo();
    if (dynamic_cast<CFEditGizmoBase*>(gizmo) || dynamic_cast<DesignGeometryEditGizmo*>(gizmo)
        || dynamic_cast<DesignGeometryEditGizmoBase*>(gizmo)) {
        // gizmo cannot be null here, since a dynamic_cast of a null pointer yields null and none
        // of the three tests would have passed.
        gizmo->ShowContextMenu(event);
        return;
    }
    ClassFeatureID menuFeature;
    // Worked out before the constraint test below, which needs the menu's feature to let culverts
    // through to the general menu.
    const unsigned flags = ContextMenuFlags(&menuFeature);
    // While a constraint-based road is edited its gizmo's menu is the one.
    if (const KvonView* v = View(); gizmo && v && v->Db()) {
        const ClassType type = menuFeature.isValid() ? v->Db()->GetClassType(menuFeature.classID) : ClassType(0);
        const AppLayer::InteractionContext* context = interactionContext();
        if (type != ClassType_Culvert && context && context->isConstraintBased()) {
            gizmo->ShowContextMenu(event);
            return;
        }
    }
    // Dropped even when there is no database, so that getFeatureCombineEdit cannot hand out an
    // object judged on an earlier selection.
    m_combine.reset();
    if (KvonView* v = View(); Database* db = v ? v->Db() : nullptr) {
        m_combine = std::make_unique<FeatureCombineEdit>(localEditCS(), db, canvas());
        // The combine object judges the selection without the component roads.
        std::vector<ClassFeatureID> selected, kept;
        if (const std::shared_ptr<SelectionSet> selection = GetSelectionSet())
            selection->queryClassFeatureIDs(-1, selected);
        for (const ClassFeatureID& id : selected)
            if (db->GetClassType(id.classID) != ClassType_ComponentRoad)
                kept.push_back(id);
        m_combine->setSelection(kept);
    }
    ContextMenuEdit menu(this, event, int(flags));
    // The edit gizmo, then the class's handler, add their own entries.
    if (gizmo)
        gizmo->ProcessContextMenu(event, &menu);
    const KvonView* menuView = View();
    if (const Database* db = menuView ? menuView->Db() : nullptr; db && menuFeature.isValid())
        if (EditToolHandler* handler = getEditToolHandler(db->GetClassType(menuFeature.classID)))
            handler->addContextMenuItems(menu);
    // The clipboard's commands, as in the selection menu: the edit tool is
    // the tool a user right-clicks a selected feature with.
    ClipboardMenuEntries::add(menu, ClipboardMenuEntries::selectionCopyable(), ModelCanBeEditedByUser::IsTrue(),
                              menu.findChild<QAction*>(QStringLiteral("kShowProperties")));
    // A bridge or tunnel part keeps these entries; its plug-in adds the part's own.
    KvonView* documentView = View();
    // m_selectedIds is the list UpdateGizmos stored at its last rebuild, not a fresh query of the
    // selection.
    if (const Database* partDb = documentView ? documentView->Db() : nullptr; partDb && m_selectedIds.size() == 1) {
        // The menu lives on the stack, so the pointer is set just around the request and cleared
        // before this method can return.
        m_menuBeingFilled = &menu;
        requestStructureMenu(document(), m_selectedIds, partDb->GetClassType(m_selectedIds.front().classID),
                             event ? event->globalPos() : QCursor::pos());
        m_menuBeingFilled = nullptr;
    }
    if (!menu.isEmpty()) {
        // exec runs its own event loop, in which the tool may be deleted. The guard then turns
        // null and no member, m_combine included, may be touched afterwards.
        const QPointer<EditTool> self(this);
        menu.exec(QCursor::pos());
        if (!self)
            return; // the program closed while the menu was open
    }
    // Kept until the menu has closed, so that a chosen entry can still reach the combine object
    // while exec runs.
    m_combine.reset();
}

// Called back by the scale gizmo that initTerrainOverlayScaleGizmo sets up. The empty box makes
// CommitAndRegen skip the tiles, leaving an undo checkpoint and a change signal for this one
// feature.
bool EditTool::ApplyTerrainOverlayScale(const ClassFeatureID& overlay, const TerrainOverlayConfig& config)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    // A missing database and a failed store end alike: a warning, false, and no commit.
    if (!db || !TerrainOverlaySupport::UpdatePlacement(overlay, config, db)) {
        KVON_LOG(Log::Warning, "Edit tool: the terrain overlay's new placement could not be stored");
        return false;
    }
    // The overlay is drawn from its placement: no region to regenerate.
    CommitAndRegen(QStringLiteral("Rescale Terrain Overlay"), short(overlay.classID), overlay.featureID, BBox2d());
    return true;
}

// The tool keeps ownership and ShowContextMenu resets the object when its menu closes, so callers
// must test for null and not hold on to the pointer.
FeatureCombineEdit* EditTool::getFeatureCombineEdit()
{
    return m_combine.get();
}

} // namespace kvon
