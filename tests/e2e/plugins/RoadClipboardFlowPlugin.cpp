// A plug-in for the roads' clipboard end-to-end test, built only with the
// tests. In the real window, as a road designer: it opens the shipped
// sample named by ORIV_E2E_ROADCLIP_MODEL from its home-screen tile, looks
// down on it and
// - clicks one of its plain roads, presses Ctrl+C and Ctrl+Shift+V (Paste
//   In Place): one road more, as long as the original and where it lies;
//   Ctrl+Z takes it back;
// - draws a design road of three PIs across a plain road with the palette's
//   Design Roads (it makes a junction there), clicks it, presses Ctrl+C and
//   Ctrl+Shift+V: one design road more with the original's PIs and length,
//   Ctrl+Z takes it back;
// - points at open ground and presses Ctrl+V and Return: the copy's PIs are
//   the original's moved by one offset, its length kept; the copy's PI
//   dragged with the edit tool moves the copy alone; two Ctrl+Z take the
//   drag and the paste back;
// - clicks the original, presses Ctrl+D and Return: one design road more,
//   Ctrl+Z takes it back;
// - presses Ctrl+X on the original (it goes, its junction with it) and
//   Ctrl+Shift+V (it comes back with its PIs, and the junction is made again).
// It writes what it saw to status.txt in ORIV_E2E_ROADCLIP_OUT, then "ok
// <text>" or "failed <text>".

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Utils/CRSHelper.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using kvon::Vec2d;
using kvon::Vec3d;
using oriv::e2e::Step;

// Drives the window through a list of steps that rcSteps builds once and the flow runs in order. A
// step returning false is tried again, one returning true lets the next begin, and rcFail ends the
// run. Steps pass their findings on through the one RcState: counts, IDs, PIs and the clipboard
// URL noted by an earlier step are what a later one compares with. Most checks read the model
// file, so a step waits until a change is stored. The order matters, since the design road counts
// rest on the undo before them.
oriv::e2e::Flow& rcFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// Lives in a static, so the step lambdas may hold a reference to it after rcSteps has returned. An
// ID of -1 means that nothing was found or noted yet.
struct RcState {
    oriv::e2e::SceneSettled settled;
    int framesBefore = 0;
    int64_t plain = -1;         // the plain road clicked
    qint64 roads = 0;           // road rows before a paste
    qint64 definitions = 0;     // design roads before a paste
    int64_t definition = -1;    // the drawn design road
    int64_t road = -1;          // its road row
    QString guid;               // its definition's GUID
    qint64 junctions = 0;       // junctions before it was drawn
    qint64 drawnJunctions = 0;  // junctions once it was drawn
    std::vector<Vec2d> pis;     // its PIs as drawn
    double length = 0.0;        // its outline's length
    int64_t copy = -1;          // the pasted copy's definition
    std::vector<Vec2d> copyPis; // its PIs as pasted
    std::vector<QPoint> clicks; // the drawn road's PIs on screen
    QPoint open;                // open ground for the paste
    QString url;                // the clipboard's content before a copy
    // Counts the unsuccessful tries of rcCopied. It goes back to 0 once a copy is seen, so the
    // next copy gets its full number of tries.
    int polls = 0;
};

RcState& rcState()
{
    static RcState state;
    return state;
}

// Returns false so that a step can end the run and leave in one statement, as in "return
// rcFail(...)" or "clicked || rcFail(...)".
bool rcFail(const QString& message)
{
    rcFlow().finish(false, message);
    return false;
}

// Null while there is no active view. The callers that use the result unchecked run in steps that
// come after the sample was opened.
kvon::Database* rcDb()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Db() : nullptr;
}

// Counts the rows in the model file, not in the program's memory, so a step that waits on this
// number waits until the change has been written.
qint64 rcCount(const char* table)
{
    return oriv::e2e::modelFileCount(oriv::e2e::activeModelFile(), QString::fromLatin1(table));
}

// The first URL on the clipboard serves as the mark of a copy: rcCopied takes a URL that differs
// from the noted one as a new copy. Empty when the clipboard holds no URL.
QString rcUrl()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mime && !mime->urls().isEmpty() ? mime->urls().front().toString() : QString();
}

// Gives the tool's object name, which rcPlaceStep compares. The step that waits for the drawing to
// end looks at the tool's class name instead, so the two texts are not interchangeable.
QString rcToolName()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::Tool* tool = view && view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
    return tool ? tool->objectName() : QString();
}

