#include "ConstrainedMultiStationPickerTool.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>
#include <Framework/Tools/DrawTools/StationPickerColors.h>
#include <Framework/Tools/DrawTools/StationPickerGizmo.h>
#include <Framework/Tools/DrawTools/StationPickerToolBaseWithMTB.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelEvaluationEngine/RightOfWayGeometry.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace kvon {

namespace {

QString multiPickerText(const char* text)
{
    return QCoreApplication::translate("kvon::ConstrainedMultiStationPickerTool", text);
}

std::shared_ptr<ModelCore::IRoadModel> multiPickerRoad(const ClassFeatureID& road)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    KvonDocument* document = view ? view->Document() : nullptr;
    return document ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(
                          document->sessionHandler(), road)
                    : nullptr;
}

// A location no closer than this to either end of its alignment.
constexpr double kMultiPickerEndMargin = 0.001;

} // namespace

ConstrainedMultiStationPickerTool::ConstrainedMultiStationPickerTool(const std::vector<ClassFeatureID>& roads,
                                                                     const LocalCSTransforms* transforms,
                                                                     QObject* parent)
    : NavToolBase(parent), m_transforms(transforms), m_roads(roads)
{
    KvonApplication* app = KvonApplication::Instance();
    m_view = app ? app->ActiveDocumentView() : nullptr;
    m_gizmo = std::make_shared<StationPickerGizmo>(m_view ? m_view->canvas() : nullptr, transforms);
    setupToolBar();
}

ConstrainedMultiStationPickerTool::~ConstrainedMultiStationPickerTool()
{
    m_highlight.clear(m_view ? m_view->canvas() : nullptr);
    m_gizmo->Hide();
    delete m_toolBar.data();
}

bool ConstrainedMultiStationPickerTool::setupToolBar()
{
    if (m_toolBar)
        return false;
    m_toolBar = ui::StationPickerToolBaseWithMTB::CreateStationToolBar(
        this, m_view, QStringLiteral("SplitROWMTB"), multiPickerText("Station:"), m_stationEdit);
    m_lastToolBarPos = Vec2i(0, 0);
    m_stationEdit->installEventFilter(this);
    return true;
}

void ConstrainedMultiStationPickerTool::setBoundingGeometry(const std::shared_ptr<GeometryBuffer>& geometry)
{
    if (!m_transforms)
        return;
    if (!geometry) {
        m_boundingGeometry.reset();
        return;
    }
    auto local = std::make_shared<GeometryBuffer>(*geometry);
    for (size_t k = 0; k < local->point_count(); ++k)
        local->SetPoint(k, m_transforms->world2LocalPoint(local->GetPoint(k)));
    m_boundingGeometry = local;
}

void ConstrainedMultiStationPickerTool::setBoundingAsset(const ClassFeatureID& asset)
{
    m_boundingAsset = asset;
    m_rightOfWay.reset();
    m_rightOfWayRead = false;
}

bool ConstrainedMultiStationPickerTool::rightOfWayCut(const Vec3d& point, const Vec2d& n, Vec3d& a, Vec3d& b)
{
    if (!m_boundingAsset.isValid())
        return false;
    if (!m_rightOfWayRead) {
        m_rightOfWayRead = true;
        KvonApplication* app = KvonApplication::Instance();
        KvonView* view = app ? app->ActiveDocumentView() : nullptr;
        Database* db = view ? view->Db() : nullptr;
        GeometryBuffer footprint;
        DatabaseTable row(db, m_boundingAsset.classID);
        // The right of way is a land feature of its class type here.
        if (db && db->GetClassType(m_boundingAsset.classID) == ClassType_RightOfWay
            && row.queryID(m_boundingAsset.featureID) && row.getGeometryBuffer(footprint)) {
            auto geometry = std::make_shared<RightOfWayGeometry>(footprint);
            if (!geometry->isEmpty())
                m_rightOfWay = std::move(geometry);
        }
    }
    Vec2d from, to;
    if (!m_rightOfWay || !m_rightOfWay->cutLine(Vec2d(point.x, point.y), n, from, to))
        return false;
    a = Vec3d(from.x, from.y, point.z);
    b = Vec3d(to.x, to.y, point.z);
    return true;
}

