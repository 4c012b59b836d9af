#include "IntersectionEditGizmo.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoDomChildren.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmoBase.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionZoneGizmo.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Framework/KvonView.h>

#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_RoadsApp/IRoadsAppServices.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Log.h>

#include <QRegExp>

#include <cmath>

namespace kvon {

namespace {

using SelectionParams = QMap<QString, QVariant>;

Database* iegDatabase()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetActiveModelDb() : nullptr;
}

} // namespace

MarkupStyle IntersectionEditGizmo::JunctionOutlineStyle()
{
    MarkupStyle style(L"", L"", L"", 1.0, 1.0, 1.0, 0.0, GeometryBuffer::CornerCurveType(0), Color(0, 0, 0, 0), 0.5,
                      false, false, false, 0.0, 0.0, 0.0, false);
    style.strokeFile = L"styles/symboldef/Solid_Centerline.sd";
    style.color = Color(2, 103, 255, 255);
    style.heightOffset = 0.01;
    style.drawControlPolyline = false;
    style.auxiliaryFlag = true;
    return style;
}

IntersectionEditGizmo::IntersectionEditGizmo(EditTool* tool, const LocalCS* localCS, const ObjectInfo& oid)
    : QObject(nullptr), EditGizmoBase(tool, localCS), m_editTool(tool), m_oid(oid),
      m_boundaryStyle(JunctionOutlineStyle())
{
    Database* db = iegDatabase();
    if (db && db->GetClassType(oid.classID()) == ClassType_Intersection)
        ReInitNodes(true);
    KvonApplication* app = KvonApplication::Instance();
    if (KvonDocument* doc = app ? app->ActiveDocument() : nullptr)
        connect(doc, SIGNAL(UndoCompleted()), this, SLOT(OnUndoCompleted()));
    connect(AssetSelectionContextService::Instance(),
            SIGNAL(selectionContextChanged(QString, QMap<QString, QVariant>, QString, QMap<QString, QVariant>)), this,
            SLOT(OnSelectionContextChanged()));
}

IntersectionEditGizmo::~IntersectionEditGizmo()
{
    ClearWarningMessages();
    delete m_warningLabel.data();
    ClearZoneGizmos();
    ClearBoundaryPreview();
}

bool IntersectionEditGizmo::valid() const
{
    return m_model && m_model->geometryQueries();
}

std::shared_ptr<GeometryBuffer> IntersectionEditGizmo::toLocal(const std::shared_ptr<GeometryBuffer>& model) const
{
    if (!model || !m_editTool)
        return model;
    auto local = std::make_shared<GeometryBuffer>(*model);
    for (std::size_t i = 0; i < local->point_count(); ++i)
        local->SetPoint(i, m_editTool->world2LocalEditCS_D(local->GetPoint(i)));
    return local;
}

void IntersectionEditGizmo::ReInitNodes(bool reload)
{
    if (reload || !m_model) {
        m_regionsValid = false;
        KvonApplication* app = KvonApplication::Instance();
        KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
        if (!doc)
            return;
        m_model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IIntersectionModel>(
            doc->sessionHandler(), m_oid.classFeatureID());
        if (!m_model)
            return;
        m_model->refresh();
        if (!m_model->canEdit()) {
            createWarningLabel();
            return;
        }
        ModelCore::IIntersectionRegionManip* manip = m_model->regionManip();
        if (!manip)
            return;
        Database* db = iegDatabase();
        for (int i = 0; i < manip->regionCount(); ++i) {
            const ClassFeatureID region = manip->regionId(i);
            if (region.classID == -1 || region.featureID == -1 || !db)
                return;
            DatabaseTable table(db, region.classID);
            if (db->GetClassType(region.classID) != ClassType_IntersectionRegion || !table.queryID(region.featureID)
                || table.isNull(DatabaseTable::_Geometry()))
                return;
        }
        m_regionsValid = true;
        ModelCore::IIntersectionModel::GeometryQueries* queries = m_model->geometryQueries();
        if (!queries)
            return;
        queries->refresh();
    }
    ModelCore::IIntersectionModel::GeometryQueries* queries = m_model->geometryQueries();
    if (!queries || !queries->zoneOutline(IntersectionZone_IntersectionBoundary, -1))
        return;
    UpdateZoneGizmos();
    m_boundaryStyle = JunctionOutlineStyle();
    ClearBoundaryPreview();
    drawBoundary(ComputeScreenScale() * 1.5f);
}

