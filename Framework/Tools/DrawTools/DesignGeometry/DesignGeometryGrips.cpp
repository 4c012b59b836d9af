/*
 * Builds the draggable grips for a design geometry's control points and runs them as one gizmo.
 * addGrips() turns point ids and kinds into grips through MakeGrip(), which picks shape,
 * behaviour, colour and toolbar edits by kind. Mouse and key input goes mainly to the one current
 * grip, chosen on button down and kept in m_currentGrip. Moves, geometry changes and view changes
 * end in updateGrips(), which places all grips at a common screen scale. Signals from the
 * interaction context are filtered by feature id, so a set with a featurizer follows only its own
 * feature.
 */
#include "DesignGeometryGrips.h"

#include "DesignGeometryGesture.h"
#include <Framework/Tools/DrawTools/GizmoDomChildren.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include "ConstraintGeometryGripGizmo.h"
#include "ConstraintGripBehaviorOriginal.h"
#include "ArrowishGripShape.h"
#include "ConstraintGripArcEndBehavior.h"
#include "ConstraintGripArcStartBehavior.h"
#include "ConstraintGripShape.h"
#include "CylinderGripShape.h"
#include "HConstraintLengthMtbEdit.h"
#include "HCurveRadiusMtbEdit.h"
#include "PIGripGizmo.h"
#include "PVIGizmo.h"
#include "StationElevationForVCurveLengthMtbEdit.h"
#include "VCurveLengthMtbEdit.h"
#include "XyMtbEdit.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace kvon {

namespace {

// Gives the digit's value, such as 14 for 'e' or 'E', and -1 for anything else, which
// parseGripColor() takes as a malformed colour.
int dggHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The parse result is dropped, so a malformed literal in the table would show up as a
// default-constructed Color and not as an error.
Color dggTableColor(const char* text)
{
    Color color;
    DesignGeometryGrips::parseGripColor(text, color);
    return color;
}

const float dggNaN = std::numeric_limits<float>::quiet_NaN();

// Kinds of control point the core has that get a plain grip.
bool dggIsPlainKind(DesignGeometry::eGripType type)
{
    // Both callers ask this from the default branch of their switch, so a kind with a case of its
    // own does not get here. The ranges have gaps: 8 and 1005 are plain, 11 and 1002 are not. A
    // kind added here gains both the plain colour and a grip.
    const int value = int(type);
    return (value >= 7 && value <= 10) || (value >= 13 && value <= 15) || value == 1000 || value == 1001
           || (value >= 1004 && value <= 1007) || value == 1015 || value == 2001 || value == 2002;
}

} // namespace

// Accepts '#' or 'x' followed by six or eight hex digits; without the last pair alpha stays 255.
// On failure `color` is left untouched, so a caller may preset a fallback.
bool DesignGeometryGrips::parseGripColor(const std::string& text, Color& color)
{
    if ((text.size() != 7 && text.size() != 9) || (text[0] != '#' && text[0] != 'x'))
        return false;
    int bytes[4] = {0, 0, 0, 255};
    // Each step reads the pair after position i, so i / 2 is the channel: "#434341E6" gives 67,
    // 67, 65 and 230. With 7 characters the loop stops after i = 4, and the size check above keeps
    // i + 2 inside the text.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = dggHexDigit(text[i + 1]);
        const int low = dggHexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        bytes[i / 2] = high * 16 + low;
    }
    color = Color(uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2]), uint8_t(bytes[3]));
    return true;
}

