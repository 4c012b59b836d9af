// A plug-in for the density slider end-to-end test, built only with the
// tests. In the real program, with a sample model open and drawn from
// above, it starts the Row of Trees draw tool through its command, clicks
// two points on bare ground and presses Return, selects the trees drawn,
// and drags the edit tool's "Feature Density" slider on the heads-up
// display with mouse events from 82 (spacing 10) to about 20. The model
// file's markup row then holds the slider's spacing (51 - value / 2) with
// one undo step "Edit density", and one Undo gives back 10.
// It writes status.txt in ORIV_E2E_DENSITY_OUT ("spacing <step> <value>"
// lines, then "ok <text>" or "failed <text>"). Without the variables it
// does nothing.

#include "E2eConvertRoad.h"
#include "E2eModelFile.h"
#include "E2eEditing.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eSlider.h"
#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Command.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QApplication>
#include <QListWidget>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& densityFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct DensityState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    std::set<int64_t> markupsBefore, treesBefore;
    std::vector<QPoint> clicks;
    QPoint onATree; // a pixel of one of the row's trees
    int64_t markup = -1, tree = -1;
    int released = -1; // the slider's value when let go
};

DensityState& densityState()
{
    static DensityState state;
    return state;
}

bool densityFail(const QString& message)
{
    densityFlow().finish(false, message);
    return false;
}

// The markup's stored spacing, read from the model file on a connection of
// our own; NaN when it cannot be read.
double densityFileSpacing(int64_t markup)
{
    return oriv::e2e::modelFileValue(densityFlow().model, "SELECT \"Spacing\" FROM \"Markup\" WHERE \"ID\" = ?", markup)
        .value_or(std::nan(""));
}

std::set<int64_t> densityIDs(const wchar_t* className)
{
    const kvon::Database* db = oriv::e2e::activeView()->Db();
    const kvon::ClassID cls = db->GetClassID(className);
    if (cls < 0)
        return {};
    kvon::DatabaseTable table(db, cls);
    const std::vector<int64_t> ids = table.queryIDs();
    return {ids.begin(), ids.end()};
}

// The one id of the class that was not there before; -1 unless exactly one.
int64_t densityAdded(const wchar_t* className, const std::set<int64_t>& before)
{
    std::vector<int64_t> added;
    for (int64_t id : densityIDs(className))
        if (!before.count(id))
            added.push_back(id);
    return added.size() == 1 ? added.front() : -1;
}

// Two points across the middle of the view on bare ground: each pixel
// picks the ground and no building or road lies within 4 m (the tool
// snaps to roads within 2 m).
bool densityChooseClicks()
{
    DensityState& s = densityState();
    const kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::Database* db = view->Db();
    const auto clear = [db](const kvon::Vec3d& ground) {
        for (const wchar_t* name : {L"Building", L"Road"}) {
            const kvon::ClassID cls = db->GetClassID(name);
            if (cls < 0)
                continue;
            kvon::DatabaseTable table(db, cls);
            for (int64_t id : table.queryIDs()) {
                if (!table.queryID(id))
                    continue;
                const kvon::BBox2d e = table.getExtent();
                if (ground.x > e.min.x - 4 && ground.x < e.max.x + 4 && ground.y > e.min.y - 4
                    && ground.y < e.max.y + 4)
                    return false;
            }
        }
        return true;
    };
    for (int row = 0; row < 25; ++row)
        for (int shift = 0; shift < 8; ++shift) {
            const double y = 0.5 + (row % 2 ? 1 : -1) * 0.03 * ((row + 1) / 2);
            const double x = 0.2 + 0.04 * shift;
            const QPoint a(int(x * view->width()), int(y * view->height()));
            const QPoint b(int((x + 0.25) * view->width()), int(y * view->height()));
            kvon::Vec3d ga, gb;
            if (oriv::e2e::pick(a, ga) && oriv::e2e::pick(b, gb) && clear(ga) && clear(gb)
                && clear((ga + gb) * 0.5)) {
                s.clicks = {a, b};
                densityFlow().note(QStringLiteral("clicks %1 %2 and %3 %4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()));
                return true;
            }
        }
    return densityFail(QStringLiteral("no two points on bare ground across the view"));
}

bool densityStartRowOfTrees()
{
    auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return densityFail(QStringLiteral("the view has no draw tools"));
    DensityState& s = densityState();
    s.markupsBefore = densityIDs(L"Markup");
    s.treesBefore = densityIDs(L"Tree");
    view->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    QStringList names;
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries()) {
        if (!entry.command)
            continue;
        names << QString::fromStdString(entry.command->getName());
        if (entry.command->getName() != "DrawTool.Alley")
            continue;
        if (!entry.command->isEnabled())
            return false; // the window's refresh enables it
        entry.command->trigger();
        kvon::ToolManager* tools = view->GetToolManager();
        if (!tools || !qobject_cast<kvon::DrawTool*>(tools->CurrentTool()))
            return densityFail(QStringLiteral("Row of Trees did not start the draw tool"));
        return true;
    }
    return densityFail(QStringLiteral("no Row of Trees draw tool among ") + names.join(QStringLiteral(", ")));
}

// The row's trees take the shipped tree model: chosen in the draw style
// browser the tool opens.
bool densityChooseTreeStyle()
{
    kvon::HUDContentBrowserPanel* browser = oriv::e2e::contentBrowser();
    QListWidget* list = browser ? browser->styleList() : nullptr;
    if (!list || list->count() == 0)
        return false;
    const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("3D Model/Trees/Broadleaf Tree"), Qt::MatchExactly);
    if (found.isEmpty())
        return densityFail(QStringLiteral("the draw style browser offers no Broadleaf Tree"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.front()).center());
    return true;
}

