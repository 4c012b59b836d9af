#include "DesignGeometryVerticalGrips.h"

#include "ConstraintGripGizmo.h"
#include "DesignGeomElementActivity.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPoint>

namespace kvon {

namespace {

QString vgText(const char* text)
{
    return QCoreApplication::translate("kvon::DesignGeometryGrips", text);
}

QActionGroup* vgGroup(QObject* parent)
{
    auto* group = new QActionGroup(parent);
    group->setExclusive(true);
    return group;
}

} // namespace

DesignGeometryVerticalGrips::DesignGeometryVerticalGrips(ICanvas* canvas, DrawToolBase* tool,
                                                         DesignGeometryFeaturizerBase* featurizer,
                                                         const LocalCS* localCS, const ColorOverrides& overrides,
                                                         eViewVisibility visibility)
    : DesignGeometryGrips(canvas, tool, featurizer, localCS, visibility)
{
    const auto geometry = featurizer ? featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!tool || !manager || !manager->hasProfile())
        return;
    std::vector<std::pair<CONTROL_POINT_ID, int>> ids;
    ProfileGeomManip(manager).getVerticalControlIds(ids);
    addGrips(ids, overrides);
}

void DesignGeometryVerticalGrips::signalGripMoved() const
{
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireDesignGeometryModified(AppLayer::InteractionContext::eSourceCanvas, 2, featureId(), false);
}

std::shared_ptr<ProfileGeomManip> DesignGeometryVerticalGrips::profile() const
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    return manager && manager->hasProfile() ? std::make_shared<ProfileGeomManip>(manager) : nullptr;
}

DesignGeom::ProfileGeomData DesignGeometryVerticalGrips::elementData(unsigned element) const
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    return manager ? manager->vertical().getGeomDataOfElement(int(element)) : DesignGeom::ProfileGeomData();
}

bool DesignGeometryVerticalGrips::isCurve(unsigned element) const
{
    return elementData(element).kind == DesignGeom::VElementKind::Curve;
}

bool DesignGeometryVerticalGrips::stationAt(const QPoint& pixel, double& station, Vec3d* world) const
{
    const auto geometry = m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    Vec3d hit;
    DesignGeom::HLocation location;
    const Vec3d reference = geometry ? geometry->getReferencePoint() : Vec3d();
    if (!m_tool || !manager || !m_tool->HitTestTerrain(float(pixel.x()), float(pixel.y()), hit)
        || !manager->horizontal().locate(Vec2d(hit.x - reference.x, hit.y - reference.y), location, 0.0001))
        return false;
    station = location.station;
    if (world)
        *world = hit;
    return true;
}

bool DesignGeometryVerticalGrips::addContextMenuActions(QMenu* menu, int x, int y, const ElementPick& clicked,
                                                        ElementPick& chosen) const
{
    const auto manip = profile();
    if (!menu || isHidden() || !manip)
        return false;
    chosen.second = clicked.second;
    bool offerPVI = true;
    if (clicked.second != 0) {
        offerPVI = !isCurve(clicked.second);
    } else {
        double station = 0.0;
        ModelCore::ProfileGeomData data;
        if (stationAt(QPoint(x, y), station) && manip->getGeomDataAtStation(station, data))
            offerPVI = !(data.kind == int(DesignGeom::VElementKind::Curve) && data.elementNumber != 0);
    }
    auto* self = const_cast<DesignGeometryVerticalGrips*>(this);
    bool added = false;
    if (offerPVI) {
        QActionGroup* group = vgGroup(menu);
        connect(group, SIGNAL(triggered(QAction*)), self, SLOT(onAddPVI(QAction*)));
        auto* add = new QAction(vgText("Add PVI"), group);
        add->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_AddPVI"));
        add->setData(QPoint(x, y));
        menu->addAction(add);
        menu->addSeparator();
        added = true;
    }
    if (clicked.second != 0 && isCurve(clicked.second)) {
        QActionGroup* remove = vgGroup(menu);
        connect(remove, SIGNAL(triggered(QAction*)), self, SLOT(onRemoveVerticalCurve(QAction*)));
        auto* entry = new DesignGeomElementActivity(vgText("Remove Vertical Curve"), remove, clicked);
        entry->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_RemoveVerticalCurve"));
        entry->setIcon(QIcon(QStringLiteral(":/Icons/Common/delete_16.png")));
        entry->setData(QPoint(x, y));
        menu->addAction(entry);
        menu->addSeparator();
        QActionGroup* properties = vgGroup(menu);
        connect(properties, SIGNAL(triggered(QAction*)), self, SLOT(onCurveProperties(QAction*)));
        auto* show = new DesignGeomElementActivity(vgText("Curve Properties"), properties, clicked);
        show->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_CurveProperties"));
        menu->addAction(show);
        menu->addSeparator();
        added = true;
    }
    return added;
}

bool DesignGeometryVerticalGrips::onAddPVI(QAction* action)
{
    const auto manip = profile();
    double station = 0.0;
    Vec3d world;
    const bool ok = action && manip && stationAt(action->data().toPoint(), station, &world)
                    && manip->addPVI(station, world.z, 0.0);
    if (!ok)
        QMessageBox::warning(QApplication::activeWindow(), vgText("Add PVI"), vgText("You cannot add a PVI here."),
                             QMessageBox::Ok);
    announce(ok);
    return ok;
}

bool DesignGeometryVerticalGrips::onRemoveVerticalCurve(QAction* action)
{
    const auto* activity = qobject_cast<DesignGeomElementActivity*>(action);
    const auto manip = profile();
    if (!activity || !manip || activity->element().second == 0)
        return false;
    const DesignGeom::ProfileGeomData element = elementData(activity->element().second);
    const bool ok = element.kind == DesignGeom::VElementKind::Curve && manip->deleteVerticalCurve(unsigned(element.pvi));
    if (!ok)
        QMessageBox::warning(QApplication::activeWindow(), vgText("Remove Vertical Curve"),
                             vgText("Unable to remove the vertical curve."), QMessageBox::Ok);
    announce(ok);
    return ok;
}

bool DesignGeometryVerticalGrips::onCurveProperties(QAction* action)
{
    const auto* activity = qobject_cast<DesignGeomElementActivity*>(action);
    if (!activity || !profile())
        return false;
    const unsigned element = activity->element().second;
    bool shown = false;
    if (isCurve(element)) {
        KvonApplication* app = KvonApplication::Instance();
        KvonMainWindow* window = app ? app->MainWindow() : nullptr;
        if (KvonView* view = window ? window->ActiveDocumentView() : nullptr)
            shown = view->ShowRoadCurvePropertiesView(true);
    }
    if (AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext()) {
        context->fireVerticalCurveSelected(element);
        context->firePVISelected(CONTROL_POINT_ID(element, 0, false, 0.0));
    }
    return shown;
}

} // namespace kvon