// Finds the built-in colour and the override key for a kind, then prefers the override if there is
// one. `horizontal` matters just for the curve points, which the plan and the profile share: a
// curve start is "#009849CC" when horizontal and "#00FFFFFF" otherwise.
Color DesignGeometryGrips::getGripColor(DesignGeometry::eGripType type, bool horizontal, const ColorOverrides* overrides)
{
    using T = DesignGeometry::eGripType;
    const char* text = nullptr;
    const wchar_t* key = nullptr;
    switch (type) {
    case T::StartPoint:
        text = "#434341E6", key = L"StartPointGrip";
        break;
    case T::EndPoint:
        text = "#434341E6", key = L"EndPointGrip";
        break;
    case T::MidPoint:
        text = "#1e3c5dCC", key = L"HorizontalMidPointGrip";
        break;
    case T::PointOfIntersection:
        text = "#434341E6", key = L"HorizontalPointOfIntersectionGrip";
        break;
    case T::CurveStartPoint:
        text = horizontal ? "#009849CC" : "#00FFFFFF";
        key = horizontal ? L"HorizontalCurveStartPointGrip" : L"VerticalCurveStartPointGrip";
        break;
    case T::CurveEndPoint:
        text = horizontal ? "#009849CC" : "#00FFFFFF";
        key = horizontal ? L"HorizontalCurveEndPointGrip" : L"VerticalCurveEndPointGrip";
        break;
    case T::CurveMidPoint:
        text = horizontal ? "#009849CC" : "#00FFFFFF";
        key = horizontal ? L"HorizontalCurveMidPointGrip" : L"VerticalCurveMidPointGrip";
        break;
    case T::LinePassThroughPoint:
        text = "#43434196", key = L"HorizontalLinePassThroughPointGrip";
        break;
    case T::CurvePassThroughPoint:
        text = "#43434196";
        key = horizontal ? L"HorizontalCurvePassThroughPointGrip" : L"VerticalCurvePassThroughPointGrip";
        break;
    case T::VerticalPointOfIntersection:
        text = "#434341E6", key = L"VerticalPointOfIntersectionGrip";
        break;
    case T::VSymParabStartPoint:
        text = "#d8cb3d96", key = L"VerticalSymParabStartPointGrip";
        break;
    case T::VSymParabPassThroughPoint:
        text = "#858383", key = L"VerticalSymParabPassThroughPointGrip";
        break;
    case T::VSymParabEndPoint:
        text = "#d8cb3d96", key = L"VerticalSymParabEndPointGrip";
        break;
    case T::VerticalLinePassThroughPoint:
        text = "#43434196", key = L"VerticalLinePassThroughPointGrip";
        break;
    default:
        // Returns before the override lookup, since these kinds have no key: `key` is still null
        // here and must not reach find(). Plain kinds come out orange, the rest black.
        return dggIsPlainKind(type) ? Color(250, 150, 40, 255) : Color(0, 0, 0, 255);
    }
    if (overrides)
        if (const auto it = overrides->find(key); it != overrides->end())
            return it->second;
    return dggTableColor(text);
}

