// A plug-in for the pier drag benchmark, built only with the tests and run
// in the program by scripts/pier-drag-benchmark. In the real program it
// opens the shipped sample "Sample Village" at its bookmark "Bridge",
// clicks the sample's bridge and types 11 in its panel's "Number of
// piers" (twelve spans), clicks the first pier and drags its grip along the
// bridge with mouse events sent to the view. It times each move to the next
// frame (the grip's preview redrawn) and ends the drag with Escape, so
// nothing is written. It writes status.txt in ORIV_E2E_PIERBENCH_OUT
// ("bench ..." lines, then "ok <text>" or "failed <text>").

#include "E2eBookmark.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <UIPlatform/API/Qt/LabeledSpinBoxQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;

// Eleven piers part the bridge into twelve spans, which is why the notes print this number plus
// one.
constexpr int kPierBenchPiers = 11;
// Number of timed moves: the move counter runs from 1 to 20, and the drag is over when it reaches
// 21.
constexpr int kPierBenchMoves = 20;

// Everything the steps hand on to one another. Each step is a separate call made from the flow's
// polling, so nothing can be kept in local variables between them.
struct PierBenchState {
    // One detector for each of three waits: the sample opened, the bookmark reached, and the
    // bridge laid out again.
    oriv::e2e::SceneSettled settled, settledAtMark, settledLaidOut;
    std::unique_ptr<kvon::BookmarksDropdown> dropdown;
    // World points, turned into pixels only when a click is made, so a repeated click follows the
    // camera as it stands then.
    Vec3d deckMid, pierColumn;
    // View pixels: where the grip is pressed, and the offset on screen that one metre along the
    // bridge makes there.
    QPoint grip, along;
    QElapsedTimer clock, lastClick;
    // 0 until the button is pressed, then the number of the move being made, from 1.
    int move = 0;
    // The view's frame count when the pending move was sent, or -1 when no move is waiting for its
    // frame.
    int framesAtEvent = -1;
    std::vector<double> moves;
};

PierBenchState& pierBench()
{
    // Made at the first call and kept until the program exits, so the step lambdas can hold a
    // reference to it.
    static PierBenchState state;
    return state;
}

oriv::e2e::Flow& pierBenchFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// Ends the flow as failed and returns false, so a step can report an error and leave in one return
// statement.
bool pierBenchFail(const QString& message)
{
    pierBenchFlow().finish(false, message);
    return false;
}

QString pierBenchFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

// Takes the bridge with the lowest ID in the model file and fetches its live model through the
// cache. Null while there is no view or no such row, so callers must test the result.
std::shared_ptr<kvon::ModelCore::IBridgeModel> pierBenchBridge()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto id = oriv::e2e::modelFileValue(pierBenchFile(), "SELECT min(\"ID\") FROM \"Bridge\"");
    if (!view || !id)
        return nullptr;
    return kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IBridgeModel>(
        view->Document()->sessionHandler(), ClassFeatureID(view->Db()->GetClassID(L"Bridge"), int64_t(*id)));
}

// The pier with the smallest offset along the bridge, whatever the order of the list: offsets 40,
// 20, 60 give the one at 20. Of equal offsets the earlier in the list wins. Null without a bridge
// or piers.
std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> pierBenchFirstPier()
{
    const auto bridge = pierBenchBridge();
    std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> first;
    for (const auto& pier : bridge ? bridge->piers() : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeModelComponent>>())
        if (!first || pier->offset() < first->offset())
            first = pier;
    return first;
}

QPoint pierBenchScreen(const Vec3d& world)
{
    // Needs an open view. Rounding goes to the nearest pixel: 100.6 becomes 101, where a plain
    // cast would give 100.
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

bool pierBenchClick(const Vec3d& world)
{
    oriv::e2e::clickViewLater(pierBenchScreen(world), Qt::LeftButton);
    // Restarted at each click, the repeated ones too, since pierBenchSelected measures its waiting
    // time from here.
    pierBench().lastClick.start();
    return true;
}

// The only selected feature lies in `table`; a click into a window not
// yet active is made again.
bool pierBenchSelected(const char* table, const Vec3d& clicked)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    // A selection of the wrong class counts as no selection, so a click that met some other
    // feature is repeated as well.
    if (only.isValid() && only.classID == view->Db()->GetClassID(QString::fromLatin1(table).toStdWString()))
        return true;
    // As the repeated click restarts the timer, retries come at least 1.5 s apart instead of at
    // each poll. The window is activated first so that the new click reaches an active one.
    if (pierBench().lastClick.elapsed() > 1500) {
        view->window()->activateWindow();
        pierBenchClick(clicked);
    }
    return false;
}

bool pierBenchDeckPoint()
{
    const auto deck = oriv::e2e::modelFileValue(pierBenchFile(), "SELECT min(\"ID\") FROM \"Deck\"");
    std::vector<Vec3d> line;
    if (!deck || !oriv::e2e::fileOutline(pierBenchFile(), QStringLiteral("Deck"), int64_t(*deck), line) || line.empty())
        return pierBenchFail(QStringLiteral("the sample's bridge has no deck"));
    // The middle vertex by index, not by length: of five points the one at index 2. It lies on the
    // outline even where the deck curves.
    pierBench().deckMid = line[line.size() / 2];
    return true;
}