void IntersectionEditGizmo::drawBoundary(float width)
{
    PlaygroundGenerator* generator = m_editTool ? m_editTool->Gen() : nullptr;
    ModelCore::IIntersectionModel::GeometryQueries* queries = m_model ? m_model->geometryQueries() : nullptr;
    const auto outline = queries ? toLocal(queries->zoneOutline(IntersectionZone_IntersectionBoundary, -1)) : nullptr;
    if (!generator || !outline)
        return;
    m_boundaryShape = addShape(generator->stylizePolygonMarkup(*outline, m_boundaryStyle, width), 1, std::string());
}

float IntersectionEditGizmo::ComputeScreenScale()
{
    PlaygroundGenerator* generator = m_editTool ? m_editTool->Gen() : nullptr;
    if (!generator || !canvas())
        return 0.0f;
    const Vec3d target = viewPoint().target;
    const Vec3d local = localCS() ? localCS()->world2LocalPoint(target) : target;
    GeometryBuffer point;
    point.MoveTo(local);
    return generator->ComputeGizmoScreenScale(point);
}

void IntersectionEditGizmo::ClearBoundaryPreview()
{
    if (shapeValid(m_boundaryShape))
        removeShape(m_boundaryShape);
    m_boundaryShape = -1;
}

void IntersectionEditGizmo::UpdateZoneGizmos()
{
    ClearZoneGizmos();
    ModelCore::IIntersectionModel::RegionReader* reader = m_model ? m_model->regionReader() : nullptr;
    if (!m_regionsValid || !reader)
        return;
    const int n = reader->regionCount();
    const auto make = [this](int type, int region) {
        return std::make_shared<IntersectionZoneGizmo>(m_editTool, localCS(), IntersectionZoneInfo(type, region, this));
    };
    for (int i = 0; i < n; ++i)
        for (int type : {0, 1, 2})
            m_zoneGizmos.push_back(make(type, i));
    for (int i = 0; i < n; ++i)
        for (int type : {3, 4})
            m_zoneGizmos.push_back(make(type, i));
    for (int i = 0; i < n; ++i)
        for (int type : {5, 6})
            m_zoneGizmos.push_back(make(type, i));

    SelectionParams params;
    const QString path = AssetSelectionContextService::Instance()->currentContext(params);
    for (const auto& zone : m_zoneGizmos)
        zone->setDisplayState(ZoneDisplay_Normal);
    UpdateWarningMessages();

    // The zone the selection context names.
    const int r = params.contains(QStringLiteral("region_index")) ? params.value(QStringLiteral("region_index")).toInt()
                                                                    : -1;
    int type = -1;
    const bool incoming = params.value(QStringLiteral("isIncoming"), false).toBool();
    if (path.startsWith(QStringLiteral("/intersection/widening")))
        type = incoming ? 1 : 2;
    else if (path.startsWith(QStringLiteral("/intersection/laneGroup")))
        type = incoming ? 3 : 4;
    else if (path.startsWith(QStringLiteral("/intersection/centerTurnLane")))
        type = incoming ? 5 : 6;
    std::shared_ptr<IntersectionZoneGizmo> zone;
    if (r >= 0) {
        std::size_t index = 3 * std::size_t(r);
        switch (type) {
        case 1: index = 3 * r + 1; break;
        case 2: index = 3 * r + 2; break;
        case 3: index = 3 * n + 2 * r; break;
        case 4: index = 3 * n + 2 * r + 1; break;
        case 5: index = 5 * n + 2 * r; break;
        case 6: index = 5 * n + 2 * r + 1; break;
        default: break;
        }
        if (index < m_zoneGizmos.size())
            zone = m_zoneGizmos[index];
    }
    SetActiveZone(zone, type == 5 || type == 6);
}