// Returns null without a tool or featurizer and for kinds that are not supported; add() drops such
// a null. The toolbar edits are attached before initialize(), which runs last for every kind, so a
// new case should leave the switch with break and not return its grip itself.
std::shared_ptr<ConstraintGripGizmo> DesignGeometryGrips::MakeGrip(DrawToolBase* tool,
                                                                   DesignGeometryFeaturizerBase* featurizer,
                                                                   short classId, CONTROL_POINT_ID id, const Unit&,
                                                                   DesignGeometry::eGripType type,
                                                                   const ColorOverrides* overrides)
{
    if (!tool || !featurizer)
        return nullptr;
    using T = DesignGeometry::eGripType;
    const Color color = getGripColor(type, id.horizontal, overrides);
    const auto plain = std::make_shared<ConstraintGripBehaviorOriginal>();
    auto shape = [&](const char* name, int orientation, bool rebuild) {
        return std::make_shared<ConstraintGripShape>(name, color, orientation, rebuild, true);
    };
    auto cylinder = [&](const char* name, int orientation, bool rebuild) {
        return std::make_shared<CylinderGripShape>(name, color, orientation, rebuild, true);
    };
    std::shared_ptr<ConstraintGripGizmo> grip;
    switch (type) {
    case T::StartPoint:
    case T::EndPoint:
        // Start and end share the code and differ in shape name, orientation (0 or 1) and the name
        // of the length edit.
        grip = std::make_shared<ConstraintGeometryGripGizmo>(
            tool, featurizer, classId, id,
            std::make_shared<ArrowishGripShape>(type == T::StartPoint ? "StartPoint" : "EndPoint", color,
                                                type == T::EndPoint ? 1 : 0, true),
            plain, type, 1, true);
        grip->addMtbEdits({std::make_shared<HConstraintLengthMtbEdit>(
                              type == T::StartPoint ? "editLineLengthStart" : "editLineLengthEnd", 2,
                              QCoreApplication::translate("kvon::ConstraintGripGizmo", "Length:"), true)},
                          true);
        break;
    case T::MidPoint:
        grip = std::make_shared<ConstraintGeometryGripGizmo>(tool, featurizer, classId, id, cylinder("MidPoint", 1, true),
                                                             plain, type, 0, true);
        break;
    case T::PointOfIntersection:
    case T::LinePassThroughPoint:
        grip = std::make_shared<PIGripGizmo>(
            tool, featurizer, classId, id,
            shape(type == T::PointOfIntersection ? "PointOfIntersection" : "LinePassThroughPoint", 0, false), plain,
            type, 1, true);
        grip->addMtbEdits({std::make_shared<XyMtbEdit>(true)}, true);
        break;
    case T::CurveStartPoint:
    case T::CurveEndPoint:
    case T::CurveMidPoint: {
        const char* name = type == T::CurveStartPoint ? "CurveStartPoint"
                           : type == T::CurveEndPoint ? "CurveEndPoint"
                                                      : "CurveMidPoint";
        // A curve's middle moves as a plain point: the core gives the radius.
        std::shared_ptr<ConstraintGripBehaviorOriginal> behaviour =
            type == T::CurveStartPoint ? std::shared_ptr<ConstraintGripBehaviorOriginal>(
                                             std::make_shared<ConstraintGripArcStartBehavior>())
            : type == T::CurveEndPoint ? std::make_shared<ConstraintGripArcEndBehavior>()
                                       : plain;
        std::vector<ConstraintGripGizmo::ShapePair> pairs{{cylinder(name, 0, false), behaviour}};
        grip = std::make_shared<ConstraintGeometryGripGizmo>(tool, featurizer, classId, id, std::move(pairs), type, 1,
                                                             true);
        grip->addMtbEdits({std::make_shared<HCurveRadiusMtbEdit>(
                              "editCurveRadius", 2,
                              QCoreApplication::translate("kvon::ConstraintGripGizmo", "Radius:"), true)},
                          true);
        break;
    }
    case T::VerticalPointOfIntersection:
    case T::VerticalLinePassThroughPoint: {
        // This gizmo takes three colours. The main one came from getGripColor() above; horn and
        // guide start from the literals here and have override keys of their own, so each can be
        // replaced alone.
        Color horn, guide;
        parseGripColor("#40a535CC", horn);
        parseGripColor("#1c324aFF", guide);
        if (overrides) {
            if (const auto it = overrides->find(L"VerticalPointOfIntersectionHornGrip"); it != overrides->end())
                horn = it->second;
            if (const auto it = overrides->find(L"VerticalPointOfIntersectionGripGuide"); it != overrides->end())
                guide = it->second;
        }
        grip = std::make_shared<PVIGizmo>(tool, featurizer, classId, id, type, color, horn, guide, true);
        break;
    }
    case T::VSymParabStartPoint:
    case T::VSymParabEndPoint:
        grip = std::make_shared<ConstraintGeometryGripGizmo>(
            tool, featurizer, classId, id,
            cylinder(type == T::VSymParabStartPoint ? "VSymParabStartPoint" : "VSymParabEndPoint", 2, false), plain, type,
            2, true);
        grip->addMtbEdits({std::make_shared<VCurveLengthMtbEdit>(
                              "editVCurveLength", 2,
                              QCoreApplication::translate("kvon::ConstraintGripGizmo", "Length:"), false)},
                          true);
        // A second call adds a second group of edits, so these grips offer the curve length as
        // well as station and elevation.
        grip->addMtbEdits({std::make_shared<StationElevationForVCurveLengthMtbEdit>(false)}, true);
        break;
    case T::VSymParabPassThroughPoint:
        // The one grip made here with a null behaviour in place of the plain one.
        grip = std::make_shared<ConstraintGeometryGripGizmo>(
            tool, featurizer, classId, id, cylinder("VSymParabPassThroughPoint", 2, false), nullptr, type, 0, true);
        break;
    case T::CurvePassThroughPoint:
        grip = std::make_shared<ConstraintGeometryGripGizmo>(tool, featurizer, classId, id,
                                                             shape("CurvePassThroughPoint", 0, false), plain, type, 0,
                                                             true);
        break;
    default:
        // Kinds the factory does not know get none.
        if (!dggIsPlainKind(type))
            return nullptr;
        grip = std::make_shared<ConstraintGeometryGripGizmo>(tool, featurizer, classId, id, shape("unknown", 0, false),
                                                             plain, type, 0, true);
    }
    grip->initialize();
    return grip;
}