// "Number of piers" typed in the bridge's panel as the user types it.
bool pierBenchTypePiers()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    // The box is found by its row's title, and rows hidden within the column are passed over.
    // Until the panel shows the row the function returns false and does nothing, so it can be
    // polled.
    for (QWidget* child : column ? column->findChildren<QWidget*>() : QList<QWidget*>()) {
        auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledSpinBoxQWidget*>(child);
        auto* box = row ? row->findChild<QSpinBox*>() : nullptr;
        if (!box || row->getTitle() != "Number of piers" || !row->isVisibleTo(column))
            continue;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        // Without the selection the digits would join the number already there: 11 typed behind a
        // 3 would read 311.
        box->selectAll();
        QTest::keyClicks(box, QString::number(kPierBenchPiers));
        QTest::keyClick(box, Qt::Key_Return);
        return true;
    }
    return false;
}

bool pierBenchLaidOut()
{
    const auto bridge = pierBenchBridge();
    // The order matters: the scene is asked whether it has settled only once the bridge has its
    // eleven piers, so a quiet scene from before the new layout does not pass.
    if (!bridge || int(bridge->piers().size()) != kPierBenchPiers || !pierBench().settledLaidOut())
        return false;
    pierBenchFlow().note(QStringLiteral("bench bridge of %1 spans, %2 m").arg(kPierBenchPiers + 1).arg(bridge->length()));
    return true;
}

bool pierBenchPierPoint()
{
    const auto pier = pierBenchFirstPier();
    std::vector<Vec3d> cap;
    if (!pier || !oriv::e2e::fileOutline(pierBenchFile(), QStringLiteral("Pier"), pier->id().featureID, cap) || cap.empty())
        return pierBenchFail(QStringLiteral("the bridge has no first pier"));
    // Aims below the first outline point, at the column: with that point at height 30 and a pier
    // Height of 10, the click goes to 30 - 2 - 5 = 23.
    pierBench().pierColumn = Vec3d(cap[0].x, cap[0].y, cap[0].z - 2.0 - pier->dimension(L"Height") / 2);
    return true;
}

bool pierBenchGripShown()
{
    PierBenchState& s = pierBench();
    const auto pier = pierBenchFirstPier();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    // The pier's point on the alignment and the one a metre further on. With a start station of
    // 100 and an offset of 20 these are stations 120 and 121.
    Vec3d at, on;
    if (!bridge || !bridge->alignmentPoint(bridge->startStation() + pier->offset(), at)
        || !bridge->alignmentPoint(bridge->startStation() + pier->offset() + 1.0, on))
        return pierBenchFail(QStringLiteral("the bridge has no point at the pier"));
    s.grip = pierBenchScreen(at);
    // pierBenchDrag multiplies this by the move number before halving it, so the position is
    // rounded only once: 5 pixels at move 3 give 15 / 2, rounded to 8. Each target is counted from
    // the grip, so rounding errors do not add up.
    s.along = pierBenchScreen(on) - s.grip;
    kvon::EditTool* tool = oriv::e2e::currentEditTool();
    for (kvon::Gizmo* gizmo : tool ? tool->AllGizmos() : std::vector<kvon::Gizmo*>()) {
        kvon::ObjectInfo hit;
        auto* shown = dynamic_cast<kvon::Gizmo3D*>(gizmo);
        // Found only when an unfinished 3D gizmo is hit at the very pixel the drag will press.
        // Otherwise the step is polled again and both screen points are worked out anew.
        if (shown && !shown->IsDone() && shown->hitTest(kvon::Vec2f(s.grip.x(), s.grip.y()), -1, hit))
            return true;
    }
    return false;
}

double pierBenchMs(const QElapsedTimer& clock)
{
    // Taken from nanoseconds to keep the fraction: elapsed() would give 16 for 16.7 ms.
    return clock.nsecsElapsed() / 1e6;
}

// Pressed on the grip, then moved a pixel or so along the bridge each
// time the previous move was drawn.
bool pierBenchDrag()
{
    PierBenchState& s = pierBench();
    kvon::KvonView* view = oriv::e2e::activeView();
    // The first call only presses the button. The first timed move waits for the next poll, so the
    // press is not part of its time.
    if (s.move == 0) {
        oriv::e2e::focusView();
        oriv::e2e::sendMouse(QEvent::MouseMove, s.grip, Qt::NoButton, Qt::NoButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonPress, s.grip, Qt::LeftButton, Qt::LeftButton);
        s.move = 1;
        s.framesAtEvent = -1;
        return false;
    }
    if (s.framesAtEvent >= 0) {
        // No newer frame yet: the clock runs on and no further move is sent, so two moves never
        // share one timing.
        if (view->renderedFrames() <= s.framesAtEvent)
            return false;
        // Read at the poll that first sees the newer frame, so the wait for that poll is included.
        s.moves.push_back(pierBenchMs(s.clock));
        s.framesAtEvent = -1;
        if (++s.move > kPierBenchMoves)
            return true;
    }
    // Count and clock are taken before the event is sent, so that work done while the event is
    // handled, even a frame drawn then, falls within the timing.
    s.framesAtEvent = view->renderedFrames();
    s.clock.start();
    // Half a metre along the bridge a move.
    oriv::e2e::sendMouse(QEvent::MouseMove, s.grip + s.along * s.move / 2, Qt::NoButton, Qt::LeftButton);
    // Asks for a frame in any case; a move that changed nothing on screen might otherwise bring
    // none, and the step would wait on.
    view->postUpdate();
    return false;
}

