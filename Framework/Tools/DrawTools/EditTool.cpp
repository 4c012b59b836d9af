#include "EditTool.h"

#include <UIPlatform/API/service/UIPlatform.h>

#include <Framework/Tools/DrawTools/TransitionLengthEditGizmo.h>

#include <Framework/Clipboard/ClipboardMenuEntries.h>
#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/Graphs/GraphFactory.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/BBoxGizmo.h>
#include <Framework/Tools/DrawTools/ContextMenuEdit.h>
#include <Framework/Tools/DrawTools/FeatureCombineEdit.h>
#include <Framework/Tools/DrawTools/CFEditGizmoBase.h>
#include <Framework/Tools/DrawTools/CFGradingZoneEditGizmo.h>
#include <Framework/Tools/DrawTools/CFZoneEditGizmo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmoBase.h>
#include <Framework/Tools/DrawTools/EdgeLengthGizmo.h>
#include <Framework/Tools/DrawTools/EditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>
#include <Framework/Tools/DrawTools/ElevationGizmo.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>
#include <Framework/Tools/DrawTools/MarkupInfo.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/PointCloud.h>
#include <Framework/Tools/DrawTools/TerrainOverlayScaleGizmo.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelInfo.h>
#include <Oriv_ModelCore/ModelStorage/IStorageDesignServices.h>
#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <cstdio>
#include <utility>
#include <cmath>
#include <exception>

namespace kvon {

namespace {

bool& editToolEdgeLabels()
{
    static bool on = false;
    return on;
}

MouseEvent editToolMouseEvent(const QMouseEvent* event)
{
    return NavToolBase::ConvertToKvonMouseEvent(const_cast<QMouseEvent*>(event));
}

// A model instance's own placement columns, where its table keeps them.
bool editToolHasColumn(const DatabaseTable& row, const wchar_t* column)
{
    return row.getTableDef() && row.getTableDef()->IndexOf(column) > 0;
}

double editToolColumnOr(const DatabaseTable& row, const wchar_t* column, double fallback)
{
    if (!editToolHasColumn(row, column) || row.isNull(column))
        return fallback;
    const double v = row.get(column).AsReal();
    return std::isfinite(v) ? v : fallback;
}

// The instance's scale grows with the box's height factor (0 counts as 1).
void editToolScaleModelInstance(DatabaseTable& row, float factor)
{
    for (const wchar_t* column : {L"ModelScaleX", L"ModelScaleY", L"ModelScaleZ"}) {
        if (!editToolHasColumn(row, column))
            continue;
        double v = editToolColumnOr(row, column, 1.0);
        if (v == 0.0)
            v = 1.0;
        row.set(column, fdo::Value(v * double(factor)));
    }
}

// Turns the instance's own offset about the vertical and its model with it:
// the stored angles (degrees) give R = Rx Ry Rz, the new ones come from
// Rz(angle) R.
void editToolRotateModelInstance(DatabaseTable& row, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double tx = editToolColumnOr(row, L"ModelTranslateX", 0.0);
    const double ty = editToolColumnOr(row, L"ModelTranslateY", 0.0);
    const double nx = c * tx - s * ty, ny = s * tx + c * ty;
    if (nx != tx && editToolHasColumn(row, L"ModelTranslateX"))
        row.set(L"ModelTranslateX", fdo::Value(nx));
    if (ny != ty && editToolHasColumn(row, L"ModelTranslateY"))
        row.set(L"ModelTranslateY", fdo::Value(ny));

    constexpr double kDegree = 0.017453292519943295;
    const wchar_t* const columns[3] = {L"ModelRotateX", L"ModelRotateY", L"ModelRotateZ"};
    double stored[3];
    for (int a = 0; a < 3; ++a)
        stored[a] = editToolColumnOr(row, columns[a], 0.0);
    const Mat4d rx = Mat4d::rotation(Vec3d(1, 0, 0), stored[0] * kDegree);
    const Mat4d ry = Mat4d::rotation(Vec3d(0, 1, 0), stored[1] * kDegree);
    const Mat4d rz = Mat4d::rotation(Vec3d(0, 0, 1), stored[2] * kDegree);
    const Mat4d r = Mat4d::rotation(Vec3d(0, 0, 1), angle) * (rx * ry * rz);
    const double found[3] = {-std::atan2(r(1, 2), r(2, 2)) / kDegree,
                             std::asin(std::clamp(r(0, 2), -1.0, 1.0)) / kDegree,
                             -std::atan2(r(0, 1), r(0, 0)) / kDegree};
    for (int a = 0; a < 3; ++a)
        if (found[a] != stored[a] && editToolHasColumn(row, columns[a]))
            row.set(columns[a], fdo::Value(found[a]));
}

// The move, turn and scale of the bounding box as one matrix in the model's
// coordinates, found by sending an anchor and its three unit steps through
// the same path as the vertices (model, local edit frame, back).
Mat4d editToolCloudPlacement(const Vec3d& anchor, const LocalCS* frame, const Vec<3, float>& translation, float angle,
                             const Vec<3, float>& pivot, const Vec<3, float>& scale)
{
    GeometryBuffer probe(4, GeometryBuffer::Dim_XYZ, false);
    probe.MoveTo(anchor);
    probe.LineTo(anchor + Vec3d(1, 0, 0));
    probe.LineTo(anchor + Vec3d(0, 1, 0));
    probe.LineTo(anchor + Vec3d(0, 0, 1));
    DrawToolBase::GeometryToLocalEdit(probe, frame);
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    for (size_t i = 0; i < probe.point_count(); ++i) {
        Vec3d p = probe.GetPoint(i);
        p.x = double(pivot.x) + (p.x - double(pivot.x)) * double(scale.x);
        p.y = double(pivot.y) + (p.y - double(pivot.y)) * double(scale.y);
        p.z = double(pivot.z) + (p.z - double(pivot.z)) * double(scale.z);
        const double dx = p.x - double(pivot.x), dy = p.y - double(pivot.y);
        p.x = double(pivot.x) + c * dx - s * dy;
        p.y = double(pivot.y) + s * dx + c * dy;
        probe.SetPoint(i, p + Vec3d(translation.x, translation.y, translation.z));
    }
    DrawToolBase::GeometryToModel(probe, frame);
    const Vec3d o = probe.GetPoint(0);
    Mat4d m = Mat4d::identity();
    for (int column = 0; column < 3; ++column) {
        const Vec3d axis = probe.GetPoint(size_t(column) + 1) - o;
        for (int r = 0; r < 3; ++r)
            m(r, column) = axis[r];
    }
    for (int r = 0; r < 3; ++r)
        m(r, 3) = o[r] - (m(r, 0) * anchor.x + m(r, 1) * anchor.y + m(r, 2) * anchor.z);
    return m;
}

Mat4d editToolStoredPlacement(const DatabaseTable& row)
{
    Mat4d stored = Mat4d::identity();
    const fdo::Value value = row.get(PointCloud::_BaseXForm());
    if (!value.IsNull() && !PointCloud::ParseBaseXForm(value.AsString(), stored))
        stored = Mat4d::identity();
    return stored;
}

bool editToolIsComponent(ClassType type)
{
    return Bridge::IsComponentClassType(type, false) || Tunnel::IsComponentClassType(type, false);
}

// A bridge or tunnel part's gizmos come from the answerer of its request
// (the bridge plug-in), which adds them to the edit tool; without an
// answerer installed nothing is asked.
void requestStructureGizmos(KvonDocument* doc, const ClassFeatureID& part, ClassType type)
{
    const auto reactors = doc ? doc->bridgeReactors() : nullptr;
    const bool tunnel = Tunnel::IsComponentClassType(type, false);
    const auto request = reactors ? reactors->getProperty(tunnel ? BridgeFrameworkReactors::BR_TUNNELCOMP_PUSHGIZMO
                                                                 : BridgeFrameworkReactors::BR_BRIDGECOMP_PUSHGIZMO)
                                  : nullptr;
    if (request)
        request->setValue(BridgeFrameworkReactors::createAssetRequest(part, type));
}

// A single selected bridge (tunnel) part's request for its menu entries,
// answered by the bridge plug-in; false when none is installed or the
// selection is no single bridge or tunnel part. A tunnel's part is asked
// with the tunnel's feature type, a bridge's with the part's own.
bool requestStructureMenu(KvonDocument* doc, const std::vector<ClassFeatureID>& selected, ClassType type,
                          const QPoint& at)
{
    const auto reactors = doc ? doc->bridgeReactors() : nullptr;
    const bool tunnel = Tunnel::IsComponentClassType(type, false);
    if (!reactors || selected.size() != 1 || !(tunnel || Bridge::IsComponentClassType(type, false)))
        return false;
    const auto request = reactors->getProperty(tunnel ? BridgeFrameworkReactors::BR_TUNNELCOMP_OPENMENU
                                                      : BridgeFrameworkReactors::BR_BRIDGECOMP_OPENMENU);
    if (!request)
        return false;
    request->setValue(BridgeFrameworkReactors::createAssetMousePointRequest(
        selected.front(), tunnel ? ModelCore::FeatureType_Tunnel : ModelCore::StructureFeatureType(type), at.x(),
        at.y()));
    return true;
}

// The row's stored geometry, owned by the caller (empty when it has none).
GeometryBuffer* editToolStoredGeometry(const DatabaseTable& row)
{
    auto* geometry = new GeometryBuffer();
    row.getGeometryBuffer(*geometry);
    return geometry;
}

void editToolAddRegion(EditTool::RegionMap& regions, short classID, const BBox2d& box)
{
    if (box.isValid())
        regions[classID].push_back(box);
}

} // namespace

// ---------------------------------------------------------------------------
// Gizmo-update suspension

EditTool::UpdateGizmosDisabler::UpdateGizmosDisabler(KvonDocument* document)
    : m_document(document)
{
    if (m_document)
        m_document->SignalDisableUpdateGizmos();
}

EditTool::UpdateGizmosDisabler::~UpdateGizmosDisabler()
{
    if (m_document)
        m_document->SignalUpdateGizmos();
}

// ---------------------------------------------------------------------------
// Life cycle

EditTool::EditTool(const SettingsByClass* settingsByClass, QObject* parent)
    : DrawToolBase(parent)
    , m_settingsByClass(settingsByClass)
{
    setObjectName(QStringLiteral("DrawTool"));
    if (const KvonApplication* app = KvonApplication::Instance()) {
        if (QSettings* settings = app->UserSettings())
            editToolEdgeLabels() = settings->value(QStringLiteral("View/TEST_EdgeLabels"), 0).toInt() != 0;
    }
}

EditTool::~EditTool()
{
    // A held re-selection still selects, once this tool is gone.
    if (std::function<void()> select = std::exchange(m_heldLeader, {}))
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, select, Qt::QueuedConnection);
    for (signals::connection& connection : m_contextConnections)
        connection.disconnect();
    for (auto it = m_gizmos.rbegin(); it != m_gizmos.rend(); ++it)
        delete *it;
    m_gizmos.clear();
    m_handlerCache.clear();
    m_defaultHandler.reset();
    m_featurePropertyManager.reset();
}