void IntersectionEditGizmo::ClearZoneGizmos()
{
    m_updatingContext = true;
    if (m_activeZone) {
        m_activeZone->setDisplayState(ZoneDisplay_Normal);
        m_activeZone.reset();
    }
    m_updatingContext = false;
    if (m_highlightZone) {
        if (m_highlightZone != m_activeZone)
            m_highlightZone->setDisplayState(ZoneDisplay_Normal);
        m_highlightZone.reset();
    }
    m_zoneGizmos.clear();
}

std::shared_ptr<IntersectionZoneGizmo> IntersectionEditGizmo::FindZoneGizmoUnderMouse(const MouseEvent& event) const
{
    std::vector<std::shared_ptr<IntersectionZoneGizmo>> hits;
    for (const auto& zone : m_zoneGizmos)
        if (zone->IsMouseOver(event))
            hits.push_back(zone);
    if (hits.empty())
        return nullptr;
    // Centre-turn lanes over widenings, widenings over lane groups, those over regions.
    const std::pair<int, int> order[] = {{5, 6}, {1, 2}, {3, 4}};
    for (const auto& types : order)
        for (const auto& zone : hits)
            if (zone->zoneInfo().zoneType == types.first || zone->zoneInfo().zoneType == types.second)
                return zone;
    return hits.back();
}

void IntersectionEditGizmo::SetActiveZone(std::shared_ptr<IntersectionZoneGizmo> zone, bool updateContext)
{
    m_updatingContext = true;
    if (zone != m_activeZone) {
        if (m_activeZone)
            m_activeZone->setDisplayState(ZoneDisplay_Normal);
        m_activeZone = std::move(zone);
        if (m_activeZone) {
            m_activeZone->createGrips(this);
            m_activeZone->setDisplayState(ZoneDisplay_Active);
        }
    }
    if (updateContext) {
        if (m_activeZone) {
            UpdateSelectionContextFromZoneInfo(m_activeZone->zoneInfo());
        } else if (m_model) {
            SelectionParams params;
            params.insert(QStringLiteral("cid"), int(m_model->id().classID));
            params.insert(QStringLiteral("fid"), qlonglong(m_model->id().featureID));
            AssetSelectionContextService::Instance()->changeContext(QStringLiteral("/intersection"), params);
        }
    }
    m_updatingContext = false;
}

void IntersectionEditGizmo::SetHighlightZone(const std::shared_ptr<IntersectionZoneGizmo>& zone)
{
    if (zone && zone == m_activeZone) {
        if (m_highlightZone && m_highlightZone != m_activeZone)
            m_highlightZone->setDisplayState(ZoneDisplay_Normal);
        return;
    }
    if (zone == m_highlightZone)
        return;
    if (m_highlightZone && m_highlightZone != m_activeZone)
        m_highlightZone->setDisplayState(ZoneDisplay_Normal);
    m_highlightZone = zone;
    if (m_highlightZone)
        m_highlightZone->setDisplayState(ZoneDisplay_Highlighted);
}

std::shared_ptr<IntersectionGripGizmoBase> IntersectionEditGizmo::GetGrip(const ObjectInfo& object) const
{
    for (const auto& zone : m_zoneGizmos)
        if (auto grip = zone->gripForObject(object))
            return grip;
    return nullptr;
}

std::shared_ptr<IntersectionGripGizmoBase> IntersectionEditGizmo::activeGrip() const
{
    return m_activeZone ? m_activeZone->selectedGrip() : nullptr;
}

