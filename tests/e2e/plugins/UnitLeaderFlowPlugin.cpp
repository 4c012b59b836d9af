// A plug-in for the unit-leader end-to-end test, built only with the tests.
// In the real program it makes a new model through the New Model dialog,
// looks down on it and draws two railways west to east 12 m apart with the
// palette's railway tool. With the edit tool it clicks one, Ctrl-clicks the
// other and chooses Combine Features in the right-click menu: the model file
// holds one unit of both. It clicks the track that does not lead (unit index
// -1; the middle one, index 0, leads by default), clicks it again, which
// picks it as a part of its unit, and chooses Make Leader in its menu: the
// model file names it the unit's leader, the undo step is "Make new leader
// feature.". Separate Features in the track's menu then dissolves the unit
// and the file keeps no leader record of it; Undo brings the unit and its
// leader back, and a second Undo takes the leader back while the unit stays.
// It writes status.txt ("unit", "part", "leader", "separated", "menu" lines, then
// "ok <text>" or "failed <text>") and leader.png in ORIV_E2E_LEADER_OUT;
// ORIV_E2E_LEADER_MODEL names the model file to make.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eModelFile.h"
#include "E2eNewModel.h"
#include "E2eRoadMenu.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& ldFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// The extent typed in the dialog, longitude and latitude: about 1.5 km square.
constexpr double kLdMinLon = 15.0, kLdMinLat = 47.85, kLdMaxLon = 15.02, kLdMaxLat = 47.864;

struct LdState {
    Vec3d middle; // of the extent, in the model's system
    int framesBefore = 0;
    qint64 railwaysBefore = -1;
    std::vector<int64_t> railways; // ids, south first
    int64_t follower = -1; // the member that does not lead
    double followerY = 0.0;
    QElapsedTimer sinceClick;
};

LdState& ldState()
{
    static LdState state;
    return state;
}

bool ldFail(const QString& message)
{
    ldFlow().finish(false, message);
    return false;
}

qint64 ldValue(const QByteArray& sql)
{
    return qint64(oriv::e2e::modelFileValue(ldFlow().model, sql).value_or(-1));
}

qint64 ldRailways()
{
    return ldValue("SELECT count(*) FROM \"Railway\"");
}

// The leader the model file names for the railways' unit; empty when none.
QString ldStoredLeader()
{
    return oriv::e2e::modelFileText(
               ldFlow().model,
               "SELECT value FROM kvon_meta WHERE key = 'TransportationUnitLeader/Railway/' || "
               "(SELECT \"TransportationUnitName\" FROM \"Railway\" WHERE \"TransportationUnitName\" IS NOT NULL LIMIT 1)")
        .value_or(QString());
}

// Leader records the model file keeps, for any unit.
qint64 ldLeaderRecords()
{
    return ldValue("SELECT count(*) FROM kvon_meta WHERE key LIKE 'TransportationUnitLeader/%'");
}

QPoint ldPixel(const Vec3d& world)
{
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// A point a third along the railway at `y` north of the middle.
QPoint ldRailwayPixel(double y)
{
    return ldPixel(ldState().middle + Vec3d(-40.0, y, 0.0));
}

Step ldDraw(const QString& name, double y)
{
    return {name, [y] {
                LdState& s = ldState();
                s.railwaysBefore = ldRailways();
                oriv::e2e::focusView();
                oriv::e2e::clickShape({ldPixel(s.middle + Vec3d(-110, y, 0)), ldPixel(s.middle + Vec3d(110, y, 0))});
                return true;
            }};
}

bool ldStored()
{
    return ldRailways() == ldState().railwaysBefore + 1
           && oriv::e2e::undoText() == QLatin1String("Undo: New feature");
}

// A left click at the railway from the event loop, held apart from the
// one before so that two clicks are no double click.
Step ldClick(const QString& name, double y, Qt::KeyboardModifiers modifiers)
{
    return {name, [y, modifiers] {
                LdState& s = ldState();
                if (s.sinceClick.isValid() && s.sinceClick.elapsed() < 2 * QApplication::doubleClickInterval())
                    return false;
                const QPoint at = ldRailwayPixel(y);
                oriv::e2e::focusView();
                oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
                QTimer::singleShot(0, [at, modifiers] {
                    if (kvon::KvonView* v = oriv::e2e::activeView())
                        QTest::mouseClick(v, Qt::LeftButton, modifiers, at);
                });
                s.sinceClick.start();
                return true;
            }};
}

Step ldRightClick(const QString& name, const std::function<double()>& y)
{
    return {name, [y] {
                LdState& s = ldState();
                if (s.sinceClick.isValid() && s.sinceClick.elapsed() < 2 * QApplication::doubleClickInterval())
                    return false;
                oriv::e2e::clickViewLater(ldRailwayPixel(y()), Qt::RightButton);
                s.sinceClick.start();
                return true;
            }};
}

kvon::SelectionSet* ldSelection()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Document() ? view->Document()->GetSelectionSet().get() : nullptr;
}