KvonDocument* EditTool::document() const
{
    KvonView* documentView = View();
    return documentView ? documentView->Document() : nullptr;
}

AppLayer::InteractionContext* EditTool::interactionContext() const
{
    KvonDocument* doc = document();
    return doc ? doc->GetInteractionContext() : nullptr;
}

void EditTool::setView(IView* newView)
{
    for (const QMetaObject::Connection& connection : m_documentConnections)
        QObject::disconnect(connection);
    m_documentConnections.clear();
    if (!newView) {
        m_defaultHandler.reset();
        m_handlerCache.clear();
        if (m_featurePropertyManager)
            m_featurePropertyManager->markDone(true);
        // The gizmos draw on the view's canvas: they go with it.
        for (auto it = m_gizmos.rbegin(); it != m_gizmos.rend(); ++it)
            delete *it;
        m_gizmos.clear();
    }
    DrawToolBase::setView(newView);
    KvonDocument* doc = document();
    if (!doc)
        return;
    // Commits signal from a pool thread: automatic connections bring the
    // slots onto the main thread, in the order of emission.
    m_documentConnections.push_back(
        connect(doc, &KvonDocument::FeaturesChanged, this, [this](int) { OnFeaturesChanged(); }));
    m_documentConnections.push_back(connect(doc, &KvonDocument::FeatureChanged, this, &EditTool::OnFeatureChanged));
    m_documentConnections.push_back(connect(doc, &KvonDocument::UpdateGizmos, this, &EditTool::OnUpdateGizmos));
    m_documentConnections.push_back(
        connect(doc, &KvonDocument::DisableUpdateGizmos, this, &EditTool::OnDisableUpdateGizmos));
    if (AppLayer::InteractionContext* context = doc->GetInteractionContext()) {
        m_documentConnections.push_back(
            connect(context, &AppLayer::InteractionContext::editModeChanged, this, &EditTool::OnEditModeChanged));
        m_contextConnections.push_back(
            context->ActiveObjectChanged.connect([this](AppLayer::InteractionContext*) { InitCoordinateSystems(); }));
    }
}

void EditTool::attachView(IView* newView)
{
    DrawToolBase::attachView(newView);
    if (view())
        InitCoordinateSystems();
}

void EditTool::detachView()
{
    ResetMarkupLayerVisibility();
    DrawToolBase::detachView();
}

void EditTool::becameActive()
{
    if (KvonDocument* doc = document())
        doc->SynchActiveModelForInteractionContext(false);
    if (KvonApplication* app = KvonApplication::Instance()) {
        QObject::disconnect(m_closingConnection);
        m_closingConnection = connect(app, &KvonApplication::DocumentClosing, this, &EditTool::onDocumentClosing);
    }
    UpdateGizmos(true);
}

void EditTool::InitCoordinateSystems()
{
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (!selection || selection->queryIsEmpty())
        return;
    BBox2d extent = selection->queryExtent();
    if (AppLayer::InteractionContext* context = interactionContext())
        context->overrideCSRegion(selection.get(), extent);
    if (extent.isValid())
        DrawToolBase::InitCoordinateSystems(extent);
}

void EditTool::animate(double elapsed)
{
    // A grip dragged to the view's edge pans the view.
    if (m_gizmoPress && autoPanTowards(m_cursor, elapsed))
        if (KvonView* v = View())
            v->RenderLater();
    // The navigation base steps the gizmos and deletes those that finished.
    DrawToolBase::animate(elapsed);
}

std::vector<Gizmo*> EditTool::AllGizmos() const
{
    return m_gizmos;
}

void EditTool::setFeaturePropertyManager(std::shared_ptr<DesignGeometry::FeaturePropertyUiHandlerMgr> manager)
{
    m_featurePropertyManager = std::move(manager);
}

void EditTool::clearFeaturePropertyManager()
{
    if (m_featurePropertyManager)
        m_featurePropertyManager->markDone(true);
}

// ---------------------------------------------------------------------------
// Gizmos

void EditTool::AddGizmo(Gizmo* gizmo, bool show)
{
    if (!gizmo)
        return;
    m_gizmos.push_back(gizmo);
    if (show)
        if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo))
            gizmo3D->Show();
}

void EditTool::PushGizmo(Gizmo* gizmo)
{
    if (gizmo)
        m_gizmos.insert(m_gizmos.begin(), gizmo);
}

void EditTool::deleteGizmo(Gizmo* gizmo)
{
    m_gizmos.erase(std::remove(m_gizmos.begin(), m_gizmos.end(), gizmo), m_gizmos.end());
    delete gizmo;
}

const EditGizmoBase* EditTool::FindEditGizmo() const
{
    for (auto it = m_gizmos.rbegin(); it != m_gizmos.rend(); ++it)
        if (const auto* edit = dynamic_cast<const EditGizmoBase*>(*it); edit && !edit->IsDone())
            return edit;
    return nullptr;
}

