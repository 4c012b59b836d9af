#include "ExplorerDragDropEventHandler.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/SelectionSet.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Services/DrainageDesignUtils.h>
#include <Framework/StyleMimeData.h>
#include <Framework/StyleReadiness.h>
#include <Styles/FacadeStyleUtil.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingObject.h>
#include <Oriv_Tin/GradingSchema.h>
#include <Oriv_Tin/PadGrading.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>
#include <Oriv_CoreAPI/StylesUtils.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/ThreadCheck.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QStringList>
#include <QToolTip>

#include <map>
#include <set>
#include <vector>

namespace kvon {

namespace {

constexpr StyleType kFacadeStyle = StyleType(7);
constexpr StyleType kModelStyle = StyleType(9);
constexpr StyleType kMaterialGroupStyle = StyleType(10);
constexpr StyleType kMaterialStyle = StyleType(11);
constexpr StyleType kGradingStyle = StyleType(22);
constexpr HitTestFilter kStyleDropHitFilter = -3;

bool explorerDropFits(const Database* db, const ObjectInfo& hit, const QString& styleId)
{
    const ClassType type = db->GetClassType(hit.classID());
    if (!StylesUtils::IsCompatible(styleId.toStdWString(), type))
        return false;
    // A pad takes materials on the faces of its grading only.
    int level = -1, index = -1;
    if (type == ClassType_BuildingPad)
        return GradingObject::decodeFeaturePartID(hit.featurePartID(), level, index);
    return type != ClassType_PipeConnector
           || !WaterModelAPI::DrainageDesignUtils::hasPartSizeByID(db, hit.classFeatureID(), false);
}

bool explorerDropOnePart(ClassType classType, StyleType styleType, const ObjectInfo& hit, bool inSelection)
{
    return classType == ClassType_Building && hit.featurePartID() >= 0 && !inSelection && styleType != kModelStyle;
}

// The column of the hit feature's class that takes the style; empty when the
// class keeps none (a sample's buildings keep no style): the drop is refused.
std::wstring explorerDropColumn(const fdo::TableDef& def, ClassType classType, StyleType styleType,
                                const ObjectInfo& hit, bool inSelection)
{
    // A pad keeps its faces' materials in its grading.
    if (classType == ClassType_BuildingPad && styleType == kMaterialStyle)
        return def.IndexOf(BuildingPad::_Grading()) >= 0 ? BuildingPad::_Grading() : std::wstring();
    std::wstring column = CityFeature::_ManualStyle();
    // A part's style is kept in the building's style.
    const bool onePart = explorerDropOnePart(classType, styleType, hit, inSelection);
    if (!onePart && styleType == kMaterialGroupStyle && def.IndexOf(L"MaterialGroup") >= 0)
        column = L"MaterialGroup";
    else if (!onePart && styleType == kGradingStyle && def.IndexOf(L"ManualGradingBehavior") >= 0)
        column = L"ManualGradingBehavior";
    else if (!onePart && classType == ClassType_Building && styleType == kMaterialStyle && hit.featurePartID() == -1
             && def.IndexOf(L"RoofMaterial") >= 0)
        column = L"RoofMaterial";
    return def.IndexOf(column) >= 0 ? column : std::wstring();
}

std::shared_ptr<api::HighlightingManager> explorerDropHighlighting(KvonView* view)
{
    return view ? view->getHighlightingManager() : nullptr;
}

void explorerDropClearHighlight(KvonView* view)
{
    if (const auto highlighting = explorerDropHighlighting(view))
        highlighting->clearMouseOver();
}

// The undo step and the change signals belong to the main thread, with the
// document they change; then the changed regions are generated.
void explorerDropCommit(KvonDocument* document, const std::vector<short>& changedClasses,
                        std::map<short, std::vector<BBox2d>>& regions, bool generate)
{
    document->UndoCheckpoint(QStringLiteral("Edit style"), UndoType_Default);
    std::set<short> signalled;
    for (short id : changedClasses)
        if (signalled.insert(id).second)
            document->SignalFeaturesChanged(ClassID(id));
    if (generate)
        document->Model()->Generate(&regions, false, false, false, false);
}

// The gradings filed under a pad's face take the material as their cut
// material; one that cannot be written keeps its own (logged).
void explorerDropPadOperations(const Database* db, const ObjectInfo& face, const QString& styleId)
{
    // The terrain library writes through the model's own store.
    TerrainAPI terrain(const_cast<Database*>(db));
    for (const std::wstring& name :
         terrain.queryOperations(TerrainAPI::OperationFilter(face, 0, {}, BBox2d(), TerrainOperationType_Grading))) {
        const auto operation = terrain.queryOperation(name);
        const auto updated = operation ? PadGrading::WithCutMaterial(*operation, styleId.toStdWString()) : nullptr;
        if (updated && !terrain.updateOperation(name, *updated))
            KVON_LOG(Log::Warning, L"The terrain operation " << name << L" of a building pad kept its material");
    }
}

// A material dropped on a face of a building pad's grading: the face the
// hit names (its level and index) takes it, in the first pad's grading,
// which every pad of the drop then keeps. False when nothing was written.
bool explorerDropPadMaterial(const Database* db, const ObjectInfo& hit, const std::vector<int64_t>& ids,
                             const QString& styleId, std::vector<BBox2d>& changed)
{
    CityObject table(db, hit.classID());
    const fdo::TableDef* def = table.getTableDef();
    int level = -1, index = -1;
    if (!table.isValid() || !def || def->IndexOf(BuildingPad::_Grading()) < 0 || ids.empty()
        || !GradingObject::decodeFeaturePartID(hit.featurePartID(), level, index) || !table.queryID(ids.front()))
        return false;
    const std::wstring text = table.get(BuildingPad::_Grading()).AsString();
    table.endQuery();
    GradingSchema schema;
    if (text.empty() || !schema.fromJson(QString::fromStdWString(text).toStdString())
        || !schema.setMaterial(size_t(level), size_t(index), styleId.toStdWString()))
        return false;
    const fdo::Value stored(QString::fromStdString(schema.toJson()).toStdWString());
    bool written = false;
    for (int64_t id : ids) {
        if (!table.queryID(id))
            continue;
        table.set(BuildingPad::_Grading(), stored);
        if (!table.update())
            continue;
        written = true;
        // On a mesh terrain the face's terrain operations keep their
        // material too.
        if (db->IsTessalyMode())
            explorerDropPadOperations(db, ObjectInfo(hit.classID(), id, hit.featurePartID()), styleId);
        const BBox2d box = table.getExtent();
        if (box.isValid())
            changed.push_back(box);
    }
    table.endQuery();
    return written;
}

} // namespace

ExplorerDragDropEventHandler::ExplorerDragDropEventHandler() = default;

ExplorerDragDropEventHandler::~ExplorerDragDropEventHandler() = default;

bool ExplorerDragDropEventHandler::dragEnterEvent(QWidget* widget, QDragEnterEvent* event)
{
    m_hovered = ObjectInfo::Undef();
    m_accepted = false;
    m_inSelection = false;
    m_checkedStyle.clear();
    m_styleRefusal.clear();
    return StyleDragDropEventHandler::dragEnterEvent(widget, event);
}

void ExplorerDragDropEventHandler::dragMoveEvent(QWidget* widget, QDragMoveEvent* event)
{
    auto* view = qobject_cast<KvonView*>(widget);
    KvonDocument* document = view ? view->Document() : nullptr;
    if (!document || !document->Model()) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    const auto* style = qobject_cast<const StyleMimeData*>(event->mimeData());
    if (!style)
        return;

    const QPoint position = event->pos();
    if (position == m_lastPosition) {
        event->setAccepted(m_accepted);
        return;
    }
    m_lastPosition = position;

    Vec<3, double> world;
    ObjectInfo hit;
    const Database* db = view->Db();
    if (!db || !view->hitTest(Vec<2, int>(position.x(), position.y()), kStyleDropHitFilter, &world, &hit)
        || !hit.valid()) {
        m_hovered = ObjectInfo::Undef();
        m_accepted = false;
        explorerDropClearHighlight(view);
        event->ignore();
        return;
    }

    m_hoveredPoint = world;
    if (m_checkedStyle != style->styleID() || m_checkedStyle.isEmpty()) {
        m_checkedStyle = style->styleID();
        m_styleRefusal = StyleRefusal(document->Model(), m_checkedStyle);
        m_hovered = ObjectInfo::Undef();
    }
    if (hit != m_hovered) {
        m_hovered = hit;
        const ClassType classType = db->GetClassType(hit.classID());
        // A read-only model takes no style, whatever fits.
        const std::shared_ptr<SelectionSet> selection = document->GetSelectionSet();
        m_inSelection = selection && selection->queryContains(hit.classFeatureID());
        const std::shared_ptr<const fdo::TableDef> def = db->GetTableDef(hit.classID());
        const bool fits = !document->IsReadOnly() && explorerDropFits(db, hit, style->styleID()) && def
                          && !explorerDropColumn(*def, classType, style->styleType(), hit, m_inSelection).empty();
        const bool acceptable = fits && m_styleRefusal.isEmpty();
        if (fits && !acceptable)
            QToolTip::showText(view->mapToGlobal(position), m_styleRefusal, view);

        std::vector<ObjectInfo> targets;
        if (m_inSelection) {
            std::vector<ClassFeatureID> selected;
            selection->queryClassFeatureIDs(hit.classID(), selected);
            for (const ClassFeatureID& id : selected)
                targets.emplace_back(id);
        }
        if (targets.empty())
            targets.push_back(hit);

        const Color colour = document->HighlightingColor4B(
            acceptable ? KvonDocument::HighlightDropAccepted : KvonDocument::HighlightDropRefused);
        const StyleType styleType = style->styleType();
        std::map<ObjectInfo, Color> highlight;
        for (ObjectInfo target : targets) {
            // Styles of a whole building show on the whole building, not on the part hit.
            if (classType == ClassType_Building && target.featurePartID() != -1
                && (styleType == kFacadeStyle || styleType == kModelStyle
                    || (styleType == kMaterialStyle && m_inSelection)))
                target = target.getParentFeature();
            if (db->GetClassType(target.classID()) == ClassType_Railway && target.featurePartID() != -1)
                target = target.getParentFeature();
            highlight.emplace(target, colour);
        }
        if (const auto highlighting = explorerDropHighlighting(view))
            highlighting->setMouseOver(highlight);
        m_accepted = acceptable;
    }
    event->setAccepted(m_accepted);
}

void ExplorerDragDropEventHandler::dropEvent(QWidget* widget, QDropEvent* event)
{
    const auto* style = qobject_cast<const StyleMimeData*>(event->mimeData());
    if (!style)
        return;
    auto* view = qobject_cast<KvonView*>(widget);
    KvonDocument* document = view ? view->Document() : nullptr;
    if (!document || !document->Model()) {
        event->ignore();
        return;
    }
    QToolTip::hideText();
    const StyleType styleType = style->styleType();
    const QString styleId = style->styleID();
    if (!m_styleRefusal.isEmpty() && styleId == m_checkedStyle)
        KVON_LOG(Log::Warning, L"Not applied. " << m_styleRefusal.toStdWString());

    const Database* db = view->Db();
    if (db && m_hovered.valid() && m_accepted) {
        // The rows by id: an empty filter would mean every row of the class.
        std::vector<int64_t> ids;
        const std::shared_ptr<SelectionSet> selection = document->GetSelectionSet();
        if (m_inSelection && selection) {
            std::vector<ClassFeatureID> selected;
            selection->queryClassFeatureIDs(m_hovered.classID(), selected);
            for (const ClassFeatureID& id : selected)
                ids.push_back(id.featureID);
        } else {
            ids.push_back(m_hovered.featureID());
        }
        fdo::Expression filter = fdo::Expression::CreateInFilter(DatabaseTable::_ID(), ids);
        WaterModelAPI::DrainageDesignUtils::filterUnsizedConnectors(db, m_hovered.classID(), filter);
        ids = CityObject(db, m_hovered.classID()).queryIDs(filter);
        if (!ids.empty())
            updateWithStyle(document, view, styleType, styleId, m_hovered, ids, m_inSelection);
    }

    view->setFocus();
    event->accept();
    explorerDropClearHighlight(view);
}

void ExplorerDragDropEventHandler::updateWithStyle(KvonDocument* document, KvonView* view, StyleType styleType,
                                                   const QString& styleId, const ObjectInfo& hit,
                                                   const std::vector<int64_t>& ids, bool inSelection)
{
    ORIV_ASSERT_MAIN_THREAD();
    Q_UNUSED(view);
    ProgressDialogEx progress(tr("Updating model assets..."), nullptr, true);
    QCoreApplication::processEvents();

    const Database* db = document->Model() ? document->Model()->Db() : nullptr;
    if (!db || document->IsReadOnly())
        return;
    const ClassType classType = db->GetClassType(hit.classID());
    if (!IsListedFeatureClassType(classType) || !StylesUtils::IsCompatible(styleId.toStdWString(), classType))
        return;

    if (classType == ClassType_Road && updateDesignRoadFragment(document, styleId, hit))
        return;

    if (classType == ClassType_BuildingPad && styleType == kMaterialStyle) {
        std::map<short, std::vector<BBox2d>> regions;
        if (explorerDropPadMaterial(db, hit, ids, styleId, regions[hit.classID()]))
            explorerDropCommit(document, {short(hit.classID())}, regions, !regions[hit.classID()].empty());
        return;
    }

    CityObject table(db, hit.classID());
    const fdo::TableDef* def = table.getTableDef();
    if (!table.isValid() || !def)
        return;
    // A facade style on one floor or cell of a building overrides that part alone.
    const bool onePart = explorerDropOnePart(classType, styleType, hit, inSelection);
    const std::wstring column = explorerDropColumn(*def, classType, styleType, hit, inSelection);
    if (column.empty())
        return;

    std::map<short, std::vector<BBox2d>> regions;
    std::vector<BBox2d>& changed = regions[hit.classID()];
    const fdo::Value value(styleId.toStdWString());
    bool written = false;
    std::vector<int64_t> changedIds;
    for (int64_t id : ids) {
        if (!table.queryID(id))
            continue;
        if (onePart) {
            const std::wstring current = table.get(column).AsString();
            FacadeStyleUtil facade(current.c_str());
            facade.setStyle(static_cast<uint64_t>(hit.featurePartID()), value.AsString().c_str());
            const std::wstring combined = facade.getCombinedStyle();
            QCoreApplication::processEvents();
            if (combined == current)
                continue;
            table.set(column, combined);
        } else {
            table.set(column, value);
        }
        if (!table.update())
            continue;
        written = true;
        changedIds.push_back(id);
        const BBox2d box = table.getExtent();
        if (box.isValid())
            changed.push_back(box);
    }
    table.endQuery();
    if (!written)
        return;

    // The bridge model keeps its components' styles as well.
    if (Bridge::IsComponentClassType(classType, false))
        if (const auto bridges = DynamicServiceManager::getService<ModelCore::IBridgeServices>())
            bridges->setComponentStyle(hit.classFeatureID(), document->sessionHandler(), styleId.toStdWString());

    // A road's new style may change how it meets others: the topology of the
    // changed area is rebuilt, and the roads application names what that
    // touched, to be signalled and generated with the roads.
    std::vector<short> changedClasses{short(hit.classID())};
    if (classType == ClassType_Road && !changed.empty()) {
        BBox2d area;
        for (const BBox2d& box : changed)
            area.extend(box);
        if (const std::shared_ptr<ITopologyUpdater> topology =
                area.isValid() ? ITopologyUpdater::Create(const_cast<Database*>(db), area) : nullptr) {
            for (int64_t id : changedIds)
                topology->addFeature(ClassFeatureID(hit.classID(), id));
            const std::set<ClassFeatureID> touched = topology->update();
            IPrimitiveScheduler::FlushModelPrimitives();
            if (const auto roadsApp = DynamicServiceManager::getService<IRoadsAppServices>()) {
                roadsApp->collectChangedClassIDs(touched, changedClasses);
                roadsApp->collectChangedRegions(touched, regions, area);
            }
        }
    }

    explorerDropCommit(document, changedClasses, regions, !changed.empty());
}

bool ExplorerDragDropEventHandler::updateDesignRoadFragment(KvonDocument* document, const QString& styleId,
                                                            const ObjectInfo& hit)
{
    const Database* db = document->Model()->Db();
    ObjectInfo definition;
    if (!TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, hit.getParentFeature(), definition))
        return false;
    const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(
        document->sessionHandler(), definition.classFeatureID());
    const auto reader = road ? road->zoneReader() : nullptr;
    const std::wstring& property =
        AppLayer::InteractionContext::GetEditModePropertyName(AppLayer::InteractionContext::eEditStyle);
    if (!reader || reader->zoneCount(property) < 2)
        return false;

