// A plug-in for the road views end-to-end test, built only with the tests.
// Before the program opens the script's sample model it writes a design road
// into it (two tangents joined by a 60 m arc, three PVIs, two lanes as its
// components). In the real program it opens the model, selects the road,
// makes its arc the edited element and types 100 into the stack's "Curve
// Radius" (one undo step "Edit radius", the radius in the file); opens the
// Road Profile dock, whose plot holds the ground and finished-ground curves
// and the three PVIs, drags the middle PVI up through the plot and leaves it
// (the PVI's elevation in the file, one step "Edit vertical geometry", the
// 3-D view drawn anew); then opens the cross-section panel at station 150 and
// saves the window, the profile and the cross-section plot.
// It writes status.txt in ORIV_E2E_ROADVIEWS_OUT ("radius", "pvi", "plot"
// lines, then "ok <text>" or "failed <text>") and window.png, profile.png,
// section.png.

#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eStack.h"

#include <Host/tools/RoadViewsRoad.h>

#include <Studio/RoadProfile/RoadProfileFGCurve.h>
#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>

#include <qwt_plot_item.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;
namespace dg = kvon::DesignGeom;

oriv::e2e::Flow& rvFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct RvState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    ClassFeatureID roadRow;
    ClassFeatureID definition;
    double pviBefore = 0.0;
    QImage viewBefore;
    int framesAtDrag = 0;
};

RvState& rvState()
{
    static RvState state;
    return state;
}

bool rvFail(const QString& message)
{
    rvFlow().finish(false, message);
    return false;
}

kvon::KvonDocument* rvDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

// The road, written into the file before the program opens it.
bool rvWriteRoad()
{
    QString error;
    std::unique_ptr<kvon::Database> db = kvon::Database::Open(rvFlow().model.toStdWString(), &error);
    if (!db || !kvon::StandardClasses::AddMissing(*db, &error))
        return rvFail(QStringLiteral("cannot open the model: ") + error);
    if (roadviews::AddDesignRoadClass(*db, &error) < 0)
        return rvFail(QStringLiteral("cannot add the road class: ") + error);
    kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
    if (!controller.initialize({Vec3d(500100, 5500100, 0), Vec3d()},
                               static_cast<short>(db->GetClassID(L"DesignRoad")))
        || !controller.addPoint(Vec3d(300, 0, 0)) || !controller.addPoint(Vec3d(300, 300, 0)))
        return rvFail(QStringLiteral("the road's line was refused"));
    const auto manager = controller.designGeometry()->getConstraintManager();
    dg::CurveValues curve = manager->horizontal().curveValues(1);
    curve.radius = 60.0;
    if (manager->horizontal().setPICurveValues(1, curve) != dg::StatusCode::Ok)
        return rvFail(QStringLiteral("the road's arc was refused"));
    manager->vertical() = dg::VProfile({{0, 10, 0}, {300, 14, 40}, {550, 12, 0}});
    manager->designSpeeds().setSpeed(0, 50);
    RvState& s = rvState();
    s.roadRow = controller.commitDesignGeometry();
    if (!s.roadRow.isValid())
        return rvFail(QStringLiteral("the road was not stored"));
    s.definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), s.roadRow);
    // Its components: a lane either side over the whole road.
    if (const char* failure = roadviews::StoreLaneEitherSide(*db, s.definition.featureID, manager->horizontal().length()))
        return rvFail(QString::fromUtf8(failure));
    if (!db->CommitChanges("Add road", 0))
        return rvFail(QStringLiteral("the road was not committed"));
    return true;
}

// What the file holds of the road's profile and curve.
std::shared_ptr<kvon::IDesignGeometryDef> rvStored()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::DesignGeometryFeaturizerBase reader(view->Db());
    if (!reader.initializeDesignGeometry(rvState().roadRow))
        return nullptr;
    return reader.getDesignGeometry();
}

bool rvSelectRoad()
{
    kvon::KvonDocument* doc = rvDoc();
    if (!doc)
        return false;
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {rvState().roadRow});
    return true;
}

// The arc made the element being edited, as a click on it in the edit
// gizmo does.
bool rvEditArc()
{
    kvon::KvonDocument* doc = rvDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    if (!context || !oriv::e2e::stackRow(QStringLiteral("Design Standards")))
        return false;
    const auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        doc->sessionHandler(), rvState().definition);
    if (!road || !road->constraintManager())
        return false;
    for (const auto& e : road->constraintManager()->horizontal().elements())
        if (e.getHCurveType() == dg::HCurveType::Arc) {
            context->getDesignGeometryState().clearCurrentHorizElementForEdit();
            context->getDesignGeometryState().setCurrentHorizElementForEdit(e.getElementId());
            return true;
        }
    return rvFail(QStringLiteral("the road has no arc"));
}

