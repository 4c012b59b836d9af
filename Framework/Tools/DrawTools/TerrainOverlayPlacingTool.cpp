#include "TerrainOverlayPlacingTool.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/GizmoScreenScale.h>
#include <Framework/Tools/DrawTools/TerrainOverlayPlacement.h>
#include <Framework/Tools/TerrainOverlayMarkers.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Flarex/TextGizmo.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>

#include <cmath>

namespace kvon {

namespace {

constexpr size_t kOverlayPlacingMaxPoints = 6;
constexpr int kOverlayPlacingShapePixels = 25;

std::shared_ptr<SceneGraph> overlayPlacingMarker(const QString& assetsFolder, const std::wstring& model)
{
    const std::wstring path = TerrainOverlayMarkers::MarkerFilePath(assetsFolder.toStdWString(), model);
    if (path.empty() || !QFileInfo::exists(QString::fromStdWString(path)))
        return nullptr;
    return SceneGraph::Load(path);
}

std::shared_ptr<SceneGraph> overlayPlacingBox(const Color& color)
{
    auto graph = std::make_shared<SceneGraph>();
    const float size = TerrainOverlayMarkers::FallbackBoxSize;
    graph->addShape(SimpleShapes::CreateBox(Vec3f(0, 0, 0), Vec3f(size, size, size), color));
    return graph;
}

} // namespace

TerrainOverlayPlacingTool::TerrainOverlayPlacingTool(QObject* parent)
    : NavToolBase(parent), m_pointLabels(kOverlayPlacingMaxPoints)
{
    setObjectName(QStringLiteral("TerrainOverlayPlacingTool"));
    EnableSelection(false);
}

TerrainOverlayPlacingTool::~TerrainOverlayPlacingTool()
{
    deleteLabel(m_prompt);
    for (auto& label : m_pointLabels)
        deleteLabel(label);
}

TextGizmo* TerrainOverlayPlacingTool::pointLabel(size_t index) const
{
    return index < m_pointLabels.size() ? m_pointLabels[index].get() : nullptr;
}

std::unique_ptr<TextGizmo> TerrainOverlayPlacingTool::newLabel(const QString& text)
{
    auto label = std::make_unique<TextGizmo>(canvas(), text.toStdString(), 2, TextGizmo::HLeft, TextGizmo::VTop, true);
    label->SetPointSize(14.5);
    m_labelView = View();
    if (m_labelView)
        m_labelView->AddCanvasGizmo(label.get());
    return label;
}

void TerrainOverlayPlacingTool::deleteLabel(std::unique_ptr<TextGizmo>& label)
{
    if (label && m_labelView)
        m_labelView->RemoveCanvasGizmo(label.get());
    label.reset();
}

void TerrainOverlayPlacingTool::attachView(IView* newView)
{
    NavToolBase::attachView(newView);
    KvonView* kvonView = View();
    if (!kvonView || !canvas())
        return;
    KvonDocument* document = kvonView->Document();
    // Its answer says whether nothing is selected; the id is valid only for one feature.
    ClassFeatureID selected;
    if (document)
        document->GetSingleSelectedFeature(selected);
    if (!selected.isValid()
        || selected.classID != TerrainOverlaySupport::GetOverlayClassID(kvonView->Db())) {
        Log::Add(Log::Error, L"No valid terrain overlay selected.", __FILE__, 93,
                 "kvon::TerrainOverlayPlacingTool::attachView");
        return;
    }
    m_overlayId = selected;

    TerrainOverlayConfig config;
    canvas()->getTerrainOverlay(m_overlayId, config);
    initLocalEditCS(config.position);
    newShapeGizmo();

    const QString assets = kvonView->Model() ? kvonView->Model()->GetAssetsDataFolder() : QString();
    m_overlayPointShape = overlayPlacingMarker(assets, TerrainOverlayMarkers::OverlayMarkerModel);
    // Without the blue marker both kinds are boxes: the orange one is not opened.
    m_modelPointShape = m_overlayPointShape ? overlayPlacingMarker(assets, TerrainOverlayMarkers::ModelMarkerModel)
                                            : nullptr;
    if (!m_overlayPointShape || !m_modelPointShape) {
        m_overlayPointShape = overlayPlacingBox(TerrainOverlayMarkers::OverlayFallbackColor);
        m_modelPointShape = overlayPlacingBox(TerrainOverlayMarkers::ModelFallbackColor);
    }

    createGhost();

    const QPoint cursor = kvonView->mapFromGlobal(QCursor::pos());
    Vec3d hit;
    if (hitTest(Vec2i(cursor.x(), cursor.y()), 1, &hit, nullptr))
        m_mousePosition = cursor;
    else
        hit = Vec3d(0, 0, 0);
    createReferencePoint(hit);
}

void TerrainOverlayPlacingTool::detachView()
{
    cleanup(false);
    NavToolBase::detachView();
}

void TerrainOverlayPlacingTool::cleanupOneShotAfterToolPopped()
{
    deleteLater();
}

std::vector<Gizmo*> TerrainOverlayPlacingTool::AllGizmos() const
{
    std::vector<Gizmo*> gizmos;
    for (const auto& gizmo : m_gizmos)
        gizmos.push_back(gizmo.get());
    return gizmos;
}

void TerrainOverlayPlacingTool::newShapeGizmo()
{
    auto gizmo = std::make_unique<Gizmo3D>(canvas(), localEditCS(), Vec3f(0, 0, 0), true, 0);
    gizmo->setAutoHighlightEnabled(false);
    gizmo->Show();
    m_shapeGizmo = gizmo.get();
    m_gizmos.push_back(std::move(gizmo));
}

void TerrainOverlayPlacingTool::createGhost()
{
    canvas()->getTerrainOverlay(m_overlayId, m_savedConfig);
    canvas()->setTerrainOverlayRenderPriority(m_overlayId, 10000);
    canvas()->setTerrainOverlayOpacity(m_overlayId, 0.5f);
    setBasePlacement(m_savedConfig);
}

void TerrainOverlayPlacingTool::setBasePlacement(const TerrainOverlayConfig& config)
{
    m_basePosition = config.position;
    m_baseMatrix = config.matrix;
}

int TerrainOverlayPlacingTool::addPointShape(size_t index)
{
    if (!m_shapeGizmo)
        return -1;
    const RefPoint& point = m_points[index];
    const std::wstring name = TerrainOverlayMarkers::RefPointShapeName(point.overlay, int(index) + 1);
    return m_shapeGizmo->addShape(point.overlay ? m_overlayPointShape : m_modelPointShape, 0,
                                  QString::fromStdWString(name).toStdString());
}

void TerrainOverlayPlacingTool::createReferencePoint(const Vec3d& position)
{
    RefPoint point;
    point.position = position;
    point.overlay = m_points.empty() || !m_points.back().overlay;
    m_points.push_back(point);
    m_points.back().shapeId = addPointShape(m_points.size() - 1);
}

bool TerrainOverlayPlacingTool::OnMousePosition(QMouseEvent* event)
{
    m_mousePosition = event->pos();
    if (!View() || !m_shapeGizmo || m_points.empty())
        return false;
    Vec3d hit;
    ObjectInfo object;
    if (!hitTest(Vec2i(event->pos().x(), event->pos().y()), 1, &hit, &object))
        return false;
    RefPoint& live = m_points.back();
    // An overlay point stays on the overlay being placed.
    if (!live.overlay || object.classFeatureID() == m_overlayId)
        live.position = hit;
    return NavToolBase::OnMousePosition(event);
}

bool TerrainOverlayPlacingTool::OnMouseButtonDoubleClick(QMouseEvent* event)
{
    if (!View() || !m_shapeGizmo)
        return false;
    if (m_points.empty() || !m_points.back().overlay)
        switchToNewLocalCS();
    TerrainOverlayConfig current;
    canvas()->getTerrainOverlay(m_overlayId, current);
    setBasePlacement(current);
    if (m_points.size() >= kOverlayPlacingMaxPoints) {
        finish();
        return true;
    }
    Vec3d hit;
    if (!hitTest(Vec2i(event->pos().x(), event->pos().y()), 1, &hit, nullptr))
        return false;
    createReferencePoint(hit);
    return true;
}

void TerrainOverlayPlacingTool::switchToNewLocalCS()
{
    TerrainOverlayConfig current;
    canvas()->getTerrainOverlay(m_overlayId, current);
    for (RefPoint& point : m_points)
        point.shapeId = -1;
    m_shapeGizmo->clearShapes();
    m_shapeGizmo->Hide();
    initLocalEditCS(current.position);
    // After the transformation each pair's points coincide.
    for (size_t i = 0; i + 1 < m_points.size(); i += 2)
        m_points[i].position = m_points[i + 1].position;
    newShapeGizmo();
    for (size_t i = 0; i < m_points.size(); ++i)
        m_points[i].shapeId = addPointShape(i);
}

bool TerrainOverlayPlacingTool::calculateCurrentTransformation(Vec3d& position, Mat<3, float>& matrix) const
{
    using namespace TerrainOverlayPlacement;
    const size_t count = m_points.size();
    if (count < 2)
        return false;
    position = m_basePosition + (m_points[1].position - m_points[0].position);
    matrix = m_baseMatrix;
    if (count < 4)
        return true;

    LocalCS modelCS(canvas() && canvas()->isGeocentric() ? LocalCS::Axes::EastNorthUp : LocalCS::Axes::World);
    modelCS.initialize(position);
    std::vector<Vec2f> overlayPlan, modelPlan;
    for (size_t k = 0; k + 1 < count; k += 2) {
        const Vec3f o = world2LocalEditCS(m_points[k].position);
        const Vec3d m = modelCS.world2LocalPoint(m_points[k + 1].position);
        overlayPlan.emplace_back(o.x, o.y);
        modelPlan.emplace_back(float(m.x), float(m.y));
    }
    PlanMatrix a, b;
    if (count == 6) {
        a = threePointMap(overlayPlan[0], overlayPlan[1], overlayPlan[2]);
        b = threePointMap(modelPlan[0], modelPlan[1], modelPlan[2]);
    } else if (count == 4) {
        a = twoPointMap(overlayPlan[0], overlayPlan[1]);
        b = twoPointMap(modelPlan[0], modelPlan[1]);
    }
    const PlanMatrix bInverse = inverse(b);
    if (isZero(bInverse) || !isFinite(a)) {
        Log::Add(Log::Info, L"Could not compute overlay transformation.", __FILE__, 618,
                 "kvon::TerrainOverlayPlacingTool::calculateCurrentTransformation");
        return false;
    }
    matrix = product(product(m_baseMatrix, a), bInverse);
    return true;
}

void TerrainOverlayPlacingTool::animate(double elapsed)
{
    if (View()) {
        updateGhost();
        updateLabels();
        updateShapes();
    }
    NavToolBase::animate(elapsed);
}

void TerrainOverlayPlacingTool::updateGhost()
{
    if (!m_overlayId.isValid())
        return;
    Vec3d position = m_basePosition;
    Mat<3, float> matrix = m_baseMatrix;
    if (!calculateCurrentTransformation(position, matrix))
        return;
    if (!canvas()->setTerrainOverlayPlacement(m_overlayId, position, matrix))
        Log::Add(Log::Error, L"Could not apply terrain overlay transformation.", __FILE__, 654,
                 "kvon::TerrainOverlayPlacingTool::updateGhost");
}

bool TerrainOverlayPlacingTool::pointVisible(size_t index) const
{
    if (m_mousePosition.x() < 0 || m_mousePosition.y() < 0)
        return false;
    const RefPoint& point = m_points[index];
    if (!point.overlay)
        return true;
    if (!m_points.back().overlay)
        return false; // the overlay moves under the model point
    return !(index + 1 < m_points.size() && m_points[index + 1].position == point.position);
}

void TerrainOverlayPlacingTool::updateShapes()
{
    if (!m_shapeGizmo || !canvas())
        return;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const RefPoint& point = m_points[i];
        if (point.shapeId == -1)
            continue;
        m_shapeGizmo->setShapeVisible(point.shapeId, pointVisible(i));
        float scale = GizmoScreenScale(*canvas(), m_shapeGizmo->viewPoint(), {point.position}) *
                      (float(kOverlayPlacingShapePixels) / 20.0f);
        if (!(scale > 0.0f))
            scale = 1.0f;
        const Vec3f local = world2LocalEditCS(point.position);
        Mat4f shape;
        shape(0, 0) = shape(1, 1) = shape(2, 2) = scale;
        shape(0, 3) = local.x;
        shape(1, 3) = local.y;
        shape(2, 3) = local.z;
        m_shapeGizmo->setShapeMatrix(point.shapeId, shape);
    }
}