bool ldBothSelected()
{
    kvon::SelectionSet* selection = ldSelection();
    ldFlow().waiting = QStringLiteral("selected %1").arg(selection ? selection->queryCount() : 0);
    return selection && selection->queryCount() == 2;
}

// Both railways in one unit, indexed -1 and 0 across it.
bool ldUnitMade()
{
    LdState& s = ldState();
    const qint64 named = ldValue("SELECT count(DISTINCT \"TransportationUnitName\") FROM \"Railway\" "
                                 "WHERE \"TransportationUnitName\" IS NOT NULL");
    ldFlow().waiting = QStringLiteral("units %1, undo '%2'").arg(named).arg(oriv::e2e::undoText());
    if (named != 1 || oriv::e2e::undoText() != QLatin1String("Undo: Combine features to a unit."))
        return false;
    const qint64 members = ldValue("SELECT count(*) FROM \"Railway\" WHERE \"TransportationUnitName\" IS NOT NULL");
    s.follower = ldValue("SELECT \"ID\" FROM \"Railway\" WHERE \"TransportationUnitIndex\" = -1");
    const qint64 middle = ldValue("SELECT \"ID\" FROM \"Railway\" WHERE \"TransportationUnitIndex\" = 0");
    ldFlow().note(QStringLiteral("unit members %1 index -1 %2 index 0 %3").arg(members).arg(s.follower).arg(middle));
    if (members != 2 || s.follower < 0 || middle < 0)
        return ldFail(QStringLiteral("the railways were not combined into one unit indexed -1 and 0"));
    if (!ldStoredLeader().isEmpty())
        return ldFail(QStringLiteral("a new unit names a leader"));
    s.followerY = s.follower == s.railways[0] ? 0.0 : 12.0;
    return true;
}

bool ldFollowerSelectedWhole()
{
    kvon::SelectionSet* selection = ldSelection();
    const kvon::ObjectInfo only = selection ? selection->getOnlySelectedObject() : kvon::ObjectInfo();
    ldFlow().waiting = QStringLiteral("selected %1 part %2").arg(only.featureID()).arg(only.featurePartID());
    return only.featureID() == ldState().follower && only.featurePartID() == -1;
}

bool ldFollowerPartSelected()
{
    kvon::SelectionSet* selection = ldSelection();
    const kvon::ObjectInfo only = selection ? selection->getOnlySelectedObject() : kvon::ObjectInfo();
    ldFlow().waiting = QStringLiteral("selected %1 part %2").arg(only.featureID()).arg(only.featurePartID());
    if (only.featureID() != ldState().follower || only.featurePartID() == -1)
        return false;
    ldFlow().note(QStringLiteral("part of %1 selected").arg(only.featureID()));
    return true;
}

bool ldLeaderStored()
{
    const QString leader = ldStoredLeader();
    ldFlow().waiting = QStringLiteral("leader '%1', undo '%2'").arg(leader, oriv::e2e::undoText());
    if (leader.isEmpty() || oriv::e2e::undoText() != QLatin1String("Undo: Make new leader feature."))
        return false;
    ldFlow().note(QStringLiteral("leader %1").arg(leader));
    return leader == QString::number(ldState().follower)
           || ldFail(QStringLiteral("the model names another leader"));
}

// Separating dissolves the unit; the leader record goes with it.
bool ldSeparated()
{
    const qint64 members = ldValue("SELECT count(*) FROM \"Railway\" WHERE \"TransportationUnitName\" IS NOT NULL");
    ldFlow().waiting = QStringLiteral("members %1, undo '%2'").arg(members).arg(oriv::e2e::undoText());
    if (members != 0 || oriv::e2e::undoText() != QLatin1String("Undo: Separate features."))
        return false;
    const qint64 leaders = ldLeaderRecords();
    ldFlow().note(QStringLiteral("separated members %1 leader records %2").arg(members).arg(leaders));
    return leaders == 0 || ldFail(QStringLiteral("the separated unit's leader record stayed in the model"));
}

bool ldSeparationUndone()
{
    const QString leader = ldStoredLeader();
    const qint64 members = ldValue("SELECT count(*) FROM \"Railway\" WHERE \"TransportationUnitName\" IS NOT NULL");
    ldFlow().waiting = QStringLiteral("members %1 leader '%2'").arg(members).arg(leader);
    if (members != 2 || leader.isEmpty())
        return false;
    ldFlow().note(QStringLiteral("separated after Undo members %1 leader %2").arg(members).arg(leader));
    return leader == QString::number(ldState().follower)
           || ldFail(QStringLiteral("Undo brought back another leader"));
}