bool rvTypeRadius()
{
    auto* row = oriv::e2e::stackRow(QStringLiteral("Curve Radius"));
    if (!row)
        return false;
    rvFlow().note(QStringLiteral("radius shown %1").arg(row->valueEditor()->text()));
    auto* edit = row->valueEditor();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    edit->setText(QStringLiteral("100"));
    Q_EMIT edit->textEdited(edit->text());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
    return true;
}

bool rvRadiusStored()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit radius"))
        return false;
    const auto stored = rvStored();
    const double radius = stored ? stored->getConstraintManager()->horizontal().vertex(1).radius : 0.0;
    if (std::abs(radius - 100.0) > 1e-6)
        return false;
    rvFlow().note(QStringLiteral("radius stored %1").arg(radius));
    return true;
}

kvon::RoadProfileWidget* rvProfile()
{
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    auto* dock = window ? window->findChild<kvon::StudioDockWidget*>(QStringLiteral("RoadProfileDock")) : nullptr;
    return dock ? dock->findChild<kvon::RoadProfileWidget*>() : nullptr;
}

bool rvOpenProfile()
{
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    if (!window)
        return false;
    // As the road's menu does: the road made the active one, then its profile shown.
    kvon::KvonDocument* doc = rvDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    if (!context)
        return false;
    if (!context->activeRoadModel().lock()
        && !context->activateRoadModel(oriv::e2e::activeView()->Db(), rvState().definition, false))
        return rvFail(QStringLiteral("the road did not become the active road"));
    window->ShowRoadProfileDock(true);
    kvon::RoadProfileWidget* profile = rvProfile();
    if (!profile)
        return rvFail(QStringLiteral("no Road Profile dock"));
    profile->resetWithActiveRoadModel();
    return true;
}

bool rvProfileShown()
{
    kvon::RoadProfileWidget* profile = rvProfile();
    if (!profile || !profile->isVisible() || !profile->pviSymbols() || !profile->existingGroundCurve()
        || !profile->finishedGroundCurve())
        return false;
    const size_t ground = profile->existingGroundCurve()->dataSize();
    const size_t finished = profile->finishedGroundCurve()->dataSize();
    const size_t pvis = profile->pviSymbols()->dataSize();
    if (ground < 2 || finished < 2 || pvis != 3u)
        return false;
    rvFlow().note(QStringLiteral("plot ground %1 finished %2 pvis %3").arg(ground).arg(finished).arg(pvis));
    return true;
}

bool rvDragPvi()
{
    kvon::RoadProfileWidget* profile = rvProfile();
    RvState& s = rvState();
    QPointF pvi;
    if (!profile || !profile->getPviPoint(1, pvi))
        return rvFail(QStringLiteral("the profile has no middle PVI"));
    s.pviBefore = pvi.y();
    s.viewBefore = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    s.framesAtDrag = oriv::e2e::activeView()->renderedFrames();
    kvon::GraphPlot* plot = profile->plot();
    Q_EMIT plot->symbolMoveStart(profile->pviSymbols());
    for (int step = 1; step <= 4; ++step)
        Q_EMIT plot->symbolsMoved(profile->pviSymbols(), kvon::GraphPlotMoves{{1, pvi + QPointF(0.0, 1.0 * step)}});
    Q_EMIT plot->symbolMoveCommit(profile->pviSymbols());
    // The pointer leaves the profile: the edit goes to the model.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(profile, &leave);
    return true;
}

bool rvPviStored()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit vertical geometry"))
        return false;
    const auto stored = rvStored();
    const auto pvis = stored ? stored->getConstraintManager()->vertical().pvis() : std::vector<dg::PVI>();
    if (pvis.size() != 3 || std::abs(pvis[1].elevation - (rvState().pviBefore + 4.0)) > 1e-6)
        return false;
    rvFlow().note(QStringLiteral("pvi stored %1 from %2").arg(pvis[1].elevation).arg(rvState().pviBefore));
    return true;
}

