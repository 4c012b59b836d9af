// A plug-in for the building-pad drawing end-to-end test, built only with
// the tests. In the real program it makes a model through the New Model
// dialog (a 3 km extent in UTM 33N), drops the user's terrain file on the
// window (a GeoTIFF rising 6 % eastward from 100 m, written at load) and
// takes it as Terrain, looks down on it and, as a user does, opens the
// canvas toolbar's General menu and picks its "Building Pad" entry. Four
// corners clicked in the middle of the view and Return make one pad in the
// model file, one undo step "Add Building Pad": its top is level at the
// mean height of the ground under its corners (the plane's height at their
// mean point, by hand), its grading is filed round it, the surface layers
// list it, the view draws faces of its grading; a click on a face selects
// the pad and the stack shows its panel "Building Pad". Undo takes the pad
// and its grading out of the file. It writes status.txt ("pad ...",
// "layers ...", "stack ..." lines, then "ok <text>" or "failed <text>") and
// drawn.png (just drawn), slopes.png, unselected.png, panel.png in
// ORIV_E2E_PADDRAW_OUT; ORIV_E2E_PADDRAW_MODEL names the model file to make.

#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2ePadGrading.h"
#include "E2eStack.h"
#include "E2eTerrainImport.h"
#include "E2eToolbar.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/BuildingPadDrawTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

using oriv::e2e::Step;
using oriv::e2e::padState;
using kvon::Vec3d;

constexpr double kPadGrade = 0.06;
constexpr float kPadBase = 100.0f;

oriv::e2e::Flow& pdFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct PdState {
    QString terrain;
    oriv::e2e::SceneSettled settled;
    int framesBefore = 0;
    bool menuClicked = false;
    std::vector<QPoint> corners;
    int clicks = 0;
    QElapsedTimer lastClick;
};

PdState& pdState()
{
    static PdState state;
    return state;
}

bool pdFail(const QString& message)
{
    pdFlow().finish(false, message);
    return false;
}

qint64 pdFileCount(const QByteArray& sql)
{
    return qint64(oriv::e2e::modelFileValue(pdFlow().model, sql).value_or(-1));
}

qint64 pdFilePads()
{
    return pdFileCount("SELECT count(*) FROM \"BuildingPad\"");
}

// The terrain operations filed under the pads, in the model file.
qint64 pdFileGradings()
{
    const kvon::ClassID pads = oriv::e2e::activeView()->Db()->GetClassID(L"BuildingPad");
    return qint64(oriv::e2e::modelFileValue(
                      pdFlow().model, "SELECT count(*) FROM kvon_terrain_operation WHERE owner_class = ?", int64_t(pads))
                      .value_or(0));
}