std::shared_ptr<IntersectionGripGizmoBase> IntersectionEditGizmo::findGrip(int type, int regionIndex,
                                                                           bool incoming) const
{
    for (const auto& zone : m_zoneGizmos)
        if (auto grip = zone->findGripOfType(type, regionIndex, incoming))
            return grip;
    return nullptr;
}

double IntersectionEditGizmo::GetMaxRadius(int regionIndex) const
{
    const auto grip = findGrip(1, regionIndex, false);
    return grip ? grip->info().maxRadius : -1.0;
}

void IntersectionEditGizmo::ShowRadiusPreview(int regionIndex, double radius)
{
    if (const auto grip = findGrip(1, regionIndex, false))
        grip->ShowPreview([regionIndex, radius](ModelCore::IIntersectionModel& model) {
            ModelCore::IIntersectionRegionManip* manip = model.regionManip();
            return manip && manip->setRadius(regionIndex, radius);
        });
}

void IntersectionEditGizmo::HideRadiusPreview(int regionIndex)
{
    if (const auto grip = findGrip(1, regionIndex, false))
        grip->ClearPreviewGizmo();
}

bool IntersectionEditGizmo::SupportFreeFlow() const
{
    return m_model && m_model->supportsFreeFlow(false);
}

void IntersectionEditGizmo::ReevaluateWarnings()
{
    UpdateWarningMessages();
}

bool IntersectionEditGizmo::EndFeatureUpdate()
{
    const auto grip = activeGrip();
    if (!grip)
        return false;
    grip->EndFeatureUpdate();
    return true;
}

void IntersectionEditGizmo::UpdateWarningMessages()
{
    ModelCore::IIntersectionRegionManip* manip = m_model ? m_model->regionManip() : nullptr;
    if (!manip)
        return;
    const int designated = manip->designatedRegion();
    const auto service = DynamicServiceManager::getService<IRoadsAppServices>();
    IRoadsAppServices::IWarningMessages* evaluator = service ? service->warningMessages() : nullptr;
    if (!evaluator)
        return;
    evaluator->evaluate(*m_model);
    for (const auto& zone : m_zoneGizmos) {
        const int region = zone->zoneInfo().regionIndex;
        const ModelCore::IntersectionWarning curb = evaluator->curbReturnWarning(region);
        switch (zone->zoneInfo().zoneType) {
        case IntersectionZone_Region:
            // The region being worked on keeps its warning until it is cleared.
            if (curb.empty() || region != designated)
                zone->setWarning(curb);
            break;
        case IntersectionZone_IncomingWidening:
            zone->setWarning(evaluator->incomingWarning(region));
            break;
        case IntersectionZone_OutgoingWidening:
            zone->setWarning(evaluator->outgoingWarning(region));
            break;
        default:
            break;
        }
    }
}

void IntersectionEditGizmo::ClearWarningMessages()
{
    IRoadsAppServices::ClearIntersectionWarnings();
}

void IntersectionEditGizmo::createWarningLabel()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    delete m_warningLabel.data();
    // Without a view there is nothing to show the label on.
    if (!view)
        return;
    m_warningLabel = new Label2D(view, Label2D::IconFromQtResource(QStringLiteral(":/Icons/Common/warning_16.png")),
                                 QString(), 14.5f, 0, 0, false);
    updateWarningLabelPosition();
    m_warningLabel->setText(tr("Intersection not supported. Remove planning road(s) or modify road geometry to "
                               "rebuild the intersection."),
                            14.5f);
    m_warningLabel->setVisible(true);
}

void IntersectionEditGizmo::updateWarningLabelPosition()
{
    if (!m_warningLabel || !m_model || !m_editTool)
        return;
    const std::vector<Vec3d> points = m_model->referencePoints();
    if (points.empty())
        return;
    Vec3d sum(0.0, 0.0, 0.0);
    for (const Vec3d& p : points)
        sum = Vec3d(sum.x + p.x, sum.y + p.y, sum.z + p.z);
    const double n = double(points.size());
    const Vec3d local = m_editTool->world2LocalEditCS_D(Vec3d(sum.x / n, sum.y / n, sum.z / n));
    const Vec3d screen = local2Screen(Vec3f(float(local.x), float(local.y), float(local.z)));
    m_warningLabel->setPosition(int(screen.x), int(screen.y));
}

