// A plug-in for the site-design end-to-end test, built only with the tests.
// The program runs with the preview channel's application library and the
// user's preview switch "PreviewFeature_SiteDesignFeatureId" on (the script
// sees to both): the plug-in first checks that the running program is a
// preview build that offers site design. Then, in the real window, it opens
// the sample model, looks down on it and chooses Add Right of Way in the
// centre-line menu of the street "Harbour Avenue" (E2eRightOfWay.h: one
// right of way over its edges, undone and redone). Beside the street it
// makes a coverage as the draw tool does, right-clicks it with the edit tool
// and chooses "Extract Site boundary": the model file holds one more project
// site, over the coverage, the undo step is "Extract Sites", Undo and Redo
// take it away and back. The project site selected (as the Model Explorer
// selects a feature), the edit tool gives it vertex handles, which site
// design gates; a corner dragged 40 pixels is in the file, the step "Edit
// feature", and Undo puts it back.
// It writes status.txt in ORIV_E2E_SITE_OUT ("channel", "row", "site",
// "corner", "menu" lines, then "ok <text>" or "failed <text>") and site.png.
// ORIV_E2E_SITE_MODEL names the model. Without the variables it does nothing.

#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eRightOfWay.h"
#include "E2eView.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

#include <cmath>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

struct SiteState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    oriv::e2e::RightOfWayStreet street;
    int64_t coverage = -1;
    Vec3d coverageMiddle;
    qint64 sitesBefore = -1;
    int64_t site = -1;
    Vec3d corner;       // the site's corner before the drag
    Vec3d target;       // the ground under the drag's end
    double pixelSize = 0.0;
    QString menu;       // what the coverage's menu offered
};

SiteState& siteState()
{
    static SiteState state;
    return state;
}

oriv::e2e::Flow& siteFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

bool siteFail(const QString& message)
{
    siteFlow().finish(false, message);
    return false;
}

qint64 siteRows()
{
    return qint64(oriv::e2e::modelFileValue(siteFlow().model, "SELECT count(*) FROM \"ProjectSite\"").value_or(-1));
}

QPoint sitePixelOf(const Vec3d& world)
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d screen = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// The program the user started is a preview build with site design on: the
// preview channel's library came first on the loader path and the user's
// switch is read.
bool sitePreviewBuild()
{
    const bool preview = kvon::ReleaseChannel::IsPreviewBuild();
    const auto service = kvon::DynamicServiceManager::getService<kvon::ModelCore::ISiteDesignFrameworkService>();
    const bool offered = service && service->isSiteDesignEnabled(nullptr);
    siteFlow().note(QStringLiteral("channel %1, site design %2")
                        .arg(preview ? QStringLiteral("preview") : QStringLiteral("general"))
                        .arg(offered ? QStringLiteral("offered") : QStringLiteral("not offered")));
    if (!preview)
        return siteFail(QStringLiteral("the program runs as a general build: the preview channel's library was not loaded"));
    if (!offered)
        return siteFail(QStringLiteral("the preview build does not offer site design with the user's switch on"));
    return true;
}

// A 30 m square 70 m off the street's side, made as the draw tool makes a
// coverage, and selected.
bool siteMakeCoverage()
{
    SiteState& s = siteState();
    kvon::KvonView* view = oriv::e2e::activeView();
    Vec3d middle;
    if (!oriv::e2e::pick(QPoint(view->width() / 2, view->height() / 2), middle))
        return siteFail(QStringLiteral("no ground in the middle of the view"));
    const Vec3d centre = s.street.target + s.street.side * 70.0;
    const double dx = centre.x - middle.x, dy = centre.y - middle.y;
    kvon::GeometryBuffer shape;
    QString error;
    if (!oriv::e2e::makeSelectedArea(L"Coverage",
                                     {{dx - 15, dy - 15}, {dx + 15, dy - 15}, {dx + 15, dy + 15}, {dx - 15, dy + 15}},
                                     s.coverage, shape, error))
        return siteFail(error);
    s.coverageMiddle = Vec3d();
    for (size_t i = 0; i < 4; ++i)
        s.coverageMiddle = s.coverageMiddle + shape.GetPoint(i) * 0.25;
    s.sitesBefore = siteRows();
    return true;
}