bool densityClickRow()
{
    for (const QPoint& at : densityState().clicks) {
        oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    oriv::e2e::sendKey(Qt::Key_Return);
    return true;
}

// The drawn row: one new markup holding the shipped spacing in the file,
// one new tree feature.
bool densityRowDrawn()
{
    DensityState& s = densityState();
    s.markup = densityAdded(L"Markup", s.markupsBefore);
    s.tree = densityAdded(L"Tree", s.treesBefore);
    if (s.markup < 0 || s.tree < 0)
        return false;
    const double spacing = densityFileSpacing(s.markup);
    if (!(spacing > 0))
        return false;
    densityFlow().note(QStringLiteral("spacing drawn %1").arg(spacing));
    return true;
}

// Along the drawn row the view shows its trees one by one: the tree feature
// under the pixels between the clicks comes and goes, a stretch a tree.
bool densityTreesApart()
{
    DensityState& s = densityState();
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
    if (!s.settled() || !gc)
        return false;
    const kvon::ClassID trees = view->Db()->GetClassID(L"Tree");
    const QPoint a = s.clicks.front(), b = s.clicks.back();
    const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    int stretches = 0, from = -1;
    bool inside = false;
    for (int i = 0; i <= steps; ++i) {
        const QPoint at = a + (b - a) * (double(i) / std::max(1, steps));
        kvon::ObjectInfo object;
        const bool tree = gc->hitTest(kvon::Vec<2, int>(at.x(), at.y()), 2, nullptr, &object)
                          && object.classID() == trees && object.featureID() == s.tree;
        if (tree && !inside) {
            ++stretches;
            from = i;
        }
        if (!tree && inside && stretches == 2)
            s.onATree = a + (b - a) * (double(from + i) / 2.0 / std::max(1, steps));
        inside = tree;
    }
    if (stretches < 3)
        return false;
    densityFlow().note(QStringLiteral("count trees along the row %1").arg(stretches));
    return true;
}

// With the edit tool running, a click on one of the row's trees.
bool densityClickOnRow()
{
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return error.isEmpty() ? false : densityFail(error);
    const QPoint middle = densityState().onATree;
    oriv::e2e::sendMouse(QEvent::MouseMove, middle, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
    return true;
}

// What the click selected: the row's trees or its markup.
QString densitySelected()
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const auto selection = view->Document()->GetSelectionSet();
    QStringList names;
    for (const kvon::ClassID cls : selection->queryNonEmptyClassIDs())
        names << QStringLiteral("%1 x%2")
                     .arg(QString::fromStdWString(view->Db()->GetDBClassName(cls)))
                     .arg(selection->queryCount(cls));
    return names.join(QStringLiteral(", "));
}

bool densityRowSelected()
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const auto selection = view->Document()->GetSelectionSet();
    const DensityState& s = densityState();
    const kvon::ClassID trees = view->Db()->GetClassID(L"Tree"), markups = view->Db()->GetClassID(L"Markup");
    if (!selection->queryContains(kvon::ClassFeatureID(trees, s.tree))
        && !selection->queryContains(kvon::ClassFeatureID(markups, s.markup)))
        return false;
    densityFlow().note(QStringLiteral("selected ") + densitySelected());
    return true;
}

