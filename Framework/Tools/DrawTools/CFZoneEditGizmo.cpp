#include "CFZoneEditGizmo.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/CFGripGlyphCylinder.h>
#include <Framework/Tools/DrawTools/CFStationGripGizmo.h>
#include <Framework/Tools/DrawTools/CFTransitionValidator.h>
#include <Framework/Tools/DrawTools/ContextMenuCFZone.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PickerRoadWidths.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/TransitionKey.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace kvon {

using IC = AppLayer::InteractionContext;

CFZoneEditGizmo::CFZoneEditGizmo(DrawToolBase* tool, const LocalCS* localCS, const ObjectInfo& picked,
                                 const int* editMode)
    : QObject(nullptr)
    , CFTransitionEditGizmo(tool, localCS, picked)
    , m_editMode(editMode ? *editMode : 0)
{
    if (m_editMode >= 1 && m_editMode <= 4)
        m_property = IC::GetEditModePropertyName(IC::eEditMode(m_editMode));
    if (IC* ic = context())
        m_zoneConnections += ic->RoadSubSelectionChanged.connect([this] {
            clearZoneHighlight();
            refreshSelection();
        });
    refresh();

    std::wstring style;
    int forward = 1, backward = 1;
    const auto road = roadModel();
    if (const auto editor = road ? road->zoneEditor() : nullptr)
        editor->defaultValues(style, forward, backward);
    if (m_editMode == IC::eEditStyle)
        m_defaultLabel = style;
    else if (m_editMode == IC::eEditLanesForward)
        m_defaultLabel = std::to_wstring(forward);
    else if (m_editMode == IC::eEditLanesBackward)
        m_defaultLabel = std::to_wstring(backward);
    else
        m_defaultLabel = QCoreApplication::translate("kvon::CFZoneEditGizmo", "<unknown>").toStdWString();
    clearZoneHighlight();
    refreshSelection();
}

CFZoneEditGizmo::~CFZoneEditGizmo()
{
    signals::disconnect_all(m_zoneConnections, true);
    deleteLabels();
    if (m_selectedZone != -1 && !m_transitionEdited) {
        m_selectedZone = -1;
        if (IC* ic = context())
            ic->setZoneSelectionIndex(-1);
    }
}

void CFZoneEditGizmo::buildGrips(const BBox<2, double>*, int)
{
    const auto road = roadModel();
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!reader || m_property.empty())
        return;
    const std::vector<Transitions::TransitionKey> keys = reader->transitionKeys(m_property);
    if (keys.empty())
        return;
    const int cap = m_editMode == IC::eEditLanesForward ? 1 : m_editMode == IC::eEditLanesBackward ? 2 : 0;
    auto glyph = std::make_shared<CFGripGlyphCylinder>(true, 2, cap, CFGripGlyph::kDefaultSize,
                                                       CFGripGlyph::kDefaultSize * 0.3f, CFGripGlyph::defaultColour());
    auto validator = std::make_shared<CFTransitionValidator>(20.0);
    for (const Transitions::TransitionKey& key : keys) {
        Vec3d point;
        if (!reader->transitionPoint(key, point))
            continue;
        grips().add(std::make_shared<CFStationGripGizmo<Transitions::TransitionKey>>(
                        key, tool(), tool() ? tool()->localEditCS() : nullptr, short(featureInfo().classID()), road,
                        glyph, validator),
                    this);
    }
}

void CFZoneEditGizmo::clearSelectedZone()
{
    m_selectedZone = -1;
    for (int* shape : {&m_selectedOutlineShape, &m_selectedFillShape}) {
        if (*shape != -1)
            removeShape(*shape);
        *shape = -1;
    }
}