// Without an interaction context nothing is connected, and the set then learns of geometry changes
// and aborted edits only if its handlers are called directly. The lambdas capture `this`, so the
// connections must not outlive the object; they are kept in m_connections for the destructor to
// cut.
DesignGeometryGrips::DesignGeometryGrips(ICanvas* canvas, DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer,
                                         const LocalCS* localCS, eViewVisibility visibility)
    : QObject(nullptr)
    , Gizmo3D(canvas, localCS, Vec3f(0, 0, 0), false, 0)
    , m_featurizer(featurizer)
    , m_tool(tool)
    , m_viewVisibility(visibility)
{
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext()) {
        m_connections += context->DesignGeometryModified.connect(
            [this](AppLayer::InteractionContext::eSourceOfChange source, int kind, ClassFeatureID id, bool final) {
                onDesignGeometryModified(int(source), kind, id, final);
            });
        m_connections += context->DesignGeometryEditAborted.connect(
            [this](AppLayer::InteractionContext::eSourceOfChange source, int kind, ClassFeatureID id) {
                onDesignGeometryEditAborted(int(source), kind, id);
            });
    }
}

// The signals are cut first, so no handler can run on a set whose grips are already being
// released.
DesignGeometryGrips::~DesignGeometryGrips()
{
    signals::disconnect_all(m_connections, true);
    clear();
    m_sceneGraphicsGizmo.reset();
    m_currentGrip.reset();
}

ClassFeatureID DesignGeometryGrips::featureId() const
{
    return m_featurizer ? m_featurizer->id() : ClassFeatureID();
}

// Passes the set's own featurizer along, so listeners can compare it with
// DesignGeometryGesture::owner() and tell which set made the edit.
void DesignGeometryGrips::announce(bool changed) const
{
    DesignGeometryGesture::announce(m_featurizer, geometryKind(), featureId(), changed);
}

// Adds to the grips already present; call clear() first to replace them. Kinds without a grip are
// skipped, so positions in m_grips can differ from those in `ids`: if the second of three is
// skipped, the third id ends up at getGrip(1).
void DesignGeometryGrips::addGrips(const std::vector<std::pair<CONTROL_POINT_ID, std::int32_t>>& ids,
                                   const ColorOverrides& overrides)
{
    if (!m_tool || !m_featurizer)
        return;
    const short classId = short(m_featurizer->classID());
    for (const auto& [id, kind] : ids)
        add(MakeGrip(m_tool, m_featurizer, classId, id, Unit(3), DesignGeometry::eGripType(kind),
                     overrides.empty() ? nullptr : &overrides));
}

void DesignGeometryGrips::add(const std::shared_ptr<ConstraintGripGizmo>& grip)
{
    if (!grip)
        return;
    // The gizmo is given a raw pointer while m_grips holds the owning one, so both lists must
    // change together, here and in clear().
    addChildGizmoShape(grip.get());
    m_grips.push_back(grip);
}

void DesignGeometryGrips::clear()
{
    // Detached first: the set must never draw or pick a released grip.
    for (const auto& grip : m_grips)
        if (const int shape = getChildGizmoShape(grip.get()); shape >= 0)
            removeShape(shape);
    // This is an owning pointer too: left set, it would keep a removed grip alive and still
    // receiving mouse and key events.
    m_currentGrip.reset();
    m_grips.clear();
}

std::shared_ptr<ConstraintGripGizmo> DesignGeometryGrips::getGrip(unsigned index) const
{
    return index < m_grips.size() ? m_grips[index] : nullptr;
}