bool siteEditGizmoOn(int64_t feature, size_t handles = 0)
{
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    const auto* gizmo = tool ? dynamic_cast<const kvon::FeatureEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    return gizmo && gizmo->GetObjectInfo()->featureID() == feature
           && (handles == 0 || gizmo->vertexHandles().size() >= handles);
}

// The menu runs its own event loop: a timer chooses the entry from inside
// it, or closes the menu and notes what it offered.
void sitePickFromMenu(int tries)
{
    QTimer::singleShot(100, [tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (tries > 0)
                sitePickFromMenu(tries - 1);
            return;
        }
        QStringList offered;
        QAction* extract = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            offered << action->text();
            if (action->objectName() == QLatin1String("kExtractSiteBoundary"))
                extract = action;
        }
        siteState().menu = offered.join(QLatin1Char(','));
        siteFlow().note(QStringLiteral("menu %1").arg(siteState().menu));
        menu->close();
        if (extract && extract->isEnabled() && extract->text() == QLatin1String("Extract Site boundary"))
            extract->trigger();
        else
            siteFail(QStringLiteral("the coverage's menu offers no Extract Site boundary"));
    });
}

// A right click in the middle of the coverage, away from its handles.
bool siteRightClickCoverage()
{
    const QPoint at = sitePixelOf(siteState().coverageMiddle);
    sitePickFromMenu(50);
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    return true;
}

// One more project site, over the coverage: its middle inside, a point
// 30 m past its edge outside.
bool siteOverCoverage()
{
    SiteState& s = siteState();
    if (siteRows() != s.sitesBefore + 1)
        return false;
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const kvon::ClassID sites = db->GetClassID(L"ProjectSite");
    s.site = int64_t(oriv::e2e::modelFileValue(siteFlow().model, "SELECT max(\"ID\") FROM \"ProjectSite\"").value_or(-1));
    kvon::DatabaseTable row(db, sites);
    kvon::GeometryBuffer area;
    if (sites < 0 || !row.queryID(s.site) || !row.getGeometryBuffer(area))
        return siteFail(QStringLiteral("the new project site has no geometry"));
    const Vec3d past = s.coverageMiddle + s.street.side * 45.0;
    const bool inside = area.PointInPolygon(s.coverageMiddle.x, s.coverageMiddle.y);
    const bool outside = !area.PointInPolygon(past.x, past.y);
    siteFlow().note(QStringLiteral("site area %1 m2, coverage's middle inside %2, 45 m off outside %3")
                        .arg(area.PolygonArea(0), 0, 'f', 1)
                        .arg(inside ? QStringLiteral("yes") : QStringLiteral("no"))
                        .arg(outside ? QStringLiteral("yes") : QStringLiteral("no")));
    if (!inside || !outside || std::abs(area.PolygonArea(0) - 900.0) > 90.0)
        return siteFail(QStringLiteral("the project site does not cover the coverage"));
    return true;
}

bool siteSelect()
{
    SiteState& s = siteState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->Document()->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, view->Db()->GetClassID(L"ProjectSite"),
                                                        s.site);
    return true;
}

bool siteFileCorner(Vec3d& corner)
{
    std::vector<Vec3d> outline;
    if (!oriv::e2e::fileOutline(siteFlow().model, QStringLiteral("ProjectSite"), siteState().site, outline))
        return false;
    corner = outline.front();
    return true;
}

bool siteDragCorner()
{
    SiteState& s = siteState();
    if (!siteFileCorner(s.corner))
        return siteFail(QStringLiteral("the project site's outline cannot be read"));
    const QPoint from = sitePixelOf(s.corner);
    // Away from the coverage's middle: out of both areas.
    const Vec3d outward = s.corner - s.coverageMiddle;
    const QPoint away = sitePixelOf(s.corner + outward * 0.5) - from;
    const double length = std::hypot(away.x(), away.y());
    if (!(length > 0.0))
        return siteFail(QStringLiteral("the corner lies at the site's middle"));
    const QPoint step(int(std::lround(10.0 * away.x() / length)), int(std::lround(10.0 * away.y() / length)));
    const QPoint to = from + step * 4;
    Vec3d next;
    if (!oriv::e2e::pick(to, s.target) || !oriv::e2e::pick(to + QPoint(1, 0), next))
        return siteFail(QStringLiteral("no ground under the drag's end"));
    s.pixelSize = std::hypot(next.x - s.target.x, next.y - s.target.y);
    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 4; ++k)
        oriv::e2e::sendMouse(QEvent::MouseMove, from + step * k, Qt::NoButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return true;
}