EditGizmoBase* EditTool::FindEditGizmo()
{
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

int64_t EditTool::GetEditGizmoFeatureID() const
{
    const auto* gizmo = dynamic_cast<const FeatureEditGizmo*>(FindEditGizmo());
    return gizmo ? gizmo->GetObjectInfo()->featureID() : -1;
}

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

void EditTool::MarkGizmosDone()
{
    m_gizmoUpdatesEnabled = true;
    for (Gizmo* gizmo : m_gizmos)
        gizmo->SetDone();
}

namespace {

// What the selection's box asks of the tool: moves, turns and scales go
// through the tool's one transform.
class EditToolBoxOperations : public BBoxGizmo::Operations {
public:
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
        CityFeature row(db, feature.classID());
        return row.queryID(feature.featureID()) && m_tool->HasPointGeometry(row);
    }
    double FeatureSpacing(const ObjectInfo& feature) const override
    {
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        KvonView* view = m_tool ? m_tool->View() : nullptr;
        Database* db = view ? view->Db() : nullptr;
        if (!db)
            return none;
        CityFeature row(db, feature.classID());
        if (!row.getTableDef() || row.getTableDef()->IndexOf(CityFeature::_Spacing()) < 0
            || !row.queryID(feature.featureID()))
            return none;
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

void EditTool::addBBOXGizmo()
{
    AddGizmo(new BBoxGizmo(this, localEditCS(), Vec3f(0, 0, 0), std::make_shared<EditToolBoxOperations>(this)), true);
}

void EditTool::addEdgeLabels(const ObjectInfo& object, ClassType type)
{
    if (!editToolEdgeLabels())
        return;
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
    if (InitializeMarkup(markup, object))
        AddGizmo(new EdgeLengthGizmo(canvas(), markup.geometry.get(), localEditCS(), kind), false);
}

void EditTool::UpdateFeatureBBox(const BBox<3, float>& box)
{
    if (!editToolEdgeLabels())
        return;
    for (Gizmo* gizmo : m_gizmos)
        if (auto* labels = dynamic_cast<EdgeLengthGizmo*>(gizmo))
            labels->setMinMaxElev(box.min.z, box.max.z);
}

void EditTool::UpdateGizmos(bool notify)
{
    if (!m_gizmoUpdatesEnabled)
        return;
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (!view() || !db || !selection || selection->queryIsEmpty()) {
        m_structureRequestPart = ClassFeatureID();
        m_selectedIds.clear();
        MarkGizmosDone();
        return;
    }
    AppLayer::InteractionContext* context = interactionContext();
    bool addedEditGizmo = false;
    try {
        std::vector<ClassFeatureID> ids;
        selection->queryClassFeatureIDs(-1, ids, 2);
        MarkGizmosDone();
        // A later rebuild supersedes a request not yet sent.
        m_structureRequestPart = ClassFeatureID();
        m_selectedIds = ids;
        m_builtAfterCommit = m_commitSerial;
        m_skippedForLeader = false;
        // A part selected on its own is not edited as its feature.
        if (selection->getOnlySelectedObject().featurePartID() != -1)
            return;

        // Component roads are passed over; two other features: no target.
        ClassFeatureID target;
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
        if (type == ClassType_ConstrainedDefinition && definitionMode >= 1 && definitionMode <= 4
            && createDesignGeometryEditGizmo(target, ObjectInfo(target), definitionMode)) {
            addedEditGizmo = true;
        } else if (target.isValid()) {
            const DrawToolSettings* settings = GetDrawSettings(target.classID, target.featureID);
            if (type == ClassType_Intersection) {
                addedEditGizmo = addJunctionEditGizmo(target);
            } else if (settings) {
                CityObject row(db, target.classID);
                if (row.queryID(target.featureID)) {
                    const ObjectInfo object(target);
                    ObjectInfo definition;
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

        bool onlyComponents = !ids.empty();
        for (const ClassFeatureID& id : ids)
            onlyComponents = onlyComponents && editToolIsComponent(db->GetClassType(id.classID));
        const bool skipBox
            = !ids.empty() && getEditToolHandler(db->GetClassType(ids.front().classID))->skipBboxGizmo(ids);
        if (!skipBox && !onlyComponents
            && (!context || (context->getEditMode() == 0 && !context->isRoadGradingSubSelected()))) {
            if (ids.size() == 1)
                initTerrainOverlayScaleGizmo(ids.front());
            addBBOXGizmo();
        }
        if (ids.size() == 1)
            initTransitionLengthGizmo(ids.front());
        if (notify)
            fireGizmosUpdated();
        if (context)
            context->setAllowUpdateGizmosSignalToFire(true);
        if (addedEditGizmo)
            fireAddedFeatureEditGizmoToTool();
    } catch (const std::exception& error) {
        KVON_LOG(Log::Warning, QString::fromUtf8(error.what()));
    }
    if (KvonView* v = View())
        v->RenderLater();
}

void EditTool::requestStructureGizmosLater(const ClassFeatureID& part, ClassType type)
{
    m_structureRequestPart = part;
    m_structureRequestType = type;
    if (std::exchange(m_structureRequestPosted, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_structureRequestPosted = false;
        const ClassFeatureID part = std::exchange(m_structureRequestPart, ClassFeatureID());
        if (part.isValid() && View())
            requestStructureGizmos(document(), part, m_structureRequestType);
    });
}

bool EditTool::addJunctionEditGizmo(const ClassFeatureID& junction)
{
    KvonDocument* doc = document();
    const auto model = doc ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IJunctionModel>(
                                 doc->sessionHandler(), junction)
                           : nullptr;
    if (!model)
        return false;
    if (model->junctionKind() == 1) {
        auto roundabout = std::make_unique<RoundaboutEditGizmo>(this, localEditCS(), ObjectInfo(junction));
        if (!roundabout->valid())
            return false;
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
    if (!context || !db || editMode < 1 || editMode > 4 || !context->activateRoadModel(db, road, false))
        return false;
    const std::shared_ptr<ModelCore::IRoadModel> model = context->activeRoadModel().lock();
    if (!model || !model->zoneEditor())
        return false;
    if (editMode == AppLayer::InteractionContext::eEditRoadsideGrading)
        AddGizmo(std::make_unique<CFGradingZoneEditGizmo>(this, localEditCS(), picked, &editMode).release(), true);
    else
        AddGizmo(std::make_unique<CFZoneEditGizmo>(this, localEditCS(), picked, &editMode).release(), true);
    clearFeaturePropertyManager();
    return true;
}

void EditTool::fireGizmosUpdated()
{
    if (AppLayer::InteractionContext* context = interactionContext())
        context->fireGizmosUpdated();
    else
        KVON_LOG(Log::Error, "InteractionContext unexpectedly null in fireGizmosUpdated");
}

void EditTool::fireSelectionChanged()
{
    if (AppLayer::InteractionContext* context = interactionContext())
        context->fireSelectionChanged();
    else
        KVON_LOG(Log::Error, "InteractionContext unexpectedly null in fireSelectionChanged");
}

void EditTool::fireAddedFeatureEditGizmoToTool()
{
    if (AppLayer::InteractionContext* context = interactionContext())
        context->fireAddedFeatureEditGizmoToTool(this);
    else
        KVON_LOG(Log::Error,
            "InteractionContext unexpectedly null in "
            "fireAddedFeatureEditGizmoToTool");
}

// ---------------------------------------------------------------------------
// Handlers and settings

EditToolHandler* EditTool::getEditToolHandler(ClassType classType)
{
    auto it = m_handlerCache.find(classType);
    if (it != m_handlerCache.end())
        return it->second.get();
    std::shared_ptr<EditToolHandler> handler;
    const auto creator = EditToolHandler::creators.find(classType);
    if (creator != EditToolHandler::creators.end())
        handler = creator->second(this);
    if (!handler) {
        if (!m_defaultHandler)
            m_defaultHandler = std::make_shared<EditToolHandler>(this);
        handler = m_defaultHandler;
    }
    return m_handlerCache.emplace(classType, handler).first->second.get();
}

const std::shared_ptr<MarkupFeaturizer>& EditTool::Featurizer(const std::wstring& className)
{
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    const ClassType type = db ? db->GetClassType(db->GetClassID(className)) : ClassType_Unknown;
    return getEditToolHandler(type)->getFeaturizer();
}

const DrawToolSettings* EditTool::GetDrawSettings(short classID, int64_t featureID) const
{
    if (!m_settingsByClass || classID < 0)
        return nullptr;
    // A picked design road is its definition: it is drawn and edited with
    // the settings of the class its asset type names.
    const KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    if (db && classID == ConstrainedDefinition::DbClassID(db)) {
        ConstrainedDefinition definition(db);
        ClassID asset = -1;
        if (definition.isValid() && definition.queryID(featureID)) {
            asset = db->GetClassID(definition.getAssetType());
            definition.endQuery();
        }
        if (asset >= 0)
            classID = short(asset);
        else
            KVON_LOG(Log::Warning, "Failed to get DrawSettings for asset type of ConstrainedDefinition");
    } else if (const ClassType type = db ? db->GetClassType(classID) : ClassType_Unknown;
               Bridge::IsComponentClassType(type, true) || Tunnel::IsComponentClassType(type, true)) {
        // A part of a bridge or tunnel is governed by its structure's settings.
        CityObject part(db, ClassID(classID));
        const ClassID parent =
            part.queryID(featureID) ? db->GetClassID(part.get(CityObject::_ParentTable()).AsString()) : ClassID(-1);
        if (parent >= 0)
            classID = short(parent);
    }
    const auto it = m_settingsByClass->find(uint16_t(classID));
    if (it == m_settingsByClass->end() || it->second.empty())
        return nullptr;
    return it->second.front().get();
}

// ---------------------------------------------------------------------------
// Document events

void EditTool::OnSelectionWillChange()
{
    DrawToolBase::OnSelectionWillChange();
    if (AppLayer::InteractionContext* context = interactionContext())
        context->setEditModeForSelectedClassToCurrentMode();
}

void EditTool::OnSelectionChanged()
{
    DrawToolBase::OnSelectionChanged();
    InitCoordinateSystems();
    AppLayer::InteractionContext* context = interactionContext();
    if (context)
        context->reinitEditModeFromSelectedClass();
    if (m_featurePropertyManager)
        m_featurePropertyManager->markDone(true);
    {
        // How long the gizmos of a new selection take to build.
        const Scoped_Timing timing(9);
        UpdateGizmos(true);
    }
    if (context)
        fireSelectionChanged();
}

void EditTool::onDocumentClosing(KvonDocument* doc)
{
    if (!doc)
        return;
    if (AppLayer::InteractionContext* context = doc->GetInteractionContext())
        context->clearUiComponentManagers();
    m_featurePropertyManager.reset();
    GraphFramework::GraphFactory::Instance().clearAll();
}

void EditTool::OnFeaturesChanged()
{
    AppLayer::InteractionContext* context = interactionContext();
    if (context && context->getTransitionEdit()) {
        context->setTransitionEdit(false);
        UpdateGizmos(false);
        return;
    }
    UpdateGizmos(true);
}

void EditTool::OnFeatureChanged(int classID, int64_t)
{
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    const ClassType type = db ? db->GetClassType(ClassID(classID)) : ClassType_Unknown;
    if (type == ClassType_Intersection || type == ClassType_Culvert)
        UpdateGizmos(true);
}

void EditTool::OnUpdateGizmos()
{
    if (AppLayer::InteractionContext* context = interactionContext())
        context->setAllowUpdateGizmosSignalToFire(true);
    m_gizmoUpdatesEnabled = true;
    if (std::exchange(m_skipCommitRebuild, false) && hasLiveGizmos())
        return;
    if (m_pendingLeaders > 0) {
        m_skippedForLeader = true;
        return;
    }
    UpdateGizmos(true);
}

bool EditTool::hasLiveGizmos() const
{
    return std::any_of(m_gizmos.begin(), m_gizmos.end(), [](const Gizmo* gizmo) { return !gizmo->IsDone(); });
}

void EditTool::OnDisableUpdateGizmos()
{
    m_gizmoUpdatesEnabled = false;
}

void EditTool::OnEditModeChanged(
    AppLayer::InteractionContext::eEditMode editModeNew, AppLayer::InteractionContext::eEditMode editModeOld)
{
    if (editModeNew != editModeOld)
        UpdateGizmos(true);
}

// ---------------------------------------------------------------------------
// Commits

BBox2d EditTool::localBoxToModel(const BBox2d& box) const
{
    const LocalCSTransforms* frame = localEditCS();
    if (!box.isValid() || !frame || !frame->isInitialized())
        return box;
    BBox2d model;
    for (const Vec2d& corner : {box.min, box.max, Vec2d(box.min.x, box.max.y), Vec2d(box.max.x, box.min.y)}) {
        const Vec3d p = frame->local2WorldPoint(Vec3d(corner.x, corner.y, 0.0));
        model.extend(Vec2d(p.x, p.y));
    }
    return model;
}

void EditTool::startCommit(const QString& name, const std::set<short>& classes, const ClassFeatureID& feature,
    bool synchronous, const wchar_t* task)
{
    KvonDocument* doc = document();
    if (!doc)
        return;
    const bool one = classes.empty() && feature.isValid();
    const uint64_t serial = ++m_commitSerial;
    const QPointer<EditTool> self(this);
    // The change signals between DisableUpdateGizmos and UpdateGizmos, so
    // the edit tool builds its gizmos once, after the changes (not again
    // when it built them since this commit started).
    auto signal = [doc, classes, feature, one, serial, self] {
        if (self && self->m_builtAfterCommit >= serial && self->hasLiveGizmos())
            self->m_skipCommitRebuild = true;
        UpdateGizmosDisabler disabler(doc);
        if (one)
            doc->SignalFeatureChanged(feature.classID, feature.featureID);
        else
            for (const short classID : classes)
                doc->SignalFeaturesChanged(classID);
    };
    if (synchronous) {
        EditCommitQueue::WaitFor(doc);
        doc->UndoCheckpoint(name, UndoType_Default);
        signal();
        return;
    }
    EditCommitQueue::Run(doc, task, [doc, name, signal] {
        doc->UndoCheckpoint(name, UndoType_Default);
        // The listeners are widgets and tools: they hear it on the document's
        // thread (dropped should the document go first).
        QMetaObject::invokeMethod(doc, signal, Qt::QueuedConnection);
    });
}

void EditTool::selectLeaderLater(KvonDocument* doc, const ClassFeatureID& leader, bool activeDocument)
{
    QObject* context = doc ? static_cast<QObject*>(doc) : QCoreApplication::instance();
    if (!context)
        return;
    // One held at a time: an earlier one is the older edit's, made now.
    runHeldLeader();
    ++m_pendingLeaders;
    const QPointer<EditTool> self(this);
    auto select = [doc, leader, activeDocument, self] {
        KvonDocument* target = doc;
        if (activeDocument) {
            KvonApplication* app = KvonApplication::Instance();
            target = app ? app->ActiveDocument() : nullptr;
        }
        const std::shared_ptr<SelectionSet> selection = target ? target->GetSelectionSet() : nullptr;
        if (selection)
            selection->combineFeature(SelectionSet::Replace, leader.classID, leader.featureID);
        if (!self)
            return;
        --self->m_pendingLeaders;
        // Nothing changed, so nothing built the gizmos the commit left to it.
        if (std::exchange(self->m_skippedForLeader, false))
            self->UpdateGizmos(true);
    };
    KvonView* view = View();
    BrivoGraphicsContext* gc = view ? view->graphicsContext() : nullptr;
    if (!gc) {
        QMetaObject::invokeMethod(context, select, Qt::QueuedConnection);
        return;
    }
    // The edited road and its junctions are shown first: their tiles, asked
    // for by this edit, are taken and drawn in a frame before the gizmo (its
    // toolbars and the frame it asks for) takes the main thread. A press or
    // key meanwhile, or a request that does not end, selects at once. Until
    // they are in, the view keeps the frame it shows (briefly): frames drawn
    // meanwhile would show the road where it was and take the processors
    // from the tiles' making.
    view->holdFramesForTiles(kTileHoldSeconds);
    const QPointer<QObject> guard(context);
    m_heldLeader = [guard, select] {
        if (guard)
            select();
    };
    const QPointer<KvonView> drawn(view);
    auto* wait = new QTimer(this);
    m_leaderWait = wait;
    QElapsedTimer since;
    since.start();
    auto frames = std::make_shared<int>(-1);
    QObject::connect(wait, &QTimer::timeout, this, [this, wait, guard, drawn, gc, since, frames] {
        if (wait != m_leaderWait)
            return;
        bool ready = !guard || !drawn || since.elapsed() > kLeaderWaitMs;
        if (!ready && *frames < 0 && gc->pendingTileMeshes() == 0) {
            *frames = drawn->renderedFrames();
            drawn->RenderLater();
        }
        if (!ready && *frames >= 0)
            ready = drawn->renderedFrames() > *frames || !drawn->isVisible();
        if (ready)
            runHeldLeader();
    });
    wait->start(2);
}

void EditTool::runHeldLeader()
{
    if (m_leaderWait) {
        m_leaderWait->deleteLater();
        m_leaderWait = nullptr;
    }
    if (std::function<void()> select = std::exchange(m_heldLeader, {}))
        select();
}

void EditTool::CommitAndRegen(
    const QString& name, const RegionMap& regions, bool transform, bool synchronous, const ClassFeatureID& leader)
{
    std::set<short> classes;
    for (const auto& entry : regions)
        classes.insert(entry.first);
    if (!transform) {
        CommitAndRegen(name, classes, regions, synchronous, leader);
        return;
    }
    RegionMap model;
    for (const auto& [classID, boxes] : regions)
        for (const BBox2d& box : boxes)
            model[classID].push_back(localBoxToModel(box));
    CommitAndRegen(name, classes, model, synchronous, leader);
}

void EditTool::CommitAndRegen(
    const QString& name, const std::set<short>& classes, const BBox2d& box, const ClassFeatureID& leader)
{
    ORIV_ASSERT_MAIN_THREAD();
    MarkGizmosDone();
    KvonDocument* doc = document();
    startCommit(name, classes, ClassFeatureID(), false);
    if (box.isValid()) {
        const BBox2d model = localBoxToModel(box);
        RegionMap regions;
        for (const short classID : classes)
            regions[classID].push_back(model);
        RegenRegions(&regions);
    }
    if (leader.featureID != -1)
        selectLeaderLater(doc, leader, true);
}

void EditTool::CommitAndRegen(const QString& name, const std::set<short>& classes, const RegionMap& regions,
    bool synchronous, const ClassFeatureID& leader)
{
    ORIV_ASSERT_MAIN_THREAD();
    MarkGizmosDone();
    KvonDocument* doc = document();
    startCommit(name, classes, ClassFeatureID(), synchronous);
    RegenRegions(&regions);
    if (leader.isValid())
        selectLeaderLater(doc, leader, false);
}

void EditTool::CommitAndRegen(const QString& name, short classID, int64_t featureID, const BBox2d& box)
{
    ORIV_ASSERT_MAIN_THREAD();
    MarkGizmosDone();
    startCommit(name, {}, ClassFeatureID(classID, featureID), false);
    if (box.isValid()) {
        RegionMap regions;
        regions[classID].push_back(localBoxToModel(box));
        RegenRegions(&regions);
    }
}

void EditTool::CommitAndRegen(
    const QString& name, short classID, int64_t featureID, const RegionMap& regions, bool synchronous)
{
    ORIV_ASSERT_MAIN_THREAD();
    MarkGizmosDone();
    startCommit(name, {}, ClassFeatureID(classID, featureID), synchronous);
    RegenRegions(&regions);
}

// ---------------------------------------------------------------------------
// Markups

GeometryBuffer* EditTool::GetGeometry(const SpatialObject& object)
{
    return editToolStoredGeometry(object);
}

bool EditTool::HasPointGeometry(const SpatialObject& object) const
{
    const std::unique_ptr<GeometryBuffer> geometry(GetGeometry(object));
    return geometry && geometry->geom_type() == GeometryBuffer::GT_Point;
}

bool EditTool::InitializeMarkup(MarkupInfo& markup, const ObjectInfo& feature)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (!db)
        return markup.geometry != nullptr;
    const ClassType type = db->GetClassType(feature.classID());
    if (type == ClassType_ComponentRoad) {
        KVON_LOG(Log::Warning, "Failed to initialize.");
        return markup.geometry != nullptr;
    }
    const DrawToolSettings* settings = GetDrawSettings(feature.classID(), feature.featureID());
    CityObject row(db, feature.classID());
    if (!row.queryID(feature.featureID()))
        return markup.geometry != nullptr;

    const std::wstring parentGuid = row.getParentGuid();
    const bool parentIsMarkup
        = row.get(CityObject::_ParentTable()).AsString() == Markup::DbTableName() && !parentGuid.empty();
    Markup markupRow(db);
    std::vector<int64_t> markups;
    if (parentIsMarkup)
        markups = markupRow.queryIDs(DatabaseTable::CreateFilterByGuid(parentGuid));
    if (!markups.empty() && markupRow.queryID(markups.front())) {
        std::unique_ptr<GeometryBuffer> geometry(GetGeometry(markupRow));
        GeometryToLocalEdit(*geometry, localEditCS());
        markup.geometry = std::shared_ptr<GeometryBuffer>(geometry.release());
        markup.classFeatureID = markupRow.getClassFeatureID();
        markup.style = settings ? *settings->lineStyle() : MarkupStyle(db->GetDBClassName(feature.classID()).c_str());
        if (settings == nullptr || markup.style.baseAssetType.empty())
            markup.style.baseAssetType = db->GetDBClassName(feature.classID());
        // The corners are rounded as the markup keeps them, where its class
        // keeps that (older models: as the draw settings say).
        if (editToolHasColumn(markupRow, Markup::_SmoothType().c_str())
            && editToolHasColumn(markupRow, Markup::_SmoothParam().c_str())) {
            markup.style.smoothType = GeometryBuffer::CornerCurveType(markupRow.getSmoothType());
            markup.style.smoothParam = markupRow.getSmoothParam();
        }
        if (Bridge::IsComponentClassType(type, true) || Tunnel::IsComponentClassType(type, true))
            markup.style.allowEdit3d = false;
    } else {
        std::unique_ptr<GeometryBuffer> geometry(editToolStoredGeometry(row));
        GeometryToLocalEdit(*geometry, localEditCS());
        markup.geometry = std::shared_ptr<GeometryBuffer>(geometry.release());
        markup.classFeatureID = ClassFeatureID(Markup::DbClassID(db), 0);
        markup.style = settings ? *settings->lineStyle() : MarkupStyle(db->GetDBClassName(feature.classID()).c_str());
        markup.style.smoothParam = 0.0;
        markup.style.smoothType = GeometryBuffer::CornerCurveType(0);
    }
    if (markup.geometry && markup.geometry->point_count() == 0)
        markup.geometry.reset();
    return markup.geometry != nullptr;
}

namespace {

// The second half of a split is the same feature: every value of the edited
// row but its id, GUID, geometry and extent; no longer the source's row, and
// in no transportation unit (a unit keeps one member where there was one).
void etCopySplitValues(const CityObject& from, CityObject& to)
{
    const fdo::TableDef* def = from.getTableDef();
    if (!def)
        return;
    const std::wstring skipped[] = {DatabaseTable::_Guid(), DatabaseTable::_Geometry(), DatabaseTable::_MinX(),
                                    DatabaseTable::_MinY(), DatabaseTable::_MaxX(), DatabaseTable::_MaxY(),
                                    CityObject::_DataSourceID(), CityObject::_ExternalID(), CityObject::_EditState(),
                                    TransportationUnitSupport::_TransportationUnitName(),
                                    TransportationUnitSupport::_TransportationUnitIndex()};
    for (int i = 1; i < def->ColumnCount(); ++i) {
        const std::wstring& name = (*def)[i].Name;
        if (std::find(std::begin(skipped), std::end(skipped), name) == std::end(skipped))
            to.set(name, from.get(name));
    }
}

// Whether a drainage-basin row is a bioretention area (its kind 1).
bool etIsBioretention(const CityObject& row)
{
    const fdo::TableDef* def = row.getTableDef();
    return def && def->IndexOf(WatershedColumns::_BasinKind()) >= 0
           && row.get(WatershedColumns::_BasinKind()).AsInt64() == ModelCore::ModelStorage::BasinKind_Bioretention;
}

void editToolDrawToolUsed(const std::wstring& className)
{
    Analytics::Waypoint waypoint(L"Pravo.DrawToolUsed", L"Pravo.DrawToolUsed_State");
    waypoint.addAttribute(L"Pravo.AssetType", className);
    waypoint.addAttribute(L"Pravo.Operation", L"Edit");
    Analytics::WaypointReached(waypoint);
}

} // namespace

void EditTool::UpdateMarkup(MarkupInfo& markup, const ObjectInfo& feature, const GeometryBuffer* split,
    const BBox2d& previous, BBox2d& out, std::set<short>& classes)
{
    out = previous;
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    const std::wstring className = markup.style.baseAssetType;
    if (!db || !markup.geometry || !db->HasTable(className))
        return;
    // The previous commit of this document is recorded before this one writes.
    EditCommitQueue::WaitFor(document());
    const ClassID classID = db->GetClassID(className);
    const ClassType classType = db->GetClassType(classID);
    GeometryBuffer model = *markup.geometry;
    GeometryToModel(model, localEditCS());

    Markup markupRow(db);
    const bool hasMarkup = markup.classFeatureID.featureID > 0 && markupRow.queryID(markup.classFeatureID.featureID);
    CityObject row(db, ClassID(feature.classID()));
    if (!row.queryID(feature.featureID())) {
        // Deleted meanwhile (an undo, another window): nothing to write to.
        KVON_LOG(Log::Warning,
            L"The edited feature " << className << L" " << feature.featureID()
                                   << L" no longer exists: the edit was not saved");
        return;
    }
    EditToolHandler* handler = getEditToolHandler(classType);
    handler->beginUpdateFeatures(markup.classFeatureID, markup.geometry, feature);
    // Where the feature was, for the junctions it leaves.
    BBox2d modelExtent = model.GetBBox2d();
    if (GeometryBuffer before; row.getGeometryBuffer(before))
        modelExtent.extend(before.GetBBox2d());

    std::vector<int64_t> produced;
    ClassID producedClass = classID;
    ClassFeatureID splitOff;
    if (hasMarkup) {
        markupRow.setGeometryBuffer(model);
        markupRow.update();
        classes.insert(short(classID));
        classes.insert(short(Markup::DbClassID(db)));
        // A basin's low and flow points and its volume follow its outline:
        // the storage design rewrites it, not the generic featurizer.
        const auto storage = classType == ClassType_DrainageBasin
                                 ? DynamicServiceManager::getService<ModelCore::ModelStorage::IStorageDesignServices>()
                                 : nullptr;
        if (storage)
            produced = storage->updateMarkupFeatures(db, markupRow.getID(), etIsBioretention(row));
        else if (const std::shared_ptr<MarkupFeaturizer>& featurizer = handler->getFeaturizer())
            featurizer->UpdateMarkupFeatures(markupRow.getID(), produced, producedClass);
    } else {
        classes.insert(short(classID));
        GeometryBuffer own;
        if (row.getGeometryBuffer(own))
            model.SetGeometryType(own.geom_type());
        row.setGeometryBuffer(model);
        if (row.isImported()) {
            if (split) {
                // Split, it is no longer the source's row: a GUID of its own.
                row.set(CityObject::_DataSourceID(), fdo::Value::Null());
                row.set(CityObject::_ExternalID(), fdo::Value::Null());
                row.set(CityObject::_EditState(), fdo::Value::Null());
                row.set(DatabaseTable::_Guid(), fdo::Value(StringUtils::CreateGuid()));
            } else {
                row.set(CityObject::_EditState(), fdo::Value(1LL));
            }
        }
        row.update();
        produced.push_back(feature.featureID());
        producedClass = ClassID(feature.classID());
    }
    BBox2d handlerBox;
    handler->endUpdateFeatures(feature, classes, handlerBox);

    if (split && split->point_count() > 0) {
        GeometryBuffer second = *split;
        if (hasMarkup) {
            std::vector<MarkupFeaturizer::SavedMarkup> saved;
            const std::shared_ptr<MarkupFeaturizer>& featurizer = handler->getFeaturizer();
            std::vector<int64_t> made;
            if (featurizer
                && featurizer->GenerateAndSaveMarkup(second, markupRow.get(Markup::_StyleName()).AsString(),
                    classID, saved, markupRow.getSpacing(), markupRow.getSmoothType(), markupRow.getSmoothParam()))
                featurizer->FeaturizeMarkup(
                    saved.front().first, second.geom_type(), saved.front().second.styleName, Dom(), made);
            // The second half is the same feature: it takes the edited one's
            // values, but stays the child of its own markup.
            for (const int64_t id : made) {
                CityObject half(db, classID);
                if (!half.queryID(id))
                    continue;
                const fdo::TableDef* def = half.getTableDef();
                const bool linked = def && def->IndexOf(CityObject::_ParentGuid()) >= 0;
                const fdo::Value parentTable = linked ? half.get(CityObject::_ParentTable()) : fdo::Value::Null();
                const fdo::Value parentGuid = linked ? half.get(CityObject::_ParentGuid()) : fdo::Value::Null();
                etCopySplitValues(row, half);
                if (linked) {
                    half.set(CityObject::_ParentTable(), parentTable);
                    half.set(CityObject::_ParentGuid(), parentGuid);
                }
                half.update();
                if (!splitOff.isValid())
                    splitOff = ClassFeatureID(classID, id);
            }
        } else {
            GeometryToModel(second, localEditCS());
            CityObject copy(db, classID);
            etCopySplitValues(row, copy);
            copy.setGeometryBuffer(second);
            if (copy.insert() > 0)
                splitOff = ClassFeatureID(classID, copy.getID());
            modelExtent.extend(second.GetBBox2d());
        }
    }
    // The units of the edited features are brought back in order.
    std::vector<std::wstring> units;
    TransportationUnitSupport::CollectUnitNames(db, producedClass, produced, units);
    if (!units.empty()) {
        const KvonApplication* app = KvonApplication::Instance();
        TransportationUnitSupport::SynchronizeUnits(
            db, app ? app->GetResourceDataPath().toStdWString() : std::wstring(), units);
    }

    BBox2d region = markup.geometry->GetBBox2d();
    if (previous.isValid())
        region.extend(previous);
    if (handlerBox.isValid())
        region.extend(handlerBox);
    if (split)
        region.extend(split->GetBBox2d());
    out = region;
    const QString step = split ? QStringLiteral("Split feature") : QStringLiteral("Edit feature");
    // A reshaped road or railway meets the others elsewhere: its junctions
    // are rebuilt in the same step.
    const ClassType producedType = db->GetClassType(producedClass);
    if ((producedType == ClassType_Road || producedType == ClassType_Railway) && !produced.empty()) {
        std::vector<ClassFeatureID> roads;
        for (const int64_t id : produced)
            roads.emplace_back(producedClass, id);
        if (splitOff.isValid())
            roads.push_back(splitOff);
        RegionMap regions;
        std::set<short> touchedClasses;
        std::vector<ClassFeatureID> touched;
        if (!RoadTopologyRefresh::MovedRoads(db, roads, modelExtent, touchedClasses, regions, touched).empty()) {
            const BBox2d own = localBoxToModel(out);
            for (const short c : classes)
                regions[c].push_back(own);
            classes.insert(touchedClasses.begin(), touchedClasses.end());
            CommitAndRegen(step, classes, regions, false, ClassFeatureID());
            editToolDrawToolUsed(className);
            return;
        }
    }
    CommitAndRegen(step, classes, out, ClassFeatureID());

    editToolDrawToolUsed(className);
}

void EditTool::SetMarkupSpacing(const ObjectInfo& markup, const std::wstring& className, double spacing)
{
    ORIV_ASSERT_MAIN_THREAD();
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (!db || !document())
        return;
    // The previous commit of this document is recorded before this one writes.
    EditCommitQueue::WaitFor(document());
    Markup row(db);
    if (!row.hasSpacing())
        return; // an older model: its markups keep no spacing
    if (!row.queryID(markup.featureID())) {
        KVON_LOG(Log::Warning, L"The markup " << markup.featureID() << L" no longer exists: the density was not saved");
        return;
    }
    const BBox2d extent = row.getExtent();
    row.setSpacing(spacing);
    if (!row.update()) {
        KVON_LOG(Log::Warning, L"The density of markup " << markup.featureID() << L" could not be saved");
        return;
    }
    std::vector<int64_t> produced;
    ClassID producedClass = -1;
    if (const std::shared_ptr<MarkupFeaturizer>& featurizer = Featurizer(className))
        featurizer->UpdateMarkupFeatures(row.getID(), produced, producedClass);
    MarkGizmosDone();
    std::set<short> classes{short(row.getClassID())};
    if (producedClass >= 0)
        classes.insert(short(producedClass));
    startCommit(QStringLiteral("Edit density"), classes, ClassFeatureID(), false, L"commit changed density");
    if (extent.isValid()) {
        RegionMap regions;
        for (const short classID : classes)
            regions[classID].push_back(extent);
        RegenRegions(&regions);
    }
}

// ---------------------------------------------------------------------------
// Moving, rotating, scaling

bool EditTool::UsesModelInstance(const CityFeature& feature) const
{
    // The data layer keeps no model instances: only a row with a model
    // address and a visible model counts.
    const fdo::Value visible = feature.get(L"ModelVisible");
    return !feature.getUri().empty() && !visible.IsNull() && visible.AsBool();
}

bool EditTool::UsesModelInstance(const ClassFeatureID& id) const
{
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    if (!db)
        return false;
    CityFeature feature(db, id.classID);
    return feature.queryID(id.featureID) && UsesModelInstance(feature);
}

bool EditTool::ShouldRotateModelInstance(const CityFeature* feature, int geometryType) const
{
    if (!feature)
        return false;
    if (geometryType == GeometryBuffer::GT_Point)
        return true;
    if (geometryType == GeometryBuffer::GT_LineString && feature->get(L"Spacing").AsReal() > 0.0)
        return false;
    return UsesModelInstance(*feature);
}

bool EditTool::ShouldScaleModelInstance(const CityFeature* feature, int geometryType) const
{
    if (!feature)
        return false;
    return geometryType == GeometryBuffer::GT_Point || UsesModelInstance(*feature);
}

bool EditTool::ShouldUndrape(const SpatialObject* object) const
{
    const Database* db = object ? object->getDatabase() : nullptr;
    if (!db)
        return false;
    ClassID classID = -1;
    if (const auto* markup = dynamic_cast<const Markup*>(object))
        classID = markup->getAssetClassID();
    else if (dynamic_cast<const CityFeature*>(object))
        classID = object->getClassID();
    const ClassType type = db->GetClassType(classID);
    return type == ClassType_Coverage || type == ClassType_Tree || type == ClassType_CityFurniture
        || type == ClassType_Building || type == ClassType_PointOfInterest || type == ClassType_LandArea;
}

bool EditTool::AllowDrape(const ClassFeatureID& feature) const
{
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    return db && db->GetClassType(feature.classID) == ClassType_Road;
}

void EditTool::computeVertexPt(
    const Vec<3, float>& local, float x, float y, Vec<3, double>& result, const Vec<3, float>* normal) const
{
    result = Vec3d();
    const ICanvas* target = canvas();
    const ICamera* camera = target ? target->getCamera() : nullptr;
    if (!camera)
        return;
    const ViewPoint vp = camera->viewPoint();
    const Ray ray = target->screen2WorldRay(int(x), int(y));
    if (!ray.isValid())
        return;
    const Vec3d origin = world2LocalEditCS_D(ray.origin);
    const Vec3d through = world2LocalEditCS_D(ray.origin + ray.direction);
    const Vec3d direction = through - origin;
    Vec3d n;
    if (normal) {
        n = Vec3d(normal->x, normal->y, normal->z);
    } else {
        const Vec3d eye = world2LocalEditCS_D(vp.eye);
        const Vec3d focus = world2LocalEditCS_D(vp.target);
        n = Vec3d(eye.x - focus.x, eye.y - focus.y, 0.0).normalized();
    }
    const double denominator = n.dot(direction);
    if (std::abs(denominator) < 1e-12 || n.lengthSquared() == 0.0)
        return;
    const double t = n.dot(Vec3d(local.x, local.y, local.z) - origin) / denominator;
    result = origin + direction * t;
}

float EditTool::ComputeVertexElevation(const Vec<3, float>& local, int x, int y, Vec<3, float>* result) const
{
    Vec3d point;
    computeVertexPt(local, float(x), float(y), point, nullptr);
    if (result)
        *result = Vec<3, float>(float(point.x), float(point.y), float(point.z));
    return float(point.z);
}

void EditTool::TransformFeatures(const std::vector<ObjectInfo>& objects, const Vec<3, float>& translation,
    const Vec<3, float>& rotation, const Vec<3, float>& pivot, const Vec<3, float>& scale, const float* fallbackHeight,
    const float* baseElevation)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (objects.empty() || !db)
        return;
    EditCommitQueue::WaitFor(document());
    {
        Analytics::Waypoint waypoint(L"Pravo.DrawToolUsed", L"Pravo.DrawToolUsed_State");
        waypoint.addAttribute(L"Pravo.AssetType", db->GetDBClassName(objects.front().classID()));
        waypoint.addAttribute(L"Pravo.Operation", L"Transform");
        Analytics::WaypointReached(waypoint);
    }
    const float angle = rotation.z;
    const bool scaling = scale.z > 0.0f && (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f);
    const bool moving = translation.x != 0.0f || translation.y != 0.0f || translation.z != 0.0f;
    const double c = std::cos(double(angle)), s = std::sin(double(angle));

    RegionMap regions;
    std::set<short> classes;
    std::vector<ClassFeatureID> moved;
    std::set<ClassFeatureID> definitions;
    bool synchronous = false;
    // Moved roads and railways take their junctions along.
    std::vector<ClassFeatureID> roads;
    BBox2d roadsExtent;
    bool changed = false;
    for (const ObjectInfo& object : objects) {
        const ClassID classID = ClassID(object.classID());
        const ClassType type = db->GetClassType(classID);
        if (type == ClassType_Intersection || type == 50 || type == 51 || (type >= 53 && type <= 55)
            || (type >= 60 && type <= 62) || type == ClassType_StructurePart || editToolIsComponent(type))
            continue;
        if (type == ClassType_ConstrainedDefinition) {
            definitions.insert(object.classFeatureID());
            continue;
        }
        // A point cloud's extent moves as any row's; its points follow
        // through its placement (below).
        const bool cloud = type == ClassType_PlatformPointCloud;
        const bool featureClass = type == ClassType_DrainageBasin || type == ClassType_BuildingPad
            || (type >= ClassType_FeatureRangeFirst && type <= ClassType_LandArea && type != ClassType_Unlisted211
                && type != ClassType_Unlisted212 && type != ClassType_Unlisted215)
            || (type > ClassType_Unlisted217 && type <= ClassType_FeatureRangeLast);
        CityFeature row(db, classID);
        if (!row.queryID(object.featureID()))
            continue;
        GeometryBuffer geometry;
        if (!row.getGeometryBuffer(geometry) || geometry.point_count() == 0) {
            // An imported cloud's row keeps only its extent: that box moves.
            const BBox2d extent = cloud ? row.getExtent() : BBox2d();
            if (extent.isEmpty())
                continue;
            geometry = GeometryBuffer(extent);
        }
        ObjectInfo definition;
        if (TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, object, definition)) {
            // Made from its definition: the definition moves, and the
            // feature is made again from it.
            editToolAddRegion(regions, short(classID), geometry.GetBBox2d());
            definitions.insert(definition.classFeatureID());
            continue;
        }
        if (featureClass) {
            classes.insert(short(classID));
            moved.push_back(ClassFeatureID(classID, object.featureID()));
        }
        editToolAddRegion(regions, short(classID), geometry.GetBBox2d());
        changed = true;
        if (type == ClassType_Road || type == ClassType_Railway) {
            roads.push_back(ClassFeatureID(classID, object.featureID()));
            roadsExtent.extend(geometry.GetBBox2d());
        }
        if (cloud) {
            if (row.getTableDef()->IndexOf(PointCloud::_BaseXForm()) <= 0) {
                KVON_LOG(Log::Warning, "Edit tool: point cloud " << object.featureID()
                                                                  << " cannot keep a placement and was not moved");
                continue;
            }
            synchronous = true;
            classes.insert(short(classID)); // its drawing and panels follow the change signal
            row.set(PointCloud::_BaseXForm(),
                    fdo::Value(PointCloud::FormatBaseXForm(
                        editToolCloudPlacement(geometry.GetPoint(0), localEditCS(), translation, angle, pivot,
                                               scaling ? scale : Vec<3, float>(1, 1, 1))
                        * editToolStoredPlacement(row))));
        }
        GeometryToLocalEdit(geometry, localEditCS());

        const int geometryType = geometry.geom_type();
        if (scaling) {
            const bool instance = geometryType == GeometryBuffer::GT_Point || UsesModelInstance(row);
            if (instance && !cloud)
                editToolScaleModelInstance(row, scale.z);
            if (type == ClassType_Building && !instance) {
                const fdo::Value stored = row.get(Building::_RoofHeight());
                const fdo::Value absolute = row.get(L"RoofHeightAbsolute");
                const bool isAbsolute = baseElevation && !absolute.IsNull() && absolute.AsBool();
                double height = stored.AsReal();
                if (isAbsolute)
                    height -= double(*baseElevation);
                height = (height > 0.0 || !fallbackHeight) ? height * double(scale.z) : double(*fallbackHeight);
                if (isAbsolute)
                    height += double(*baseElevation);
                row.set(Building::_RoofHeight(), fdo::Value(height));
            }
            // Vertices scale about the pivot in plan.
            for (size_t i = 0; i < geometry.point_count(); ++i) {
                Vec3d p = geometry.GetPoint(i);
                p.x = double(pivot.x) + (p.x - double(pivot.x)) * double(scale.x);
                p.y = double(pivot.y) + (p.y - double(pivot.y)) * double(scale.y);
                geometry.SetPoint(i, p);
            }
        }
        if (angle != 0.0f) {
            // A model laid along a shape (no spacing) keeps its box centre
            // on the turned centre, not on the turned shape's new box.
            const bool keepCentre = geometryType != GeometryBuffer::GT_Point
                && editToolColumnOr(row, L"Spacing", 0.0) == 0.0 && UsesModelInstance(row);
            const auto turn = [&](Vec3d p) {
                const double dx = p.x - double(pivot.x), dy = p.y - double(pivot.y);
                p.x = double(pivot.x) + c * dx - s * dy;
                p.y = double(pivot.y) + s * dx + c * dy;
                return p;
            };
            const BBox<3, double> before = geometry.GetBBox3d();
            const Vec3d centre = turn((before.min + before.max) * 0.5);
            for (size_t i = 0; i < geometry.point_count(); ++i)
                geometry.SetPoint(i, turn(geometry.GetPoint(i)));
            if (keepCentre) {
                const BBox<3, double> after = geometry.GetBBox3d();
                const Vec3d shift = centre - (after.min + after.max) * 0.5;
                for (size_t i = 0; i < geometry.point_count(); ++i)
                    geometry.SetPoint(i, geometry.GetPoint(i) + shift);
            }
            if (!cloud && ShouldRotateModelInstance(&row, geometryType))
                editToolRotateModelInstance(row, double(angle));
        }
        if (moving) {
            if (translation.z != 0.0f && ShouldUndrape(&row) && !geometry.Is3D()) {
                geometry.To3D(0.0);
                for (size_t i = 0; i < geometry.point_count(); ++i) {
                    Vec3d p = geometry.GetPoint(i);
                    if (Gen())
                        Gen()->findElevationLocal(p);
                    geometry.SetPoint(i, p);
                }
            }
            for (size_t i = 0; i < geometry.point_count(); ++i)
                geometry.SetPoint(i, geometry.GetPoint(i) + Vec3d(translation.x, translation.y, translation.z));
        }
        if ((scaling || angle != 0.0f || moving) && row.isImported())
            row.set(CityObject::_EditState(), fdo::Value(1LL));
        GeometryToModel(geometry, localEditCS());
        row.setGeometryBuffer(geometry);
        row.update();
        editToolAddRegion(regions, short(classID), geometry.GetBBox2d());
        if (type == ClassType_Road || type == ClassType_Railway)
            roadsExtent.extend(geometry.GetBBox2d());
    }
    // Rotation and scaling do not reach what constraints define.
    if (moving)
        for (const ClassFeatureID& definition : definitions) {
            BBox2d extent;
            const ClassFeatureID made = TransformConstraintBasedAsset(definition, translation, regions, classes, extent);
            if (!made.isValid())
                continue;
            changed = true;
            // A moved design road meets other roads as a new one does.
            if (TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, made)
                || db->GetClassType(made.classID) == ClassType_Road
                || db->GetClassType(made.classID) == ClassType_Railway) {
                roads.push_back(made);
                roadsExtent.extend(extent);
            }
        }
    RoadTopologyRefresh::MovedRoads(db, roads, roadsExtent, classes, regions, moved);
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    for (const ClassFeatureID& id : moved)
        getEditToolHandler(db->GetClassType(id.classID))->onGeometryTransform(id, classes, regions);
    if (!changed)
        return;
    // A moved point cloud commits at once: its drawing follows its row.
    if (moved.size() == 1 && classes.size() == 1)
        CommitAndRegen(QStringLiteral("Edit feature"), short(moved.front().classID), moved.front().featureID, regions,
                       synchronous);
    else
        CommitAndRegen(QStringLiteral("Edit feature"), classes, regions, synchronous, ClassFeatureID());
}

ClassFeatureID EditTool::TransformConstraintBasedAsset(const ClassFeatureID& definition,
                                                       const Vec<3, float>& translation, RegionMap& regions,
                                                       std::set<short>& classes, BBox2d& extent)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    ActiveRoadModelFeaturizer featurizer;
    const std::shared_ptr<IDesignGeometryDef> geometry =
        db && featurizer.initializeDesignGeometry(db, definition) ? featurizer.getDesignGeometry() : nullptr;
    if (!geometry) {
        KVON_LOG(Log::Warning, "Edit tool: the design of " << definition.classID << "/" << definition.featureID
                                                           << " cannot be opened; it was not moved");
        return ClassFeatureID();
    }
    // The solved geometry hangs on its reference point: moving the point
    // moves all of it.
    const Vec3d reference = geometry->getReferencePoint();
    GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
    point.AddPoint(true, reference);
    GeometryToLocalEdit(point, localEditCS());
    point.SetPoint(0, point.GetPoint(0) + Vec3d(translation.x, translation.y, translation.z));
    GeometryToModel(point, localEditCS());
    geometry->setReferencePoint(point.GetPoint(0), db);
    std::set<short> changedClasses;
    std::map<short, std::vector<BBox2d>> classExtents;
    const ClassFeatureID made = featurizer.commitDesignGeometry(db, changedClasses, extent, classExtents, nullptr);
    if (!made.isValid()) {
        // The road model stays active: it must not keep a move the file lacks.
        geometry->setReferencePoint(reference, db);
        KVON_LOG(Log::Warning, "Edit tool: the moved design of " << definition.classID << "/" << definition.featureID
                                                                 << " could not be stored");
        return ClassFeatureID();
    }
    for (const short classID : changedClasses) {
        classes.insert(classID);
        editToolAddRegion(regions, classID, extent);
    }
    for (const auto& [classID, boxes] : classExtents)
        for (const BBox2d& box : boxes)
            editToolAddRegion(regions, classID, box);
    return made;
}

// ---------------------------------------------------------------------------
// Context menu

unsigned EditTool::ContextMenuFlags(ClassFeatureID* menuFeature)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    KvonDocument* doc = document();
    EditGizmoBase* gizmo = FindEditGizmo();
    ClassFeatureID feature;
    ClassType type = 0;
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
        for (Gizmo* candidate : m_gizmos)
            if (auto* b = dynamic_cast<const BBoxGizmo*>(candidate); b && !b->IsDone())
                box = b;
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
    unsigned flags = type == ClassType_Coverage ? 0x28u
        : type == ClassType_Culvert             ? 0x48u
        : type == ClassType_Watershed           ? 0x20008u
                                                : 0x8u;

    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    std::vector<ClassFeatureID> selected;
    if (selection && db)
        selection->queryClassFeatureIDs(-1, selected);
    std::vector<ClassFeatureID> kept;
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
    if (selection)
        updateFeaturePartEditMenu(*selection, flags);
    // Terrain-overlay placing: the model's overlays are the rows of its overlay class.
    if (db && feature.isValid() && feature.classID == TerrainOverlaySupport::GetOverlayClassID(db) && kept.size() == 1)
        flags |= 0x40000u;

    if (editToolIsComponent(type))
        return flags;
    if (gizmo && type != ClassType_Culvert) {
        flags |= 0x7u;
        if (dynamic_cast<IntersectionEditGizmo*>(gizmo))
            flags |= 0xC00u;
        else if (dynamic_cast<RoundaboutEditGizmo*>(gizmo))
            flags |= 0x400u;
        // A road drawn or imported as one, not made from a design, converts
        // to a component road and drapes.
        ObjectInfo definition;
        if (type == ClassType_Road && db
            && !TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(
                db, ObjectInfo(feature.classID, feature.featureID), definition))
            flags |= 0x280u;
        if (const auto siteDesign = DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>()) {
            const bool enabled = siteDesign->isSiteDesignEnabled(db);
            if (enabled && type == ClassType_Coverage)
                flags |= 0x1000u;
            if (!enabled
                && (type == ClassType_ProjectSite || type == ClassType_ParkingRow || type == ClassType_ParkingArea))
                flags &= ~0x2007u;
        }
    }
    return flags;
}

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
    std::set<short> classes;
    BBox2d region;
    extractor->extractSites(ids, classes, region);
    // The extractor's region is in model coordinates: regenerated as it is.
    RegionMap regions;
    for (const short classID : classes)
        editToolAddRegion(regions, classID, region);
    CommitAndRegen(QStringLiteral("Extract Sites"), classes, regions, false, ClassFeatureID());
}