// The key pressed over the view, as the user presses it there.
bool rcKey(int key, Qt::KeyboardModifiers modifiers)
{
    oriv::e2e::focusView();
    kvon::KvonView* view = oriv::e2e::activeView();
    // Without the focus the key would go to another widget. Returning false sends nothing, and the
    // step asks for the focus again on its next try.
    if (QApplication::focusWidget() != view)
        return false;
    QTest::keyClick(view, static_cast<Qt::Key>(key), modifiers);
    return true;
}

// A definition's PIs as the file stores them, in model coordinates.
std::vector<Vec2d> rcStoredPIs(int64_t definition)
{
    // Each vertex is stored relative to the geometry's reference point, so the two are added: a
    // reference of (1000, 2000) and a vertex of (12.5, -3) give the PI (1012.5, 1997). Every
    // number is fetched by its own query on the JSON text. The list is empty when the definition
    // has no row, which the cut step uses to tell that it is gone.
    const QString file = oriv::e2e::activeModelFile();
    const auto value = [&](const QByteArray& path) {
        return oriv::e2e::modelFileValue(
            file, "SELECT json_extract(\"DesignGeometry\", '" + path + "') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
            definition);
    };
    std::vector<Vec2d> out;
    const auto count = oriv::e2e::modelFileValue(
        file, "SELECT json_array_length(\"DesignGeometry\", '$.Vertices') FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?",
        definition);
    const auto rx = value("$.ReferencePoint[0]"), ry = value("$.ReferencePoint[1]");
    for (int i = 0; count && rx && ry && i < int(*count); ++i) {
        const QByteArray at = "$.Vertices[" + QByteArray::number(i) + "].";
        const auto x = value(at + "X"), y = value(at + "Y");
        // A vertex without a readable X or Y is left out, so the list gets shorter. rcPIsApart
        // then reports the differing counts as an infinite distance.
        if (x && y)
            out.emplace_back(*rx + *x, *ry + *y);
    }
    return out;
}

// Empty when the definition has no row. rcCopyChecked therefore tests for an empty GUID too, as an
// empty one would also differ from the original's.
QString rcGuid(int64_t definition)
{
    return oriv::e2e::modelFileText(oriv::e2e::activeModelFile(),
                                    "SELECT \"Guid\" FROM \"ConstrainedDefinition\" WHERE \"ID\" = ?", definition)
        .value_or(QString());
}

// The road row of a definition in the file; -1 without one.
int64_t rcRoadOf(int64_t definition)
{
    // A road row belongs to a design road when its ParentGuid is the definition's Guid. Plain
    // roads have an empty parent, which is how the steps below tell the two kinds apart.
    return int64_t(oriv::e2e::modelFileValue(oriv::e2e::activeModelFile(),
                                             "SELECT r.\"ID\" FROM \"Road\" AS r, \"ConstrainedDefinition\" AS d "
                                             "WHERE r.\"ParentGuid\" = d.\"Guid\" AND d.\"ID\" = ?",
                                             definition)
                       .value_or(-1));
}

// Takes the highest ID as the row added last. That holds for a copy once the count has shown one
// row more, so call it after rcDesignRoads has passed.
int64_t rcNewestDefinition()
{
    return int64_t(oriv::e2e::modelFileValue(oriv::e2e::activeModelFile(),
                                             "SELECT max(\"ID\") FROM \"ConstrainedDefinition\"")
                       .value_or(-1));
}

// A road row's outline: its plan length and its first point.
bool rcOutline(int64_t road, double& length, Vec2d& first)
{
    // Reads the row through the open database, not through the file queries used elsewhere. False
    // when the road has no row or fewer than two points, and `length` and `first` are then left as
    // they were.
    kvon::Database* db = rcDb();
    kvon::DatabaseTable table(db, db->GetClassID(L"Road"));
    kvon::GeometryBuffer geometry;
    if (!table.isValid() || !table.queryID(road) || !table.getGeometryBuffer(geometry) || geometry.point_count() < 2)
        return false;
    length = 0.0;
    for (size_t i = 1; i < geometry.point_count(); ++i) {
        const Vec3d a = geometry.GetPoint(i - 1), b = geometry.GetPoint(i);
        // Heights are left out of the sum. Points (0, 0), (3, 4) and (3, 10) give 5 + 6 = 11,
        // whatever their z is.
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    first = Vec2d(geometry.GetPoint(0).x, geometry.GetPoint(0).y);
    return true;
}

// The largest distance between PIs of two lists after moving the second
// by `offset`; infinite when the counts differ.
double rcPIsApart(const std::vector<Vec2d>& a, const std::vector<Vec2d>& b, const Vec2d& offset = Vec2d(0.0, 0.0))
{
    // Two empty lists count as different too, so a definition that could not be read does not pass
    // for an unchanged one. Infinity fails a test such as "< 0.05" but passes "> 1.0", so a caller
    // asking whether something moved has to compare the counts as well.
    if (a.size() != b.size() || a.empty())
        return INFINITY;
    double worst = 0.0;
    // The offset is taken off the second list before comparing: (10, 20) against (110, 70) with
    // the offset (100, 50) is 0 apart. The pairs go by index, so the same PIs in reverse order
    // count as moved.
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::hypot(b[i].x - offset.x - a[i].x, b[i].y - offset.y - a[i].y));
    return worst;
}