// The file holds the site's corner under the release pixel.
bool siteCornerMoved()
{
    const SiteState& s = siteState();
    Vec3d corner;
    if (!siteFileCorner(corner) || std::hypot(corner.x - s.corner.x, corner.y - s.corner.y) < 1e-6)
        return false; // not written yet
    const double miss = std::hypot(corner.x - s.target.x, corner.y - s.target.y);
    siteFlow().note(QStringLiteral("corner moved %1 m, %2 m from the release point")
                        .arg(std::hypot(corner.x - s.corner.x, corner.y - s.corner.y), 0, 'f', 2)
                        .arg(miss, 0, 'f', 2));
    if (miss > 2.0 * s.pixelSize + 0.01)
        return siteFail(QStringLiteral("the corner is %1 m from the release point (a pixel spans %2 m)")
                            .arg(miss, 0, 'f', 3)
                            .arg(s.pixelSize, 0, 'f', 3));
    return true;
}

bool siteCornerBack()
{
    const SiteState& s = siteState();
    Vec3d corner;
    return siteFileCorner(corner) && std::hypot(corner.x - s.corner.x, corner.y - s.corner.y) < 1e-6;
}

bool siteShot()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    const QImage frame = oriv::e2e::screenFrame(*view);
    return !frame.isNull() && frame.save(QDir(siteFlow().out).filePath(QStringLiteral("site.png")));
}

std::vector<Step> siteSteps()
{
    oriv::e2e::Flow& flow = siteFlow();
    SiteState& s = siteState();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("a preview build offering site design"), &sitePreviewBuild});
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 400.0);
    oriv::e2e::appendAddRightOfWaySteps(steps, flow, s.street);

    steps.push_back({QStringLiteral("a coverage beside the street"), &siteMakeCoverage});
    steps.push_back({QStringLiteral("the edit gizmo on the coverage"), [] { return siteEditGizmoOn(siteState().coverage); }});
    steps.push_back({QStringLiteral("Extract Site boundary from the coverage's menu"), &siteRightClickCoverage});
    steps.push_back({QStringLiteral("a project site over the coverage"), &siteOverCoverage});
    steps.push_back({QStringLiteral("Undo: Extract Sites"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Extract Sites"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("no new project site after Undo"), [] { return siteRows() == siteState().sitesBefore; }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the project site back after Redo"), &siteOverCoverage});

    steps.push_back({QStringLiteral("select the project site"), &siteSelect});
    steps.push_back({QStringLiteral("the project site's vertex handles"), [] { return siteEditGizmoOn(siteState().site, 4); }});
    steps.push_back({QStringLiteral("the view drawn"), &siteShot});
    steps.push_back({QStringLiteral("drag a corner of the site"), &siteDragCorner});
    steps.push_back({QStringLiteral("the corner moved in the file"), &siteCornerMoved});
    steps.push_back({QStringLiteral("Undo: Edit feature"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit feature"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the corner back after Undo"), &siteCornerBack});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("site design flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = siteFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_SITE_MODEL", "ORIV_E2E_SITE_OUT"))
        return 0;
    flow.logName = QStringLiteral("site design flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = siteSteps();
    flow.timeoutDetail = [] {
        auto* popup = QApplication::activePopupWidget();
        return QStringLiteral("undo '%1', popup '%2', rights of way %3, project sites %4, menu '%5'")
            .arg(oriv::e2e::undoText(), popup ? popup->objectName() : QStringLiteral("none"))
            .arg(oriv::e2e::rightOfWayRows(siteFlow().model))
            .arg(siteRows())
            .arg(siteState().menu);
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