void TerrainOverlayPlacingTool::updateLabels()
{
    if (m_points.empty() || !canvas())
        return;
    const bool liveOverlay = m_points.back().overlay;
    const char* prompt = !liveOverlay ? "Double click to select its equivalent in the model."
                         : m_points.size() == 1
                             ? "Double click to select a point within the overlay.\nThen double click to select its "
                               "equivalent in the model."
                             : "Double click to select one more reference point within the overlay.";
    if (!m_prompt)
        m_prompt = newLabel(QString());
    if (m_mousePosition.x() < 0 || m_mousePosition.y() < 0) {
        deleteLabel(m_prompt);
        return;
    }
    m_prompt->SetText(tr(prompt).toStdString());
    m_prompt->SetPosition(Vec3f(float(m_mousePosition.x() + 10), float(m_mousePosition.y() + 50), 0.0f));
    m_prompt->Show();

    std::vector<QPoint> placed;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const RefPoint& point = m_points[i];
        std::unique_ptr<TextGizmo>& label = m_pointLabels[i];
        if (!label)
            label = newLabel(QString::number(i / 2 + 1) + (point.overlay ? QString() : QStringLiteral("'")));
        if (!pointVisible(i)) {
            label->Hide();
            continue;
        }
        const Vec3d rounded(float(point.position.x), float(point.position.y), float(point.position.z));
        const Vec3d screen = canvas()->world2Screen(rounded);
        QPoint candidate(int(screen.x) + 10, int(screen.y) + 10);
        for (bool moved = true; moved;) {
            moved = false;
            for (const QPoint& other : placed) {
                const QPoint d = candidate - other;
                if (int(std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y())) < 21.213203) {
                    candidate += QPoint(15, -15);
                    moved = true;
                    break;
                }
            }
        }
        label->SetPosition(Vec3f(float(candidate.x()), float(candidate.y()), 0.0f));
        label->Show();
        placed.push_back(candidate);
    }
}