void ConstrainedMultiStationPickerTool::setGizmoWidth(double left, double right)
{
    m_widthLeft = left;
    m_widthRight = right;
}

void ConstrainedMultiStationPickerTool::setTrackerColor(const std::array<float, 4>& color)
{
    m_gizmo->trackerColor = color;
}

void ConstrainedMultiStationPickerTool::setTrackerShape(int shape)
{
    m_gizmo->trackerShape = shape;
}

bool ConstrainedMultiStationPickerTool::pointInBounds(const Vec3d& model) const
{
    if (!m_boundingGeometry)
        return true;
    if (!m_transforms)
        return false;
    const Vec3d local = m_transforms->world2LocalPoint(model);
    return m_boundingGeometry->PointInPolygon(local.x, local.y);
}

bool ConstrainedMultiStationPickerTool::getPickedPoints(std::vector<PickedPoint>& points) const
{
    for (const PickedLocation& picked : m_pickedLocations)
        points.emplace_back(picked.road, picked.location.offset, picked.location.point,
                            Vec2d(picked.location.direction.x, picked.location.direction.y));
    return !points.empty();
}

void ConstrainedMultiStationPickerTool::updateCurrentPoint(const Vec3d& world)
{
    if (!m_transforms)
        return;
    if (m_stationEdit)
        m_stationEdit->setValid(true);
    double bestOffset = std::numeric_limits<double>::max();
    ClassFeatureID bestRoad;
    ModelCore::HorizLocation best;
    std::shared_ptr<GeometryBuffer> bestOutline;
    for (const ClassFeatureID& id : m_roads) {
        const auto road = multiPickerRoad(id);
        const auto info = road ? road->horizontalGeometry() : nullptr;
        ModelCore::HorizLocation location;
        // The horizontal geometry answers in model coordinates, which a
        // scene drawn in the model's own coordinates shares with the world.
        if (!info || !info->getGeomDataNearPoint(world, location))
            continue;
        const double along = location.station - info->getStartStation();
        if (along <= kMultiPickerEndMargin || along >= info->getLength() - kMultiPickerEndMargin
            || std::abs(location.offset) >= bestOffset)
            continue;
        // The road's own elevation, as for a typed station: the hit may be
        // terrain beside the road.
        Vec3d centre;
        location.point.z = road->centrelinePoint(location.station, centre) ? centre.z : world.z;
        if (!pointInBounds(location.point))
            continue;
        auto outline = road->getStationRangeGeometry(info->getStartStation(), info->getEndStation(), 0);
        if (!outline)
            continue;
        bestRoad = id;
        best = location;
        bestOutline = outline;
        bestOffset = std::abs(location.offset);
    }
    m_hasLocation = bestRoad.isValid();
    if (!m_hasLocation)
        return;
    m_currentLocation = best;
    if (!(bestRoad == m_currentRoad)) {
        GeometryBuffer local(*bestOutline);
        for (size_t k = 0; k < local.point_count(); ++k)
            local.SetPoint(k, m_transforms->world2LocalPoint(local.GetPoint(k)));
        setReferencedAssetGeometry(local);
    }
    m_currentRoad = bestRoad;
}

void ConstrainedMultiStationPickerTool::updateCurrentPoint(double station)
{
    const auto road = multiPickerRoad(m_currentRoad);
    const auto info = road ? road->horizontalGeometry() : nullptr;
    if (!info)
        return;
    Vec3d point;
    ModelCore::HorizLocation location;
    if (info->getPointAtStation(station, point) && info->getGeomDataNearPoint(point, location)) {
        Vec3d centre;
        location.point.z = road->centrelinePoint(station, centre) ? centre.z : 0.0;
        location.station = station;
        if (pointInBounds(location.point)) {
            if (m_stationEdit)
                m_stationEdit->setValid(true);
            m_hasLocation = true;
            m_currentLocation = location;
            return;
        }
    }
    if (m_stationEdit)
        m_stationEdit->setValid(false, multiPickerText("Inavlid Station"));
    m_hasLocation = false;
}