bool CFZoneEditGizmo::zoneBand(double start, double end, std::vector<Vec3d>& sideA, std::vector<Vec3d>& sideB) const
{
    sideA.clear();
    sideB.clear();
    const auto road = constRoadModel();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    const auto solver = MakeRoadWidthSolver(road);
    if (!horizontal || !solver || !tool() || end <= start)
        return false;
    // Both sides at stations along the zone, as wide as the road is there
    // (its lane zones change it), lifted over the markup.
    const int steps = std::max(1, std::min(64, int((end - start) / 2.0)));
    for (int i = 0; i <= steps; ++i) {
        const double station = start + (end - start) * i / steps;
        Vec3d p;
        ModelCore::HorizLocation at;
        double left = 0.0, right = 0.0;
        if (!horizontal->getPointAtStation(station, p) || !horizontal->getGeomDataNearPoint(p, at)
            || !solver->getRoadWidths(station, left, right))
            continue;
        // The lanes forward run right of the line, those backward left of it.
        if (m_editMode == IC::eEditLanesForward)
            left = 0.0;
        else if (m_editMode == IC::eEditLanesBackward)
            right = 0.0;
        const Vec3d n(at.direction.y, -at.direction.x, 0.0);
        const double lift = PlaygroundGenerator::markupHeighOffset();
        sideA.push_back(tool()->world2LocalEditCS_D(p + n * left) + Vec3d(0.0, 0.0, lift));
        sideB.push_back(tool()->world2LocalEditCS_D(p + n * right) + Vec3d(0.0, 0.0, lift));
    }
    return sideA.size() >= 2;
}

void CFZoneEditGizmo::drawSelectedZone(double start, double end)
{
    std::vector<Vec3d> sideA, sideB;
    if (!zoneBand(start, end, sideA, sideB))
        return;
    m_selectedOutlineShape = addBandOutline(sideA, sideB, outlineColour(), outlineWidth());
    m_selectedFillShape = addBandFill(sideA, sideB, fillColour());
}

void CFZoneEditGizmo::drawHoveredZone(double start, double end)
{
    std::vector<Vec3d> sideA, sideB;
    if (!zoneBand(start, end, sideA, sideB))
        return;
    m_hoverShape = addBandOutline(sideA, sideB, outlineColour(), outlineWidth());
    m_hoverStart = start;
    m_hoverEnd = end;
}

float CFZoneEditGizmo::screenScale() const
{
    DrawToolBase* owner = tool();
    KvonView* view = owner ? owner->View() : nullptr;
    PlaygroundGenerator* playground = owner ? owner->Gen() : nullptr;
    if (!view || !playground)
        return 0.0f;
    // The view's target, the middle of its three points.
    GeometryBuffer target(1, GeometryBuffer::Dim_XYZ, false);
    target.SetGeometryType(GeometryBuffer::GT_Point);
    target.MoveTo(owner->world2LocalEditCS_D(view->getCurrentView().target));
    return playground->ComputeGizmoScreenScale(target);
}

float CFZoneEditGizmo::outlineWidth() const
{
    // Three pixels wide at the scale last seen.
    return m_lastScale > 0.0f ? m_lastScale * 3.0f / 20.0f : 0.1f;
}

void CFZoneEditGizmo::updateOutlineScale()
{
    const float scale = screenScale();
    if (scale <= 0.0f || std::abs(scale - m_lastScale) <= 0.05f * m_lastScale)
        return;
    m_lastScale = scale;
    if (m_hoverShape != -1) {
        const int zone = m_hoveredZone;
        const double start = m_hoverStart, end = m_hoverEnd;
        clearHoveredZone();
        drawHoveredZone(start, end);
        m_hoveredZone = zone;
    }
    if (m_selectedOutlineShape != -1) {
        const bool edited = m_transitionEdited;
        refreshSelection();
        m_transitionEdited = edited || m_transitionEdited;
    }
}