// Small distances get one fixed text, so that rounding in the stored coordinates does not change
// the status lines: 0.003 reads "<0.05" and 0.05 reads "0.05". A negative value would read "<0.05"
// as well, so pass distances here; signed differences are formatted by the callers themselves.
QString rcMetres(double d)
{
    return d < 0.05 ? QStringLiteral("<0.05") : QString::number(d, 'f', 2);
}

// Empty without a view, a document or a selection set, so the steps waiting for a selection just
// try again.
std::vector<kvon::ClassFeatureID> rcSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    std::vector<kvon::ClassFeatureID> ids;
    if (view && view->Document() && view->Document()->GetSelectionSet())
        view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    return ids;
}

// Clicks the road row where the view draws it; false while it is not drawn.
bool rcClickRoad(int64_t road)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID id(rcDb()->GetClassID(L"Road"), road);
    // Looks for a pixel where the view shows this very feature, at least 40 pixels from the view's
    // edges. A point computed from the road's geometry could lie under another feature, and the
    // click would then select that one.
    const std::optional<QPoint> at =
        oriv::e2e::featureDrawnPixel(QRect(40, 40, view->width() - 80, view->height() - 80), id);
    if (!at)
        return false;
    oriv::e2e::focusView();
    oriv::e2e::clickView(*at);
    return true;
}

// The design road's selection after a click: its definition or its road row.
bool rcDesignRoadSelected(int64_t definition, int64_t road)
{
    // Either ID will do, as a design road is stored as two rows, its definition and the road row
    // made from it, and the selection may name the one or the other.
    for (const kvon::ClassFeatureID& id : rcSelected())
        if ((id.classID == kvon::ConstrainedDefinition::DbClassID(rcDb()) && id.featureID == definition)
            || (id.classID == rcDb()->GetClassID(L"Road") && id.featureID == road))
            return true;
    return false;
}