bool TerrainOverlayPlacingTool::OnKeyDown(QKeyEvent* event)
{
    if (!View())
        return false;
    switch (event->key()) {
    case Qt::Key_Escape: cancel(); break;
    case Qt::Key_Enter:
    case Qt::Key_Return: finish(); break;
    default: break;
    }
    return NavToolBase::OnKeyDown(event);
}

void TerrainOverlayPlacingTool::finish()
{
    KvonView* kvonView = View();
    if (m_overlayId.isValid() && kvonView && canvas()) {
        TerrainOverlayConfig current;
        canvas()->getTerrainOverlay(m_overlayId, current);
        Database* db = kvonView->Db();
        if (!TerrainOverlaySupport::UpdatePlacement(m_overlayId, current, db))
            KVON_LOG(Log::Error, "Cannot write the placement of terrain overlay " << m_overlayId.featureID);
        // The undo step and the change signal reach the document on its own
        // thread; the write above has already happened.
        QPointer<KvonDocument> document = kvonView->Document();
        const ClassFeatureID id = m_overlayId;
        if (document)
            QMetaObject::invokeMethod(
                document,
                [document, id] {
                    document->UndoCheckpoint(QStringLiteral("Transform Terrain Overlay"), UndoType_Default);
                    document->SignalFeatureChanged(id.classID, id.featureID);
                },
                Qt::QueuedConnection);
    }
    cleanup(false);
    Q_EMIT actionFinished(this);
    if (KvonApplication* app = KvonApplication::Instance())
        app->EnterEditMode();
}

void TerrainOverlayPlacingTool::cancel()
{
    cleanup(true);
    Q_EMIT actionCanceled(this);
    if (KvonApplication* app = KvonApplication::Instance())
        app->EnterEditMode();
}

void TerrainOverlayPlacingTool::cleanup(bool cancelled)
{
    deleteLabel(m_prompt);
    for (auto& label : m_pointLabels)
        deleteLabel(label);
    ICanvas* target = canvas();
    if (!m_overlayId.isValid() || !target || !View())
        return;
    TerrainOverlaySupport support(View()->Db(), {});
    bool visible = true;
    int priority = 0;
    support.getVisibility(m_overlayId, visible);
    support.getRenderPriority(m_overlayId, priority);
    target->setTerrainOverlayVisible(m_overlayId, visible);
    target->setTerrainOverlayRenderPriority(m_overlayId, priority);
    target->setTerrainOverlayOpacity(m_overlayId, m_savedConfig.opacity);
    if (cancelled)
        target->setTerrainOverlayPlacement(m_overlayId, m_savedConfig.position, m_savedConfig.matrix);
}

} // namespace kvon
