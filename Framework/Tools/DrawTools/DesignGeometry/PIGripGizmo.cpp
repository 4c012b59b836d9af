/*
 * Builds the context menu of a horizontal grip and carries out what the user picks on the
 * constraint manager's horizontal alignment. The menu entries are wired to slots, which fetch the
 * geometry again when they run, so nothing from the time the menu was built is reused except the
 * number stored on a curve entry. A removal or curve change that was attempted ends in one of two
 * ways: a warning box and an aborted event, or a write to the end-action property and an
 * announcement through DesignGeometryGesture. Requests that do not apply to the grip return false
 * silently. Selecting the grip also tells the interaction context which PI it is.
 */
#include "PIGripGizmo.h"

#include "DesignGeometryGesture.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Oriv_Platform/Properties/Property.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/RoadArcAtVertexCommand.h>
#include <Oriv_DesignGeometryCore/RoadSCSAtVertexCommand.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>

#include <memory>

namespace kvon {

namespace {

// The text doubles as the lookup key in this translation context, so rewording a literal at a call
// site drops its translation until the catalogue follows.
QString piGripText(const char* text)
{
    return QCoreApplication::translate("kvon::DesignGeometryGrips", text);
}

// Modal: the call returns once the user has closed the box, so the aborted events fired after it
// go out only then.
void piGripWarn(const QString& title, const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), title, text, QMessageBox::Ok);
}

} // namespace

ClassFeatureID PIGripGizmo::featureId() const
{
    return getFeaturizer() ? getFeaturizer()->id() : ClassFeatureID();
}

// The point's key serves directly as the vertex index. Without geometry or a manager, or with a
// key past the end (key 4 on an alignment of 4 vertices), the answer is 3, the same as for a
// vertex with no curve.
int PIGripGizmo::currentCurveType() const
{
    const auto geometry = getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    const DesignGeom::HAlignment* h = manager ? &manager->horizontal() : nullptr;
    if (!h || PointId().key >= h->vertexCount())
        return 3;
    switch (h->vertex(PointId().key).type) {
    case DesignGeom::HPIType::Arc:
        return 1;
    case DesignGeom::HPIType::SpiralArcSpiral:
        return 2;
    default:
        return 3;
    }
}

DesignGeom::CurveValues PIGripGizmo::curveValues() const
{
    // A plain curve only: nothing here gives design-standard defaults.
    DesignGeom::CurveValues values;
    // These two flags decide which curve entries the menu offers: as set here, Curve and None. The
    // radius and spiral lengths are the starting values handed to the curve commands.
    values.allowArc = true;
    values.allowSpiralCurveSpiral = false;
    values.radius = 100.0;
    values.spiralLength1 = 50.0;
    values.spiralLength2 = 50.0;
    values.curveType = 1;
    return values;
}

// The base class updates the selection first, so listeners hear of the PI after the grip's own
// state has changed. Deselection fires nothing here.
void PIGripGizmo::SetSelected(bool selected, const ShapePair& pair, bool& changed)
{
    ConstraintGeometryGripGizmo::SetSelected(selected, pair, changed);
    if (selected)
        if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
            context->firePISelected(PointId().key, committedPosition());
}

bool PIGripGizmo::addContextMenuActions(QMenu* menu) const
{
    if (!menu)
        return false;
    // The menu is built in a const method but the slots change the model, hence the cast. Passing
    // self as the connection's context drops the connections if the grip is destroyed before the
    // menu.
    auto* self = const_cast<PIGripGizmo*>(this);
    QAction* remove = menu->addAction(QIcon(QStringLiteral(":/Icons/Common/delete_16.png")), piGripText("Remove Point"));
    remove->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_RemovePoint"));
    connect(remove, &QAction::triggered, self, [self] { self->onRemovePoint(); });
    menu->addSeparator();
    menu->addSeparator();

    // Site-design areas and linear features keep their element types.
    const ClassType type = ClassType(classType());
    if (type != ClassType_ProjectSite && type != ClassType_RightOfWay && type != ClassType_Parcel
        && type != ClassType_Easement && type != ClassType_LinearFeature) {
        QMenu* convert = menu->addMenu(QCoreApplication::translate("kvon::PIGripGizmo", "Convert Geometry"));
        convert->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_ConvertGeometry"));
        // A grip that is not a PI still shows the submenu, greyed out; the classes excluded above
        // do not get it at all.
        if (getGripType() != eGripType::PointOfIntersection) {
            convert->setEnabled(false);
        } else {
            const DesignGeom::CurveValues values = curveValues();
            if (values.allowArc || values.allowSpiralCurveSpiral) {
                const int current = currentCurveType();
                auto* group = new QActionGroup(convert);
                group->setExclusive(true);
                // One connection serves all the entries: the data number on the action tells
                // onChangeCurveType which was picked. Setting the check marks below does not emit
                // triggered, so building the menu edits nothing.
                connect(group, &QActionGroup::triggered, self, [self](QAction* action) { self->onChangeCurveType(action); });
                auto add = [&](const char* text, const char* name, int data, bool checked) {
                    QAction* action = convert->addAction(piGripText(text));
                    action->setObjectName(QString::fromLatin1(name));
                    action->setCheckable(true);
                    action->setData(data);
                    action->setChecked(checked);
                    group->addAction(action);
                };
                if (values.allowArc)
                    add("Curve", "DesignGeometryContextMenuEdit_CurveType_Curve", 2, current == 1);
                if (values.allowSpiralCurveSpiral)
                    add("Spiral Curve Spiral", "DesignGeometryContextMenuEdit_CurveType_SCS", 3, current == 2);
                // The numbers stored on the entries are not those of currentCurveType. On a PI
                // with a plain arc, current is 1 and the entry carrying 2 is checked; on one
                // without a curve, current is 3 and the entry carrying 0 is checked.
                add("None", "DesignGeometryContextMenuEdit_CurveType_None", 0, current == 3 || current == 0);
                menu->addSeparator();
            }
        }
    }

    QAction* fit = menu->addAction(piGripText("Fit in Screen"));
    fit->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_FitInScreen"));
    connect(fit, &QAction::triggered, self, [self] { self->onFitInScreen(); });
    menu->addSeparator();
    return true;
}

