/*
 * Runs the grip of a profile point: its shapes and inline edits, the drag, hover and selection
 * events, and a menu that edits the PVI or its vertical curve. A drag passes through three
 * handlers that share m_refused: the press clears it, a move the base class rejects sets it, and
 * the release turns it into one notification. Menu edits go to the profile or the constraint
 * manager and then through reportMenuResult, which either warns and aborts or announces the
 * change. Elevations sent to the profile view are first converted by
 * DesignRoadProfileGeomTransformer, because that view plots in other heights than the profile
 * stores.
 */
#include "PVIGizmo.h"

#include "DesignGeometryGesture.h"

#include "ConstraintGripHornBehavior.h"
#include "ConstraintGripPVIBehavior.h"
#include "ConstraintGripShape.h"
#include "GradeInOutMtbEdit.h"
#include "HornGripShape.h"
#include "PviGuideShape.h"
#include "StationElevationMtbEdit.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_TransportationModel/DesignRoadProfileGeomTransformer.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <cstdlib>

namespace kvon {

namespace {

using PviKind = DesignGeom::eGripType;

// A free function because the constructor calls it in its initialiser list, before the base class
// exists. The grip and its guide are made for either kind of point; the two horns are added just
// for a real PVI, as a pass-through point gets no curve handles.
std::vector<ConstraintGripGizmo::ShapePair> pviShapes(PviKind type, const Color& gripColor, const Color& hornColor,
                                                     const Color& guideColor)
{
    const char* name = type == PviKind::VerticalPointOfIntersection    ? "VerticalPointOfIntersection"
                       : type == PviKind::VerticalLinePassThroughPoint ? "VerticalLinePassThroughPoint"
                                                                       : "PVI";
    // The guide is paired with a null behaviour, so code that walks these pairs must allow for
    // that.
    std::vector<ConstraintGripGizmo::ShapePair> pairs{
        {std::make_shared<ConstraintGripShape>(name, gripColor, 0, false, true),
         std::make_shared<ConstraintGripPVIBehavior>()},
        {std::make_shared<PviGuideShape>("PVIGuide", guideColor, false), nullptr}};
    if (type == PviKind::VerticalPointOfIntersection) {
        pairs.emplace_back(std::make_shared<HornGripShape>("PVIRightHorn", 1, hornColor, false),
                           std::make_shared<ConstraintGripHornBehavior>(true));
        pairs.emplace_back(std::make_shared<HornGripShape>("PVILeftHorn", 0, hornColor, false),
                           std::make_shared<ConstraintGripHornBehavior>(false));
    }
    return pairs;
}

QString pviText(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

// Both kinds of point get the station and elevation edit, but grades in and out are offered only
// at a PVI. OnMousePosition looks for the StationElevationMtbEdit at the front of the first group,
// so keep it the first one added.
PVIGizmo::PVIGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                   CONTROL_POINT_ID pointId, eGripType type, const Color& gripColor, const Color& hornColor,
                   const Color& guideColor, bool visibleInEveryView)
    : ConstraintGeometryGripGizmo(tool, featurizer, classId, pointId, pviShapes(type, gripColor, hornColor, guideColor),
                                  type,
                                  type == PviKind::VerticalPointOfIntersection ? 2u : 1u, visibleInEveryView)
{
    addMtbEdits({std::make_shared<StationElevationMtbEdit>(false, type == PviKind::VerticalLinePassThroughPoint)},
                true);
    if (type == PviKind::VerticalPointOfIntersection)
        addMtbEdits({std::make_shared<GradeInOutMtbEdit>(false)}, true);
}

// A grip can be destroyed while the pointer is on it, for instance when the grips are rebuilt;
// without this event listeners would go on showing a hover for a grip that is gone.
PVIGizmo::~PVIGizmo()
{
    if (m_hovered)
        if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
            context->firePVIUnhovered();
}

bool PVIGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    const bool answer = ConstraintGeometryGripGizmo::OnMouseButtonDown(event);
    // Read after the base class has handled the press. Clearing m_refused here keeps a refusal
    // from an earlier drag out of this one.
    m_dragStartPosition = committedPosition();
    m_refused = false;
    return answer;
}

// The base class decides whether the grip may follow the pointer. An accepted move updates which
// edit fields are hidden for the current axis constraint; a rejected one can only mark the drag as
// refused.
bool PVIGizmo::OnMousePosition(const MouseEvent& event)
{
    const bool accepted = ConstraintGeometryGripGizmo::OnMousePosition(event);
    if (accepted) {
        if (!mtbEdits().empty() && !mtbEdits().front().empty())
            if (auto* edit = dynamic_cast<StationElevationMtbEdit*>(mtbEdits().front().front().get()))
                edit->hideFields(m_verticalAxis, m_horizontalAxis);
    } else if (IsDragging()
               && std::abs(int(event.x) - int(pressPosition().x)) + std::abs(int(event.y) - int(pressPosition().y)) > 3) {
        // Small jitter around the press point does not count as a refused move. The distance is
        // the sum of both axes: pressed at (100, 100), a pointer at (102, 101) gives 3 and is
        // ignored, while (102, 102) gives 4 and sets the flag. It then stays set until the
        // release, so many rejected moves still produce a single message.
        m_refused = true;
    }
    return accepted;
}

bool PVIGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    const bool answer = ConstraintGeometryGripGizmo::OnMouseButtonUp(event);
    // Cleared after the base class has processed the release, so an axis constraint ends with its
    // drag.
    m_verticalAxis = m_horizontalAxis = false;
    // The grip stays at its last accepted place; say why it would not follow.
    if (m_refused)
        UserNotificationDispatcher::Instance().showNotification(UserNotification(
            4, "kvon::PVIGizmo",
            "The PVI cannot move there: it would pass a neighbouring PVI or its curve would not fit."));
    m_refused = false;
    return answer;
}