std::vector<Vec3d> ConstrainedMultiStationPickerTool::crossLine()
{
    Vec3d& t = m_currentLocation.direction;
    const double length = std::hypot(t.x, t.y);
    if (length > 0.0)
        t = Vec3d(t.x / length, t.y / length, 0.0);
    if (!m_transforms)
        return {};
    Vec3d a, b;
    if (rightOfWayCut(m_currentLocation.point, Vec2d(t.y, -t.x), a, b)) {
        // The cut, longer by a quarter of its plan length at either end.
        a = m_transforms->world2LocalPoint(a);
        b = m_transforms->world2LocalPoint(b);
        const Vec3d ba = a - b;
        const double plan = std::hypot(ba.x, ba.y), length = ba.length();
        if (length > 0.0) {
            const Vec3d u = ba * (1.0 / length);
            return {a + u * (plan / 4.0), b - u * (plan / 4.0)};
        }
    }
    const Vec3d p = m_transforms->world2LocalPoint(m_currentLocation.point);
    return StationPickerCrossLine(p, Vec2d(t.x, t.y), m_widthLeft, m_widthRight);
}

void ConstrainedMultiStationPickerTool::updateTracker()
{
    StationLineSet set;
    if (m_hasLocation)
        set.trackerLine = crossLine();
    m_gizmo->setLineSet(set);
    m_gizmo->Show();
}

bool ConstrainedMultiStationPickerTool::ensureStationMarks()
{
    if (!m_stationMarks && m_view && m_view->canvas()) {
        m_stationMarks = std::make_unique<Gizmo3D>(m_view->canvas(), m_transforms, Vec3f(0, 0, 0), true, 0);
        m_stationMarks->setAutoHighlightEnabled(false);
    }
    return m_stationMarks != nullptr;
}

void ConstrainedMultiStationPickerTool::onStationSelected()
{
    m_pickedLocations.push_back({m_currentRoad, m_currentLocation});
    if (!ensureStationMarks())
        return;
    const std::vector<Vec3d> line = crossLine();
    if (line.size() != 2)
        return;
    GeometryBuffer mark(8, GeometryBuffer::Dim_XYZ, false);
    mark.MoveTo(line[0]);
    mark.LineTo(line[1]);
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateOutlines(mark, Color(0, 0, 0, 255), 0.3f));
    m_stationMarks->addShape(graph, 0, std::string());
    m_stationMarks->Show();
}

void ConstrainedMultiStationPickerTool::setReferencedAssetGeometry(const GeometryBuffer& outline)
{
    ++m_outlineUpdates;
    if (m_outlineShapeId != -1 && m_stationMarks)
        m_stationMarks->removeShape(m_outlineShapeId);
    m_outlineShapeId = -1;
    if (!ensureStationMarks() || outline.point_count() == 0)
        return;
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateOutlines(outline, Color(0, 0, 0, 255), 1.5f));
    m_outlineShapeId = m_stationMarks->addShape(graph, 0, std::string());
    m_stationMarks->Show();
}

void ConstrainedMultiStationPickerTool::updatePosition(QMouseEvent* event)
{
    if (m_stationEdit)
        m_stationEdit->setReadOnly(false);
    m_hasLocation = false;
    const Vec2i at(event->x(), event->y());
    ObjectInfo element;
    if (!hitTest(at, 2, nullptr, &element))
        element = ObjectInfo();
    m_highlight.update(canvas(), element, StationPickerColors::CurrentStation);
    Vec3d world;
    if (hitTest(at, 1, &world, nullptr)) {
        updateCurrentPoint(world);
        updateTracker();
        updateToolBar(at);
    }
    QLabel* label = helpLabel();
    if (!label)
        return;
    if (m_hasLocation) {
        label->hide();
        return;
    }
    ShowPickPrompt(label, multiPickerText("Invalid point"), 14.5);
    label->move(at.x + label->height(), at.y - label->height());
}