void EditTool::updateFeaturePartEditMenu(const SelectionSet& selection, unsigned& flags)
{
    const ObjectInfo item = selection.getOnlySelectedObject();
    if (!item.valid() || item.featurePartID() == -1)
        return;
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
    if (!TransportationUnitSupport::IsLeader(db, member)
        && !TransportationUnitSupport::GetTransportationUnitName(db, member).empty())
        flags |= 0x8000u;
}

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
    if (!TransportationUnitSupport::MakeLeader(db, unit, m_leaderCandidate, classes, region)) {
        KVON_LOG(Log::Warning, "Edit tool: the unit's new leader could not be stored");
        return;
    }
    const KvonApplication* app = KvonApplication::Instance();
    TransportationUnitSupport::SynchronizeUnits(db, app ? app->GetResourceDataPath().toStdWString() : std::wstring(),
                                                {unit});
    // The unit's extent is in model coordinates: regenerated as it is.
    RegionMap regions;
    for (const short classID : classes)
        editToolAddRegion(regions, classID, region);
    CommitAndRegen(QStringLiteral("Make new leader feature."), classes, regions, false, ClassFeatureID());
    Analytics::CommonCommandInvoked(L"EditTool_makeLeader", Analytics::Waypoint(), 0);
}

void EditTool::ShowContextMenu(QMouseEvent* event)
{
    // Zone and design-geometry gizmos bring their own menus.
    EditGizmoBase* gizmo = FindEditGizmo();
    if (dynamic_cast<CFEditGizmoBase*>(gizmo) || dynamic_cast<DesignGeometryEditGizmo*>(gizmo)
        || dynamic_cast<DesignGeometryEditGizmoBase*>(gizmo)) {
        gizmo->ShowContextMenu(event);
        return;
    }
    ClassFeatureID menuFeature;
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
    if (const Database* partDb = documentView ? documentView->Db() : nullptr; partDb && m_selectedIds.size() == 1) {
        m_menuBeingFilled = &menu;
        requestStructureMenu(document(), m_selectedIds, partDb->GetClassType(m_selectedIds.front().classID),
                             event ? event->globalPos() : QCursor::pos());
        m_menuBeingFilled = nullptr;
    }
    if (!menu.isEmpty()) {
        const QPointer<EditTool> self(this);
        menu.exec(QCursor::pos());
        if (!self)
            return; // the program closed while the menu was open
    }
    m_combine.reset();
}