// The toolbar's General menu clicked open, then its Building Pad entry.
bool pdPickPadTool()
{
    PdState& s = pdState();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) {
        QToolButton* general = oriv::e2e::canvasToolbarButton(oriv::e2e::canvasToolbar(oriv::e2e::mainWindow()),
                                                              QStringLiteral("General"));
        if (!general || s.menuClicked)
            return false;
        s.menuClicked = true;
        const QPoint at = general->rect().center();
        QCoreApplication::postEvent(general, new QMouseEvent(QEvent::MouseButtonPress, at, general->mapToGlobal(at),
                                                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(general, new QMouseEvent(QEvent::MouseButtonRelease, at, general->mapToGlobal(at),
                                                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        return false;
    }
    QAction* entry = menu->findChild<QAction*>(QStringLiteral("DrawTool.Building Pad"));
    if (!entry) {
        menu->close();
        return pdFail(QStringLiteral("the General menu offers no Building Pad"));
    }
    pdFlow().note(QStringLiteral("menu entry \"%1\" enabled %2").arg(entry->text()).arg(entry->isEnabled()));
    if (entry->text() != QLatin1String("Building Pad") || !entry->isEnabled())
        return pdFail(QStringLiteral("the General menu's pad entry reads \"%1\"").arg(entry->text()));
    menu->close();
    entry->trigger();
    return true;
}

kvon::BuildingPadDrawTool* pdTool()
{
    kvon::ToolManager* tools = oriv::e2e::activeView()->GetToolManager();
    return tools ? dynamic_cast<kvon::BuildingPadDrawTool*>(tools->CurrentTool()) : nullptr;
}

// Four corners round the middle of the view, each on the ground.
bool pdDrawPad()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const double shape[4][2] = {{0.30, 0.68}, {0.68, 0.66}, {0.66, 0.33}, {0.29, 0.35}};
    PdState& s = pdState();
    for (const auto& corner : shape) {
        const QPoint pixel(int(corner[0] * view->width()), int(corner[1] * view->height()));
        Vec3d ground;
        if (!oriv::e2e::pick(pixel, ground))
            return pdFail(QStringLiteral("no ground under the corner at %1,%2").arg(pixel.x()).arg(pixel.y()));
        s.corners.push_back(pixel);
    }
    oriv::e2e::focusView();
    oriv::e2e::clickShape(s.corners);
    return true;
}

// One pad in the file, level at the plane's height under its corners'
// mean point, its grading filed; the undo step is the pad's.
bool pdPadStored()
{
    if (pdFilePads() != 1 || oriv::e2e::undoText() != QLatin1String("Undo: Add Building Pad"))
        return false;
    oriv::e2e::PadState& s = padState();
    kvon::Database* db = oriv::e2e::activeView()->Db();
    s.pads = db->GetClassID(L"BuildingPad");
    kvon::DatabaseTable table(db, s.pads);
    const std::vector<int64_t> ids = table.queryIDs();
    kvon::GeometryBuffer outline;
    if (ids.size() != 1 || !table.queryID(ids.front()) || !table.getGeometryBuffer(outline) || outline.point_count() < 4)
        return pdFail(QStringLiteral("the new pad has no outline"));
    s.pad = ids.front();
    // The ring without its closing point.
    size_t n = outline.cntr_size(0);
    if (n > 3 && outline.GetPoint(0).x == outline.GetPoint(n - 1).x && outline.GetPoint(0).y == outline.GetPoint(n - 1).y)
        --n;
    double sumX = 0.0, low = 1e300, high = -1e300;
    for (size_t i = 0; i < n; ++i) {
        const Vec3d p = outline.GetPoint(i);
        sumX += p.x;
        low = std::min(low, p.z);
        high = std::max(high, p.z);
    }
    const double expected = kPadBase + kPadGrade * (sumX / double(n) - oriv::e2e::kTerrainWest);
    const kvon::BBox2d box = outline.GetBBox2d();
    s.centre = Vec3d((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, high);
    const qint64 gradings = pdFileGradings();
    pdFlow().note(QStringLiteral("pad %1 corners %2 top %3 to %4 expected %5 size %6 x %7 gradings %8")
                      .arg(s.pad)
                      .arg(n)
                      .arg(low, 0, 'f', 3)
                      .arg(high, 0, 'f', 3)
                      .arg(expected, 0, 'f', 3)
                      .arg(box.max.x - box.min.x, 0, 'f', 1)
                      .arg(box.max.y - box.min.y, 0, 'f', 1)
                      .arg(gradings));
    if (n != 4)
        return pdFail(QStringLiteral("the pad has %1 corners, not the four clicked").arg(n));
    if (high - low > 1e-6)
        return pdFail(QStringLiteral("the pad's top is not level"));
    if (std::abs(high - expected) > 0.05)
        return pdFail(QStringLiteral("the pad lies at %1 m, not at its ground's mean %2 m").arg(high).arg(expected));
    if (gradings < 4)
        return pdFail(QStringLiteral("the pad's grading files %1 operations").arg(gradings));
    if (!oriv::e2e::padLayersListed())
        return pdFail(QStringLiteral("the surface layers do not list the drawn pad"));
    return true;
}

// A click on the pad's face, again every 1.5 s while nothing is selected.
bool pdClickFace()
{
    PdState& s = pdState();
    oriv::e2e::focusView();
    QTest::mouseMove(oriv::e2e::activeView(), padState().pixel);
    QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::NoModifier, padState().pixel);
    s.clicks++;
    s.lastClick.start();
    return true;
}

bool pdPadPanel()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    if (!only.isValid()) {
        if (pdState().lastClick.elapsed() > 1500 && pdState().clicks < 5)
            pdClickFace();
        return false;
    }
    if (only != kvon::ClassFeatureID(padState().pads, padState().pad))
        return pdFail(QStringLiteral("the click on the face selected %1/%2, not the pad").arg(only.classID).arg(only.featureID));
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    const QString title = stack ? QString::fromStdString(stack->getAssetType()) : QString();
    const QString fill = oriv::e2e::stackShown(QStringLiteral("Fill Volume"));
    if (title.isEmpty() || fill.isEmpty())
        return false;
    pdFlow().note(QStringLiteral("stack \"%1\" cut \"%2\" fill \"%3\"")
                      .arg(title, oriv::e2e::stackShown(QStringLiteral("Cut Volume")), fill));
    oriv::e2e::mainWindow()->grab().toImage().save(QDir(pdFlow().out).filePath(QStringLiteral("panel.png")));
    if (title != QLatin1String("Building Pad"))
        return pdFail(QStringLiteral("the pad's panel is \"%1\"").arg(title));
    return true;
}

std::vector<Step> pdSteps()
{
    oriv::e2e::Flow& flow = pdFlow();
    PdState& s = pdState();
    std::vector<Step> steps;
    oriv::e2e::appendNewModelOnTerrain(steps, flow, s.terrain, s.settled);
    steps.push_back({QStringLiteral("look down on the terrain"), [&s] {
                         return oriv::e2e::lookDownOnModel(120.0 + 600.0 * kPadGrade, s.framesBefore)
                                || pdFail(QStringLiteral("the model has no terrain extent"));
                     }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore + 2 && s.settled();
                     }});
    steps.push_back({QStringLiteral("General > Building Pad"), &pdPickPadTool});
    steps.push_back({QStringLiteral("the pad tool runs"), [] { return pdTool() != nullptr; }});
    steps.push_back({QStringLiteral("four corners and Return"), &pdDrawPad});
    steps.push_back({QStringLiteral("the pad stored, level and graded"), &pdPadStored});
    steps.push_back({QStringLiteral("the pad's faces drawn"), [&s] {
                         s.settled = oriv::e2e::SceneSettled();
                         padState().framesBefore = oriv::e2e::activeView()->renderedFrames();
                         return true;
                     }});
    steps.push_back({QStringLiteral("faces seen"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         if (oriv::e2e::activeView()->renderedFrames() <= padState().framesBefore + 2 || !s.settled())
                             return false;
                         oriv::e2e::padShot("drawn.png");
                         return oriv::e2e::padFacesDrawn();
                     }});
    // Nothing selected: the pad as it stands.
    steps.push_back({QStringLiteral("unselect all"), [] {
                         oriv::e2e::unselectAll();
                         padState().framesBefore = oriv::e2e::activeView()->renderedFrames();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the pad unselected"), [] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > padState().framesBefore + 2
                                && oriv::e2e::padShot("unselected.png");
                     }});
    // Escape ends the pad tool; the edit tool then selects what is clicked.
    steps.push_back({QStringLiteral("Escape"), [] {
                         oriv::e2e::focusView();
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return pdTool() == nullptr;
                     }});
    steps.push_back({QStringLiteral("a click on a face"), &pdClickFace});
    steps.push_back({QStringLiteral("the pad selected, its panel"), &pdPadPanel});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("undone: no pad, no grading"), [] {
                         if (pdFilePads() != 0 || pdFileGradings() != 0)
                             return false;
                         pdFlow().note(QStringLiteral("undone pads 0 gradings 0"));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("pad drawing flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = pdFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PADDRAW_MODEL", "ORIV_E2E_PADDRAW_OUT"))
        return 0;
    flow.logName = QStringLiteral("pad drawing flow");
    flow.noteSteps = true;
    flow.giveUpMs = 280000;
    flow.ready = [] {
        return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr && oriv::e2e::windowShown();
    };
    padState().flow = &flow;
    pdState().terrain = QDir(flow.out).filePath(QStringLiteral("terrain.tif"));
    if (!oriv::e2e::writeSlopedTerrain(pdState().terrain, kPadBase, kPadGrade)) {
        flow.finish(false, QStringLiteral("terrain.tif could not be written"));
        return 0;
    }
    flow.steps = pdSteps();
    flow.timeoutDetail = [] {
        kvon::KvonView* view = oriv::e2e::activeView();
        kvon::Tool* current = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        return QStringLiteral("pads in the file %1, undo '%2', tool %3")
            .arg(view ? pdFilePads() : -1)
            .arg(oriv::e2e::undoText())
            .arg(current ? current->objectName() : QStringLiteral("none"));
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