int CFZoneEditGizmo::addBandOutline(const std::vector<Vec3d>& sideA, const std::vector<Vec3d>& sideB,
                                    const Color& colour, float width)
{
    if (sideA.size() < 2 || sideB.size() < 2)
        return -1;
    GeometryBuffer outline(int(sideA.size() + sideB.size() + 1), GeometryBuffer::Dim_XYZ, false);
    outline.SetGeometryType(GeometryBuffer::GT_Polygon);
    outline.MoveTo(sideA.front());
    for (std::size_t i = 1; i < sideA.size(); ++i)
        outline.LineTo(sideA[i]);
    for (std::size_t i = sideB.size(); i-- > 0;)
        outline.LineTo(sideB[i]);
    auto lines = std::make_shared<SceneGraph>();
    lines->addShape(SimpleShapes::CreateOutlines(outline, colour, width));
    return addShape(lines, 1, std::string());
}

int CFZoneEditGizmo::addBandFill(const std::vector<Vec3d>& sideA, const std::vector<Vec3d>& sideB, const Color& colour)
{
    const std::size_t n = std::min(sideA.size(), sideB.size());
    if (n < 2)
        return -1;
    std::vector<Vec3f> triangles;
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (const Vec3d& v : {sideA[i], sideB[i], sideA[i + 1], sideA[i + 1], sideB[i], sideB[i + 1]})
            triangles.emplace_back(float(v.x), float(v.y), float(v.z));
    auto fill = std::make_shared<SceneGraph>();
    fill->addShape(SimpleShapes::CreateTriangles(triangles, colour, 0));
    return addShape(fill, 1, std::string());
}

void CFZoneEditGizmo::clearHoveredZone()
{
    m_hoveredZone = -1;
    if (m_hoverShape != -1)
        removeShape(m_hoverShape);
    m_hoverShape = -1;
}

bool CFZoneEditGizmo::OnMousePosition(const MouseEvent& event)
{
    if (CFTransitionEditGizmo::OnMousePosition(event))
        return true;
    const auto road = constRoadModel();
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!reader || m_property.empty() || m_editMode == IC::eEditRoadsideGrading)
        return false;
    Vec3d model;
    const int64_t zone = roadPointAt(event.x, event.y, model) ? reader->zoneIndexAtPoint(m_property, model) : -1;
    double start = 0.0, end = 0.0;
    // The selected zone has its own outline: only another one is outlined.
    if (zone < 0 || zone == m_selectedZone || !reader->zoneStationRange(m_property, zone, start, end)) {
        clearHoveredZone();
        return false;
    }
    if (zone != m_hoveredZone) {
        clearHoveredZone();
        drawHoveredZone(start, end);
        m_hoveredZone = int(zone);
    }
    return false;
}

QString CFZoneEditGizmo::zoneValueText(int64_t index) const
{
    const auto road = constRoadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    Dom value;
    if (editor && index >= 0 && editor->getZoneValue(m_property, index, value)) {
        if (value.isString()) {
            std::wstring name = QString::fromStdString(value.asString()).toStdWString();
            if (m_editMode == IC::eEditStyle)
                IC::parseStyleName(name);
            if (!name.empty())
                return QString::fromStdWString(name);
        } else if (value.isNumber()) {
            return QString::number(value.asInt());
        }
    }
    return QString::fromStdWString(m_defaultLabel);
}

void CFZoneEditGizmo::deleteLabels()
{
    for (QPointer<Label2D>& label : m_labels)
        delete label.data();
    m_labels.clear();
}