QSlider* densitySlider()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    QWidget* window = view ? view->window() : nullptr;
    if (!window)
        return nullptr;
    for (QSlider* slider : window->findChildren<QSlider*>(QStringLiteral("DensitySlider")))
        if (slider->isVisible())
            return slider;
    return nullptr;
}

// The slider shows the drawn spacing (82 for 10), then its handle is
// pressed, dragged in steps to where 20 lies and let go.
bool densityDragSlider()
{
    QSlider* slider = densitySlider();
    if (!slider)
        return false;
    const int shown = slider->value();
    const double spacing = densityFileSpacing(densityState().markup);
    if (std::lround((51.0 - spacing) * 2.0) != shown)
        return densityFail(QStringLiteral("the slider shows %1 for the spacing %2").arg(shown).arg(spacing));
    densityFlow().note(QStringLiteral("slider shown %1").arg(shown));
    QPoint from, to;
    if (!oriv::e2e::pressSliderHandle(slider, from))
        return densityFail(QStringLiteral("pressing the slider's handle at %1 %2 did not take it").arg(from.x()).arg(from.y()));
    oriv::e2e::moveSliderHandle(slider, from, 20, to);
    densityState().released = slider->value();
    oriv::e2e::releaseSliderHandle(slider, to);
    densityFlow().note(QStringLiteral("slider released %1").arg(densityState().released));
    if (densityState().released < 10 || densityState().released > 30)
        return densityFail(QStringLiteral("the drag left the slider at %1").arg(densityState().released));
    return true;
}

// Waits until the file holds the spacing, within 0.01 m.
Step densitySpacingIs(const QString& step, std::function<double()> expected)
{
    return {QStringLiteral("spacing ") + step, [step, expected] {
                const double want = expected();
                const double stored = densityFileSpacing(densityState().markup);
                if (!(std::abs(stored - want) < 0.01))
                    return false;
                densityFlow().note(QStringLiteral("spacing %1 %2").arg(step).arg(stored));
                return true;
            }};
}

Step densityUndoReads(const QString& text)
{
    return {text, [text] { return oriv::e2e::undoText() == text; }};
}

std::vector<Step> densitySteps()
{
    oriv::e2e::Flow& flow = densityFlow();
    DensityState& s = densityState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 450.0);
    steps.push_back({QStringLiteral("two points on the ground"), &densityChooseClicks});
    steps.push_back({QStringLiteral("Row of Trees"), &densityStartRowOfTrees});
    steps.push_back({QStringLiteral("the tree style"), &densityChooseTreeStyle});
    steps.push_back({QStringLiteral("two clicks and Return"), &densityClickRow});
    steps.push_back({QStringLiteral("the row in the file"), &densityRowDrawn});
    steps.push_back({QStringLiteral("its trees drawn apart"), &densityTreesApart});
    steps.push_back(densityUndoReads(QStringLiteral("Undo: New feature")));
    steps.push_back({QStringLiteral("a click on the row"), &densityClickOnRow});
    steps.push_back({QStringLiteral("the row selected"), &densityRowSelected});
    steps.push_back({QStringLiteral("the slider dragged"), &densityDragSlider});
    steps.push_back(densitySpacingIs(QStringLiteral("slid"), [&s] { return 51.0 - s.released / 2.0; }));
    steps.push_back(densityUndoReads(QStringLiteral("Undo: Edit density")));
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back(densitySpacingIs(QStringLiteral("undone"), [] { return 10.0; }));
    // One step: the one before is the drawing's.
    steps.push_back(densityUndoReads(QStringLiteral("Undo: New feature")));
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("density flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = densityFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DENSITY_MODEL", "ORIV_E2E_DENSITY_OUT"))
        return 0;
    flow.logName = QStringLiteral("density flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = densitySteps();
    flow.timeoutDetail = [] {
        const DensityState& s = densityState();
        QSlider* slider = densitySlider();
        return QStringLiteral("markup %1 spacing in the file %2, slider %3, undo '%4', selected %5")
            .arg(s.markup)
            .arg(s.markup >= 0 ? densityFileSpacing(s.markup) : -1.0)
            .arg(slider ? QString::number(slider->value()) : QStringLiteral("not shown"))
            .arg(oriv::e2e::undoText())
            .arg(oriv::e2e::activeView() ? densitySelected() : QString());
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