bool EditTool::ApplyTerrainOverlayScale(const ClassFeatureID& overlay, const TerrainOverlayConfig& config)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (!db || !TerrainOverlaySupport::UpdatePlacement(overlay, config, db)) {
        KVON_LOG(Log::Warning, "Edit tool: the terrain overlay's new placement could not be stored");
        return false;
    }
    // The overlay is drawn from its placement: no region to regenerate.
    CommitAndRegen(QStringLiteral("Rescale Terrain Overlay"), short(overlay.classID), overlay.featureID, BBox2d());
    return true;
}

FeatureCombineEdit* EditTool::getFeatureCombineEdit()
{
    return m_combine.get();
}

void EditTool::initTerrainOverlayScaleGizmo(const ClassFeatureID& feature)
{
    for (Gizmo* gizmo : m_gizmos)
        if (dynamic_cast<TerrainOverlayScaleGizmo*>(gizmo)) {
            deleteGizmo(gizmo);
            break;
        }
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    if (!db || feature.classID != TerrainOverlaySupport::GetOverlayClassID(db))
        return;
    auto gizmo = std::make_unique<TerrainOverlayScaleGizmo>(this, localEditCS(), feature);
    if (!gizmo->initialized())
        return;
    QPointer<EditTool> self(this);
    gizmo->setApplyCallback([self, feature](const TerrainOverlayConfig& config) {
        if (self)
            self->ApplyTerrainOverlayScale(feature, config);
    });
    AddGizmo(gizmo.release(), true);
}