// Unlike the horizontal grip, this one reports deselection too. The curve event carries just the
// key, the PVI event the whole point ID.
void PVIGizmo::SetSelected(bool selected, const ShapePair& pair, bool& changed)
{
    ConstraintGeometryGripGizmo::SetSelected(selected, pair, changed);
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (!context)
        return;
    if (selected) {
        context->fireVerticalCurveSelected(PointId().key);
        context->firePVISelected(PointId());
    } else {
        context->firePVIDeselected();
    }
}

void PVIGizmo::setHover(bool hover)
{
    // Repeated calls with the same state stop here, so listeners get one event per change. Without
    // geometry or a profile the stored state is left as it was.
    const auto profile = getProfileManip();
    if (!getDesignGeometry() || !profile || hover == m_hovered)
        return;
    const bool was = m_hovered;
    m_hovered = hover;
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (hover && context) {
        double station = 0.0, elevation = 0.0;
        // The profile view plots heights above the datum in the model's own
        // unit, as its PVI symbols stand: the road's own height would find
        // no symbol there.
        if (profile->getPVIStationElevation(PointId().key, station, elevation))
            context->firePVIHovered(false, station,
                                    DesignRoadProfileGeomTransformer(getDesignGeometry(), UOM_Meter)
                                        .convElevLocalToMetric(Vec2d(station, 0.0), elevation));
    }
    // During a drag the pointer may leave the grip for a moment; holding the event back keeps the
    // PVI marked in the profile view meanwhile.
    if (was && !m_hovered && context && !IsDragging())
        context->firePVIUnhovered();
}

bool PVIGizmo::addContextMenuActions(QMenu* menu) const
{
    if (!menu)
        return false;
    const char* own = "kvon::PVIGizmo";
    QAction* remove = menu->addAction(QIcon(QStringLiteral(":/Icons/Common/delete_16.png")), pviText(own, "Remove PVI"));
    remove->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_RemovePVI"));
    // The handlers change the model while this method is const, hence the casts. With this as the
    // connection's context, the menu entries go dead if the grip is destroyed first.
    connect(remove, &QAction::triggered, this, [this] { const_cast<PVIGizmo*>(this)->onRemovePoint(); });
    QAction* show = menu->addAction(pviText(own, "Show PVI in Profile"));
    show->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_ShowPVIInProfile"));
    connect(show, &QAction::triggered, this, [this] { const_cast<PVIGizmo*>(this)->onShowInProfileView(); });
    ModelCore::VerticalCurveProperties properties;
    // Offers one curve entry, never both: a curve length above 0 gives Remove, a length of 0 gives
    // Add. If the profile cannot supply the properties, neither is shown.
    if (const auto profile = getProfileManip(); profile && profile->getPVIProperties(int(PointId().key), properties, true)) {
        if (properties.length > 0.0) {
            QAction* a = menu->addAction(pviText(own, "Remove Vertical Curve"));
            a->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_RemoveVerticalCurve"));
            connect(a, &QAction::triggered, this, [this] { const_cast<PVIGizmo*>(this)->onRemoveCurve(); });
        } else {
            QAction* a = menu->addAction(pviText(own, "Add Vertical Curve"));
            a->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_AddVerticalCurve"));
            connect(a, &QAction::triggered, this, [this] { const_cast<PVIGizmo*>(this)->onAddCurve(); });
        }
    }
    menu->addSeparator();
    QAction* fit = menu->addAction(pviText("kvon::DesignGeometryGrips", "Fit in Screen"));
    fit->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_FitInScreen"));
    connect(fit, &QAction::triggered, this, [this] { const_cast<PVIGizmo*>(this)->onFitInScreen(); });
    menu->addSeparator();
    return true;
}