void CFZoneEditGizmo::updateLabels()
{
    DrawToolBase* owner = tool();
    const auto road = constRoadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    const auto reader = road ? road->zoneReader() : nullptr;
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    auto* grip = dynamic_cast<CFStationGripGizmo<Transitions::TransitionKey>*>(activeGrip().get());
    if (!owner || !owner->ShowLabels() || !editor || !reader || !grip || !context() || !owner->View()) {
        deleteLabels();
        return;
    }
    const Transitions::TransitionKey& key = grip->key();
    Transitions::TransitionKey other;
    Vec3d p;
    if (!reader->transitionPoint(key, p))
        return;
    Vec<3, float> sp, sq;
    ModelCore::HorizLocation at;
    if (!owner->WorldToScreen(p, sp))
        return;
    while (m_labels.size() < 2) {
        auto* label = new Label2D(owner->View(), QString(), 14.5f, 0, 0, true);
        label->setObjectName(QStringLiteral("zoneValueLabel"));
        m_labels.emplace_back(label);
    }
    m_labels[0]->setText(editor->pairedKey(key, other) ? zoneValueText(editor->zoneIndexOfKey(other))
                                                        : QString::fromStdWString(m_defaultLabel),
                         14.5f);
    m_labels[1]->setText(zoneValueText(editor->zoneIndexOfKey(key)), 14.5f);
    // Either side of the transition along the road, 120 pixels out.
    if (!horizontal || !horizontal->getGeomDataNearPoint(p, at)
        || !owner->WorldToScreen(p + Vec3d(at.direction.x, at.direction.y, 0.0), sq))
        return;
    double ux = sq.x - sp.x, uy = sq.y - sp.y, uz = sq.z - sp.z;
    const double length = std::sqrt(ux * ux + uy * uy + uz * uz);
    if (length <= 0.0)
        return;
    ux /= length;
    uy /= length;
    uz /= length;
    const double m = 120.0 * ux, k = 120.0 * uy;
    const double h = std::abs(k) / std::sqrt(m * m + k * k + uz * uz);
    const double w0 = m_labels[0]->width(), w1 = m_labels[1]->width();
    if (m >= 0.0) {
        m_labels[1]->setPosition(int(sp.x + m - w1 * h / 2.0), int(sp.y + k));
        m_labels[0]->setPosition(int(sp.x - m - w0 + w0 * h / 2.0), int(sp.y - k));
    } else {
        m_labels[1]->setPosition(int(sp.x + m - w1 + w1 * h / 2.0), int(sp.y + k));
        m_labels[0]->setPosition(int(sp.x - m - w0 * h / 2.0), int(sp.y - k));
    }
    for (QPointer<Label2D>& label : m_labels)
        label->setVisible(true);
}

void CFZoneEditGizmo::clearZoneHighlight()
{
    clearSelectedZone();
    clearHoveredZone();
}

void CFZoneEditGizmo::refreshSelection()
{
    IC* ic = context();
    const auto road = roadModel();
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!ic || !reader || m_property.empty() || m_editMode == IC::eEditRoadsideGrading)
        return;
    int64_t index = ic->getZoneSelectionIndex();
    if (index != -1) {
        const int64_t count = reader->zoneCount(m_property);
        if (index >= count) {
            index = count - 1;
            ic->setZoneSelectionIndex(index);
        }
    }
    double start = 0.0, end = 0.0;
    clearSelectedZone();
    if (index >= 0 && reader->zoneStationRange(m_property, index, start, end)) {
        m_selectedZone = int(index);
        drawSelectedZone(start, end);
    }
    // A shown selection concerns the edit: the gizmo that replaces this one
    // after a commit keeps it.
    if (m_selectedZone != -1)
        setTransitionEdited(true);
}

void CFZoneEditGizmo::commitAndRefresh()
{
    if (m_transitionEdited)
        if (IC* ic = context())
            ic->setTransitionEdit(true);
    commitEdit(true);
    refreshSelection();
}

bool CFZoneEditGizmo::deleteSelectedZone()
{
    const auto road = roadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    const auto reader = road ? road->zoneReader() : nullptr;
    IC* ic = context();
    if (!editor || !reader || !ic)
        return false;
    const int64_t index = ic->getZoneSelectionIndex();
    if (index == -1 || !ic->isZoneEditMode(IC::eEditMode(m_editMode)))
        return false;
    const std::wstring property = IC::GetEditModePropertyName(IC::eEditMode(m_editMode));
    if (!editor->deleteZone(property, index))
        return false;
    ic->setZoneSelectionIndex(std::min(index, reader->zoneCount(property) - 1));
    commitEdit(true);
    refreshSelection();
    return true;
}