    const int64_t zone = reader->zoneIndexAtPoint(property, m_hoveredPoint);
    const auto editor = road->zoneEditor();
    Dom before;
    if (zone < 0 || !editor || !editor->getZoneValue(property, zone, before)
        || !editor->setZoneValue(property, zone, Dom(styleId.toStdString())))
        return true;
    AppLayer::InteractionContext* context = document->GetInteractionContext();
    const bool active = context && context->isActiveRoadModel(road->id());

    std::set<short> changedClasses;
    const LogicLayer::UpdateManager::StartStateInfo start = LogicLayer::UpdateManager::StartUpdate(road);
    const BBox2d extentBefore = start.getBBoxBeforeUpdate();
    if (!LogicLayer::UpdateManager::CommitUpdates(road, 0, start, changedClasses, nullptr)) {
        // The loaded road must not keep what the file does not.
        editor->setZoneValue(property, zone, before);
        KVON_LOG(Log::Warning, L"The style of the road's zone could not be stored");
        return true;
    }
    // The road's row is drawn from its definition's zones.
    std::map<short, std::vector<BBox2d>> regions;
    BBox2d area = extentBefore;
    area.extend(road->extent());
    if (area.isValid())
        regions[hit.classID()].push_back(area);
    changedClasses.insert(short(hit.classID()));
    explorerDropCommit(document, std::vector<short>(changedClasses.begin(), changedClasses.end()), regions,
                       !regions.empty());
    if (active && context)
        context->fireDesignRoadModified(road->id());
    return true;
}

} // namespace kvon