bool pierBenchEnd()
{
    PierBenchState& s = pierBench();
    // Escape has to come before the release: with the button let go first, the drag would end as
    // an ordinary drop.
    oriv::e2e::sendKey(Qt::Key_Escape);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, s.grip, Qt::LeftButton, Qt::NoButton);
    // Sorted in a copy for the median and maximum. With 20 timings the median is index 10, the
    // upper of the two middle values; with none, 0.0 is printed.
    std::vector<double> sorted = s.moves;
    std::sort(sorted.begin(), sorted.end());
    pierBenchFlow().note(QStringLiteral("bench load average %1").arg(QString::fromStdString(kvon::TimingTool::LoadAverage())));
    pierBenchFlow().note(QStringLiteral("bench pier grip drag on %1 spans: mouse move to the next frame median %2 ms over "
                                        "%3 moves (max %4 ms; aim < 16 ms)")
                             .arg(kPierBenchPiers + 1)
                             .arg(sorted.empty() ? 0.0 : sorted[sorted.size() / 2], 0, 'f', 1)
                             .arg(sorted.size())
                             .arg(sorted.empty() ? 0.0 : sorted.back(), 0, 'f', 1));
    return true;
}

// The order carries the data: each point is worked out by a step before the click that uses it,
// and the first pier is looked up only after the new layout, since its place depends on the number
// of piers.
std::vector<Step> pierBenchSteps()
{
    PierBenchState& s = pierBench();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("fly to the bookmark Bridge"), [&s] {
                         QString error;
                         return oriv::e2e::flyToBookmark(s.dropdown, "Bridge", error) || pierBenchFail(error);
                     }});
    steps.push_back({QStringLiteral("at the bookmark"), [&s] {
                         if (oriv::e2e::atBookmark("Bridge") != 1 || !s.settledAtMark())
                             return false;
                         // The dropdown is kept in the state from the flight's start and let go
                         // only here, when the view has arrived and settled.
                         s.dropdown.reset();
                         return true;
                     }});
    steps.push_back({QStringLiteral("start the edit tool"), [] {
                         QString error;
                         // False with an empty error means not yet, and the step is polled again;
                         // only an error text ends the flow.
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && pierBenchFail(error));
                     }});
    steps.push_back({QStringLiteral("the deck's midpoint"), &pierBenchDeckPoint});
    steps.push_back({QStringLiteral("click the deck"), [&s] { return pierBenchClick(s.deckMid); }});
    steps.push_back({QStringLiteral("the bridge selected"), [&s] { return pierBenchSelected("Bridge", s.deckMid); }});
    steps.push_back({QStringLiteral("type the number of piers"), &pierBenchTypePiers});
    steps.push_back({QStringLiteral("the bridge laid out in twelve spans"), &pierBenchLaidOut});
    steps.push_back({QStringLiteral("the first pier's column"), &pierBenchPierPoint});
    steps.push_back({QStringLiteral("click the first pier"), [&s] { return pierBenchClick(s.pierColumn); }});
    steps.push_back({QStringLiteral("the first pier selected"), [&s] { return pierBenchSelected("Pier", s.pierColumn); }});
    steps.push_back({QStringLiteral("the pier's grip"), &pierBenchGripShown});
    steps.push_back({QStringLiteral("drag the pier's grip"), &pierBenchDrag});
    steps.push_back({QStringLiteral("end the drag"), &pierBenchEnd});
    steps.push_back(pierBenchFlow().doneStep(QStringLiteral("done"), QStringLiteral("pier drag benchmark done")));
    return steps;
}

} // namespace

// C linkage and default visibility keep the name unmangled and exported, so it can be looked up in
// the built library.
extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = pierBenchFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PIERBENCH_MODEL", "ORIV_E2E_PIERBENCH_OUT"))
        return 0;
    flow.logName = QStringLiteral("pier drag benchmark");
    flow.noteSteps = true;
    // 280,000 ms, or four minutes and forty seconds for the whole flow.
    flow.giveUpMs = 280000;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = pierBenchSteps();
    flow.timeoutDetail = [] { return QStringLiteral("undo '%1'").arg(oriv::e2e::undoText()); };
    // Polled often: the timings are read at the ticks.
    flow.start(2);
    return 0;
}