bool ldLeaderUndone()
{
    const QString leader = ldStoredLeader();
    ldFlow().waiting = QStringLiteral("leader '%1'").arg(leader);
    if (!leader.isEmpty())
        return false;
    const qint64 members = ldValue("SELECT count(*) FROM \"Railway\" WHERE \"TransportationUnitName\" IS NOT NULL");
    ldFlow().note(QStringLiteral("leader after Undo none, members %1").arg(members));
    return members == 2 || ldFail(QStringLiteral("Undo took the unit apart"));
}

bool ldShot()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    const QImage frame = oriv::e2e::screenFrame(*view);
    return !frame.isNull() && frame.save(QDir(ldFlow().out).filePath(QStringLiteral("leader.png")));
}

std::vector<Step> ldSteps()
{
    oriv::e2e::Flow& flow = ldFlow();
    LdState& s = ldState();
    std::vector<Step> steps;
    oriv::e2e::appendNewUtmModelLookingDown(steps, flow, QRectF(QPointF(kLdMinLon, kLdMinLat), QPointF(kLdMaxLon, kLdMaxLat)),
                                            320.0, s.middle, s.framesBefore);
    steps.push_back({QStringLiteral("the railway tool"), [] {
                         QString error;
                         const int started = oriv::e2e::startDrawTool("Railway", error);
                         return started == 1 || (started < 0 && ldFail(error));
                     }});
    for (double y : {0.0, 12.0}) {
        steps.push_back(ldDraw(QStringLiteral("a railway west to east at %1 m").arg(y), y));
        steps.push_back({QStringLiteral("the railway stored"), [&s] {
                             if (!ldStored())
                                 return false;
                             s.railways.push_back(ldValue("SELECT max(\"ID\") FROM \"Railway\""));
                             return true;
                         }});
    }
    steps.push_back({QStringLiteral("Tools.Edit"), [] {
                         QString error;
                         return oriv::e2e::startEditTool(error) || (!error.isEmpty() && ldFail(error));
                     }});
    steps.push_back(ldClick(QStringLiteral("click the south railway"), 0.0, Qt::NoModifier));
    steps.push_back(ldClick(QStringLiteral("Ctrl-click the north railway"), 12.0, Qt::ControlModifier));
    steps.push_back({QStringLiteral("both railways selected"), &ldBothSelected});
    steps.push_back(ldRightClick(QStringLiteral("right-click the south railway"), [] { return 0.0; }));
    steps.push_back({QStringLiteral("choose Combine Features"),
                     [] { return oriv::e2e::chooseMenuItemNoted(ldFlow(), QStringLiteral("Combine Features")); }});
    steps.push_back({QStringLiteral("one unit of both railways"), &ldUnitMade});
    steps.push_back({QStringLiteral("click the track that does not lead"), [] {
                         return ldClick(QString(), ldState().followerY, Qt::NoModifier).run();
                     }});
    steps.push_back({QStringLiteral("that track selected"), &ldFollowerSelectedWhole});
    steps.push_back({QStringLiteral("click it again"), [] {
                         return ldClick(QString(), ldState().followerY, Qt::NoModifier).run();
                     }});
    steps.push_back({QStringLiteral("the track selected as a part of its unit"), &ldFollowerPartSelected});
    steps.push_back(ldRightClick(QStringLiteral("right-click the track"), [] { return ldState().followerY; }));
    steps.push_back({QStringLiteral("choose Make Leader"),
                     [] { return oriv::e2e::chooseMenuItemNoted(ldFlow(), QStringLiteral("Make Leader")); }});
    steps.push_back({QStringLiteral("the model names the track the unit's leader"), &ldLeaderStored});
    steps.push_back({QStringLiteral("the view drawn"), &ldShot});
    steps.push_back(ldRightClick(QStringLiteral("right-click the leading track"), [] { return ldState().followerY; }));
    steps.push_back({QStringLiteral("choose Separate Features"),
                     [] { return oriv::e2e::chooseMenuItemNoted(ldFlow(), QStringLiteral("Separate Features")); }});
    steps.push_back({QStringLiteral("the unit dissolved with its leader record"), &ldSeparated});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the unit and its leader back after Undo"), &ldSeparationUndone});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("no leader after Undo, the unit kept"), &ldLeaderUndone});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("unit leader flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = ldFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_LEADER_MODEL", "ORIV_E2E_LEADER_OUT"))
        return 0;
    flow.logName = QStringLiteral("unit leader flow");
    flow.noteSteps = true;
    flow.giveUpMs = 150000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = ldSteps();
    flow.timeoutDetail = [] {
        auto* popup = QApplication::activePopupWidget();
        return QStringLiteral("railways %1, undo '%2', popup '%3', %4")
            .arg(ldRailways())
            .arg(oriv::e2e::undoText(), popup ? popup->objectName() : QStringLiteral("none"), ldFlow().waiting);
    };
    flow.start(50);
    return 0;
}