void EditTool::initTransitionLengthGizmo(const ClassFeatureID& feature)
{
    KvonView* documentView = View();
    auto gizmo = std::make_unique<TransitionLengthEditGizmo>(canvas(), localEditCS());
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
        self->CommitAndRegen(name, classes, region, ClassFeatureID());
    });
    gizmo->setSelectedTransition(m_selectedTransition);
    m_selectedTransition = -1;
    AddGizmo(gizmo.release(), true);
}

void EditTool::CommitAndRegen(const QString& name, const std::set<short>& changed, const BBox<2, double>& region)
{
    RegionMap regions;
    for (short classID : changed)
        regions[classID].push_back(region);
    CommitAndRegen(name, changed, regions, false, ClassFeatureID());
}

// ---------------------------------------------------------------------------
// Input

bool EditTool::isNonGrippableUIHit(QMouseEvent* event)
{
    const EditGizmoBase* gizmo = FindEditGizmo();
    return gizmo && event && gizmo->isNonGrippableUIHit(editToolMouseEvent(event));
}

bool EditTool::OnMouseButtonDown(QMouseEvent* event)
{
    runHeldLeader();
    // The navigation base offers the press to the gizmos first.
    DrawToolBase::OnMouseButtonDown(event);
    m_gizmoPress = gizmoTookPress();
    return m_gizmoPress;
}