bool IntersectionEditGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (m_activeZone && m_activeZone->OnMouseButtonDown(event))
        return true;
    const auto zone = FindZoneGizmoUnderMouse(event);
    for (const auto& z : m_zoneGizmos)
        z->hideWarningLabel();
    if (zone)
        SetActiveZone(zone, true);
    if (!m_activeZone)
        return false;
    m_activeZone->showWarningLabel(event);
    return m_activeZone->OnMouseButtonDown(event);
}

bool IntersectionEditGizmo::OnMousePosition(const MouseEvent& event)
{
    std::shared_ptr<IntersectionZoneGizmo> hovered;
    if (!(m_activeZone && m_activeZone->selectedGrip()))
        hovered = FindZoneGizmoUnderMouse(event);
    SetHighlightZone(hovered);
    for (const auto& z : m_zoneGizmos)
        z->hideWarningLabel();
    if (hovered)
        hovered->showWarningLabel(event);
    return m_activeZone && m_activeZone->OnMousePosition(event);
}

bool IntersectionEditGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (m_activeZone && m_activeZone->OnMouseButtonUp(event))
        EndFeatureUpdate();
    return true;
}

bool IntersectionEditGizmo::KeyTest(int key)
{
    const bool consumed = m_activeZone && m_activeZone->KeyTest(key);
    if (key == Qt::Key_Escape) {
        // An edit preview on the canvas ends whatever else Escape does.
        endEdit();
        if (consumed) {
            ModelCore::IIntersectionModel::PreviewTransaction* preview
                = m_model ? m_model->previewTransaction() : nullptr;
            if (preview)
                preview->cancel();
            ReInitNodes(false);
            return true;
        }
        if (m_activeZone) {
            SetActiveZone(nullptr, true);
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return consumed && EndFeatureUpdate();
    return false;
}

bool IntersectionEditGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (IsDone())
        return false;
    ModelCore::IIntersectionModel::GeometryQueries* queries = m_model ? m_model->geometryQueries() : nullptr;
    if (!queries)
        return true;
    for (const auto& zone : m_zoneGizmos)
        zone->onGizmoUpdate(mouseX, mouseY, time);
    const float width = ComputeScreenScale() * 1.5f;
    if (std::abs(width - m_previousScale) > 0.05f * m_previousScale) {
        if (queries->zoneOutline(IntersectionZone_IntersectionBoundary, -1) && shapeValid(m_boundaryShape)) {
            ClearBoundaryPreview();
            drawBoundary(width);
            m_previousScale = width;
        }
    }
    updateWarningLabelPosition();
    return true;
}

Dom IntersectionEditGizmo::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom node = Gizmo3D::GetDom(callback, name, flag);
    for (std::size_t i = 0; i < m_zoneGizmos.size(); ++i) {
        Dom zone = m_zoneGizmos[i]->GetDom(callback, "Zone_" + std::to_string(i), false);
        zone["IsActive"] = m_zoneGizmos[i] == m_activeZone;
        AppendGizmoDomChild(node, std::move(zone));
    }
    return node;
}

DrawToolBase* IntersectionEditGizmo::tool() const
{
    return m_editTool;
}

bool IntersectionEditGizmo::SplitFeature(float, float, bool)
{
    return false;
}

bool IntersectionEditGizmo::AddVertex(float, float, bool)
{
    return false;
}

bool IntersectionEditGizmo::AppendVertex(float, float, bool)
{
    return false;
}

bool IntersectionEditGizmo::RemoveVertex(float, float, bool)
{
    return false;
}

void IntersectionEditGizmo::GeometryChanged()
{
}