void PIGripGizmo::onFitInScreen()
{
    fitInScreen();
}

bool PIGripGizmo::onRemovePoint()
{
    const auto geometry = getDesignGeometry();
    if ((getGripType() != eGripType::PointOfIntersection && getGripType() != eGripType::LinePassThroughPoint)
        || !geometry)
        return false;
    const auto manager = geometry->getConstraintManager();
    Vec3d point;
    // The PI is found by its position within a tolerance of 0.0001, not by its key, so the point
    // must be resolved first; the && chain stops before the deletion if that fails.
    const bool ok = manager && geometryPoint(point)
                    && manager->horizontal().deletePI(Vec2d(point.x, point.y), 0.0001) == DesignGeom::StatusCode::Ok;
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (!ok) {
        piGripWarn(QObject::tr("Remove Vertex"), QObject::tr("You cannot remove a vertex from here."));
        if (context)
            context->fireDesignGeometryEditAborted(AppLayer::InteractionContext::eSourceContextMenu, 1, featureId());
        return false;
    }
    if (m_endActionProperty)
        m_endActionProperty->setValue(Dom());
    if (context)
        DesignGeometryGesture::announce(getFeaturizer(), 1, featureId(), true);
    return true;
}

bool PIGripGizmo::onChangeCurveType(QAction* action)
{
    const auto geometry = getDesignGeometry();
    if (!action || !geometry || !geometry->getConstraintManager())
        return false;
    const int data = action->data().toInt();
    // Translates the menu's number into the currentCurveType coding: 2 becomes 1, 3 becomes 2,
    // anything else becomes 3 (no curve).
    const int requested = data == 2 ? 1 : data == 3 ? 2 : 3;
    DesignGeom::CurveValues values = curveValues();
    const int current = currentCurveType();
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    const ClassFeatureID id = featureId();
    // Common ending of the edits below. It hands back the outcome, so a caller can return its
    // result directly.
    auto report = [&](bool ok, const QString& failure) {
        if (!ok) {
            piGripWarn(QObject::tr("Change Curve"), failure);
            if (context)
                context->fireDesignGeometryEditAborted(AppLayer::InteractionContext::eSourceContextMenu, 1, id);
            return false;
        }
        if (m_endActionProperty)
            m_endActionProperty->setValue(Dom());
        if (context)
            DesignGeometryGesture::announce(getFeaturizer(), 1, id, true);
        return true;
    };
    const bool hasCurve = current != 3 && current != 0;
    if (hasCurve && data == 0)
        return report(geometry->deletePICurve(PointId()), QObject::tr("Unable to remove the curve."));
    // Nothing to do, so no warning and no event. None on a PI without a curve gives requested 3;
    // Curve on a PI that already has an arc gives requested 1 and current 1.
    if (requested == 3 || (hasCurve && requested == current))
        return false;
    values.curveType = requested;
    Vec3d point;
    if (!geometryPoint(point))
        return false;
    // The commands take the address of this local, so it has to outlive execute().
    const Vec2d position(point.x, point.y);
    bool ok = false;
    // The last argument is true when the PI has no curve yet and false when an existing curve of
    // the other type is being replaced.
    if (requested == 1)
        ok = RoadArcAtVertexCommand(geometry, &position, PointId(), values, !hasCurve).execute();
    else
        ok = RoadSCSAtVertexCommand(geometry, &position, PointId(), values, !hasCurve).execute();
    return report(ok, requested == 1 ? QObject::tr("Unable to add curve.") : QObject::tr("Unable to add spiral curve spiral."));
}

} // namespace kvon