bool EditTool::OnMouseButtonDoubleClick(QMouseEvent* event)
{
    runHeldLeader();
    const MouseEvent converted = editToolMouseEvent(event);
    const std::vector<Gizmo*> gizmos = m_gizmos;
    for (Gizmo* gizmo : gizmos)
        if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo); gizmo3D && gizmo3D->OnMouseButtonDoubleClick(converted))
            return true;
    return false;
}

bool EditTool::OnMousePosition(QMouseEvent* event)
{
    m_cursor = event->localPos();
    m_cursorButtons = event->buttons();
    m_cursorModifiers = event->modifiers();
    if (m_gizmoPress) {
        // The press is the gizmo's: no camera drag.
        const MouseEvent converted = editToolMouseEvent(event);
        const std::vector<Gizmo*> gizmos = m_gizmos;
        for (Gizmo* gizmo : gizmos)
            if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo); gizmo3D && gizmo3D->OnMousePosition(converted))
                break;
        if (KvonView* v = View())
            v->RenderLater();
        return true;
    }
    const bool result = DrawToolBase::OnMousePosition(event);
    UpdateStatusLine();
    return result;
}

void EditTool::UpdateStatusLine()
{
    QMouseEvent event(QEvent::MouseMove, m_cursor, Qt::NoButton, m_cursorButtons, m_cursorModifiers);
    if (EditGizmoBase* gizmo = FindEditGizmo(); gizmo && gizmo->UpdateStatusLine(&event))
        return;
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(static_cast<UnitType>(2));
    if (unit != m_statusUnit) {
        m_statusUnit = unit;
        m_statusUnitText = uiplatform::service::UIPlatform::GetTrUnitString(unit, true);
    }
    KvonView* documentView = View();
    if (!documentView)
        return;
    Vec3d cursor;
    if (!documentView->lastCursorCoordinate(cursor)) {
        documentView->SetStatusLine(" ");
        return;
    }
    std::string text;
    AppLayer::InteractionContext* context = interactionContext();
    if (context && context->getStatusLine(this, &event, unit, text)) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%s\nX: %.6f Y: %.6f Z: %.6f %s", text.c_str(), cursor.x, cursor.y,
                      cursor.z, m_statusUnitText.c_str());
        documentView->SetStatusLine(buffer);
        return;
    }
    DrawToolBase::UpdateStatusLine();
}