// If several grips report a hit, the one added first wins. Null means that the pick belongs to
// none of them.
std::shared_ptr<ConstraintGripGizmo> DesignGeometryGrips::getGrip(const ObjectInfo& pick) const
{
    for (const auto& grip : m_grips)
        if (grip->hit(pick))
            return grip;
    return nullptr;
}

// Makes the pick that a click on a vertical intersection grip would give, found by its point key.
// An empty ObjectInfo comes back when no grip matches.
ObjectInfo DesignGeometryGrips::pviGripPick(int index) const
{
    using T = DesignGeometry::eGripType;
    for (const auto& grip : m_grips) {
        const auto* point = dynamic_cast<const ConstraintGeometryGripGizmo*>(grip.get());
        const T type = grip->getGripType();
        // The sign test has to come before the cast: -1 as unsigned is the largest value and could
        // equal a real key. Horizontal points are ruled out because their keys may repeat the
        // vertical ones.
        if (point && index >= 0 && !point->PointId().horizontal && point->PointId().key == unsigned(index)
            && (type == T::VerticalPointOfIntersection || type == T::VerticalLinePassThroughPoint))
            return ObjectInfo(GizmoClassID, grip->SelectionID());
    }
    return ObjectInfo();
}

// Takes x and y from the committed position but the height from Elevation(). For an index past the
// end it returns false and leaves `point` as it was.
bool DesignGeometryGrips::getGripPoint(unsigned index, Vec3d& point) const
{
    if (index >= m_grips.size())
        return false;
    point = m_grips[index]->committedPosition();
    point.z = m_grips[index]->Elevation();
    return true;
}

// The connection joins the others in m_connections, so the destructor ends it; connecting the same
// signal twice would run onViewChanged() twice for each change.
void DesignGeometryGrips::connectViewChangedSignal(signals::signal<void(DesignGeometryUI::ViewChangeInfo)>& signal)
{
    m_connections += signal.connect([this](DesignGeometryUI::ViewChangeInfo info) { onViewChanged(info); });
}

