/*
 * Builds an edit menu from a set of flags and the state of the tool's current gizmo, then carries
 * out the chosen entry at the stored click position. For the vertex, split, drape and
 * component-road entries the constructor calls the gizmo method with a last argument of true as a
 * test, and the slot repeats the call with false to make the change. Other work goes through the
 * ContextMenuEditHost side of the tool, reached by dynamic_cast, or through the view and its
 * document. Combine and separate also share state across the two phases: the constructor's check
 * leaves the result that the slot reads.
 */
#include "ContextMenuEdit.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/ContextMenuEditHost.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/EditGizmoBase.h>
#include <Framework/Tools/DrawTools/FeatureCombineEdit.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionModelUtil.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutModelUtil.h>
#include <Framework/Tools/DrawTools/TerrainOverlayPlacingTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Services/DrainageDesignUtils.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/CulvertColumns.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_ModelCore/ModelWater/ICulvertModelManip.h>
#include <Oriv_ModelCore/ModelWater/IWatershedHydrologyServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>

#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QMouseEvent>

#include <set>
#include <vector>

namespace kvon {

// The flags say which entries are considered, while the gizmo, the host and the services decide
// which of them appear and are enabled. A null tool gives neither gizmo nor host, so only entries
// that need neither remain. The unnamed last parameter is not used.
ContextMenuEdit::ContextMenuEdit(DrawToolBase* tool, const QMouseEvent* event, int flags, bool)
    : m_tool(tool), m_view(tool ? tool->View() : nullptr)
{
    if (event) {
        m_clickX = event->x();
        m_clickY = event->y();
    }
    EditGizmoBase* gizmo = m_tool ? m_tool->FindEditGizmo() : nullptr;
    auto* host = dynamic_cast<ContextMenuEditHost*>(m_tool);
    const float x = static_cast<float>(m_clickX), y = static_cast<float>(m_clickY);
    // Tells the end of the constructor whether a separator is due before the properties entry.
    int editEntries = 0;

    // Culvert and hydrology entries work on the selection, so they come before the gizmo test and
    // appear without a gizmo too.
    if (flags & AnalyzeCulvert)
        addEntry(tr("Analyze Culvert"), "kCulvertAnalysisPanel", nullptr, SLOT(OnCulvertAnalysis()));
    if (flags & ApplyHydrology)
        addHydrologyMenu();
    if (gizmo) {
        const bool intersection = dynamic_cast<IntersectionEditGizmo*>(gizmo) != nullptr;
        if (flags & JunctionConversion) {
            addSeparator();
            // A gizmo that is neither an intersection nor a roundabout ends the menu here: with
            // JunctionConversion set, no entry further down is added, Properties included.
            if (!intersection && !dynamic_cast<RoundaboutEditGizmo*>(gizmo)) {
                setFocus();
                return;
            }
            // The label names the type the junction would become; one slot serves both directions.
            addAction(intersection ? tr("Convert to Roundabout") : tr("Convert to Intersection"), this,
                      SLOT(OnJunctionTypeConvertion()));
        }
        if (flags & RebuildIntersection) {
            addSeparator();
            // The type changes only the label, since all four entries share one slot. Any other
            // type adds no entry.
            switch (IntersectionModelUtil::GetRebuildContextMenuType()) {
            case 1: addAction(tr("Rebuild Intersection"), this, SLOT(OnRebuildIntersection())); break;
            case 2: addAction(tr("Reset Turning Zone"), this, SLOT(OnRebuildIntersection())); break;
            case 3: addAction(tr("Reset Widening Zone"), this, SLOT(OnRebuildIntersection())); break;
            case 4: addAction(tr("Reset Lane Markings"), this, SLOT(OnRebuildIntersection())); break;
            default: break;
            }
        }
        addSeparator();
        if (flags & ShapeTerrain)
            addEntry(tr("Shape Terrain"), "kSwitchTerrainAndVertices", ":/Icons/Common/shapeTerrain_16.png",
                     SLOT(OnShapeTerrain()));
        // The gizmo is asked whether a vertex fits at the click; if not, the entry stays visible
        // but disabled, as for remove and split below.
        if (flags & AddVertex) {
            addEntry(tr("Add Vertex"), "kAddVertex", ":/Icons/Common/vertex_add_16.png", SLOT(OnAddVertex()))
                ->setEnabled(gizmo->AddVertex(x, y, true));
            ++editEntries;
        }
        KvonDocument* doc = m_view ? m_view->Document() : nullptr;
        AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
        // Appending is offered only in a constraint-based context, so a missing view, document or
        // context hides the entry.
        if ((flags & AppendVertex) && context && context->isConstraintBased())
            addEntry(tr("Append Vertex"), "kAppendVertex", ":/Icons/Common/vertex_add_16.png",
                     SLOT(OnAppendVertex()))
                ->setEnabled(gizmo->AppendVertex(x, y, true));
        if (flags & RemoveVertex) {
            addEntry(tr("Remove Vertex"), "kRemoveVertex", ":/Icons/Common/vertex_remove_16.png",
                     SLOT(OnRemoveVertex()))
                ->setEnabled(gizmo->RemoveVertex(x, y, true));
            ++editEntries;
        }
        if (flags & SplitFeature) {
            addEntry(tr("Split Feature"), "kSplitFeature", ":/Icons/Common/split_feature_16.png",
                     SLOT(OnSplitFeature()))
                ->setEnabled(gizmo->SplitFeature(x, y, true));
            ++editEntries;
        }
        // Unlike the vertex entries, drape is hidden, not disabled, when the test fails or the
        // gizmo is of another kind.
        if (flags & Drape) {
            auto* featureGizmo = dynamic_cast<FeatureEditGizmo*>(gizmo);
            if (featureGizmo && featureGizmo->Drape(x, y, true)) {
                addEntry(tr("Drape Feature"), "kDrape", ":/Icons/Common/drape_16.png", SLOT(OnDrape()));
                ++editEntries;
            }
        }
        // Shown for every FeatureEditGizmo, and enabled only if the conversion is possible at the
        // click.
        if (flags & ConvertToComponentRoad) {
            if (auto* featureGizmo = dynamic_cast<FeatureEditGizmo*>(gizmo)) {
                addEntry(tr("Convert to Component Road"), "kConvertToComponentRoad", nullptr,
                         SLOT(OnConvertToComponentRoad()))
                    ->setEnabled(featureGizmo->ConvertToComponentRoad(x, y, true));
                ++editEntries;
            }
        }
        // The service may not be registered; the entry needs it present and enabled as well as a
        // feature gizmo.
        const auto siteDesign = DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
        if ((flags & ExtractSiteBoundary) && siteDesign && siteDesign->isSiteDesignEnabled(nullptr)
            && dynamic_cast<FeatureEditGizmo*>(gizmo)) {
            addEntry(tr("Extract Site boundary"), "kExtractSiteBoundary", nullptr, SLOT(OnExtractSiteBoundary()));
            ++editEntries;
        }
    } else if ((flags & ShapeTerrain) && host && host->hasElevationGizmo()) {
        // The counterpart of Shape Terrain for a tool that has an elevation gizmo but no edit
        // gizmo. The two share an object name and sit in opposite branches, so a menu never holds
        // both.
        addEntry(tr("Edit Vertices"), "kSwitchTerrainAndVertices", ":/Icons/Common/editVertices_16.png",
                 SLOT(OnShapeVertices()));
    }

    addLandConversions(flags);

    FeatureCombineEdit* combine = host ? host->getFeatureCombineEdit() : nullptr;
    if (flags & CombineFeatures) {
        QAction* action = addEntry(tr("Combine Features"), "kCombineFeatures", ":/Icons/Common/combine_features.png",
                                   SLOT(OnCombineFeatures()));
        if (combine) {
            // The check must run before the state is read. Its result also serves later:
            // combineOrSeparate reads combineState without checking again. Only two refusals
            // disable the entry; for other states it stays enabled and the slot tells the user the
            // outcome.
            combine->checkCombine();
            const int state = combine->combineState();
            if (state == FeatureCombineEdit::NotAllSupportUnits || state == FeatureCombineEdit::AlreadyInUnit)
                action->setEnabled(false);
        }
    }
    if (flags & SeparateFeatures) {
        QAction* action = addEntry(tr("Separate Features"), "kSeparateFeatures",
                                   ":/Icons/Common/uncombine_features.png", SLOT(OnSeparateFeatures()));
        if (combine) {
            // Prepares separateState for the slot in the same way; the entry is disabled only when
            // no selected feature is in a unit.
            combine->checkSeparate();
            if (combine->separateState() == FeatureCombineEdit::NoneInUnit)
                action->setEnabled(false);
        }
    }
    if (flags & MakeLeader)
        addEntry(tr("Make Leader"), "kMakeLeader", nullptr, SLOT(OnMakeLeader()));
    if (flags & PlaceByReferencePoints)
        addEntry(tr("Place by Reference Points"), "kTransformOverlayByRefPoints", nullptr,
                 SLOT(OnTransformOverlayByRefPoints()));

    if (flags & Properties) {
        // Skips the separator when none of the counted edit entries was added above.
        if (editEntries != 0)
            addSeparator();
        addEntry(tr("Properties..."), "kShowProperties", ":/Icons/Common/inspector_16.ico",
                 SLOT(OnShowProperties()));
    }
    setFocus();
}

ContextMenuEdit::~ContextMenuEdit() = default;

// The slot comes as a SLOT() string that Qt resolves at run time, so a misspelt or renamed slot
// compiles and only fails to connect. The object name identifies the action independently of its
// translated text. A null icon gives a text-only entry.
QAction* ContextMenuEdit::addEntry(const QString& text, const char* objectName, const char* icon, const char* slot)
{
    QAction* action = icon ? addAction(QIcon(QString::fromLatin1(icon)), text) : addAction(text);
    action->setObjectName(QString::fromLatin1(objectName));
    connect(action, SIGNAL(triggered()), this, slot);
    return action;
}

// Gives the watershed only when exactly one feature is selected; an empty or multiple selection,
// or a missing service, gives nullptr.
std::shared_ptr<ModelCore::ModelWater::IWatershedModel> ContextMenuEdit::selectedWatershed() const
{
    using Services = ModelCore::ModelWater::IWatershedHydrologyServices;
    KvonDocument* doc = m_view ? m_view->Document() : nullptr;
    const std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    const auto services = DynamicServiceManager::getService<Services>();
    if (!selection || !services)
        return nullptr;
    std::vector<ClassFeatureID> ids;
    selection->queryClassFeatureIDs(-1, ids);
    // m_view needs no test here: a selection exists only if the document did, and the document
    // only if the view did.
    return ids.size() == 1 ? services->watershed(m_view->Db(), ids.front()) : nullptr;
}

void ContextMenuEdit::addHydrologyMenu()
{
    // Owned by this menu although it is shown in the submenu.
    QAction* all = new QAction(tr("All Watersheds"), this);
    all->setObjectName(QStringLiteral("kApplyHydrologyToWatersheds"));
    connect(all, SIGNAL(triggered()), this, SLOT(OnApplyHydrologyToWatersheds()));
    addSeparator();
    QMenu* menu = addMenu(tr("Apply Hydrology To..."));
    menu->menuAction()->setObjectName(QStringLiteral("kApplyHydrologyTo"));
    menu->addAction(all);
    // Only a method that computes something can be copied.
    using Services = ModelCore::ModelWater::IWatershedHydrologyServices;
    // The submenu is disabled for a watershed whose hydrology is user-defined, since that leaves
    // no method to pass on.
    if (const auto shed = selectedWatershed())
        if (const auto services = DynamicServiceManager::getService<Services>())
            menu->setEnabled(!services->isUserDefinedHydrology(shed));
    addSeparator();
}

void ContextMenuEdit::OnApplyHydrologyToWatersheds()
{
    using Services = ModelCore::ModelWater::IWatershedHydrologyServices;
    auto* host = dynamic_cast<ContextMenuEditHost*>(m_tool);
    const auto shed = selectedWatershed();
    const auto services = DynamicServiceManager::getService<Services>();
    // Everything is looked up again at click time, because the selection or the services may have
    // changed since the menu was built.
    if (!host || !shed || !services)
        return;
    // Commits only if at least one watershed was changed, so a run without effect leaves no undo
    // step.
    if (services->applyHydrologyToAllWatersheds(m_view->Db(), shed) > 0)
        host->CommitAndRegen(QStringLiteral("Apply Hydrology"),
                             {static_cast<short>(shed->getIdentifier().classFeatureID.classID)}, BBox2d());
}

// Each flag names a set of targets, and a target is shown if any flag containing it is set.
// ToRightOfWayOrParcel, for example, shows the right of way and the parcel but not the easement;
// ToAnyLandFeature shows all three.
void ContextMenuEdit::addLandConversions(int flags)
{
    const bool rightOfWay = flags & (ToRightOfWayOrEasement | ToRightOfWayOrParcel | ToAnyLandFeature);
    const bool parcel = flags & (ToParcelOrEasement | ToRightOfWayOrParcel | ToAnyLandFeature);
    const bool easement = flags & (ToParcelOrEasement | ToRightOfWayOrEasement | ToAnyLandFeature);
    if (!rightOfWay && !parcel && !easement)
        return;
    addSeparator();
    // The group gives the three actions one triggered signal, so a single slot handles them and
    // tells them apart by object name.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    connect(group, &QActionGroup::triggered, this, &ContextMenuEdit::onConvertAssets);
    // All three actions are created each time and the unwanted ones hidden. The names must match
    // the strings compared in onConvertAssets, or the conversion ends without doing anything.
    const auto add = [&](const QString& text, const char* name, bool shown) {
        QAction* action = group->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setVisible(shown);
        addAction(action);
    };
    add(tr("Convert to Right of Way"), "ConvertToRightOfWay", rightOfWay);
    add(tr("Convert to Parcel"), "ConvertToParcel", parcel);
    add(tr("Convert to Easement"), "ConvertToEasement", easement);
}

FeatureCombineEdit* ContextMenuEdit::getFeatureCombineEdit()
{
    auto* host = dynamic_cast<ContextMenuEditHost*>(m_tool);
    return host ? host->getFeatureCombineEdit() : nullptr;
}

// Works only for a tool that is also a ContextMenuEditHost and whose view still has a document;
// otherwise the mode stays as it is.
void ContextMenuEdit::setEditMode(int mode)
{
    if (!dynamic_cast<ContextMenuEditHost*>(m_tool) || !m_view || !m_view->Document())
        return;
    if (AppLayer::InteractionContext* context = m_view->Document()->GetInteractionContext())
        context->setEditMode(static_cast<AppLayer::InteractionContext::eEditMode>(mode));
}

// This entry and the next only switch the edit mode; no geometry is changed here.
void ContextMenuEdit::OnShapeTerrain() { setEditMode(AppLayer::InteractionContext::eEditRoadsideGrading); }

void ContextMenuEdit::OnShapeVertices() { setEditMode(AppLayer::InteractionContext::eEditGeometry); }

// Fetches the gizmo again, since the one tested at construction may no longer be current, and
// passes false to carry out the edit at the same click position.
void ContextMenuEdit::OnAddVertex()
{
    if (EditGizmoBase* gizmo = m_tool ? m_tool->FindEditGizmo() : nullptr)
        gizmo->AddVertex(static_cast<float>(m_clickX), static_cast<float>(m_clickY), false);
}

void ContextMenuEdit::OnAppendVertex()
{
    if (EditGizmoBase* gizmo = m_tool ? m_tool->FindEditGizmo() : nullptr)
        gizmo->AppendVertex(static_cast<float>(m_clickX), static_cast<float>(m_clickY), false);
}

void ContextMenuEdit::OnRemoveVertex()
{
    if (EditGizmoBase* gizmo = m_tool ? m_tool->FindEditGizmo() : nullptr)
        gizmo->RemoveVertex(static_cast<float>(m_clickX), static_cast<float>(m_clickY), false);
}

void ContextMenuEdit::OnSplitFeature()
{
    if (EditGizmoBase* gizmo = m_tool ? m_tool->FindEditGizmo() : nullptr)
        gizmo->SplitFeature(static_cast<float>(m_clickX), static_cast<float>(m_clickY), false);
}

void ContextMenuEdit::OnDrape()
{
    auto* gizmo = dynamic_cast<FeatureEditGizmo*>(m_tool ? m_tool->FindEditGizmo() : nullptr);
    if (!gizmo)
        return;
    // Reported once the right kind of gizmo is found but before the drape runs, so the count
    // covers attempts, not results.
    Analytics::CommonCommandInvoked(L"ContextMenuEdit_Drape", Analytics::Waypoint(), 0);
    gizmo->Drape(static_cast<float>(m_clickX), static_cast<float>(m_clickY), false);
}

void ContextMenuEdit::OnConvertToComponentRoad()
{
    // The gizmo commits the conversion as one step or tells the user why not.
    auto* gizmo = dynamic_cast<FeatureEditGizmo*>(m_tool ? m_tool->FindEditGizmo() : nullptr);
    if (!gizmo)
        return;
    Analytics::CommonCommandInvoked(L"RoadContextMenuEdit_ConvertToComponentRoad", Analytics::Waypoint(), 0);
    gizmo->ConvertToComponentRoad(static_cast<float>(m_clickX), static_cast<float>(m_clickY), false);
}

void ContextMenuEdit::OnJunctionTypeConvertion()
{
    // The slot passes no direction; the utility gets only the gizmo to work from.
    if (EditGizmoBase* gizmo = m_tool ? m_tool->FindEditGizmo() : nullptr)
        RoundaboutModelUtil::JunctionTypeConversion(gizmo);
}

void ContextMenuEdit::OnRebuildIntersection()
{
    IntersectionModelUtil::RebuildFromContextMenu();
}

namespace {

// Once no culvert of the model is out of date, the explorer's "Out of date"
// subsets of the culvert classes have nothing left to show and go.
void contextMenuEditDropOutOfDateCulvertSubsets(Database* db)
{
    // One expression serves two purposes: it queries the tables here and its text identifies the
    // explorer subsets below. Changing it alone would stop the subsets from matching.
    const fdo::Expression outOfDate = fdo::Expression::CreateValueFilter(
        CulvertColumns::_CulvertStatus(), fdo::Expression::Op_Equal, fdo::Value(1));
    const std::vector<ClassID> classes = db->GetClassIDs(ClassType_Culvert);
    // A single matching row in any culvert class keeps the subsets of all classes, because the
    // return comes before anything is removed.
    for (const ClassID culvertClass : classes)
        if (!DatabaseTable(db, culvertClass).queryIsEmpty(outOfDate))
            return;
    // The explorer may not exist, in which case there are no subsets to drop.
    const ModelExplorer* explorer = ModelExplorer::Get();
    ModelExplorerModel* explorerModel = explorer ? explorer->model() : nullptr;
    if (!explorerModel)
        return;
    const QString filterText = QString::fromStdWString(outOfDate.ToString());
    const QString label = QCoreApplication::translate("ModelExplorer", "Out of date");
    for (const ClassID culvertClass : classes) {
        QModelIndex classItem;
        QList<QModelIndex> subsets;
        // Filter text and label must both match, so a subset with the same filter under another
        // name stays. The label is translated in the current language, like the text it is
        // compared with.
        const auto stale = [&](const SubTypeItem& subset) {
            return subset.fdoExpression() == filterText && subset.text() == label;
        };
        // Indexes are looked up anew for each class, since a QModelIndex must not be kept across
        // changes to its model.
        if (WaterModelAPI::DrainageDesignUtils::findModelExplorerItems(
                explorerModel, QString::fromStdWString(db->GetDBClassName(culvertClass)), stale, classItem, subsets))
            explorerModel->removeSubset(subsets);
    }
}

} // namespace

void ContextMenuEdit::OnCulvertAnalysis()
{
    KvonDocument* doc = m_view ? m_view->Document() : nullptr;
    Database* db = m_view ? m_view->Db() : nullptr;
    const std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    // A selection implies a view and a document, so both are used below without a further test.
    if (!db || !selection)
        return;
    Analytics::LogUsage(45);
    std::vector<ClassFeatureID> ids;
    selection->queryClassFeatureIDs(-1, ids);
    std::vector<ClassFeatureID> changed;
    for (const ClassFeatureID& id : ids) {
        // The selection may be mixed; features of other classes are passed over.
        if (db->GetClassType(id.classID) != ClassType_Culvert)
            continue;
        const auto culvert = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::ICulvertModelManip>(
            doc->sessionHandler(), id);
        if (!culvert)
            continue;
        culvert->analyse();
        // Nothing to store when the analysis gives what the row holds.
        if (culvert->commit())
            changed.push_back(id);
    }
    // One checkpoint covers the whole run: of three culverts where one gives unchanged results,
    // the user gets one undo step and two features are signalled. Without any change there is
    // neither a checkpoint nor a signal.
    if (!changed.empty()) {
        doc->UndoCheckpoint(tr("Analyze Culvert"), UndoType_Default);
        for (const ClassFeatureID& id : changed)
            doc->SignalFeatureChanged(id.classID, id.featureID);
    }
    // Runs even if nothing was stored, as it queries the tables itself to decide whether the
    // subsets can go.
    contextMenuEditDropOutOfDateCulvertSubsets(db);
    m_view->ShowProperties(true);
}

void ContextMenuEdit::OnShowProperties()
{
    if (m_view)
        m_view->ShowProperties(true);
}

void ContextMenuEdit::OnExtractSiteBoundary()
{
    if (auto* host = dynamic_cast<ContextMenuEditHost*>(m_tool))
        host->ExtractSiteFromAssets();
}

void ContextMenuEdit::OnMakeLeader()
{
    if (auto* host = dynamic_cast<ContextMenuEditHost*>(m_tool))
        host->makeLeader();
}

void ContextMenuEdit::OnTransformOverlayByRefPoints()
{
    if (!m_view)
        return;
    // One-shot: the tool stack pops it when it ends and it deletes itself.
    m_view->GetToolManager()->ActivateTool(new TerrainOverlayPlacingTool());
    Analytics::CommonCommandInvoked(L"ContextMenuEdit_TransformOverlayByRefPoints", Analytics::Waypoint(), 0);
}

void ContextMenuEdit::OnCombineFeatures() { combineOrSeparate(true); }

void ContextMenuEdit::OnSeparateFeatures() { combineOrSeparate(false); }

// Relies on the check made while the menu was built; the state is only read here. Without a host
// or a combine helper nothing happens and no message is shown.
void ContextMenuEdit::combineOrSeparate(bool combining)
{
    auto* host = dynamic_cast<ContextMenuEditHost*>(m_tool);
    FeatureCombineEdit* combine = host ? host->getFeatureCombineEdit() : nullptr;
    if (!combine)
        return;
    const int state = combining ? combine->combineState() : combine->separateState();
    // The edit runs only in the one state that permits it. It fills the changed classes and the
    // region, which the host then commits and regenerates.
    if (state == (combining ? FeatureCombineEdit::CanCombine : FeatureCombineEdit::CanSeparate)) {
        std::set<short> changed;
        BBox2d region;
        if (combining)
            combine->combine(changed, region);
        else
            combine->separate(changed, region);
        host->CommitAndRegen(combining ? QStringLiteral("Combine features to a unit.")
                                       : QStringLiteral("Separate features."),
                             changed, region);
        Analytics::CommonCommandInvoked(combining ? L"ContextMenuEdit_CombineFeatures"
                                                  : L"ContextMenuEdit_SeparateFeatures",
                                        Analytics::Waypoint(), 0);
    }
    // Called for every state, success included. The value was read before the edit, so the message
    // reflects the check and not the state afterwards.
    combine->showStateMessage(state);
}

void ContextMenuEdit::onConvertAssets(QAction* action)
{
    const QString name = action ? action->objectName() : QString();
    // Maps the object names set in addLandConversions to a class type. A null action has an empty
    // name here, which gives ClassType_Unknown and ends the slot below.
    const ClassType target = name == QLatin1String("ConvertToRightOfWay") ? ClassType_RightOfWay
                             : name == QLatin1String("ConvertToParcel")   ? ClassType_Parcel
                             : name == QLatin1String("ConvertToEasement") ? ClassType_Easement
                                                                          : ClassType_Unknown;
    auto* host = dynamic_cast<ContextMenuEditHost*>(m_tool);
    Database* db = m_view ? m_view->Db() : nullptr;
    KvonDocument* doc = m_view ? m_view->Document() : nullptr;
    // A non-null host proves that m_tool is non-null, so the tool can be asked for its local edit
    // coordinate system without a test of its own.
    if (target == ClassType_Unknown || !host || !db || !doc || !m_tool->localEditCS())
        return;
    using SiteServices = SiteDesign::SiteCore::ISiteDesignCoreServices;
    const std::shared_ptr<SiteServices> services = DynamicServiceManager::getService<SiteServices>();
    const std::shared_ptr<SiteServices::IFeatureConverter> converter
        = services ? services->featureConverter() : nullptr;
    const std::shared_ptr<SelectionSet> selection = doc->GetSelectionSet();
    if (!converter || !selection)
        return;

    // Walk a copy: features that are not converted leave the live selection,
    // so that only the sources of successful conversions get deleted.
    std::vector<ClassFeatureID> ids;
    selection->queryClassFeatureIDs(-1, ids);
    std::set<short> changed;
    BBox2d region;
    for (const ClassFeatureID& id : ids) {
        DatabaseTable table(db, id.classID);
        bool converted = false;
        // Features already of the target class are not converted and so leave the selection.
        // Converting two parcels and an easement to easements takes the easement out, and only the
        // parcels that were converted are deleted afterwards.
        if (db->GetClassType(id.classID) != target && table.isValid() && table.queryID(id.featureID)) {
            // Read before the conversion, while the row is still in its original state, so that
            // the area the source covered can be regenerated.
            const BBox2d extent = table.getExtent();
            converted = converter->convertFeature(id, target);
            if (converted) {
                // An invalid extent would add nothing meaningful to the region, so it is left out,
                // but the class still counts as changed.
                if (extent.isValid())
                    region.extend(extent);
                changed.insert(static_cast<short>(id.classID));
            }
        }
        if (!converted)
            selection->combineFeature(SelectionSet::Remove, id.classID, id.featureID);
    }
    // The sources go in the same undo step as the conversions.
    doc->DeleteSelection(false);
    // Comes after the deletion so that one commit covers new and removed features, with the region
    // joined from all converted sources.
    host->CommitAndRegen(QStringLiteral("convert assets"), changed, region);
}

} // namespace kvon