bool EditTool::OnMouseButtonUp(QMouseEvent* event)
{
    // A grip's or the view's menu runs its own event loop: the program may
    // be closed while it is open, and this tool with it.
    const QPointer<EditTool> self(this);
    bool handled = false;
    if (m_gizmoPress || isNonGrippableUIHit(event)) {
        const MouseEvent converted = editToolMouseEvent(event);
        const std::vector<Gizmo*> gizmos = m_gizmos;
        for (Gizmo* gizmo : gizmos) {
            if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo))
                gizmo3D->OnMouseButtonUp(converted);
            if (!self)
                return true;
        }
        handled = event->modifiers() != Qt::ControlModifier;
    }
    if (!mouseMoved() && !handled) {
        if (event->button() == Qt::LeftButton)
            UpdateSelection(event);
        else if (event->button() == Qt::RightButton)
            ShowContextMenu(event);
        if (!self)
            return true;
    }
    navigation().removeNavState(Navigation::NavMouseDrag);
    resetPressState();
    m_gizmoPress = false;
    if (KvonView* v = View())
        v->RenderLater();
    return Tool::OnMouseButtonUp(event);
}

bool EditTool::OnKeyDown(QKeyEvent* event)
{
    runHeldLeader();
    if (suspended())
        return false;
    const std::vector<Gizmo*> gizmos = m_gizmos;
    // The view keeps the keyboard after a grip's box opens: a number typed
    // over it goes to the box, replacing the value it offered.
    for (Gizmo* gizmo : gizmos)
        if (auto* design = dynamic_cast<DesignGeometryEditGizmo*>(gizmo))
            if (MiniToolBarEdit* edit = design->openGripEdit(); edit && edit->takeTypedKey(event))
                return true;
    for (Gizmo* gizmo : gizmos)
        if (auto* gizmo3D = dynamic_cast<Gizmo3D*>(gizmo);
            gizmo3D && !gizmo3D->IsDone() && gizmo3D->KeyTest(event->key())) {
            if (KvonView* v = View())
                v->RenderLater();
            return true;
        }
    return DrawToolBase::OnKeyDown(event);
}

} // namespace kvon