float DesignGeometryGrips::ComputeScreenScale() const
{
    // Zero means that no view change has delivered a scale yet. From then on the delivered value
    // is used, and the computation below is skipped.
    if (m_screenScale != 0.0f)
        return m_screenScale;
    PlaygroundGenerator* generator = m_tool ? m_tool->Gen() : nullptr;
    // Also covers a missing tool, so m_tool can be used without a check further down.
    if (!generator)
        return 1.0f;
    GeometryBuffer buffer(1, GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(GeometryBuffer::GT_Point);
    // The scale is measured at the view target, converted from world to local edit coordinates.
    // The result is not stored, so it is worked out again on each call until onViewChanged() sets
    // a scale.
    buffer.AddPoint(true, m_tool->world2LocalEditCS_D(viewPoint().target));
    return generator->ComputeGizmoScreenScale(buffer);
}

void DesignGeometryGrips::updateGrips(float x, float y, double time, bool& updated)
{
    const float s = ComputeScreenScale();
    const Mat4f scale = Mat4f::scaling(Vec3f(s, s, s));
    // Found in a pass of its own, so that every grip gets the same answer: if the third grip is
    // being dragged, the first one must already be told.
    bool anyPressed = false;
    for (const auto& grip : m_grips)
        if (grip->IsDragging()) {
            anyPressed = true;
            break;
        }
    // Set whether or not a grip moved, so callers can't use it to detect a change.
    updated = true;
    for (const auto& grip : m_grips)
        grip->onGizmoUpdate(x, y, time, scale, false, anyPressed, nullptr);
    if (m_sceneGraphicsGizmo)
        m_sceneGraphicsGizmo->onGizmoUpdate(x, y, time);
}

void DesignGeometryGrips::update()
{
    bool updated = false;
    // NaN says that there is no cursor position; 0, 0 would be a real one.
    updateGrips(dggNaN, dggNaN, 0.0, updated);
}

void DesignGeometryGrips::onViewChanged(const DesignGeometryUI::ViewChangeInfo& info)
{
    // In plan view PlanViewOnly shows and NonPlanViewOnly hides; outside it they swap. Since this
    // runs on every view change, a set that should be hidden goes through Hide() each time, which
    // also ends an edit on a grip with a toolbar.
    const bool show = m_viewVisibility == Always || (m_viewVisibility == PlanViewOnly && info.planView)
                      || (m_viewVisibility == NonPlanViewOnly && !info.planView);
    if (show)
        Show();
    else
        Hide();
    if (info.scaleChanged || info.gripsRecreated) {
        // Stored before updateGrips(), which reads it through ComputeScreenScale(). A delivered 0
        // brings back the computed scale.
        m_screenScale = info.screenScale;
        bool updated = false;
        updateGrips(info.cursorX, info.cursorY, info.time, updated);
    }
}

// A set without a featurizer reacts to changes of any feature.
void DesignGeometryGrips::onDesignGeometryModified(int, int, const ClassFeatureID& id, bool)
{
    if (!m_featurizer || m_featurizer->id() == id) {
        // Becomes true only while OnMousePosition() is waiting for the change caused by its own
        // move, which tells it that the grips have been placed. At other times this writes false.
        m_heardOwnMove = m_awaitingOwnMove;
        update();
    }
}

void DesignGeometryGrips::onDesignGeometryEditAborted(int, int, const ClassFeatureID& id)
{
    if (!m_featurizer || m_featurizer->id() == id)
        onGripEditCanceled(true);
}

// Ends the edit only on a current grip that shows a toolbar when selected; another kind of grip
// stays current and selected. The grips are placed again in both cases, so they return to the
// geometry as it now stands.
void DesignGeometryGrips::onGripEditCanceled(bool)
{
    if (m_currentGrip && m_currentGrip->displayMtbOnSelection()) {
        m_currentGrip->setHover(false);
        m_currentGrip->SetSelected(false);
        m_currentGrip.reset();
    }
    update();
}

bool DesignGeometryGrips::addContextMenuActions(QMenu*, int, int, const ElementPick&, ElementPick&) const
{
    return false;
}

// With this empty body no change is announced, so OnMousePosition() makes its one placing pass
// itself, whatever geometryKind() returns.
void DesignGeometryGrips::signalGripMoved() const {}

// Cursor coordinates are cut to whole pixels before the hit test, so 10.7 tests as 10. A miss
// returns here and leaves the current grip selected, unlike the overload below when it gets a pick
// that matches no grip.
bool DesignGeometryGrips::OnMouseButtonDown(const MouseEvent& event)
{
    ObjectInfo pick;
    if (!hitTest(Vec2f(float(int(event.x)), float(int(event.y))), -1, pick))
        return false;
    return OnMouseButtonDown(pick, event);
}

bool DesignGeometryGrips::OnMouseButtonDown(const ObjectInfo& pick, const MouseEvent& event)
{
    // Masks out Ctrl and refuses whatever remains: Ctrl alone passes, Ctrl+Shift does not. The
    // current grip is untouched by a refusal.
    if ((event.modifiers & ~int(Qt::ControlModifier)) != 0)
        return false;
    // Deselects before the lookup, so a pick that matches nothing leaves no grip current, and a
    // click on the same grip selects it afresh.
    if (m_currentGrip)
        m_currentGrip->SetSelected(false);
    m_currentGrip = getGrip(pick);
    if (!m_currentGrip)
        return false;
    bool changed = false;
    m_currentGrip->SetSelected(true, pick, changed);
    // The grips are placed again before the press is passed on, so the grip starts its drag from
    // the state after the selection.
    if (changed)
        update();
    m_currentGrip->OnMouseButtonDown(event);
    return true;
}

bool DesignGeometryGrips::OnMousePosition(const MouseEvent& event)
{
    if (!m_currentGrip || !m_currentGrip->OnMousePosition(event))
        return false;
    // A set that tells of its moves as a change of its geometry places all
    // its grips when it hears that change: one pass a move, not a partial
    // one first. Without anyone to tell, it places them itself.
    m_awaitingOwnMove = geometryKind() != 0;
    m_heardOwnMove = false;
    if (!m_awaitingOwnMove) {
        bool updated = false;
        updateGrips(event.x, event.y, 0.0, updated);
    }
    signalGripMoved();
    // Reached when the move was not heard back, for instance because the announcement carried
    // another feature's id; without this pass the grips would stay at their old places.
    if (m_awaitingOwnMove && !m_heardOwnMove) {
        bool updated = false;
        updateGrips(event.x, event.y, 0.0, updated);
    }
    // Left true, it would make a later change from elsewhere count as this set's own move.
    m_awaitingOwnMove = false;
    return true;
}

bool DesignGeometryGrips::OnMouseButtonUp(const MouseEvent& event)
{
    return m_currentGrip && m_currentGrip->OnMouseButtonUp(event);
}

// The return value says whether the key was used up, `handledByGrip` whether a grip itself acted
// on it. They differ when Escape or Enter merely ends a selection: true is returned with the flag
// false.
bool DesignGeometryGrips::KeyTest(int key, bool& handledByGrip)
{
    handledByGrip = false;
    if (key == Qt::Key_Escape) {
        if (!m_currentGrip)
            return false;
        // A grip with a toolbar stays current here, yet the key still counts as used;
        // onGripEditCanceled() is what lets go of such a grip.
        if (!m_currentGrip->displayMtbOnSelection()) {
            m_currentGrip->SetSelected(false);
            m_currentGrip.reset();
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_currentGrip) {
            // The current grip has first claim on Enter. If it declines, Enter ends the selection
            // and restores the arrow cursor.
            if (m_currentGrip->KeyTest(key)) {
                handledByGrip = true;
                return true;
            }
            m_currentGrip->SetSelected(false);
            m_currentGrip.reset();
            if (KvonView* view = m_tool ? m_tool->View() : nullptr)
                view->setCursor(Qt::ArrowCursor);
            return true;
        }
        // With no current grip, Enter is offered in order to the grips that show no toolbar on
        // selection, and the first to take it stops the search. If none does, the flag is still
        // false and so is the result.
        for (const auto& grip : m_grips)
            if (!grip->displayMtbOnSelection() && grip->KeyTest(key)) {
                handledByGrip = true;
                return true;
            }
        return handledByGrip;
    }
    return false;
}

// Gives the edit field that can take input now, or null as soon as one condition fails: a current
// grip with a toolbar, a first toolbar that is not hidden, an edit inside it, and that edit
// enabled.
MiniToolBarEdit* DesignGeometryGrips::openEdit() const
{
    if (!m_currentGrip || !m_currentGrip->displayMtbOnSelection())
        return nullptr;
    MiniToolBar* bar = m_currentGrip->miniToolBar(0);
    // isHidden() speaks of the bar's own state, so a bar inside a parent that is not shown still
    // passes.
    auto* edit = bar && !bar->isHidden() ? bar->findChild<MiniToolBarEdit*>() : nullptr;
    return edit && edit->isEnabled() ? edit : nullptr;
}

bool DesignGeometryGrips::KeyTest(int key)
{
    bool ignored = false;
    return KeyTest(key, ignored);
}

// Adds the grips to the base gizmo's Dom in the order they were added. The scene graphics gizmo is
// not part of the result.
Dom DesignGeometryGrips::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom dom = Gizmo3D::GetDom(callback, name, flag);
    for (const auto& grip : m_grips)
        AppendGizmoDomChild(dom, grip->GetDom(callback, std::string(), false));
    return dom;
}

void DesignGeometryGrips::Show()
{
    Gizmo3D::Show();
    if (m_sceneGraphicsGizmo)
        m_sceneGraphicsGizmo->Show();
    m_hidden = false;
}

void DesignGeometryGrips::Hide()
{
    // The edit is cancelled while the set is still shown, so no toolbar grip stays selected behind
    // a hidden set. A current grip without a toolbar is kept and is still current after Show().
    onGripEditCanceled(true);
    Gizmo3D::Hide();
    if (m_sceneGraphicsGizmo)
        m_sceneGraphicsGizmo->Hide();
    m_hidden = true;
}

} // namespace kvon