void ConstrainedMultiStationPickerTool::updateToolBar(const Vec2i& screen)
{
    if (!m_toolBar || !m_stationEdit || !m_hasLocation)
        return;
    updateToolBarPos(screen);
    m_stationEdit->setValue(m_currentLocation.station);
}

void ConstrainedMultiStationPickerTool::updateToolBarPos(const Vec2i& screen)
{
    const Vec2i pos(int(screen.x - m_toolBar->width() * 0.5), int(screen.y - m_toolBar->height() * 2.0));
    if (pos.x == m_lastToolBarPos.x && pos.y == m_lastToolBarPos.y)
        return;
    m_toolBar->setScreenPos(pos.x, pos.y, true);
    m_lastToolBarPos = pos;
}

void ConstrainedMultiStationPickerTool::updateStation()
{
    m_editFinished = 0;
    // Any station the edit reads is taken, 0 included.
    const double station = m_stationEdit ? m_stationEdit->getValue() : std::nan("");
    if (!std::isnan(station)) {
        updateCurrentPoint(station);
        if (m_hasLocation)
            updateTracker();
    }
    if (QLabel* label = helpLabel()) {
        ShowPickPrompt(label,
                       m_hasLocation ? PropertyFormatStringUtils::getConvertedAndFormattedStation(
                                           m_currentLocation.station, false, false)
                                     : multiPickerText("Invalid point"),
                       14.5);
    }
}

void ConstrainedMultiStationPickerTool::onEditingFinished()
{
    m_editFinished = 1;
    if (m_hasLocation)
        onStationSelected();
}

bool ConstrainedMultiStationPickerTool::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stationEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The first Return adds the typed station, a second one finishes.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_editFinished == 1) {
            m_editFinished = 0;
            Q_EMIT pickFinished();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Q_EMIT actionCanceled(this);
            return true;
        }
    }
    return NavToolBase::eventFilter(watched, event);
}

void ConstrainedMultiStationPickerTool::becameActive()
{
    NavToolBase::becameActive();
    if (m_stationEdit)
        m_stationEdit->setReadOnly(false);
    if (m_toolBar)
        m_toolBar->focus(true);
}

void ConstrainedMultiStationPickerTool::showHelp()
{
    QLabel* label = helpLabel();
    if (!label)
        return;
    ShowPickPrompt(label, multiPickerText("Select stations on the road..."), 17.0);
    if (QWidget* parent = label->parentWidget())
        label->move(parent->width() / 2 - label->width() / 2, parent->height() / 2 - label->height() / 2);
}

std::vector<Gizmo*> ConstrainedMultiStationPickerTool::AllGizmos() const
{
    std::vector<Gizmo*> gizmos = NavToolBase::AllGizmos();
    gizmos.push_back(m_gizmo.get());
    if (m_stationMarks)
        gizmos.push_back(m_stationMarks.get());
    return gizmos;
}

bool ConstrainedMultiStationPickerTool::OnKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: Q_EMIT actionCanceled(this); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: Q_EMIT actionFinished(this); return true;
    default: return NavToolBase::OnKeyDown(event);
    }
}

bool ConstrainedMultiStationPickerTool::OnMouseButtonDown(QMouseEvent* event)
{
    m_mousePressed = true;
    return NavToolBase::OnMouseButtonDown(event);
}

bool ConstrainedMultiStationPickerTool::OnMouseButtonDoubleClick(QMouseEvent*)
{
    Q_EMIT pickFinished();
    return true;
}

bool ConstrainedMultiStationPickerTool::OnMousePosition(QMouseEvent* event)
{
    if (m_mousePressed) {
        m_mouseDragged = true;
        return NavToolBase::OnMousePosition(event);
    }
    updatePosition(event);
    return true;
}

bool ConstrainedMultiStationPickerTool::OnMouseButtonUp(QMouseEvent* event)
{
    if (!m_mouseDragged && m_hasLocation && event->button() == Qt::LeftButton) {
        onStationSelected();
        if (m_toolBar)
            m_toolBar->focus(true);
    } else if (m_mouseDragged) {
        updatePosition(event);
    }
    m_mousePressed = false;
    m_mouseDragged = false;
    return true;
}

} // namespace kvon