bool CFZoneEditGizmo::chooseStyle(Dom& value)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    if (!doc)
        return false;
    const QString name = doc->GetStylesWrapper().chooseStyle(ClassType_Road, QString(), QString(), nullptr);
    if (name.isEmpty())
        return false;
    value = Dom(name.toStdString());
    return true;
}

bool CFZoneEditGizmo::replaceZoneStyle()
{
    const auto road = roadModel();
    const auto editor = road ? road->zoneEditor() : nullptr;
    IC* ic = context();
    KvonApplication* app = KvonApplication::Instance();
    if (!editor || !ic || !app || !app->ActiveDocument())
        return false;
    Dom name;
    if (!chooseStyle(name) || ic->getZoneSelectionIndex() == -1)
        return false;
    if (!editor->setZoneValue(CityFeature::_ManualStyle(), ic->getZoneSelectionIndex(), name))
        return false;
    commitEdit(true);
    refreshSelection();
    return true;
}

bool CFZoneEditGizmo::onDeleteKey()
{
    if (deleteSelectedZone()) {
        const wchar_t* command = m_editMode == IC::eEditStyle ? L"DEL_Key_DeleteStyleZone"
                                                               : L"DEL_Key_DeleteLaneZone";
        Analytics::CommonCommandInvoked(command, Analytics::Waypoint(), 0);
    }
    return CFTransitionEditGizmo::onDeleteKey();
}

bool CFZoneEditGizmo::roadPointAt(float x, float y, Vec3d& model) const
{
    DrawToolBase* owner = tool();
    KvonView* view = owner ? owner->View() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    ObjectInfo object;
    if (!owner || !db || !owner->hitTest(Vec<2, int>(int(x), int(y)), -1, &model, &object))
        return false;
    if (object.classFeatureID() == featureInfo().classFeatureID())
        return true;
    // The zone's own outlines and fill lie over the road: a hit on them is
    // on the road there.
    for (const int shape : {m_hoverShape, m_selectedOutlineShape, m_selectedFillShape})
        if (shape != -1 && object.classFeatureID() == shapeSelectionID(shape).classFeatureID())
            return true;
    ObjectInfo definition;
    return TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, object, definition)
        && definition.classFeatureID() == featureInfo().classFeatureID();
}

bool CFZoneEditGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (event.button == Qt::RightButton)
        return false;
    m_pressedOnRoad = false;
    const bool result = CFTransitionEditGizmo::OnMouseButtonDown(event);
    if (activeGrip())
        return result;
    Vec3d model;
    m_pressedOnRoad = roadPointAt(event.x, event.y, model);
    m_pressX = event.x;
    m_pressY = event.y;
    return m_pressedOnRoad || result;
}

bool CFZoneEditGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (CFTransitionEditGizmo::OnMouseButtonUp(event))
        return true;
    IC* ic = context();
    if (!ic)
        return false;
    const bool wasOnRoad = m_pressedOnRoad;
    m_pressedOnRoad = false;
    Vec3d model;
    if (!wasOnRoad || CFGripGizmoBase::isDrag(m_pressX, m_pressY, event.x, event.y)
        || !roadPointAt(event.x, event.y, model))
        return false;
    // The road model answers in model coordinates.
    ic->setRoadSubselection(model, nullptr);
    return true;
}

bool CFZoneEditGizmo::ShowContextMenu(QMouseEvent* event)
{
    const auto road = roadModel();
    if (!tool() || !road || !event)
        return false;
    ContextMenuCFZone menu(tool(), road, event);
    menu.exec(event->globalPos());
    return true;
}

} // namespace kvon