// Waits until the clipboard holds a new copy and Paste is offered.
Step rcCopied(const QString& what)
{
    // `what` is captured by value, because the step runs long after the caller's string is gone.
    // state.url has to hold the URL from before the copy: rcSelectDesignRoad notes it before its
    // click, and a copy seen here replaces it.
    return {QStringLiteral("the clipboard holds the ") + what, [what] {
                kvon::KvonClipboard* clipboard = kvon::KvonApplication::Instance()->Clipboard();
                QAction* paste = oriv::e2e::action("action_Edit_Paste");
                QAction* inPlace = oriv::e2e::action("action_Edit_PasteInPlace");
                // The first 49 tries without a new copy return false and the 50th ends the flow,
                // with a message naming what was not copied, sooner than the general time limit
                // would.
                if (rcUrl().isEmpty() || rcUrl() == rcState().url || !clipboard || !clipboard->containsUsableData())
                    return ++rcState().polls < 50 ? false : rcFail(QStringLiteral("Ctrl+C copied nothing of the ") + what);
                rcState().polls = 0;
                // Whether the two paste actions are enabled is written to the status file and does
                // not hold the step up. An action that was not found reads "off".
                rcFlow().note(QStringLiteral("copied %1: paste %2, paste in place %3")
                                  .arg(what)
                                  .arg(paste && paste->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"))
                                  .arg(inPlace && inPlace->isEnabled() ? QStringLiteral("on") : QStringLiteral("off")));
                rcState().url = rcUrl();
                return true;
            }};
}

// Once the placement shows, Return drops it at the open ground's pointer.
Step rcPlaceStep(const QString& name)
{
    return {name, [] {
                // The placement tool starts some time after Ctrl+V or Ctrl+D. A Return sent before
                // that would reach whatever tool is current and place nothing.
                if (rcToolName() != QLatin1String("ClipboardPlacementTool"))
                    return false;
                // The pointer goes to the open ground before the key is pressed, since the copy is
                // dropped where the pointer stands. The point was chosen in the step that picked
                // the PIs.
                QTest::mouseMove(oriv::e2e::activeView(), rcState().open);
                return rcKey(Qt::Key_Return, Qt::NoModifier);
            }};
}

Step rcPress(const QString& name, int key, Qt::KeyboardModifiers modifiers)
{
    // The step holds copies of the key and the modifiers. It is done once the view had the focus
    // and the key was sent; what the key brings about is awaited by the step after it.
    return {name, [key, modifiers] { return rcKey(key, modifiers); }};
}

// Waits for the design roads to number `expected()`.
Step rcDesignRoads(const QString& name, std::function<qint64()> expected)
{
    // The expected count comes from a function because the steps are built before the flow runs. A
    // plain number would be fixed while s.definitions is still 0.
    return {name, [expected] { return rcCount("ConstrainedDefinition") == expected(); }};
}

// The newest design road compared with the drawn one: its PIs moved by one
// offset (none when `inPlace`), its length and its own GUID.
Step rcCopyChecked(const QString& what, bool inPlace)
{
    // Ends the flow when the newest definition is the drawn one itself or has no road row with an
    // outline. The comparison is written to the status file as one line and does not fail the
    // step.
    return {QStringLiteral("the ") + what + QStringLiteral(" checked"), [what, inPlace] {
                RcState& s = rcState();
                s.copy = rcNewestDefinition();
                const int64_t road = rcRoadOf(s.copy);
                double length = 0.0;
                Vec2d first;
                if (s.copy == s.definition || road < 0 || !rcOutline(road, length, first))
                    return rcFail(QStringLiteral("the %1 is no design road with a road row").arg(what));
                s.copyPis = rcStoredPIs(s.copy);
                // The offset is read from the first PI, so the first pair is 0 apart by
                // construction and the other PIs show whether the shape was kept. With PIs (0, 0),
                // (50, 10) and a copy at (100, 40), (150, 50) the offset is (100, 40) and the
                // largest distance 0.
                const Vec2d offset = s.copyPis.empty() || s.pis.empty()
                                         ? Vec2d(0.0, 0.0)
                                         : Vec2d(s.copyPis[0].x - s.pis[0].x, s.copyPis[0].y - s.pis[0].y);
                const double moved = std::hypot(offset.x, offset.y);
                const bool ownGuid = rcGuid(s.copy) != s.guid && !rcGuid(s.copy).isEmpty();
                rcFlow().note(QStringLiteral("%1: PIs %2 of %3, apart %4 m after the offset, offset %5, length %6, "
                                             "own guid %7, %8")
                                  .arg(what)
                                  .arg(s.copyPis.size())
                                  .arg(s.pis.size())
                                  .arg(rcMetres(rcPIsApart(s.pis, s.copyPis, offset)))
                                  .arg(inPlace ? rcMetres(moved) : (moved > 5.0 ? QStringLiteral(">5 m") : rcMetres(moved)))
                                  .arg(std::abs(length - s.length) < 0.05 ? QStringLiteral("kept")
                                                                          : QString::number(length - s.length, 'f', 2))
                                  .arg(ownGuid)
                                  .arg(oriv::e2e::undoText()));
                return true;
            }};
}

// Three PIs on bare ground whose road crosses a plain road of the sample
// (so that it makes a junction), as pixels of the view; false without.
bool rcPIsAcrossAPlainRoad(std::vector<QPoint>& clicks)
{
    kvon::Database* db = rcDb();
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto terrain = kvon::DesignGeometryGround::TerrainOfActiveView(db);
    const kvon::CRSHelper crs(view);
    kvon::CityObject roads(db, db->GetClassID(L"Road"));
    if (!terrain || !roads.querySequential())
        return false;
    // Keeps the PIs 80 pixels away from the view's edges: in a view of 1000 by 800 pixels they
    // have to fall into the inner 840 by 640.
    const QRect inside(80, 80, view->width() - 160, view->height() - 160);
    bool found = false;
    while (!found && roads.readNext()) {
        kvon::GeometryBuffer line;
        // A road with a parent GUID belongs to a design road and is passed over.
        if (!roads.getParentGuid().empty() || !roads.getGeometryBuffer(line))
            continue;
        for (size_t i = 1; !found && i < line.point_count(); ++i) {
            const Vec3d a = line.GetPoint(i - 1), b = line.GetPoint(i);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // Long enough for the new road to cross well inside the segment, not near its ends.
            if (length < 30.0)
                continue;
            // d runs along the segment, n is square to it and c is its middle. The first PI lies
            // 45 to one side, the second 30 to the other and 8 along, so that leg meets the
            // segment after 45 / 75 = 0.6 of its way, 0.6 * 8 = 4.8 from the middle. Half a
            // segment is at least 15, so the crossing lies on it. The third PI turns the road back
            // by 28 along d, which gives a real bend.
            const Vec2d d((b.x - a.x) / length, (b.y - a.y) / length), n(-d.y, d.x);
            const Vec2d c((a.x + b.x) / 2, (a.y + b.y) / 2);
            const Vec2d pis[3] = {Vec2d(c.x - 45 * n.x, c.y - 45 * n.y),
                                  Vec2d(c.x + 30 * n.x + 8 * d.x, c.y + 30 * n.y + 8 * d.y),
                                  Vec2d(c.x + 60 * n.x - 20 * d.x, c.y + 60 * n.y - 20 * d.y)};
            // Drops the pixels of a segment given up halfway, so that the three clicks come from
            // one and the same segment.
            clicks.clear();
            for (const Vec2d& pi : pis) {
                const Vec3d model(pi.x, pi.y, terrain->groundElevation(pi.x, pi.y));
                Vec3d world;
                // A PI is refused where the terrain gives no height, where a feature is closer
                // than 10, or where the point cannot be brought into the view's world coordinates.
                // One refused PI rules out the segment, because fewer than three pixels are then
                // collected.
                if (!std::isfinite(model.z) || oriv::e2e::featureClearance(model) < 10.0
                    || !crs.TransformDB2World(model, world))
                    break;
                const QPoint pixel = oriv::e2e::screenPoint(world);
                if (!inside.contains(pixel))
                    break;
                clicks.push_back(pixel);
            }
            found = clicks.size() == 3;
        }
    }
    roads.endQuery();
    return found;
}

// A click on the drawn design road (where no other feature hides it) and
// the wait for its selection.
void rcSelectDesignRoad(std::vector<Step>& steps, const QString& what)
{
    steps.push_back({QStringLiteral("click the design road ") + what, [] {
                         RcState& s = rcState();
                         // Noted before the click, and so before the Ctrl+C or Ctrl+X that may
                         // follow, which gives rcCopied an old URL to compare with.
                         s.url = rcUrl();
                         // Waits for the scene to settle first, because a road that is not drawn
                         // at that moment ends the flow instead of being tried again.
                         return s.settled() && (rcClickRoad(s.road) || rcFail(QStringLiteral("the road is not drawn")));
                     }});
    steps.push_back({QStringLiteral("the design road selected ") + what, [] {
                         return rcDesignRoadSelected(rcState().definition, rcState().road);
                     }});
}

std::vector<Step> rcSteps()
{
    oriv::e2e::Flow& flow = rcFlow();
    RcState& s = rcState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, flow.model);
    steps.push_back({QStringLiteral("note the model"), [&flow] {
                         flow.note(QStringLiteral("opened ") + oriv::e2e::activeModelFile());
                         return true;
                     }});
    steps.push_back({QStringLiteral("look down on the sample"), [&s] {
                         return s.settled() && oriv::e2e::lookDownOnModel(450.0, s.framesBefore);
                     }});
    steps.push_back({QStringLiteral("the view settled"), [&s] {
                         // Starts the settling anew, as the camera has just moved and the state
                         // from before says nothing about the new view. The click steps below ask
                         // this fresh object. With framesBefore at 10, the step passes once 13
                         // frames are rendered.
                         s.settled = oriv::e2e::SceneSettled();
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore + 2;
                     }});

    // A plain road of the sample.
    steps.push_back({QStringLiteral("click a plain road"), [&s] {
                         if (!s.settled())
                             return false;
                         kvon::Database* db = rcDb();
                         kvon::CityObject roads(db, db->GetClassID(L"Road"));
                         // The IDs are gathered and the query is ended before the first click, so
                         // no click is handled while the table is still being read. Then the first
                         // plain road that is drawn in the view is taken.
                         std::vector<int64_t> plain;
                         roads.querySequential();
                         while (roads.readNext())
                             if (roads.getParentGuid().empty())
                                 plain.push_back(roads.getID());
                         roads.endQuery();
                         for (int64_t id : plain)
                             if (rcClickRoad(id)) {
                                 s.plain = id;
                                 return true;
                             }
                         return rcFail(QStringLiteral("no plain road drawn in the view"));
                     }});
    steps.push_back({QStringLiteral("the plain road selected"), [&s] {
                         const auto selected = rcSelected();
                         // Exactly one feature may be selected, since Ctrl+C would copy the others
                         // with it and the count of roads would rise by more than one.
                         return selected.size() == 1 && selected.front().featureID == s.plain
                                && selected.front().classID == rcDb()->GetClassID(L"Road");
                     }});
    steps.push_back(rcPress(QStringLiteral("Ctrl+C on the plain road"), Qt::Key_C, Qt::ControlModifier));
    steps.push_back(rcCopied(QStringLiteral("plain road")));
    steps.push_back({QStringLiteral("Ctrl+Shift+V on the plain road"), [&s] {
                         // Counted right before the key, and again on a new try if the view did
                         // not have the focus. The paste and its undo are both measured against
                         // this number.
                         s.roads = rcCount("Road");
                         return rcKey(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
                     }});
    steps.push_back({QStringLiteral("the plain road pasted in place"), [&s] {
                         if (rcCount("Road") != s.roads + 1)
                             return false;
                         const int64_t copy = int64_t(oriv::e2e::modelFileValue(oriv::e2e::activeModelFile(),
                                                                                  "SELECT max(\"ID\") FROM \"Road\"")
                                                          .value_or(-1));
                         double length = 0.0, copyLength = 0.0;
                         Vec2d first, copyFirst;
                         if (!rcOutline(s.plain, length, first) || !rcOutline(copy, copyLength, copyFirst))
                             return rcFail(QStringLiteral("the pasted plain road has no outline"));
                         rcFlow().note(QStringLiteral("plain road pasted in place: length %1, off %2 m, %3")
                                           .arg(std::abs(length - copyLength) < 0.05 ? QStringLiteral("kept")
                                                                                     : QString::number(copyLength - length, 'f', 2))
                                           .arg(rcMetres(std::hypot(copyFirst.x - first.x, copyFirst.y - first.y)))
                                           .arg(oriv::e2e::undoText()));
                         return true;
                     }});
    steps.push_back(rcPress(QStringLiteral("Ctrl+Z on the plain paste"), Qt::Key_Z, Qt::ControlModifier));
    steps.push_back({QStringLiteral("the plain paste undone"), [&s] {
                         if (rcCount("Road") != s.roads)
                             return false;
                         rcFlow().note(QStringLiteral("plain paste undone"));
                         return true;
                     }});

    // A design road drawn with the palette's Design Roads.
    steps.push_back({QStringLiteral("PIs on bare ground"), [&s] {
                         if (!rcPIsAcrossAPlainRoad(s.clicks))
                             return rcFail(QStringLiteral("no bare ground for PIs across a plain road"));
                         // The numbers from before the drawing: the junctions tell later whether
                         // the road made one and whether the cut took it away, and the design
                         // roads let the drawn one be recognised. The ground for the paste is
                         // picked here as well, before the road is there.
                         s.junctions = rcCount("Intersection");
                         std::vector<QPoint> open;
                         std::vector<Vec3d> openGround;
                         if (!oriv::e2e::chooseClearPixels({{0.50, 0.22}}, 12.0, open, openGround))
                             return rcFail(QStringLiteral("no open ground to paste on"));
                         s.open = open.front();
                         s.definitions = rcCount("ConstrainedDefinition");
                         return true;
                     }});
    steps.push_back(oriv::e2e::startDrawToolStep(flow, QStringLiteral("Design Roads"), "Design Roads"));
    steps.push_back({QStringLiteral("three clicks and Return"), [&s] {
                         oriv::e2e::focusView();
                         oriv::e2e::clickShape(s.clicks);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the design road stored"), [&s] {
                         // Passes once a design road beyond the counted ones is stored, and gives
                         // its definition and road row. The PIs, the GUID and the length read next
                         // are the measure for each copy checked later, so they have to be taken
                         // before anything is pasted.
                         if (!oriv::e2e::designRoadStored(oriv::e2e::activeModelFile(), s.definitions, s.definition, s.road))
                             return false;
                         Vec2d first;
                         s.pis = rcStoredPIs(s.definition);
                         s.guid = rcGuid(s.definition);
                         if (s.road < 0 || s.pis.size() < 3 || !rcOutline(s.road, s.length, first))
                             return rcFail(QStringLiteral("the drawn road is not stored with its PIs"));
                         s.drawnJunctions = rcCount("Intersection");
                         rcFlow().note(QStringLiteral("design road drawn: %1 PIs, junctions %2")
                                           .arg(s.pis.size())
                                           .arg(s.drawnJunctions > s.junctions ? QStringLiteral("made")
                                                                               : QStringLiteral("none")));
                         return true;
                     }});
    steps.push_back(rcPress(QStringLiteral("Escape ends the drawing"), Qt::Key_Escape, Qt::NoModifier));
    steps.push_back({QStringLiteral("the drawing ended"), [] {
                         kvon::ToolManager* tools = oriv::e2e::activeView()->GetToolManager();
                         kvon::Tool* tool = tools ? tools->CurrentTool() : nullptr;
                         // Until the drawing tool has gone, a click in the view would belong to
                         // the drawing and not select the road. Having no current tool counts as
                         // ended too.
                         return !tool || QLatin1String(tool->metaObject()->className()) != "kvon::DesignRoadDrawTool";
                     }});
    rcSelectDesignRoad(steps, QStringLiteral("drawn"));
    steps.push_back(rcPress(QStringLiteral("Ctrl+C on the design road"), Qt::Key_C, Qt::ControlModifier));
    steps.push_back(rcCopied(QStringLiteral("design road")));

    // Paste In Place, then Undo.
    steps.push_back({QStringLiteral("Ctrl+Shift+V on the design road"), [&s] {
                         // Counted anew, now with the drawn road, and kept to the end. With 3
                         // design roads in the sample it becomes 4: a paste makes 5 and its undo
                         // 4, the cut leaves 3 and the paste back makes 4. An undo that left a
                         // copy behind would stop the steps after it.
                         s.definitions = rcCount("ConstrainedDefinition");
                         return rcKey(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
                     }});
    steps.push_back(rcDesignRoads(QStringLiteral("one design road more"), [&s] { return s.definitions + 1; }));
    steps.push_back(rcCopyChecked(QStringLiteral("design road pasted in place"), true));
    steps.push_back(rcPress(QStringLiteral("Ctrl+Z on the paste in place"), Qt::Key_Z, Qt::ControlModifier));
    steps.push_back(rcDesignRoads(QStringLiteral("the paste in place undone"), [&s] { return s.definitions; }));

    // Paste at the pointer, an edit of the copy, then Undo of both.
    steps.push_back({QStringLiteral("Ctrl+V over open ground"), [&s] {
                         oriv::e2e::focusView();
                         // The pointer is put over the view before the key, so that the paste
                         // starts at the open ground. rcPlaceStep moves it there again before
                         // Return.
                         QTest::mouseMove(oriv::e2e::activeView(), s.open);
                         return rcKey(Qt::Key_V, Qt::ControlModifier);
                     }});
    steps.push_back(rcPlaceStep(QStringLiteral("Return places the paste")));
    steps.push_back(rcDesignRoads(QStringLiteral("one design road more at the pointer"), [&s] { return s.definitions + 1; }));
    steps.push_back(rcCopyChecked(QStringLiteral("design road pasted at the pointer"), false));
    steps.push_back({QStringLiteral("Tools.Edit on the copy"), [] {
                         QString error;
                         // An empty error means that the tool has not started yet and the step is
                         // tried again; a text in it ends the flow.
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && rcFail(error));
                     }});
    steps.push_back({QStringLiteral("the copy's PI grip"), [] { return oriv::e2e::designPIGrip() != nullptr; }});
    steps.push_back({QStringLiteral("drag the copy's PI"), [] {
                         QPoint from;
                         return oriv::e2e::dragPIGripUp(from);
                     }});
    steps.push_back({QStringLiteral("the copy's PI moved"), [&s] {
                         const std::vector<Vec2d> now = rcStoredPIs(s.copy);
                         const double moved = rcPIsApart(s.copyPis, now);
                         // The undo step is named a little after the row is written.
                         if (!(moved > 1.0) || now.size() != s.copyPis.size()
                             || oriv::e2e::undoText() != QLatin1String("Undo: Edit horizontal geometry"))
                             return false;
                         rcFlow().note(QStringLiteral("copy's PI dragged: the copy's PIs moved, the original's apart %1 m, %2")
                                           .arg(rcMetres(rcPIsApart(s.pis, rcStoredPIs(s.definition))))
                                           .arg(oriv::e2e::undoText()));
                         return true;
                     }});
    steps.push_back(rcPress(QStringLiteral("Escape ends the edit"), Qt::Key_Escape, Qt::NoModifier));
    steps.push_back(rcPress(QStringLiteral("Ctrl+Z on the PI drag"), Qt::Key_Z, Qt::ControlModifier));
    steps.push_back({QStringLiteral("the PI drag undone"), [&s] {
                         // Both are needed: the PIs back in place show that the drag is undone,
                         // and the undo text shows that the paste is the next step to be taken
                         // back by the Ctrl+Z that follows.
                         return rcPIsApart(s.copyPis, rcStoredPIs(s.copy)) < 0.05
                                && oriv::e2e::undoText() == QLatin1String("Undo: Paste features");
                     }});
    steps.push_back(rcPress(QStringLiteral("Ctrl+Z on the paste"), Qt::Key_Z, Qt::ControlModifier));
    steps.push_back(rcDesignRoads(QStringLiteral("the paste undone"), [&s] {
                        return s.definitions;
                    }));
    steps.push_back({QStringLiteral("the paste at the pointer undone"), [] {
                         rcFlow().note(QStringLiteral("paste at the pointer undone"));
                         return true;
                     }});

    // Duplicate, then Undo.
    rcSelectDesignRoad(steps, QStringLiteral("again"));
    steps.push_back(rcPress(QStringLiteral("Ctrl+D"), Qt::Key_D, Qt::ControlModifier));
    steps.push_back(rcPlaceStep(QStringLiteral("Return places the duplicate")));
    steps.push_back(rcDesignRoads(QStringLiteral("one design road more by Duplicate"), [&s] { return s.definitions + 1; }));
    steps.push_back(rcCopyChecked(QStringLiteral("design road duplicated"), false));
    steps.push_back(rcPress(QStringLiteral("Ctrl+Z on the duplicate"), Qt::Key_Z, Qt::ControlModifier));
    steps.push_back(rcDesignRoads(QStringLiteral("the duplicate undone"), [&s] { return s.definitions; }));

    // Cut, then Paste In Place brings it back.
    rcSelectDesignRoad(steps, QStringLiteral("to cut it"));
    steps.push_back(rcPress(QStringLiteral("Ctrl+X"), Qt::Key_X, Qt::ControlModifier));
    // One fewer than the count with the drawn road in it, so the drawn road itself has to go.
    steps.push_back(rcDesignRoads(QStringLiteral("the design road cut"), [&s] { return s.definitions - 1; }));
    steps.push_back({QStringLiteral("the cut noted"), [&s] {
                         // "gone" means that the count is back at the number from before the road
                         // was drawn. The result is noted and does not stop the flow.
                         rcFlow().note(QStringLiteral("design road cut: junctions %1")
                                           .arg(rcCount("Intersection") == s.junctions ? QStringLiteral("gone")
                                                                                      : QStringLiteral("kept")));
                         rcFlow().note(QStringLiteral("design road cut: its definition %1, its road row %2, %3")
                                           .arg(rcStoredPIs(s.definition).empty() ? QStringLiteral("gone") : QStringLiteral("kept"))
                                           .arg(rcRoadOf(s.definition) < 0 ? QStringLiteral("gone") : QStringLiteral("kept"))
                                           .arg(oriv::e2e::undoText()));
                         return true;
                     }});
    // Ctrl+X fills the clipboard as a copy does. The URL compared with is the one noted by the
    // selection step before the cut.
    steps.push_back(rcCopied(QStringLiteral("cut design road")));
    steps.push_back(rcPress(QStringLiteral("Ctrl+Shift+V on the cut road"), Qt::Key_V,
                            Qt::ControlModifier | Qt::ShiftModifier));
    steps.push_back(rcDesignRoads(QStringLiteral("the cut road back"), [&s] { return s.definitions; }));
    // The road that comes back is compared with the values noted when it was drawn, as its own
    // rows are gone by now. It has to be stored under another ID than the cut one, or the check
    // ends the flow.
    steps.push_back(rcCopyChecked(QStringLiteral("cut design road pasted back"), true));
    steps.push_back({QStringLiteral("the junctions of the pasted back road"), [&s] {
                         // The rebuild comes with the paste's own undo step.
                         rcFlow().note(QStringLiteral("junctions after the paste back: %1")
                                           .arg(rcCount("Intersection") == s.drawnJunctions ? QStringLiteral("as drawn")
                                                                                           : QString::number(rcCount("Intersection") - s.drawnJunctions)));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("road clipboard flow done")));
    return steps;
}

} // namespace

// Returns 0 in either case. When beginAtLoad declines, nothing is set up and the program goes on
// as it would without the plug-in.
extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = rcFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_ROADCLIP_MODEL", "ORIV_E2E_ROADCLIP_OUT"))
        return 0;
    flow.logName = QStringLiteral("road clipboard flow");
    flow.noteSteps = true;
    flow.giveUpMs = 400000;
    flow.ready = &oriv::e2e::windowShown;
    // Describes the state when the time runs out: the tool, the number of selected features, the
    // two actions and the undo text tell which key or click had no effect. The helpers used here
    // cope with a missing view, as the time may run out before there is one.
    flow.timeoutDetail = [] {
        QAction* copy = oriv::e2e::action("action_Edit_Copy");
        QAction* paste = oriv::e2e::action("action_Edit_Paste");
        return QStringLiteral("tool %1, selected %2, copy enabled %3, paste enabled %4, undo '%5'")
            .arg(rcToolName())
            .arg(rcSelected().size())
            .arg(copy && copy->isEnabled())
            .arg(paste && paste->isEnabled())
            .arg(oriv::e2e::undoText());
    };
    // Has to come after beginAtLoad, because rcSteps reads flow.model while it builds the list, to
    // open the sample. The start comes last, when the steps and the handlers are in place.
    flow.steps = rcSteps();
    flow.start(100);
    return 0;
}