bool IntersectionEditGizmo::ShowContextMenu(QMouseEvent*)
{
    return false;
}

unsigned IntersectionEditGizmo::GetGripGizmosSize() const
{
    return 0;
}

bool IntersectionEditGizmo::GetGripPt(unsigned, Vec3d&) const
{
    return false;
}

std::shared_ptr<GripGizmo> IntersectionEditGizmo::GetGripNode(const ObjectInfo&)
{
    return nullptr;
}

// --- Selection context -----------------------------------------------------

void IntersectionEditGizmo::UpdateSelectionContextFromZoneInfo(const IntersectionZoneInfo& info) const
{
    ModelCore::IIntersectionModel::ArmReader* arms = m_model ? m_model->armReader() : nullptr;
    if (!arms)
        return;
    AssetSelectionContextService* service = AssetSelectionContextService::Instance();
    SelectionParams params;
    const QString current = service->currentContext(params);
    if (!current.startsWith(QStringLiteral("/intersection")))
        params.clear();
    params.insert(QStringLiteral("cid"), int(m_model->id().classID));
    params.insert(QStringLiteral("fid"), qlonglong(m_model->id().featureID));
    params.insert(QStringLiteral("region_index"), info.regionIndex);
    QString path;
    switch (info.zoneType) {
    case 0:
        path = QStringLiteral("/intersection/region");
        break;
    case 1:
    case 2:
        path = QStringLiteral("/intersection/widening");
        params.insert(QStringLiteral("isIncoming"), info.zoneType == 1);
        break;
    case 3:
    case 4:
        path = QStringLiteral("/intersection/laneGroup");
        params.insert(QStringLiteral("isIncoming"), info.zoneType == 3);
        break;
    case 5:
    case 6: {
        const bool incoming = info.zoneType == 5;
        path = QStringLiteral("/intersection/centerTurnLane");
        params.insert(QStringLiteral("isIncoming"), incoming);
        ModelCore::JunctionArmID arm;
        bool flag = false;
        arms->armOf(info.regionIndex, incoming, arm, flag);
        params.insert(QStringLiteral("centerTurnLaneCount"), arms->centerTurnLaneCount(arm));
        break;
    }
    default:
        path = QStringLiteral("/intersection");
        params.clear();
        params.insert(QStringLiteral("cid"), int(m_model->id().classID));
        params.insert(QStringLiteral("fid"), qlonglong(m_model->id().featureID));
        break;
    }
    service->changeContext(path, params);
}

void IntersectionEditGizmo::ResetSelectionContext() const
{
    UpdateSelectionContextFromZoneInfo(IntersectionZoneInfo());
}

void IntersectionEditGizmo::OnSelectionContextChanged()
{
    SelectionParams params;
    const QString path = AssetSelectionContextService::Instance()->currentContext(params);
    // A done gizmo waits for deletion; its replacement follows the context.
    if (!path.startsWith(QStringLiteral("/intersection")) || m_updatingContext || IsDone())
        return;
    if (params.contains(QStringLiteral("cid")) && params.contains(QStringLiteral("fid"))) {
        const ClassFeatureID named(ClassID(params.value(QStringLiteral("cid")).toInt()),
                                   params.value(QStringLiteral("fid")).toLongLong());
        if (!m_model || named != m_model->id())
            return;
    }
    UpdateZoneGizmos();
}

void IntersectionEditGizmo::OnUndoCompleted()
{
    AssetSelectionContextService* service = AssetSelectionContextService::Instance();
    SelectionParams params;
    const QString path = service->currentContext(params);
    if (!path.startsWith(QStringLiteral("/intersection/")))
        return;
    const QRegExp message(QStringLiteral("region\\d+\\-(curbReturn|incoming|outgoing)Message(Type)?"));
    SelectionParams kept;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (!message.exactMatch(it.key()))
            kept.insert(it.key(), it.value());
    if (kept.size() < params.size())
        service->changeContext(path, kept);
}

} // namespace kvon