void PVIGizmo::onFitInScreen()
{
    fitInScreen();
}

// Opens the profile view, then zooms it to the PVI's curve and selects the PVI there. The view is
// opened before the properties are read, so it appears even when they cannot be had; the zoom and
// the selection are then skipped.
void PVIGizmo::onShowInProfileView()
{
    DrawToolBase* tool = getTool();
    KvonView* view = tool ? tool->View() : nullptr;
    if (!view)
        return;
    view->ShowRoadProfileView(true);
    const auto profile = getProfileManip();
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    ModelCore::VerticalCurveProperties p;
    if (!profile || !context || !profile->getPVIProperties(int(PointId().key), p, false))
        return;
    // In the heights the profile view plots, as for the hover.
    const DesignRoadProfileGeomTransformer heights(getDesignGeometry(), UOM_Meter);
    const double pvc = heights.convElevLocalToMetric(Vec2d(p.pvcStation, 0.0), p.pvcElevation);
    const double pvi = heights.convElevLocalToMetric(Vec2d(p.pviStation, 0.0), p.pviElevation);
    const double pvt = heights.convElevLocalToMetric(Vec2d(p.pvtStation, 0.0), p.pvtElevation);
    // The window runs 10 beyond the curve at each end: PVC at station 120 and PVT at 180 give 110
    // to 190. The heights need all three points, since the PVI lies above the curve's ends on a
    // crest and below them in a sag: 50, 53 and 51 give 50 to 53.
    context->fireProfileViewExtentsChanged(p.pvcStation - 10, std::min({pvc, pvi, pvt}), p.pvtStation + 10,
                                           std::max({pvc, pvi, pvt}));
    context->firePVISelected(PointId());
}

// Shared ending of the menu edits. The edit is evaluated as the caller's argument, so it has
// already happened or failed on entry. Title and text are untranslated literals, looked up here in
// this class's own context. A failure leaves the end-action property untouched.
bool PVIGizmo::reportMenuResult(bool ok, const char* title, const char* text) const
{
    const ClassFeatureID id = getFeaturizer() ? getFeaturizer()->id() : ClassFeatureID();
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (!ok) {
        QMessageBox::warning(QApplication::activeWindow(), pviText("kvon::PVIGizmo", title),
                             pviText("kvon::PVIGizmo", text), QMessageBox::Ok);
        if (context)
            context->fireDesignGeometryEditAborted(AppLayer::InteractionContext::eSourceContextMenu, 2, id);
        return false;
    }
    if (context)
        DesignGeometryGesture::announce(getFeaturizer(), 2, id, true);
    if (m_endActionProperty)
        m_endActionProperty->setValue(Dom());
    return true;
}

bool PVIGizmo::onRemovePoint()
{
    const auto profile = getProfileManip();
    // A pass-through grip or a missing profile ends here without a message; the warning is kept
    // for a removal that was tried and refused.
    if (getGripType() != PviKind::VerticalPointOfIntersection || !profile)
        return false;
    return reportMenuResult(profile->deletePVI(PointId().key), "Remove PVI", "You cannot remove PVI here.");
}

bool PVIGizmo::onAddCurve()
{
    const auto geometry = getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    // This edit goes through the constraint manager instead of the profile interface, so
    // hasProfile is checked before vertical() is used.
    if (getGripType() != PviKind::VerticalPointOfIntersection || !manager || !manager->hasProfile())
        return false;
    // The longest curve that fits between the neighbours' curves.
    const bool ok = manager->vertical().addVerticalCurve(PointId().key) == DesignGeom::StatusCode::Ok;
    return reportMenuResult(ok, "Add Curve Failed", "Unable to fit a vertical curve.");
}

bool PVIGizmo::onRemoveCurve()
{
    const auto profile = getProfileManip();
    if (getGripType() != PviKind::VerticalPointOfIntersection || !profile)
        return false;
    // The key alone identifies the curve, because a vertical curve belongs to its PVI.
    return reportMenuResult(profile->deleteVerticalCurve(PointId().key), "Error", "Could not remove the vertical curve.");
}

} // namespace kvon