// The 3-D view drew the moved road: a new frame that differs from before.
bool rvViewChanged()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= rvState().framesAtDrag + 2)
        return false;
    const QImage now = oriv::e2e::screenFrame(*view);
    if (now.isNull() || now.size() != rvState().viewBefore.size())
        return false;
    int changed = 0;
    for (int y = 0; y < now.height(); y += 2)
        for (int x = 0; x < now.width(); x += 2)
            changed += now.pixel(x, y) != rvState().viewBefore.pixel(x, y);
    if (changed < 20)
        return false;
    rvFlow().note(QStringLiteral("view pixels changed %1").arg(changed));
    return true;
}

QWidget* rvSectionPlot()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == "kvon::RoadCrossSectionWidget")
            return widget;
    return nullptr;
}

bool rvOpenSection()
{
    kvon::KvonDocument* doc = rvDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    if (!context)
        return false;
    context->fireShowRoadCrossSectionPanel(true, true, 150.0);
    return true;
}

bool rvSectionShown()
{
    QWidget* section = rvSectionPlot();
    auto* plot = section ? section->findChild<kvon::GraphPlot*>() : nullptr;
    if (!plot)
        return false;
    const int shapes = plot->itemList(QwtPlotItem::Rtti_PlotShape).size();
    if (shapes < 2)
        return false;
    rvFlow().note(QStringLiteral("section shapes %1").arg(shapes));
    return true;
}

bool rvSaveShots()
{
    const QDir out(rvFlow().out);
    QWidget* window = oriv::e2e::mainWindow();
    QWidget* section = rvSectionPlot();
    kvon::RoadProfileWidget* profile = rvProfile();
    if (!window || !section || !profile)
        return rvFail(QStringLiteral("nothing to save"));
    const struct {
        QWidget* widget;
        const char* name;
    } shots[] = {{window, "window.png"}, {profile, "profile.png"}, {section, "section.png"}};
    for (const auto& shot : shots)
        if (!shot.widget->grab().save(out.filePath(QLatin1String(shot.name))))
            return rvFail(QStringLiteral("cannot save ") + QLatin1String(shot.name));
    return true;
}

std::vector<Step> rvSteps()
{
    oriv::e2e::Flow& flow = rvFlow();
    RvState& s = rvState();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("the road in the file"), &rvWriteRoad});
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 700.0);
    steps.push_back({QStringLiteral("select the road"), &rvSelectRoad});
    steps.push_back({QStringLiteral("its arc edited"), &rvEditArc});
    steps.push_back({QStringLiteral("Curve Radius 100"), &rvTypeRadius});
    steps.push_back({QStringLiteral("Undo: Edit radius, 100 m in the file"), &rvRadiusStored});
    steps.push_back({QStringLiteral("Road Profile dock"), &rvOpenProfile});
    steps.push_back({QStringLiteral("ground, finished ground and three PVIs"), &rvProfileShown});
    steps.push_back({QStringLiteral("drag the middle PVI up and leave"), &rvDragPvi});
    steps.push_back({QStringLiteral("Undo: Edit vertical geometry, the PVI in the file"), &rvPviStored});
    steps.push_back({QStringLiteral("the 3-D view drawn anew"), &rvViewChanged});
    steps.push_back({QStringLiteral("cross-section panel at 150"), &rvOpenSection});
    steps.push_back({QStringLiteral("the section plotted"), &rvSectionShown});
    steps.push_back({QStringLiteral("screenshots"), &rvSaveShots});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("road views flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = rvFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_ROADVIEWS_MODEL", "ORIV_E2E_ROADVIEWS_OUT"))
        return 0;
    flow.logName = QStringLiteral("road views flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = rvSteps();
    flow.timeoutDetail = [] {
        kvon::RoadProfileWidget* profile = rvProfile();
        const auto sizeOf = [](const QwtPlotCurve* curve) { return curve ? int(curve->dataSize()) : -1; };
        return QStringLiteral("undo '%1', profile %2 (ground %4, finished %5, pvis %6), radius row %3")
            .arg(oriv::e2e::undoText())
            .arg(profile ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(oriv::e2e::stackRow(QStringLiteral("Curve Radius"))
                     ? oriv::e2e::stackRow(QStringLiteral("Curve Radius"))->valueEditor()->text()
                     : QStringLiteral("none"))
            .arg(profile ? sizeOf(profile->existingGroundCurve()) : -1)
            .arg(profile ? sizeOf(profile->finishedGroundCurve()) : -1)
            .arg(profile ? sizeOf(profile->pviSymbols()) : -1);
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
