// A plug-in for the bridge layout end-to-end test, built only with the
// tests. In the real program it opens the shipped sample "Sample Village",
// flies to its bookmark "Bridge", sets the recently used bridge and deck
// styles (so no style picker opens), selects "Viaduct Road" with the edit
// tool, looks down on it, right-clicks it and chooses Add Structure > Bridge, then clicks the
// road at two stations 60 m apart beyond the sample's bridge: a second
// bridge row with its deck lies between them (within 0.5 m), the undo step
// is "New bridge" and the deck's midpoint picks as the new deck; seen from
// beside the bridge its pier and its start abutment pick as themselves at
// their mid-heights (the road's earthwork stops at the bridge's ends), and
// from its other side its end abutment just under its top (the ground of
// the opening is not raised to the road's end); Undo takes
// every row back to what it was, the road's gradings too, byte for byte. Then once more, with
// the user's stations in feet, the start clicked (the tool's station box
// shows it in feet stations) and the length typed in the tool's mini tool
// bar; the new bridge selected, its end grip is dragged 10 m on along the
// road: the row ends there, the undo step is "Edit bridge", and Undo gives
// the rows of the bridge as laid out, byte for byte; the end grip's box
// shows its station in feet and takes one typed in feet, then the stations
// are in metres again. Back at the bookmark, the
// sample's first pier is selected and its grip dragged along the bridge
// from offset 35 to 45 (one step "Edit pier", the first span 10 m longer),
// its outline green at the new place while held, then to 69, next to the
// other pier, its outline red: refused with the pier rule's tip,
// nothing written; the grip clicked takes an offset of 50 typed in its
// bar as another step; two Undos give the rows as opened. A first-span
// girder clicked from the bookmark takes "Add Slice at…" 25 % from its
// menu: its row keeps the slice (relative kind, 25), one step "Edit
// slices"; "Remove Slice" takes it away and "Add Slice Here" adds one at
// the click, a step each; that slice's grip dragged 3 m along the girder
// moves it (another step, the bridge's new record keeping its new place in
// the extension database, the old record its old place), dragged off the girder it is refused with
// nothing written, an offset of 10 typed in its bar moves it again, 5 m
// typed there from the girder's end stores it 5 m from the end, and six
// Undos give the rows as opened again. The first pier's
// foundation, clicked, is dragged by its grip 3 m along the bridge (one step
// "Edit foundation") and undone. With the pier selected, the pixels under
// the first span change once "Show clearance" is switched on in the
// bridge's panel, and are as before once it is off again.
// It writes status.txt in ORIV_E2E_BRIDGELAYOUT_OUT ("stations", "menu",
// "bridge", "deck", "standing", "end standing", "undone" lines, then
// "ok <text>" or "failed <text>"), layout.png, standing.png and end.png.

#include "E2eBookmark.h"
#include "E2eBridgeRecord.h"
#include "E2eCards.h"
#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eStack.h"
#include "E2eStructureLayout.h"
#include "E2eView.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/BridgeDrawUtilities.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <UIPlatform/API/Qt/LabeledToggleButtonQWidget.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <Oriv_CoreAPI/UserNotification.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QCryptographicHash>
#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;

// Beyond the sample's bridge (stations 97.5 to 202.5 of the 300 m road).
constexpr double kLayoutStart = 215.0, kLayoutEnd = 275.0;
// Where the end grip is dragged to, and where the start grip is dragged
// onto the sample's bridge (refused).
constexpr double kLayoutMovedEnd = 285.0, kLayoutRefusedStart = 195.0;
// The end station typed in the end grip's bar.
constexpr double kLayoutTypedEnd = 290.0;
// The bridge parts' tables and the road's: what the new bridge writes.
const char* const kLayoutTables[] = {"Bridge", "Deck", "GirderGroup", "Girder", "Pier", "PierFoundation",
                                     "Abutment", "Bearing", "Road", "kvon_terrain_operation"};

struct LayoutState {
    // The pier's grip dragged from each side of the pier.
    bool sideViewKept = false;
    kvon::ViewPoint viewBeforeSides;
    int framesAtSide = 0;
    double sideFrom = 0.0;
    QPoint sideDrag;
    std::pair<double, double> spacings; // the first group's before a typed one
    oriv::e2e::SceneSettled settled, settledAtMark, settledZoomed, settledAfter, settledLaidOut, settledUndone,
        settledSide, settledEnd, settledDownAgain;
    std::unique_ptr<kvon::BookmarksDropdown> dropdown;
    ClassFeatureID road;
    Vec3d points[4]; // the start, the end, where the end and the start are dragged
    QByteArray rowsBefore, rowsLaidOut;
    int64_t bridge = -1, deck = -1;
    Vec3d deckMid;
    // The new bridge's parts halfway down, as seen from beside it.
    std::vector<std::pair<ClassFeatureID, Vec3d>> standing;
    // Its end abutment just under its top, seen from the bridge's other side.
    std::vector<std::pair<ClassFeatureID, Vec3d>> endStanding;
    // The sample's bridge: its deck's midpoint, its first pier's column and
    // first span as opened, the rows once the pier moved.
    Vec3d sampleDeckMid, pierColumn;
    double firstSpan = 0.0;
    QByteArray rowsPierMoved;
    QElapsedTimer lastClick;
    QElapsedTimer girderSought; // since the girder was first looked for
    int clicks = 0;
    oriv::e2e::SceneSettled settledBack, settledOpened;
    // The stretch's middle between the stations, and its colour there
    // before the start was clicked.
    QPoint stretchMiddle;
    QRgb stretchBefore = 0;
    // The girder or foundation clicked, and where.
    ClassFeatureID part;
    QPoint partPixel;
    // Under the first span with the pier selected, clearance not shown.
    std::vector<QRgb> underSpan;
    QByteArray rowsSliced;
    // The slice added at the click: its station, where its grip was
    // dragged (metres along the girder) and the rows then.
    double sliceStation = NAN, sliceDraggedTo = NAN, sliceDraggedFrom = NAN;
    QString sliceRecordBefore;
    // A held pier drag: the pixel it is held at, whether the rule takes
    // that place, and the outline's colour counted there before the press.
    QPoint heldAt;
    bool heldTaken = true;
    int heldBefore = 0;
    QByteArray rowsSliceHere;
    oriv::e2e::SceneSettled settledEnvelope;
};

LayoutState& layoutState()
{
    static LayoutState state;
    return state;
}

oriv::e2e::Flow& layoutFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

bool layoutFail(const QString& message)
{
    layoutFlow().finish(false, message);
    return false;
}

QString layoutFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

qint64 layoutCount(const char* sql)
{
    return qint64(oriv::e2e::modelFileValue(layoutFile(), sql).value_or(-1));
}

// Every row of the tables, every column, as the file stores them.
QByteArray layoutRows()
{
    return oriv::e2e::tableRowsHash(layoutFile(), kLayoutTables);
}

kvon::KvonDocument* layoutDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

bool layoutFindRoad()
{
    LayoutState& s = layoutState();
    const auto id = oriv::e2e::modelFileValue(layoutFile(), "SELECT \"ID\" FROM \"Road\" WHERE \"Name\" = 'Viaduct Road'");
    if (!id || layoutCount("SELECT count(*) FROM \"Bridge\"") != 1)
        return layoutFail(QStringLiteral("the sample has no Viaduct Road with one bridge"));
    s.road = ClassFeatureID(oriv::e2e::activeView()->Db()->GetClassID(L"Road"), int64_t(*id));
    s.rowsBefore = layoutRows();
    layoutFlow().note(QStringLiteral("opened ") + layoutFile());
    return true;
}

bool layoutSelectRoad()
{
    layoutDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {layoutState().road});
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && layoutFail(error);
    return oriv::e2e::designEditGizmo() && oriv::e2e::activeRoadModel();
}

// The styles a user chose before: the default bridge style, and the deck
// the road's own street style.
bool layoutPresetStyles()
{
    const auto road = oriv::e2e::activeRoadModel();
    layoutFlow().note(QStringLiteral("road style '%1'").arg(road ? oriv::e2e::presetBridgeStyles(*road) : QString()));
    return true;
}

// Straight down from 200 m on the middle of the two stations.
bool layoutLookDown()
{
    const auto road = oriv::e2e::activeRoadModel();
    Vec3d middle;
    if (!road || !road->centrelinePoint((kLayoutStart + kLayoutEnd) / 2, middle))
        return layoutFail(QStringLiteral("the road has no point between the stations"));
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(middle + Vec3d(0.0, 0.0, 200.0), middle, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

bool layoutStationPoints()
{
    LayoutState& s = layoutState();
    const auto road = oriv::e2e::activeRoadModel();
    if (!road || !road->centrelinePoint(kLayoutStart, s.points[0]) || !road->centrelinePoint(kLayoutEnd, s.points[1])
        || !road->centrelinePoint(kLayoutMovedEnd, s.points[2]) || !road->centrelinePoint(kLayoutRefusedStart, s.points[3]))
        return layoutFail(QStringLiteral("the road has no points at the stations"));
    QPoint a, b;
    QString error;
    if (!oriv::e2e::roadPointPixel(s.points[0], a, error) || !oriv::e2e::roadPointPixel(s.points[1], b, error))
        return layoutFail(QStringLiteral("a station's point is not in sight: ") + error);
    layoutFlow().note(QStringLiteral("stations %1 at %2,%3 and %4 at %5,%6")
                          .arg(kLayoutStart).arg(a.x()).arg(a.y()).arg(kLayoutEnd).arg(b.x()).arg(b.y()));
    return true;
}

bool layoutClickStation(int which, Qt::MouseButton button)
{
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPointPixel(layoutState().points[which], at, error))
        return layoutFail(error);
    oriv::e2e::clickViewLater(at, button);
    return true;
}

// The colour of the stretch's middle between the two stations, as shown.
bool layoutStretchMiddle(QRgb& colour)
{
    LayoutState& s = layoutState();
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen((s.points[0] + s.points[1]) * 0.5);
    s.stretchMiddle = QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
    const QImage frame = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    if (!frame.rect().contains(s.stretchMiddle))
        return layoutFail(QStringLiteral("the stretch's middle is out of sight"));
    colour = frame.pixel(s.stretchMiddle);
    return true;
}

// The pointer moved to the end station after the start was taken: the
// stretch between them shows translucent blue over the road (the road
// seen through it).
bool layoutPointAtEnd()
{
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPointPixel(layoutState().points[1], at, error))
        return layoutFail(error);
    oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    return true;
}

bool layoutStretchShown()
{
    const LayoutState& s = layoutState();
    QRgb now = 0;
    if (!layoutStretchMiddle(now))
        return false;
    const auto blueness = [](QRgb c) { return qBlue(c) - (qRed(c) + qGreen(c)) / 2; };
    if (blueness(now) < blueness(s.stretchBefore) + 20)
        return false;
    // Seen through: the road under it mixes in (drawn opaque it shows its own green 150).
    if (qGreen(now) > 135)
        return layoutFail(QStringLiteral("the stretch to the pointer hides the road under it"));
    layoutFlow().note(QStringLiteral("stretch shown at %1,%2: %3 before, %4 with the start taken")
                          .arg(s.stretchMiddle.x())
                          .arg(s.stretchMiddle.y())
                          .arg(QColor(s.stretchBefore).name(), QColor(now).name()));
    return true;
}

bool layoutBridgeMade()
{
    LayoutState& s = layoutState();
    if (layoutCount("SELECT count(*) FROM \"Bridge\"") != 2)
        return false;
    const QString file = layoutFile();
    double start = 0.0, end = 0.0;
    oriv::e2e::modelFileRow(file, "SELECT \"ID\", \"StartStation\", \"EndStation\" FROM \"Bridge\" ORDER BY \"ID\" DESC",
                            std::nullopt, [&](sqlite3_stmt* row) {
                                s.bridge = sqlite3_column_int64(row, 0);
                                start = sqlite3_column_double(row, 1);
                                end = sqlite3_column_double(row, 2);
                            });
    layoutFlow().note(QStringLiteral("bridge %1 from %2 to %3 undo '%4'")
                          .arg(s.bridge).arg(start, 0, 'f', 3).arg(end, 0, 'f', 3).arg(oriv::e2e::undoText()));
    if (std::abs(start - kLayoutStart) > 0.5 || std::abs(end - kLayoutEnd) > 0.5)
        return layoutFail(QStringLiteral("the new bridge does not lie between the stations picked"));
    if (oriv::e2e::undoText() != QLatin1String("Undo: New bridge"))
        return layoutFail(QStringLiteral("the undo step is not \"New bridge\""));
    s.deck = int64_t(oriv::e2e::modelFileValue(file, "SELECT max(\"ID\") FROM \"Deck\" WHERE \"ParentGuid\" = "
                                                     "(SELECT \"Guid\" FROM \"Bridge\" WHERE \"ID\" = ?)",
                                               s.bridge)
                         .value_or(-1));
    std::vector<Vec3d> line;
    if (s.deck < 0 || !oriv::e2e::fileOutline(file, QStringLiteral("Deck"), s.deck, line) || line.empty())
        return layoutFail(QStringLiteral("the new bridge has no deck"));
    s.deckMid = line[line.size() / 2];
    return true;
}

bool layoutDeckPicks()
{
    LayoutState& s = layoutState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (!s.settledAfter())
        return false;
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(s.deckMid);
    const QPoint at(int(std::floor(screen.x)), int(std::floor(screen.y)));
    kvon::ObjectInfo object;
    Vec3d world;
    oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(at.x(), at.y()), -1, &world, &object);
    layoutFlow().note(QStringLiteral("deck %1 at %2,%3 picks %4/%5")
                          .arg(s.deck).arg(at.x()).arg(at.y()).arg(object.classID()).arg(object.featureID()));
    oriv::e2e::screenFrame(*view).save(QDir(layoutFlow().out).filePath(QStringLiteral("layout.png")));
    if (object != kvon::ObjectInfo(view->Db()->GetClassID(L"Deck"), s.deck))
        return layoutFail(QStringLiteral("the new deck's midpoint does not pick as the deck"));
    return true;
}

// The new bridge's pier and start abutment, each at half its height below
// its top, and a view from beside the bridge onto them.
bool layoutSideView()
{
    LayoutState& s = layoutState();
    const QString file = layoutFile();
    kvon::Database* db = oriv::e2e::activeView()->Db();
    s.standing.clear();
    for (const char* table : {"Pier", "Abutment"}) {
        // The start abutment stands over the valley; the end one where the
        // road comes down to its ground, which rightly covers most of it.
        const QByteArray named = std::string(table) == "Abutment" ? " AND \"Name\" = 'Abutment start'" : "";
        const QStringList ids =
            oriv::e2e::modelFileText(file, QByteArray("SELECT group_concat(\"ID\") FROM \"") + table
                                               + "\" WHERE \"ParentGuid\" = (SELECT \"Guid\" FROM \"Bridge\" WHERE \"ID\" = ?)"
                                               + named,
                                     s.bridge)
                .value_or(QString())
                .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& text : ids) {
            const int64_t id = text.toLongLong();
            std::vector<Vec3d> top;
            const auto height = oriv::e2e::modelFileValue(
                file, QByteArray("SELECT \"Height\" FROM \"") + table + "\" WHERE \"ID\" = ?", id);
            if (!height || !oriv::e2e::fileOutline(file, QString::fromLatin1(table), id, top) || top.empty())
                return layoutFail(QStringLiteral("the new bridge's %1 %2 has no place or height").arg(table).arg(id));
            // A pier's column stands under its 2 m cap.
            const double drop = std::string(table) == "Pier" ? 2.0 + *height / 2 : *height / 2;
            const Vec3d seen(top[0].x, top[0].y, top[0].z - drop);
            s.standing.emplace_back(ClassFeatureID(db->GetClassID(QString::fromLatin1(table).toStdWString()), id), seen);
        }
    }
    if (s.standing.size() != 2) {
        QStringList found;
        for (const auto& [part, middle] : s.standing)
            found << QStringLiteral("%1/%2").arg(part.classID).arg(part.featureID);
        return layoutFail(QStringLiteral("the new bridge has %1 piers and start abutments, not 2: %2")
                              .arg(s.standing.size())
                              .arg(found.join(QLatin1Char(' '))));
    }
    // Beside the deck's middle, 100 m out and 12 m above it, looking at the
    // pier's middle.
    const Vec3d along = s.points[1] - s.points[0];
    const double length = std::hypot(along.x, along.y);
    const Vec3d side(along.y / length, -along.x / length, 0.0);
    const Vec3d target = s.standing.front().second;
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(s.deckMid + side * 100.0 + Vec3d(0.0, 0.0, 12.0), target, Vec3d(0.0, 0.0, 1.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

// From beside the bridge its pier and start abutment pick as themselves at
// their mid-heights: neither lies buried in the road's earthwork.
bool layoutPartsSeen(const std::vector<std::pair<ClassFeatureID, Vec3d>>& parts, const QString& shot,
                     const QString& what)
{
    QStringList seen;
    int drawn = 0;
    for (const auto& [part, middle] : parts) {
        // What the view shows at the pixel, ground included (the id image
        // leaves the ground out).
        const QPoint at = oriv::e2e::screenPoint(middle);
        kvon::ObjectInfo object;
        Vec3d world;
        oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(at.x(), at.y()), -1, &world, &object);
        const bool shown = object == kvon::ObjectInfo(part.classID, part.featureID);
        drawn += shown;
        seen << QStringLiteral("%1/%2 z %3 at %4,%5 %6 (%7/%8 z %9)")
                    .arg(part.classID).arg(part.featureID).arg(middle.z, 0, 'f', 1).arg(at.x()).arg(at.y())
                    .arg(shown ? "drawn" : "hidden").arg(object.classID()).arg(object.featureID()).arg(world.z, 0, 'f', 1);
    }
    oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(layoutFlow().out).filePath(shot));
    layoutFlow().note(QStringLiteral("%1 %2 of %3: %4").arg(what).arg(drawn).arg(parts.size()).arg(seen.join(QStringLiteral(", "))));
    if (drawn != int(parts.size()))
        return layoutFail(QStringLiteral("a pier or abutment of the new bridge is buried"));
    return true;
}

bool layoutPartsStand()
{
    LayoutState& s = layoutState();
    if (oriv::e2e::activeView()->cameraMoveRunning() || !s.settledSide())
        return false;
    return layoutPartsSeen(s.standing, QStringLiteral("standing.png"), QStringLiteral("standing"));
}

// The end abutment's face under the deck, from the valley side: the
// ground of the opening stays below it, not raised to the road's end.
bool layoutEndView()
{
    LayoutState& s = layoutState();
    const QString file = layoutFile();
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const auto id = oriv::e2e::modelFileValue(
        file,
        "SELECT \"ID\" FROM \"Abutment\" WHERE \"Name\" = 'Abutment end' AND \"ParentGuid\" = "
        "(SELECT \"Guid\" FROM \"Bridge\" WHERE \"ID\" = ?)",
        s.bridge);
    std::vector<Vec3d> top;
    if (!id || !oriv::e2e::fileOutline(file, QStringLiteral("Abutment"), int64_t(*id), top) || top.empty())
        return layoutFail(QStringLiteral("the new bridge has no end abutment with a place"));
    s.endStanding = {{ClassFeatureID(db->GetClassID(L"Abutment"), int64_t(*id)), top[0] - Vec3d(0.0, 0.0, 0.5)}};
    const Vec3d along = s.points[1] - s.points[0];
    const double length = std::hypot(along.x, along.y);
    const Vec3d side(-along.y / length, along.x / length, 0.0);
    oriv::e2e::activeGC()->camera()->setViewPoint(kvon::ViewPoint(
        s.deckMid + side * 100.0 + Vec3d(0.0, 0.0, 12.0), s.endStanding.front().second, Vec3d(0.0, 0.0, 1.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

bool layoutEndStands()
{
    LayoutState& s = layoutState();
    if (oriv::e2e::activeView()->cameraMoveRunning() || !s.settledEnd())
        return false;
    return layoutPartsSeen(s.endStanding, QStringLiteral("end.png"), QStringLiteral("end standing"));
}

kvon::MiniToolBar* layoutCreatorBar()
{
    QWidget* window = oriv::e2e::mainWindow();
    auto* bar = window ? window->findChild<kvon::MiniToolBar*>(QStringLiteral("StructureCreatorMTB")) : nullptr;
    if (!bar) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!bar)
                bar = top->objectName() == QLatin1String("StructureCreatorMTB") ? qobject_cast<kvon::MiniToolBar*>(top)
                                                                               : top->findChild<kvon::MiniToolBar*>(
                                                                                     QStringLiteral("StructureCreatorMTB"));
    }
    return bar && bar->edits().size() == 2 ? bar : nullptr;
}

// The user's station and length units, switched while the flow runs.
void layoutUserUnit(kvon::Unit unit)
{
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Stationing, unit);
    kvon::uiplatform::service::UIPlatform::SetUnit(kvon::UT_Length, unit);
    layoutFlow().note(QStringLiteral("station and length unit %1").arg(unit == kvon::UOM_Foot ? "feet" : "metres"));
}

// A station box's text read as feet stations (stations of 100 ft, such as
// 7+05.381), in metres; NaN for any other form.
double layoutFeetStation(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)\\+(\\d\\d\\.\\d{3})$"));
    const QRegularExpressionMatch match = form.match(text);
    return match.hasMatch() ? (match.captured(1).toDouble() * 100.0 + match.captured(2).toDouble()) * 0.3048 : NAN;
}

QString layoutFeetStationText(double metres)
{
    const double feet = metres / 0.3048;
    const int hundreds = int(feet / 100.0);
    return QStringLiteral("%1+%2").arg(hundreds).arg(feet - hundreds * 100.0, 6, 'f', 3, QLatin1Char('0'));
}

// The station box of a bar shows `metres` in feet stations.
bool layoutBoxInFeet(kvon::MiniToolBar* bar, const char* what, double metres)
{
    if (!bar || bar->edits().empty())
        return false;
    const QString text = bar->edits()[0]->text();
    const double shown = layoutFeetStation(text);
    layoutFlow().note(QStringLiteral("%1 station box '%2'").arg(QLatin1String(what), text));
    return (std::isfinite(shown) && std::abs(shown - metres) < 0.5)
        || layoutFail(QStringLiteral("the %1 station box does not show %2 m in feet stations").arg(QLatin1String(what)).arg(metres));
}

// The length typed in feet in the creator's mini tool bar, Return: 60 m is
// 196.850 ft, and the bridge must come out 60 m long.
bool layoutTypeLengthInFeet()
{
    kvon::MiniToolBar* bar = layoutCreatorBar();
    if (!bar || !bar->edits()[1]->isEnabled())
        return false;
    kvon::MiniToolBarEdit* length = bar->edits()[1];
    const QString shown = length->text();
    if (!shown.isEmpty() && !shown.endsWith(QLatin1String(" ft")))
        return layoutFail(QStringLiteral("the length box shows '%1', not feet").arg(shown));
    const QString typed = QString::number((kLayoutEnd - kLayoutStart) / 0.3048, 'f', 3);
    length->selectAll();
    QTest::keyClicks(length, typed);
    QTest::keyClick(length, Qt::Key_Return);
    layoutFlow().note(QStringLiteral("length box '%1', typed %2 ft").arg(shown, typed));
    return true;
}

bool layoutUndone()
{
    if (layoutCount("SELECT count(*) FROM \"Bridge\"") != 1)
        return false;
    const bool same = layoutRows() == layoutState().rowsBefore;
    layoutFlow().note(QStringLiteral("undone rows as before %1").arg(same ? "yes" : "no"));
    return same || layoutFail(QStringLiteral("the undo did not restore the rows"));
}

// The selected new bridge's grip of an end, pressed on the road's point
// there and dragged along the road to the point `to` of the state.
bool layoutDragGrip(int end, int to, bool click = false)
{
    LayoutState& s = layoutState();
    if (s.rowsLaidOut.isEmpty())
        s.rowsLaidOut = layoutRows();
    const QPoint from = oriv::e2e::screenPoint(s.points[end]), at = oriv::e2e::screenPoint(s.points[to]);
    if (!oriv::e2e::editGripAt(from))
        return false;
    if (click) {
        oriv::e2e::focusView();
        oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
        layoutFlow().note(QStringLiteral("clicked end %1 at %2,%3").arg(end).arg(from.x()).arg(from.y()));
        return true;
    }
    oriv::e2e::dragInView(from, at);
    layoutFlow().note(QStringLiteral("dragged end %1 from %2,%3 to %4,%5")
                          .arg(end).arg(from.x()).arg(from.y()).arg(at.x()).arg(at.y()));
    return true;
}

// A start dragged onto the sample's bridge: nothing written, no step.
bool layoutDragRefused()
{
    const bool same = layoutRows() == layoutState().rowsLaidOut;
    const QString undo = oriv::e2e::undoText();
    layoutFlow().note(QStringLiteral("refused drag rows as laid out %1 undo '%2'").arg(same ? "yes" : "no", undo));
    if (!same || undo != QLatin1String("Undo: New bridge"))
        return layoutFail(QStringLiteral("a start dragged onto the sample's bridge changed the model"));
    return true;
}

// A value typed in the selected grip's bar (its one edit), Return.
bool layoutTypeInBar(const char* what, double value, const QString& typed = QString())
{
    kvon::MiniToolBar* bar = oriv::e2e::shownMiniToolBar();
    if (!bar)
        return false;
    kvon::MiniToolBarEdit* edit = bar->edits()[0];
    edit->selectAll();
    QTest::keyClicks(edit, typed.isEmpty() ? QString::number(value) : typed);
    QTest::keyClick(edit, Qt::Key_Return);
    layoutFlow().note(QStringLiteral("typed %1 %2").arg(QLatin1String(what)).arg(typed.isEmpty() ? QString::number(value) : typed));
    return true;
}

bool layoutEndMoved(double expected)
{
    double start = 0.0, end = 0.0;
    oriv::e2e::modelFileRow(layoutFile(), "SELECT \"StartStation\", \"EndStation\" FROM \"Bridge\" ORDER BY \"ID\" DESC",
                            std::nullopt, [&](sqlite3_stmt* row) {
                                start = sqlite3_column_double(row, 0);
                                end = sqlite3_column_double(row, 1);
                            });
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit bridge"))
        return false;
    layoutFlow().note(QStringLiteral("moved bridge from %1 to %2").arg(start, 0, 'f', 3).arg(end, 0, 'f', 3));
    if (layoutCount("SELECT count(*) FROM \"Bridge\"") != 2 || std::abs(start - kLayoutStart) > 0.5
        || std::abs(end - expected) > 0.5)
        return layoutFail(QStringLiteral("the dragged end did not move the bridge's end station"));
    return true;
}

bool layoutMoveUndone()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: New bridge"))
        return false;
    const bool same = layoutRows() == layoutState().rowsLaidOut;
    layoutFlow().note(QStringLiteral("moved rows as laid out %1").arg(same ? "yes" : "no"));
    return same || layoutFail(QStringLiteral("the undo did not restore the bridge as laid out"));
}

// The sample's bridge as the model holds it now (its parts are laid out
// anew by each edit: rows and ids change).
std::shared_ptr<kvon::ModelCore::IBridgeModel> layoutSampleBridge()
{
    kvon::KvonDocument* doc = layoutDoc();
    const auto id = oriv::e2e::modelFileValue(layoutFile(), "SELECT min(\"ID\") FROM \"Bridge\"");
    if (!doc || !id)
        return nullptr;
    const ClassFeatureID bridge(oriv::e2e::activeView()->Db()->GetClassID(L"Bridge"), int64_t(*id));
    return kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IBridgeModel>(
        doc->sessionHandler(), bridge);
}

// The sample bridge's first span's group, as the model holds it now.
std::shared_ptr<kvon::ModelCore::IBridgeGirderGroup> layoutFirstGroup()
{
    const auto bridge = layoutSampleBridge();
    for (const auto& group : bridge ? bridge->girderGroups() : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeGirderGroup>>())
        if (group->spanIndex() == 0)
            return group;
    return nullptr;
}

std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> layoutFirstPier()
{
    const auto bridge = layoutSampleBridge();
    std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> first;
    for (const auto& pier : bridge ? bridge->piers() : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeModelComponent>>())
        if (!first || pier->offset() < first->offset())
            first = pier;
    return first;
}

double layoutFirstSpan()
{
    const auto bridge = layoutSampleBridge();
    const auto groups = bridge ? bridge->girderGroups() : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeGirderGroup>>();
    return groups.empty() ? NAN : groups.front()->length();
}

// A click at the world point, as the user clicks it.
bool layoutClickWorld(const Vec3d& world)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    oriv::e2e::focusView();
    const QPoint at = oriv::e2e::screenPoint(world);
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    layoutState().lastClick.start();
    return true;
}

// Whether the only selected feature lies in `table`; a click into a window
// that is not active only activates it, so the click is made again.
bool layoutSelectedIs(const char* table, const Vec3d& clicked)
{
    LayoutState& s = layoutState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    layoutFlow().waiting = QStringLiteral("selected %1/%2").arg(only.classID).arg(only.featureID);
    if (only.isValid() && only.classID == view->Db()->GetClassID(QString::fromLatin1(table).toStdWString()))
        return true;
    if (s.lastClick.elapsed() > 1500 && s.clicks++ < 5) {
        view->window()->activateWindow();
        layoutClickWorld(clicked);
    }
    return false;
}

// The sample's deck midpoint and its first pier's column, halfway down
// under its 2 m cap, as the user sees them from the bookmark.
bool layoutSamplePoints()
{
    LayoutState& s = layoutState();
    const QString file = layoutFile();
    const auto deck = oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Deck\"");
    const auto pier = layoutFirstPier();
    std::vector<Vec3d> line, cap;
    if (!deck || !pier || !oriv::e2e::fileOutline(file, QStringLiteral("Deck"), int64_t(*deck), line) || line.empty()
        || !oriv::e2e::fileOutline(file, QStringLiteral("Pier"), pier->id().featureID, cap) || cap.empty())
        return layoutFail(QStringLiteral("the sample's bridge has no deck or pier"));
    const double height = pier->dimension(L"Height");
    s.sampleDeckMid = line[line.size() / 2];
    s.pierColumn = Vec3d(cap[0].x, cap[0].y, cap[0].z - 2.0 - height / 2);
    s.firstSpan = layoutFirstSpan();
    layoutFlow().note(QStringLiteral("first pier %1 at offset %2, first span %3")
                          .arg(pier->id().featureID).arg(pier->offset(), 0, 'f', 2).arg(s.firstSpan, 0, 'f', 2));
    if (std::abs(pier->offset() - 35.0) > 1e-6)
        return layoutFail(QStringLiteral("the sample's first pier does not stand at offset 35"));
    return true;
}

// Pixels of the colour kind (red or green outline) round `at` and under
// it, where a pier's column stands.
int layoutOutlinePixels(const QPoint& at, bool red)
{
    const QImage frame = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    int count = 0;
    for (int y = at.y() - 40; y <= at.y() + 120; ++y)
        for (int x = at.x() - 40; x <= at.x() + 40; ++x) {
            if (!frame.rect().contains(x, y))
                continue;
            const QColor c(frame.pixel(x, y));
            const int main = red ? c.red() : c.green(), other = red ? c.green() : c.red();
            count += main > 150 && other < 100 && c.blue() < 100;
        }
    return count;
}

// The pier's grip, on the bridge at the pier's offset, pressed and dragged
// along the bridge to the point at `offset`, held there: the pier's
// outline shows at the new place, green where it may stand, red where not;
// then released.
bool layoutDragPier(double offset)
{
    LayoutState& s = layoutState();
    const auto pier = layoutFirstPier();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    Vec3d from, to;
    if (!bridge || !bridge->alignmentPoint(bridge->startStation() + pier->offset(), from)
        || !bridge->alignmentPoint(bridge->startStation() + offset, to))
        return layoutFail(QStringLiteral("the bridge has no point at the pier"));
    if (!oriv::e2e::editGripAt(oriv::e2e::screenPoint(from)))
        return false;
    const double before = pier->offset();
    s.heldAt = oriv::e2e::screenPoint(to);
    s.heldTaken = offset < 60.0;
    s.heldBefore = layoutOutlinePixels(s.heldAt, !s.heldTaken);
    const QPoint a = oriv::e2e::screenPoint(from), b = s.heldAt;
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        oriv::e2e::sendMouse(QEvent::MouseMove, a + (b - a) * step / 5, Qt::NoButton, Qt::LeftButton);
    layoutFlow().note(QStringLiteral("dragged pier from offset %1 to %2").arg(before, 0, 'f', 1).arg(offset));
    return true;
}

// The held pier's outline in its colour at the new place; then released.
bool layoutPierOutlineHeld()
{
    const LayoutState& s = layoutState();
    const int now = layoutOutlinePixels(s.heldAt, !s.heldTaken);
    if (now < s.heldBefore + 20) {
        oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(layoutFlow().out).filePath(QStringLiteral("held.png")));
        layoutFlow().waiting = QStringLiteral("%1 outline pixels, %2 before").arg(now).arg(s.heldBefore);
        return false;
    }
    layoutFlow().note(QStringLiteral("pier outline %1 %2 pixels (%3 before)")
                          .arg(s.heldTaken ? "green" : "red").arg(now).arg(s.heldBefore));
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, s.heldAt, Qt::LeftButton, Qt::NoButton);
    return true;
}

bool layoutPierMoved()
{
    LayoutState& s = layoutState();
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit pier"))
        return false;
    const auto pier = layoutFirstPier();
    const double span = layoutFirstSpan(), offset = pier ? pier->offset() : NAN;
    // The grip lands where the released pixel meets the deck: a pixel is
    // some 0.2 m here.
    layoutFlow().note(QStringLiteral("moved pier offset %1, first span %2 m longer")
                          .arg(offset, 0, 'f', 1).arg(span - s.firstSpan, 0, 'f', 1));
    if (!(std::abs(offset - 45.0) <= 0.25) || std::abs(span - s.firstSpan - (offset - 35.0)) > 1e-6)
        return layoutFail(QStringLiteral("the dragged pier grip did not move the pier to offset 45"));
    s.rowsPierMoved = layoutRows();
    return true;
}

// The pier's grip seen from one side of the pier: the camera 70 m off,
// 25 degrees up, from `headingDegrees` (0: from the south); the view kept
// before the first side is put back after the last.
bool layoutLookAtPierFrom(double headingDegrees)
{
    LayoutState& s = layoutState();
    const auto pier = layoutFirstPier();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    Vec3d at;
    if (!bridge || !bridge->alignmentPoint(bridge->startStation() + pier->offset(), at))
        return layoutFail(QStringLiteral("the bridge has no point at the pier"));
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!s.sideViewKept) {
        s.sideViewKept = true;
        s.viewBeforeSides = oriv::e2e::activeGC()->viewPoint();
    }
    const double h = headingDegrees * M_PI / 180.0, up = 25.0 * M_PI / 180.0, far = 70.0;
    const Vec3d eye(at.x + far * std::cos(up) * std::sin(h), at.y - far * std::cos(up) * std::cos(h),
                    at.z + far * std::sin(up));
    oriv::e2e::activeGC()->camera()->setViewPoint(kvon::ViewPoint(eye, at, Vec3d(0.0, 0.0, 1.0)));
    s.framesAtSide = view->renderedFrames();
    view->postUpdate();
    return true;
}

// Once the view is drawn from that side, the grip dragged along the deck to
// beside the pixel of `offset`; the pier must land there, whichever way the
// pixel lies from the grip on screen.
bool layoutDragPierFromSide(double headingDegrees, double offset)
{
    LayoutState& s = layoutState();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (view->renderedFrames() < s.framesAtSide + 2) {
        view->postUpdate();
        return false;
    }
    const auto pier = layoutFirstPier();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    Vec3d from, to;
    if (!bridge || !bridge->alignmentPoint(bridge->startStation() + pier->offset(), from)
        || !bridge->alignmentPoint(bridge->startStation() + offset, to))
        return layoutFail(QStringLiteral("the bridge has no point at the pier"));
    // Released 30 px off the deck, above it on screen, as a hand does: what
    // lies under the pointer there is the ground far behind the bridge.
    Vec3d before, after;
    if (!bridge->alignmentPoint(bridge->startStation() + offset - 1.0, before)
        || !bridge->alignmentPoint(bridge->startStation() + offset + 1.0, after))
        return layoutFail(QStringLiteral("the bridge has no point near %1").arg(offset));
    const QPointF along = QPointF(oriv::e2e::screenPoint(after) - oriv::e2e::screenPoint(before));
    QPointF across(-along.y(), along.x());
    if (across.y() > 0)
        across = -across;
    const double length = std::hypot(across.x(), across.y());
    if (!(length > 0.0))
        return layoutFail(QStringLiteral("the deck runs at the eye from heading %1").arg(headingDegrees));
    const QPoint a = oriv::e2e::screenPoint(from),
                 b = oriv::e2e::screenPoint(to) + (across * (30.0 / length)).toPoint();
    if (!oriv::e2e::editGripAt(a))
        return layoutFail(QStringLiteral("no pier grip at %1,%2 from heading %3").arg(a.x()).arg(a.y()).arg(headingDegrees));
    s.sideFrom = pier->offset();
    s.sideDrag = b - a;
    oriv::e2e::dragInView(a, b);
    return true;
}

bool layoutPierAtFromSide(double headingDegrees, double offset)
{
    LayoutState& s = layoutState();
    const auto pier = layoutFirstPier();
    const double now = pier ? pier->offset() : NAN;
    // Some 0.2 m a pixel at this distance.
    if (!(std::abs(now - offset) <= 0.5)) {
        layoutFlow().waiting = QStringLiteral("the pier at %1, not %2").arg(now, 0, 'f', 2).arg(offset);
        return false;
    }
    layoutFlow().note(QStringLiteral("pier grip from heading %1 dragged %2,%3 px moved %4 m to %5")
                          .arg(headingDegrees)
                          .arg(s.sideDrag.x())
                          .arg(s.sideDrag.y())
                          .arg(now - s.sideFrom, 0, 'f', 2)
                          .arg(now, 0, 'f', 2));
    return true;
}

bool layoutPierRefused()
{
    const kvon::UserNotification told = kvon::UserNotificationDispatcher::Instance().lastNotification();
    if (told.text.rfind("A pier must stay", 0) != 0)
        return false;
    const auto pier = layoutFirstPier();
    const bool same = layoutRows() == layoutState().rowsPierMoved;
    const QString undo = oriv::e2e::undoText();
    layoutFlow().note(QStringLiteral("refused pier tip '%1' offset %2 rows as moved %3 undo '%4'")
                          .arg(QString::fromStdString(told.text))
                          .arg(pier ? pier->offset() : NAN, 0, 'f', 1)
                          .arg(same ? "yes" : "no", undo));
    if (!same || undo != QLatin1String("Undo: Edit pier"))
        return layoutFail(QStringLiteral("a pier dragged next to the other pier changed the model"));
    return true;
}

// The selected sample's bridge shows a tick across its deck at each pier:
// a pixel on the tick picks a gizmo, one halfway to the previous tick none.
bool layoutPierTicks()
{
    const auto bridge = layoutSampleBridge();
    const auto road = bridge ? bridge->hostRoadModel() : nullptr;
    if (!bridge || !road || bridge->piers().empty())
        return layoutFail(QStringLiteral("the sample's bridge has no piers"));
    std::vector<double> stations{bridge->startStation()};
    for (const auto& pier : bridge->piers())
        stations.push_back(bridge->startStation() + pier->offset());
    std::sort(stations.begin(), stations.end());
    int ticks = 0, between = 0;
    for (size_t i = 1; i < stations.size(); ++i) {
        Vec3d on, off;
        if (!road->centrelinePoint(stations[i], on) || !road->centrelinePoint((stations[i - 1] + stations[i]) / 2, off))
            return layoutFail(QStringLiteral("the road has no point at a pier"));
        // A tick a pixel or two wide at this distance: its pixel or one beside it.
        bool hit = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                hit = hit || oriv::e2e::editGripAt(oriv::e2e::screenPoint(on) + QPoint(dx, dy));
        ticks += hit;
        between += oriv::e2e::editGripAt(oriv::e2e::screenPoint(off));
    }
    const int piers = int(stations.size()) - 1;
    const QString seen = QStringLiteral("ticks %1 of %2 piers, %3 between").arg(ticks).arg(piers).arg(between);
    // The grips come on the next turn after the selection.
    layoutFlow().waiting = seen;
    if (ticks != piers || between != 0)
        return false;
    layoutFlow().note(seen);
    return true;
}

// The "Volumes" window of the selected pier: the selection's cast-in-place
// volume is the pier's own, part of the substructure's, and the total is
// the substructure and the superstructure.
// The girder-line card opens beside the stack when a bridge part is
// selected with the edit tool and stands over the middle of the bridge: it
// is closed with its close button, as a user clears the view to drag a pier.
bool layoutCloseGirderLineCard()
{
    QFrame* card = oriv::e2e::cardWindow("LINE GIRDER ANALYSIS");
    auto* close = card ? card->findChild<QAbstractButton*>(QStringLiteral("ObjectCardClose")) : nullptr;
    if (close) {
        QTest::mouseClick(close, Qt::LeftButton);
        layoutFlow().note(QStringLiteral("girder-line card closed"));
    }
    return true;
}

bool layoutVolumesShown()
{
    QTableWidget* table = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("BridgeVolumesDialog") && top->isVisible())
            table = top->findChild<QTableWidget*>();
    if (!table || table->rowCount() != 4 || table->columnCount() != 4)
        return false;
    // Rows total, substructure, superstructure, selection; column 1 cast in place.
    const auto value = [table](int row) {
        const QTableWidgetItem* item = table->item(row, 1);
        return item ? item->text().section(QLatin1Char(' '), 0, 0).toDouble() : NAN;
    };
    const double total = value(0), sub = value(1), super = value(2), selection = value(3);
    layoutFlow().note(QStringLiteral("volumes cast in place total %1 sub %2 super %3 selection %4 (%5)")
                          .arg(total).arg(sub).arg(super).arg(selection).arg(table->item(3, 1)->text()));
    if (!(selection > 0.0) || !(sub > selection) || std::abs(total - sub - super) > 0.02)
        return layoutFail(QStringLiteral("the pier's volumes do not add up"));
    table->window()->close();
    return true;
}

// The first pier's grip clicked where it stands: it stays selected with
// its bar.
bool layoutClickPierGrip()
{
    const auto pier = layoutFirstPier();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    Vec3d at;
    if (!bridge || !bridge->alignmentPoint(bridge->startStation() + pier->offset(), at))
        return layoutFail(QStringLiteral("the bridge has no point at the pier"));
    const QPoint pixel = oriv::e2e::screenPoint(at);
    if (!oriv::e2e::editGripAt(pixel))
        return false;
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    return true;
}

bool layoutPierTyped()
{
    const auto pier = layoutFirstPier();
    if (!pier || std::abs(pier->offset() - 50.0) > 1e-6)
        return false;
    layoutFlow().note(QStringLiteral("typed pier offset %1 undo '%2'").arg(pier->offset(), 0, 'f', 3).arg(oriv::e2e::undoText()));
    return oriv::e2e::undoText() == QLatin1String("Undo: Edit pier")
           || layoutFail(QStringLiteral("the typed offset made no step \"Edit pier\""));
}

// The sample's first-span girders, left to right.
std::vector<std::shared_ptr<kvon::ModelCore::IBridgeGirder>> layoutFirstSpanGirders()
{
    const auto bridge = layoutSampleBridge();
    const auto groups = bridge ? bridge->girderGroups() : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeGirderGroup>>();
    return groups.empty() ? std::vector<std::shared_ptr<kvon::ModelCore::IBridgeGirder>>() : groups.front()->girders();
}

// A pixel where a first-span girder shows from the bookmark (under the
// deck's edge), and that girder.
bool layoutGirderPixel()
{
    LayoutState& s = layoutState();
    kvon::KvonView* view = oriv::e2e::activeView();
    for (const auto& girder : layoutFirstSpanGirders()) {
        // Near its middle, where a click lies well inside it.
        const std::vector<Vec3d> line = girder->points();
        const QPoint middle = line.size() < 2 ? view->rect().center() : oriv::e2e::screenPoint((line.front() + line.back()) * 0.5);
        const QRect near = QRect(middle - QPoint(30, 30), QSize(61, 61)) & view->rect();
        auto at = oriv::e2e::featureDrawnPixel(near, girder->id());
        if (!at)
            continue;
        s.part = girder->id();
        s.partPixel = *at;
        layoutFlow().note(QStringLiteral("girder %1 shown at %2,%3").arg(girder->id().featureID).arg(at->x()).arg(at->y()));
        return true;
    }
    // The rows an undo gave back are drawn in a later frame.
    if (!s.girderSought.isValid())
        s.girderSought.start();
    if (s.girderSought.elapsed() < 15000)
        return false;
    return layoutFail(QStringLiteral("no first-span girder shows from the bookmark"));
}

// The footing under the first pier: the one nearest its column in plan.
std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> layoutFirstFoundation()
{
    const auto pier = layoutFirstPier();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    const std::vector<Vec3d> column = pier ? pier->points() : std::vector<Vec3d>();
    std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> nearest;
    double best = 1e300;
    for (const auto& foundation : bridge && !column.empty() ? bridge->pierFoundations()
                                                            : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeModelComponent>>()) {
        const std::vector<Vec3d> at = foundation->points();
        const double d = at.empty() ? 1e300 : std::hypot(at[0].x - column[0].x, at[0].y - column[0].y);
        if (d < best)
            best = d, nearest = foundation;
    }
    return nearest;
}

bool layoutFoundationPixel()
{
    LayoutState& s = layoutState();
    const auto foundation = layoutFirstFoundation();
    const auto at = foundation ? oriv::e2e::featureDrawnPixel(oriv::e2e::activeView()->rect(), foundation->id())
                               : std::nullopt;
    if (!at)
        return layoutFail(QStringLiteral("the first pier's foundation does not show from the bookmark"));
    s.part = foundation->id();
    s.partPixel = *at;
    layoutFlow().note(QStringLiteral("foundation %1 shown at %2,%3").arg(s.part.featureID).arg(at->x()).arg(at->y()));
    return true;
}

// The clicked part is the only one selected; a click that only activated
// the window is made again.
bool layoutPartSelected()
{
    LayoutState& s = layoutState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const ClassFeatureID only = view->Document()->GetSelectionSet()->getOnlySelectedItem();
    if (only == s.part)
        return true;
    if (s.lastClick.elapsed() > 1500 && s.clicks++ < 10) {
        oriv::e2e::clickViewLater(s.partPixel, Qt::LeftButton);
        s.lastClick.start();
    }
    return false;
}

bool layoutClickPart()
{
    LayoutState& s = layoutState();
    s.clicks = 0;
    oriv::e2e::clickViewLater(s.partPixel, Qt::LeftButton);
    s.lastClick.start();
    return true;
}

// The foundation's grip, on the bridge over its pier, dragged 3 m on
// along the bridge.
bool layoutDragFoundation()
{
    const auto pier = layoutFirstPier();
    const auto bridge = pier ? pier->bridgeModel() : nullptr;
    Vec3d from, to;
    if (!bridge || !bridge->alignmentPoint(bridge->startStation() + pier->offset(), from)
        || !bridge->alignmentPoint(bridge->startStation() + pier->offset() + 3.0, to))
        return layoutFail(QStringLiteral("the bridge has no point over the pier"));
    if (!oriv::e2e::editGripAt(oriv::e2e::screenPoint(from)))
        return false;
    oriv::e2e::dragInView(oriv::e2e::screenPoint(from), oriv::e2e::screenPoint(to));
    layoutFlow().note(QStringLiteral("dragged foundation 3 m along the bridge"));
    return true;
}

bool layoutFoundationMoved()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit foundation"))
        return false;
    const auto foundation = layoutFirstFoundation();
    const double offset = foundation ? foundation->definition()["longitudinalOffset"].asDouble(NAN) : NAN;
    layoutFlow().note(QStringLiteral("moved foundation offset %1 from its pier").arg(offset, 0, 'f', 1));
    // A pixel is some 0.2 m here.
    return std::abs(offset - 3.0) <= 0.25 || layoutFail(QStringLiteral("the dragged foundation grip did not move it 3 m"));
}

// The slice place typed in the "Add Slice at…" dialog, as the user types it.
bool layoutTypeSlicePlace()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QInputDialog*>(top);
        if (!dialog || dialog->objectName() != QLatin1String("BridgeSliceOffsetDialog") || !dialog->isVisible())
            continue;
        auto* edit = dialog->findChild<QLineEdit*>();
        if (!edit)
            return layoutFail(QStringLiteral("the slice dialog has no field"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("25 %"));
        QTimer::singleShot(0, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        layoutFlow().note(QStringLiteral("typed slice place '25 %'"));
        return true;
    }
    return false;
}

// The clicked girder's slices as its row keeps them.
QJsonArray layoutGirderSlices()
{
    sqlite3* db = nullptr;
    QByteArray definition;
    if (sqlite3_open_v2(QFile::encodeName(layoutFile()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT \"Definition\" FROM \"Girder\" WHERE \"ID\" = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(stmt, 1, layoutState().part.featureID);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                definition = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return QJsonDocument::fromJson(definition).object().value(QStringLiteral("slices")).toArray();
}

// The girder's row now keeps a slice at 25 % (kind 0x10000000), one step.
bool layoutSliceAdded()
{
    const QJsonArray slices = layoutGirderSlices();
    if (slices.isEmpty())
        return false;
    const QJsonObject slice = slices.last().toObject();
    const qint64 kind = qint64(slice.value(QStringLiteral("kind")).toDouble(-1));
    const double value = slice.value(QStringLiteral("offset")).toDouble(NAN);
    const QString undo = oriv::e2e::undoText();
    layoutFlow().note(QStringLiteral("slice added kind 0x%1 value %2 slices %3 undo '%4'")
                          .arg(kind, 0, 16).arg(value, 0, 'f', 2).arg(slices.size()).arg(undo));
    if (kind != 0x10000000 || std::abs(value - 25.0) > 1e-9 || undo != QLatin1String("Undo: Edit slices"))
        return layoutFail(QStringLiteral("the girder's new slice is not at 25 % as one step"));
    layoutState().rowsSliced = layoutRows();
    return true;
}

// "Remove Slice": the girder keeps none, another step.
bool layoutSliceRemoved()
{
    const LayoutState& s = layoutState();
    if (!layoutGirderSlices().isEmpty() || layoutRows() == s.rowsSliced)
        return false;
    layoutFlow().note(QStringLiteral("slice removed undo '%1'").arg(oriv::e2e::undoText()));
    return oriv::e2e::undoText() == QLatin1String("Undo: Edit slices")
           || layoutFail(QStringLiteral("the removed slice made no step \"Edit slices\""));
}

// The clicked girder's one slice: its offset from the girder's start, the
// girder's length and the station of its start; false without one.
bool layoutOneSlice(int& kind, double& offset, double& length, double& start)
{
    const QJsonArray slices = layoutGirderSlices();
    if (slices.size() != 1)
        return false;
    const QJsonObject slice = slices.first().toObject();
    kind = int(slice.value(QStringLiteral("kind")).toDouble(-1));
    const double value = slice.value(QStringLiteral("offset")).toDouble(NAN);
    const auto bridge = layoutSampleBridge();
    const auto girder = std::dynamic_pointer_cast<kvon::ModelCore::IBridgeModelComponent>(
        kvon::ModelCore::CacheManager::Instance()->getFeature(layoutDoc()->sessionHandler(), layoutState().part));
    const std::vector<Vec3d> line = girder ? girder->points() : std::vector<Vec3d>();
    if (!bridge || line.empty() || !bridge->stationAt(line.front(), start))
        return false;
    // Kind 16 counts from the girder's end.
    length = girder->definition()["girderData"]["length"].asDouble(NAN);
    offset = kind == 16 ? length - value : value;
    return std::isfinite(offset);
}

// The sample bridge's current record GUID as its row keeps it.
QString layoutRecordInFile()
{
    const auto bridge = layoutSampleBridge();
    return bridge ? oriv::e2e::modelFileText(layoutFile(), "SELECT \"RecordGuid\" FROM \"Bridge\" WHERE \"ID\" = ?",
                                             bridge->id().featureID)
                        .value_or(QString())
                  : QString();
}

// "Add Slice Here": one slice where the girder was clicked, stored from
// its nearer end.
bool layoutSliceHere()
{
    int kind = -1;
    double offset = NAN, length = NAN, start = NAN;
    if (!layoutOneSlice(kind, offset, length, start))
        return false;
    // Where the click met the girder, along it from its start.
    const auto bridge = layoutSampleBridge();
    Vec3d hit;
    double clicked = NAN;
    if (!oriv::e2e::pick(layoutState().partPixel, hit) || !bridge->stationAt(hit, clicked))
        return layoutFail(QStringLiteral("the clicked girder has no place on its bridge"));
    layoutFlow().note(QStringLiteral("slice here kind %1 at %2 m, clicked %3 m undo '%4'")
                          .arg(kind).arg(offset, 0, 'f', 2).arg(clicked - start, 0, 'f', 2).arg(oriv::e2e::undoText()));
    layoutState().sliceStation = start + offset;
    layoutState().rowsSliceHere = layoutRows();
    return ((kind == 0 || kind == 16) && std::abs(offset - (clicked - start)) < 0.05
            && oriv::e2e::undoText() == QLatin1String("Undo: Edit slices"))
           || layoutFail(QStringLiteral("the slice added at the click is not where the girder was clicked"));
}

// The selected girder's slice grip, on the bridge at the slice, dragged
// along the bridge to `offset` metres from the girder's start (relative:
// 3 m towards the girder's middle).
bool layoutDragSlice(bool beyondEnd)
{
    LayoutState& s = layoutState();
    int kind = -1;
    double offset = NAN, length = NAN, start = NAN;
    const auto bridge = layoutSampleBridge();
    if (!bridge || !layoutOneSlice(kind, offset, length, start))
        return layoutFail(QStringLiteral("the girder has no slice to drag"));
    const double to = beyondEnd ? length + 5.0 : offset + (offset < 0.5 * length ? 3.0 : -3.0);
    Vec3d fromPoint, toPoint;
    if (!bridge->alignmentPoint(start + offset, fromPoint) || !bridge->alignmentPoint(start + to, toPoint))
        return layoutFail(QStringLiteral("the bridge has no point at the slice"));
    if (!oriv::e2e::editGripAt(oriv::e2e::screenPoint(fromPoint)))
        return false;
    s.sliceDraggedTo = to;
    s.sliceDraggedFrom = offset;
    s.sliceRecordBefore = layoutRecordInFile();
    s.rowsSliceHere = layoutRows();
    oriv::e2e::dragInView(oriv::e2e::screenPoint(fromPoint), oriv::e2e::screenPoint(toPoint));
    layoutFlow().note(QStringLiteral("dragged slice from %1 to %2 m").arg(offset, 0, 'f', 2).arg(to, 0, 'f', 2));
    return true;
}

// The dragged slice stands where it was dropped, one step "Edit slices".
bool layoutSliceDragged()
{
    const LayoutState& s = layoutState();
    int kind = -1;
    double offset = NAN, length = NAN, start = NAN;
    if (layoutRows() == s.rowsSliceHere || !layoutOneSlice(kind, offset, length, start))
        return false;
    layoutFlow().note(QStringLiteral("slice moved to %1 m undo '%2'").arg(offset, 0, 'f', 2).arg(oriv::e2e::undoText()));
    // A pixel is some 0.2 m here.
    if (std::abs(offset - s.sliceDraggedTo) > 0.25 || oriv::e2e::undoText() != QLatin1String("Undo: Edit slices"))
        return layoutFail(QStringLiteral("the dragged slice grip did not move the slice 3 m as one step"));
    // The bridge has a new record with the slice's new place stored under
    // it; the old record keeps the old place, for the undo.
    const QString record = layoutRecordInFile();
    const QString guid = layoutGirderSlices().first().toObject().value(QStringLiteral("guid")).toString();
    double storedNow = NAN, storedBefore = NAN;
    oriv::e2e::storedSlice(guid, record, storedNow);
    oriv::e2e::storedSlice(guid, s.sliceRecordBefore, storedBefore);
    layoutFlow().note(QStringLiteral("slice record %1 -> %2, stored %3 m, before %4 m")
                          .arg(s.sliceRecordBefore, record).arg(storedNow).arg(storedBefore));
    return (!record.isEmpty() && record != s.sliceRecordBefore && std::abs(storedNow - offset) < 1e-6
            && std::abs(storedBefore - s.sliceDraggedFrom) < 1e-6)
           || layoutFail(QStringLiteral("the dragged slice is not stored under a new record of the bridge"));
}

// The slice's grip clicked (it stays selected with its bar).
bool layoutClickSliceGrip()
{
    LayoutState& s = layoutState();
    int kind = -1;
    double offset = NAN, length = NAN, start = NAN;
    const auto bridge = layoutSampleBridge();
    Vec3d at;
    if (!bridge || !layoutOneSlice(kind, offset, length, start) || !bridge->alignmentPoint(start + offset, at))
        return layoutFail(QStringLiteral("the girder has no slice to click"));
    const QPoint pixel = oriv::e2e::screenPoint(at);
    if (!oriv::e2e::editGripAt(pixel))
        return false;
    s.rowsSliceHere = layoutRows();
    oriv::e2e::focusView();
    oriv::e2e::sendMouse(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    return true;
}

// The offset typed in the slice grip's bar: the slice 10 m from the
// girder's start, one more step.
bool layoutSliceTyped()
{
    int kind = -1;
    double offset = NAN, length = NAN, start = NAN;
    if (layoutRows() == layoutState().rowsSliceHere || !layoutOneSlice(kind, offset, length, start))
        return false;
    layoutFlow().note(QStringLiteral("typed slice at %1 m undo '%2'").arg(offset, 0, 'f', 3).arg(oriv::e2e::undoText()));
    return (std::abs(offset - 10.0) < 1e-6 && oriv::e2e::undoText() == QLatin1String("Undo: Edit slices"))
           || layoutFail(QStringLiteral("the slice offset typed in its bar did not move it to 10 m as one step"));
}

// The selected slice grip's bar set to count from the girder's end, and a
// place typed there, Return.
bool layoutTypeSliceFromEnd(double value)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<kvon::MiniToolBar*> bars = top->findChildren<kvon::MiniToolBar*>();
        if (auto* self = qobject_cast<kvon::MiniToolBar*>(top))
            bars.append(self);
        for (kvon::MiniToolBar* bar : bars) {
            auto* from = bar->findChild<QComboBox*>(QStringLiteral("SliceOffsetFrom"));
            if (!bar->isVisible() || !from || bar->edits().size() != 1)
                continue;
            const int end = from->findText(QStringLiteral("from the end"));
            if (end < 0)
                return layoutFail(QStringLiteral("the slice bar offers no place from the end"));
            from->setCurrentIndex(end);
            kvon::MiniToolBarEdit* edit = bar->edits()[0];
            layoutFlow().note(QStringLiteral("slice bar from the end shows %1").arg(edit->getValue(), 0, 'f', 3));
            edit->selectAll();
            QTest::keyClicks(edit, QString::number(value));
            QTest::keyClick(edit, Qt::Key_Return);
            return true;
        }
    }
    return false;
}

// The slice typed from the girder's end: stored from the end with the
// typed value, one more step.
bool layoutSliceTypedFromEnd()
{
    const QJsonArray slices = layoutGirderSlices();
    if (slices.size() != 1 || layoutRows() == layoutState().rowsSliceHere)
        return false;
    const QJsonObject slice = slices.first().toObject();
    const int kind = int(slice.value(QStringLiteral("kind")).toDouble(-1));
    const double value = slice.value(QStringLiteral("offset")).toDouble(NAN);
    layoutFlow().note(QStringLiteral("typed slice from the end kind %1 value %2 undo '%3'")
                          .arg(kind)
                          .arg(value, 0, 'f', 3)
                          .arg(oriv::e2e::undoText()));
    return (kind == 16 && std::abs(value - 5.0) < 1e-6 && oriv::e2e::undoText() == QLatin1String("Undo: Edit slices"))
           || layoutFail(QStringLiteral("the slice place typed from the girder's end is not stored 5 m from its end"));
}

// A slice dragged beyond the girder's end: nothing written, no step, the
// grip back at the slice.
bool layoutSliceDragRefused()
{
    const kvon::UserNotification told = kvon::UserNotificationDispatcher::Instance().lastNotification();
    if (told.text.rfind("A slice must lie", 0) != 0)
        return false;
    const LayoutState& s = layoutState();
    int kind = -1;
    double offset = NAN, length = NAN, start = NAN;
    const auto bridge = layoutSampleBridge();
    Vec3d at;
    const bool same = layoutRows() == s.rowsSliceHere;
    layoutFlow().note(QStringLiteral("refused slice drag rows kept %1 undo '%2'").arg(same ? "yes" : "no", oriv::e2e::undoText()));
    if (!same || !layoutOneSlice(kind, offset, length, start) || !bridge->alignmentPoint(start + offset, at))
        return layoutFail(QStringLiteral("a slice dragged off its girder changed the model"));
    return oriv::e2e::editGripAt(oriv::e2e::screenPoint(at)) || layoutFail(QStringLiteral("the refused slice grip did not go back"));
}

// The pixels down a plumb line under the middle of the first span, from
// the deck to 30 m below it, as the screen shows them now.
std::vector<QRgb> layoutUnderSpan()
{
    const auto bridge = layoutSampleBridge();
    Vec3d top;
    std::vector<QRgb> out;
    if (!bridge || !bridge->alignmentPoint(bridge->startStation() + 17.5, top))
        return out;
    const QImage frame = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    QPoint last(-1, -1);
    for (double down = 1.0; down <= 30.0; down += 0.25) {
        const QPoint at = oriv::e2e::screenPoint(top - Vec3d(0.0, 0.0, down));
        if (at == last || !frame.rect().contains(at))
            continue;
        last = at;
        out.push_back(frame.pixel(at));
    }
    return out;
}

int layoutPixelsChanged(const std::vector<QRgb>& a, const std::vector<QRgb>& b)
{
    if (a.size() != b.size())
        return -1;
    int changed = 0;
    for (size_t i = 0; i < a.size(); ++i)
        changed += a[i] != b[i];
    return changed;
}

// The bridge panel's "Show clearance" switch flipped by a click.
bool layoutToggleClearance()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    for (auto* row : column ? column->findChildren<kvon::uiplatform::qt::LabeledToggleButtonQWidget*>()
                            : QList<kvon::uiplatform::qt::LabeledToggleButtonQWidget*>())
        if (row->getTitle() == "Show clearance" && row->isVisibleTo(column) && row->toggleButton()->isEnabled()) {
            const bool was = row->getChecked();
            QTest::mouseClick(row->toggleButton(), Qt::LeftButton);
            layoutFlow().note(QStringLiteral("clearance shown %1").arg(was ? "off" : "on"));
            return true;
        }
    return false;
}

// Selected and drawn a while: the grips and the envelope come after the
// selection, on later turns.
bool layoutDrawnAfterClick()
{
    LayoutState& s = layoutState();
    return s.lastClick.elapsed() > 2000 && s.settledEnvelope();
}

// The sample's start abutment: its skew as its row keeps it (0 unless set).
std::shared_ptr<kvon::ModelCore::IBridgeModelComponent> layoutStartAbutment()
{
    const auto bridge = layoutSampleBridge();
    for (const auto& abutment : bridge ? bridge->abutments() : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeModelComponent>>())
        if (abutment->isStartAbutment())
            return abutment;
    return nullptr;
}

bool layoutAbutmentPixel()
{
    LayoutState& s = layoutState();
    const auto abutment = layoutStartAbutment();
    const auto at = abutment ? oriv::e2e::featureDrawnPixel(oriv::e2e::activeView()->rect(), abutment->id()) : std::nullopt;
    if (!at)
        return layoutFail(QStringLiteral("the sample's start abutment does not show from the bookmark"));
    s.part = abutment->id();
    s.partPixel = *at;
    layoutFlow().note(QStringLiteral("abutment %1 shown at %2,%3").arg(s.part.featureID).arg(at->x()).arg(at->y()));
    return true;
}

// The abutment's skew grip, a quarter circle round it: a pixel of it near
// the abutment's point, pressed and dragged `pixels` sideways (0: a click).
bool layoutTurnAbutment(int pixels)
{
    const auto abutment = layoutStartAbutment();
    const std::vector<Vec3d> points = abutment ? abutment->points() : std::vector<Vec3d>();
    if (points.empty())
        return layoutFail(QStringLiteral("the start abutment has no place"));
    const QPoint centre = oriv::e2e::screenPoint(points.front());
    for (int r = 0; r <= 30; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r || !oriv::e2e::editGripAt(centre + QPoint(dx, dy)))
                    continue;
                const QPoint from = centre + QPoint(dx, dy);
                if (pixels == 0) {
                    oriv::e2e::focusView();
                    oriv::e2e::sendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
                    oriv::e2e::sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
                    oriv::e2e::sendMouse(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
                    return true;
                }
                oriv::e2e::dragInView(from, from + QPoint(pixels, 0));
                layoutFlow().note(QStringLiteral("turned abutment grip at %1,%2 by %3 pixels").arg(from.x()).arg(from.y()).arg(pixels));
                return true;
            }
    return false;
}

bool layoutAbutmentTurned()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit abutment"))
        return false;
    const auto abutment = layoutStartAbutment();
    const double skew = abutment ? abutment->definition()["skew"].asDouble(NAN) : NAN;
    layoutFlow().note(QStringLiteral("abutment skew %1 degrees").arg(skew, 0, 'f', 1));
    // 30 pixels at 0.01 radian each: 17.2 degrees one way or the other.
    return std::abs(std::abs(skew) - 17.2) < 0.1 || layoutFail(QStringLiteral("the turned grip did not skew the abutment"));
}

// The road's menu, Add Structure > Bridge: the creator tool runs.
void appendAddBridge(std::vector<Step>& steps)
{
    steps.push_back({QStringLiteral("right-click the road"), [] { return layoutClickStation(0, Qt::RightButton); }});
    steps.push_back({QStringLiteral("choose Add Structure"), [] { return oriv::e2e::chooseMenuItemNoted(layoutFlow(), QStringLiteral("Add Structure")); }});
    steps.push_back({QStringLiteral("the structures menu"), [] { return oriv::e2e::popupMenuOpen("Structure_ContextMenu"); }});
    steps.push_back({QStringLiteral("choose Bridge"), [] { return oriv::e2e::chooseMenuItemNoted(layoutFlow(), QStringLiteral("Bridge")); }});
    steps.push_back({QStringLiteral("the creator tool"), &oriv::e2e::structureCreatorRunning});
}

std::vector<Step> layoutSteps()
{
    oriv::e2e::Flow& flow = layoutFlow();
    LayoutState& s = layoutState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("Viaduct Road and its bridge"), &layoutFindRoad});
    steps.push_back({QStringLiteral("fly to the bookmark Bridge"), [&s] {
                         QString error;
                         return oriv::e2e::flyToBookmark(s.dropdown, "Bridge", error) || layoutFail(error);
                     }});
    steps.push_back({QStringLiteral("at the bookmark"), [&s] {
                         const int at = oriv::e2e::atBookmark("Bridge");
                         if (at < 0)
                             return layoutFail(QStringLiteral("the sample has no bookmark \"Bridge\""));
                         if (at == 0 || !s.settledAtMark())
                             return false;
                         s.dropdown.reset();
                         return true;
                     }});
    steps.push_back({QStringLiteral("select the road with the edit tool"), &layoutSelectRoad});
    // From the bookmark the road beyond the bridge lies out of sight: the
    // user looks down on that stretch.
    steps.push_back({QStringLiteral("look down on the stretch"), &layoutLookDown});
    steps.push_back({QStringLiteral("the stretch in sight"), [&s] {
                         return !oriv::e2e::activeView()->cameraMoveRunning() && s.settledZoomed();
                     }});
    steps.push_back({QStringLiteral("the styles chosen before"), &layoutPresetStyles});
    steps.push_back({QStringLiteral("the stations in sight"), &layoutStationPoints});
    appendAddBridge(steps);
    steps.push_back({QStringLiteral("the stretch before its start"), [&s] { return layoutStretchMiddle(s.stretchBefore); }});
    steps.push_back({QStringLiteral("click the start station"), [] { return layoutClickStation(0, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("point at the end station"), &layoutPointAtEnd});
    steps.push_back({QStringLiteral("the stretch to the pointer shown"), &layoutStretchShown});
    // The start clicked again as the end: a bridge without length is refused.
    steps.push_back({QStringLiteral("click the start station as the end"), [] { return layoutClickStation(0, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("no bridge without length"), [] {
                         const kvon::UserNotification told =
                             kvon::UserNotificationDispatcher::Instance().lastNotification();
                         if (told.text != "The bridge needs a length")
                             return false;
                         layoutFlow().note(QStringLiteral("tip ") + QString::fromStdString(told.text));
                         if (!oriv::e2e::structureCreatorRunning())
                             return layoutFail(QStringLiteral("a refused end ended the creator tool"));
                         return layoutCount("SELECT count(*) FROM \"Bridge\"") == 1
                                || layoutFail(QStringLiteral("a bridge without length was made"));
                     }});
    steps.push_back({QStringLiteral("click the end station"), [] { return layoutClickStation(1, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("the new bridge"), &layoutBridgeMade});
    steps.push_back({QStringLiteral("the creator tool ended"), [] { return !oriv::e2e::structureCreatorRunning(); }});
    steps.push_back({QStringLiteral("the new deck drawn"), &layoutDeckPicks});
    steps.push_back({QStringLiteral("look at the new bridge from beside it"), &layoutSideView});
    steps.push_back({QStringLiteral("its pier and abutments stand"), &layoutPartsStand});
    steps.push_back({QStringLiteral("look at its end abutment from the other side"), &layoutEndView});
    steps.push_back({QStringLiteral("its end abutment stands clear of the ground"), &layoutEndStands});
    // The new bridge is selected now, not the road: down on the stations' middle.
    steps.push_back({QStringLiteral("look down on the stretch again"), [&s] {
                         const Vec3d middle = (s.points[0] + s.points[1]) * 0.5;
                         oriv::e2e::activeGC()->camera()->setViewPoint(
                             kvon::ViewPoint(middle + Vec3d(0.0, 0.0, 200.0), middle, Vec3d(0.0, 1.0, 0.0)));
                         oriv::e2e::activeView()->postUpdate();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the stretch in sight again"), [&s] {
                         return !oriv::e2e::activeView()->cameraMoveRunning() && s.settledDownAgain();
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the rows as before"), &layoutUndone});
    // Again with the end given by its length in the tool's mini tool bar,
    // by a user whose stations and lengths are in feet.
    steps.push_back({QStringLiteral("stations and lengths in feet"), [] {
                         layoutUserUnit(kvon::UOM_Foot);
                         return true;
                     }});
    steps.push_back({QStringLiteral("select the road again"), &layoutSelectRoad});
    appendAddBridge(steps);
    steps.push_back({QStringLiteral("click the start station again"), [] { return layoutClickStation(0, Qt::LeftButton); }});
    steps.push_back({QStringLiteral("the start station in feet"), [] {
                         return layoutBoxInFeet(layoutCreatorBar(), "start", kLayoutStart);
                     }});
    steps.push_back({QStringLiteral("type the length in feet"), &layoutTypeLengthInFeet});
    steps.push_back({QStringLiteral("the bridge of the typed length"), &layoutBridgeMade});
    steps.push_back({QStringLiteral("the new bridge drawn"), [&s] { return s.settledLaidOut(); }});
    steps.push_back({QStringLiteral("drag the bridge's end grip"), [] { return layoutDragGrip(1, 2); }});
    steps.push_back({QStringLiteral("the bridge's end moved"), [] { return layoutEndMoved(kLayoutMovedEnd); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the bridge as laid out"), &layoutMoveUndone});
    steps.push_back({QStringLiteral("the bridge drawn as laid out"), [&s] { return s.settledUndone(); }});
    steps.push_back({QStringLiteral("drag the start onto the sample's bridge"), [] { return layoutDragGrip(0, 3); }});
    steps.push_back({QStringLiteral("the start snapped back"), &layoutDragRefused});
    steps.push_back({QStringLiteral("click the bridge's end grip"), [] { return layoutDragGrip(1, 1, true); }});
    steps.push_back({QStringLiteral("the end station in feet"), [] {
                         return layoutBoxInFeet(oriv::e2e::shownMiniToolBar(), "end", kLayoutEnd);
                     }});
    steps.push_back({QStringLiteral("type the end station in feet"), [] {
                         return layoutTypeInBar("end", kLayoutTypedEnd, layoutFeetStationText(kLayoutTypedEnd));
                     }});
    steps.push_back({QStringLiteral("the bridge's end at the typed station"), [] { return layoutEndMoved(kLayoutTypedEnd); }});
    steps.push_back({QStringLiteral("stations and lengths in metres"), [] {
                         layoutUserUnit(kvon::UOM_Meter);
                         return true;
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the bridge as laid out again"), &layoutMoveUndone});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the rows as before again"), &layoutUndone});
    // The sample's first pier, selected from the bookmark, moved by its grip.
    steps.push_back({QStringLiteral("fly to the bookmark Bridge again"), [&s] {
                         QString error;
                         return oriv::e2e::flyToBookmark(s.dropdown, "Bridge", error) || layoutFail(error);
                     }});
    steps.push_back({QStringLiteral("at the bookmark again"), [&s] {
                         if (oriv::e2e::atBookmark("Bridge") != 1 || !s.settledBack())
                             return false;
                         s.dropdown.reset();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the sample's deck and first pier"), &layoutSamplePoints});
    steps.push_back({QStringLiteral("click the sample's deck"), [&s] { return layoutClickWorld(s.sampleDeckMid); }});
    steps.push_back({QStringLiteral("the sample's bridge selected"), [&s] { return layoutSelectedIs("Bridge", s.sampleDeckMid); }});
    steps.push_back({QStringLiteral("the piers' ticks"), &layoutPierTicks});
    steps.push_back({QStringLiteral("click the first pier"), [&s] { return layoutClickWorld(s.pierColumn); }});
    steps.push_back({QStringLiteral("the first pier selected"), [&s] { return layoutSelectedIs("Pier", s.pierColumn); }});
    steps.push_back({QStringLiteral("right-click the pier"), [&s] {
                         oriv::e2e::clickViewLater(oriv::e2e::screenPoint(s.pierColumn), Qt::RightButton);
                         return true;
                     }});
    // The edit tool's menu with its own entries, and the part's Volumes.
    steps.push_back({QStringLiteral("the pier's menu keeps Copy and has Volumes"), [] {
                         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                         if (!menu || !menu->isVisible())
                             return false;
                         QStringList names;
                         for (const QAction* action : menu->actions())
                             names << action->objectName();
                         return names.contains(QStringLiteral("kCopy"))
                                && names.contains(QStringLiteral("BridgePart_Volumes"));
                     }});
    steps.push_back({QStringLiteral("choose Volumes"), [] { return oriv::e2e::chooseMenuItemNoted(layoutFlow(), QStringLiteral("Volumes")); }});
    steps.push_back({QStringLiteral("the pier's volumes"), &layoutVolumesShown});
    steps.push_back({QStringLiteral("close the girder-line card"), &layoutCloseGirderLineCard});
    steps.push_back({QStringLiteral("drag the pier's grip to 45"), [] { return layoutDragPier(45.0); }});
    steps.push_back({QStringLiteral("the pier's green outline at 45"), &layoutPierOutlineHeld});
    steps.push_back({QStringLiteral("the pier at 45"), &layoutPierMoved});
    // From every side the grip follows the mouse: there and back along the
    // deck, seen from the south, east, north and west.
    for (const auto& [heading, offset] : {std::pair<double, double>{0, 51}, {90, 45}, {180, 51}, {270, 45}}) {
        const double h = heading, o = offset;
        steps.push_back({QStringLiteral("look at the pier from heading %1").arg(h), [h] { return layoutLookAtPierFrom(h); }});
        steps.push_back({QStringLiteral("drag the pier's grip to %1 from heading %2").arg(o).arg(h),
                         [h, o] { return layoutDragPierFromSide(h, o); }});
        steps.push_back({QStringLiteral("the pier at %1 from heading %2").arg(o).arg(h),
                         [h, o] { return layoutPierAtFromSide(h, o); }});
    }
    // Four steps back: the pier at 45 as the first drag left it.
    for (int i = 0; i < 4; ++i)
        steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the pier at 45 again, the view before the sides"), [] {
                         LayoutState& st = layoutState();
                         const auto pier = layoutFirstPier();
                         if (!pier || std::abs(pier->offset() - 45.0) > 0.25 || layoutRows() != st.rowsPierMoved)
                             return false;
                         layoutFlow().note(QStringLiteral("pier grip drags undone to %1").arg(pier->offset(), 0, 'f', 2));
                         oriv::e2e::activeGC()->camera()->setViewPoint(st.viewBeforeSides);
                         oriv::e2e::activeView()->postUpdate();
                         return true;
                     }});
    steps.push_back({QStringLiteral("drag the pier's grip to 69"), [] { return layoutDragPier(69.0); }});
    steps.push_back({QStringLiteral("the pier's red outline at 69"), &layoutPierOutlineHeld});
    steps.push_back({QStringLiteral("the pier refused at 69"), &layoutPierRefused});
    steps.push_back({QStringLiteral("click the pier's grip"), [] { return layoutClickPierGrip(); }});
    steps.push_back({QStringLiteral("type the pier's offset"), [] { return layoutTypeInBar("offset", 50.0); }});
    steps.push_back({QStringLiteral("the pier at the typed offset"), &layoutPierTyped});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the pier back at 45"), [] {
                         const auto pier = layoutFirstPier();
                         return oriv::e2e::undoText() == QLatin1String("Undo: Edit pier") && pier
                                && std::abs(pier->offset() - 50.0) > 1e-6;
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the rows as opened"), &layoutUndone});
    // The undone bridge is meshed again before its girders are looked for.
    steps.push_back({QStringLiteral("the bridge drawn as opened"), [&s] { return s.settledOpened(); }});
    // A first-span girder's slice, typed as a percent in its menu.
    steps.push_back({QStringLiteral("a first-span girder in sight"), &layoutGirderPixel});
    steps.push_back({QStringLiteral("click the girder"), &layoutClickPart});
    steps.push_back({QStringLiteral("the girder selected"), &layoutPartSelected});
    steps.push_back({QStringLiteral("right-click the girder"), [&s] {
                         oriv::e2e::clickViewLater(s.partPixel, Qt::RightButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("choose Add Slice at"), [] { return oriv::e2e::chooseMenuItemNoted(layoutFlow(), QStringLiteral("Add Slice at…")); }});
    steps.push_back({QStringLiteral("type 25 % in the slice dialog"), &layoutTypeSlicePlace});
    steps.push_back({QStringLiteral("the girder's slice at 25 %"), &layoutSliceAdded});
    const auto girderMenu = [&steps, &s](const QString& item) {
        steps.push_back({QStringLiteral("right-click the girder for ") + item, [&s] {
                             oriv::e2e::clickViewLater(s.partPixel, Qt::RightButton);
                             return true;
                         }});
        steps.push_back({QStringLiteral("choose ") + item, [item] { return oriv::e2e::chooseMenuItemNoted(layoutFlow(), item); }});
    };
    girderMenu(QStringLiteral("Remove Slice"));
    steps.push_back({QStringLiteral("the girder without its slice"), &layoutSliceRemoved});
    girderMenu(QStringLiteral("Add Slice Here"));
    steps.push_back({QStringLiteral("the girder's slice at the click"), &layoutSliceHere});
    // The slice's own grip, dragged along the girder and off it.
    steps.push_back({QStringLiteral("drag the slice's grip 3 m"), [] { return layoutDragSlice(false); }});
    steps.push_back({QStringLiteral("the slice 3 m on"), &layoutSliceDragged});
    steps.push_back({QStringLiteral("drag the slice's grip off the girder"), [] { return layoutDragSlice(true); }});
    steps.push_back({QStringLiteral("the slice where it was"), &layoutSliceDragRefused});
    steps.push_back({QStringLiteral("click the slice's grip"), &layoutClickSliceGrip});
    steps.push_back({QStringLiteral("type the slice's offset"), [] { return layoutTypeInBar("slice offset", 10.0); }});
    steps.push_back({QStringLiteral("the slice at the typed offset"), &layoutSliceTyped});
    steps.push_back({QStringLiteral("click the slice's grip again"), &layoutClickSliceGrip});
    steps.push_back({QStringLiteral("type the slice's place from the end"), [] { return layoutTypeSliceFromEnd(5.0); }});
    steps.push_back({QStringLiteral("the slice 5 m from the end"), &layoutSliceTypedFromEnd});
    for (int i = 0; i < 6; ++i)
        steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the rows as opened again"), &layoutUndone});
    // The first pier's foundation moved along the bridge by its grip.
    steps.push_back({QStringLiteral("the first pier's foundation in sight"), &layoutFoundationPixel});
    steps.push_back({QStringLiteral("click the foundation"), &layoutClickPart});
    steps.push_back({QStringLiteral("the foundation selected"), &layoutPartSelected});
    steps.push_back({QStringLiteral("drag the foundation's grip 3 m"), &layoutDragFoundation});
    steps.push_back({QStringLiteral("the foundation 3 m from its pier"), &layoutFoundationMoved});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the rows as opened once more"), &layoutUndone});
    // The clearance envelope: shown under the bridge with the switch in
    // the bridge's panel, gone again without it.
    const auto selectPier = [&steps, &s](const QString& when) {
        steps.push_back({QStringLiteral("click the first pier ") + when, [&s] {
                             s.clicks = 0;
                             return layoutClickWorld(s.pierColumn);
                         }});
        steps.push_back({QStringLiteral("the first pier selected ") + when, [&s] { return layoutSelectedIs("Pier", s.pierColumn); }});
        steps.push_back({QStringLiteral("the pier drawn selected ") + when, &layoutDrawnAfterClick});
    };
    const auto selectBridge = [&steps, &s](const QString& when) {
        steps.push_back({QStringLiteral("click the deck ") + when, [&s] {
                             s.clicks = 0;
                             return layoutClickWorld(s.sampleDeckMid);
                         }});
        steps.push_back({QStringLiteral("the bridge selected ") + when, [&s] { return layoutSelectedIs("Bridge", s.sampleDeckMid); }});
        steps.push_back({QStringLiteral("flip Show clearance ") + when, &layoutToggleClearance});
    };
    selectPier(QStringLiteral("without clearance"));
    steps.push_back({QStringLiteral("under the span without clearance"), [&s] {
                         s.underSpan = layoutUnderSpan();
                         return !s.underSpan.empty() || layoutFail(QStringLiteral("the first span is not in sight"));
                     }});
    selectBridge(QStringLiteral("to show clearance"));
    selectPier(QStringLiteral("with clearance"));
    steps.push_back({QStringLiteral("the envelope under the span"), [&s] {
                         const int changed = layoutPixelsChanged(s.underSpan, layoutUnderSpan());
                         layoutFlow().note(QStringLiteral("envelope shown %1 of %2 pixels under the span changed")
                                               .arg(changed).arg(s.underSpan.size()));
                         return changed > 0 || layoutFail(QStringLiteral("no envelope shows under the bridge"));
                     }});
    selectBridge(QStringLiteral("to hide clearance"));
    selectPier(QStringLiteral("clearance hidden"));
    steps.push_back({QStringLiteral("the span as before"), [&s] {
                         const int changed = layoutPixelsChanged(s.underSpan, layoutUnderSpan());
                         layoutFlow().note(QStringLiteral("envelope hidden %1 pixels under the span changed").arg(changed));
                         return changed == 0 || layoutFail(QStringLiteral("the envelope stays under the bridge"));
                     }});
    // The start abutment turned by its skew grip, and back by Undo.
    steps.push_back({QStringLiteral("the start abutment in sight"), &layoutAbutmentPixel});
    steps.push_back({QStringLiteral("click the abutment"), &layoutClickPart});
    steps.push_back({QStringLiteral("the abutment selected"), &layoutPartSelected});
    steps.push_back({QStringLiteral("turn the abutment's grip"), [] { return layoutTurnAbutment(30); }});
    steps.push_back({QStringLiteral("the abutment skewed"), &layoutAbutmentTurned});
    // Its grip clicked, a skew typed in its bar: another step.
    steps.push_back({QStringLiteral("click the abutment's skew grip"), [] { return layoutTurnAbutment(0); }});
    steps.push_back({QStringLiteral("type the abutment's skew"), [] { return layoutTypeInBar("skew", 10.0); }});
    steps.push_back({QStringLiteral("the abutment at the typed skew"), [] {
                         const auto abutment = layoutStartAbutment();
                         const double skew = abutment ? abutment->definition()["skew"].asDouble(NAN) : NAN;
                         if (std::abs(skew - 10.0) > 1e-6)
                             return false;
                         layoutFlow().note(QStringLiteral("typed abutment skew %1 undo '%2'").arg(skew, 0, 'f', 1).arg(oriv::e2e::undoText()));
                         return oriv::e2e::undoText() == QLatin1String("Undo: Edit abutment")
                                || layoutFail(QStringLiteral("the typed skew made no step \"Edit abutment\""));
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the abutment square again"), [] {
                         const auto abutment = layoutStartAbutment();
                         const double skew = abutment ? abutment->definition()["skew"].asDouble(0.0) : NAN;
                         return skew == 0.0;
                     }});
    // The first span's group selected: its spacing dimensions; one typed.
    steps.push_back({QStringLiteral("select the first girder group"), [] {
                         const auto group = layoutFirstGroup();
                         if (!group)
                             return layoutFail(QStringLiteral("the sample bridge has no girder group"));
                         layoutState().spacings = {group->startLateralSpacing(), group->endLateralSpacing()};
                         layoutDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {group->id()});
                         return true;
                     }});
    // A spacing dimension's bar, as a user clicks into it and types.
    const auto typeSpacing = [](const char* bar, const char* text) {
        return oriv::e2e::Step{QStringLiteral("type a girder spacing %1 %2").arg(QString::fromUtf8(bar), QString::fromUtf8(text)), [bar, text] {
                                   kvon::MiniToolBar* found = oriv::e2e::shownMiniToolBar(bar);
                                   if (!found)
                                       return false;
                                   kvon::MiniToolBarEdit* edit = found->edits()[0];
                                   edit->setFocus(Qt::MouseFocusReason);
                                   edit->selectAll();
                                   QTest::keyClicks(edit, QString::fromUtf8(text));
                                   QTest::keyClick(edit, Qt::Key_Return);
                                   layoutFlow().note(QStringLiteral("typed girder spacing %1 over %2").arg(QString::fromUtf8(text), edit->text()));
                                   return true;
                               }};
    };
    steps.push_back(typeSpacing("StartLateralSpacing", "3"));
    steps.push_back({QStringLiteral("the span spaced"), [] {
                         const auto group = layoutFirstGroup();
                         if (!group || oriv::e2e::undoText() != QLatin1String("Undo: Edit girder group")
                             || (std::abs(group->startLateralSpacing() - 3.0) > 1e-9
                                 && std::abs(group->endLateralSpacing() - 3.0) > 1e-9))
                             return false;
                         const auto girders = group->girders();
                         const std::vector<Vec3d> a = girders.at(0)->points(), b = girders.at(1)->points();
                         oriv::e2e::screenFrame(*oriv::e2e::activeView()).save(QDir(layoutFlow().out).filePath(QStringLiteral("spacing.png")));
                         layoutFlow().note(QStringLiteral("girder spacing %1 %2 drawn %3 %4")
                                               .arg(group->startLateralSpacing(), 0, 'f', 2)
                                               .arg(group->endLateralSpacing(), 0, 'f', 2)
                                               .arg(std::hypot(a[0].x - b[0].x, a[0].y - b[0].y), 0, 'f', 2)
                                               .arg(std::hypot(a[1].x - b[1].x, a[1].y - b[1].y), 0, 'f', 2));
                         return true;
                     }});
    // The panel's read-only spacing row shows the group as laid out.
    const auto panelSpacing = [](const char* when) {
        return oriv::e2e::Step{QStringLiteral("the panel's girder spacing %1").arg(QString::fromUtf8(when)), [when] {
                                   const auto group = layoutFirstGroup();
                                   auto* row = oriv::e2e::stackRow(QStringLiteral("Girder spacing (m)"));
                                   bool ok = false;
                                   const double shown = row ? row->valueEditor()->text().toDouble(&ok) : 0.0;
                                   if (!group || !ok || std::abs(shown - group->girderSpacing()) > 0.005)
                                       return false;
                                   layoutFlow().note(QStringLiteral("panel girder spacing %1 %2").arg(QString::fromUtf8(when)).arg(shown, 0, 'f', 2));
                                   return true;
                               }};
    };
    steps.push_back(panelSpacing("edited"));
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the spacing undone"), [] {
                         const auto group = layoutFirstGroup();
                         const auto kept = layoutState().spacings;
                         if (!group || group->startLateralSpacing() != kept.first || group->endLateralSpacing() != kept.second)
                             return false;
                         layoutFlow().note(QStringLiteral("girder spacing undone %1").arg(kept.first, 0, 'f', 2));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the panel shows the undone group"), [] {
                         const auto kept = layoutState().spacings;
                         auto* row = oriv::e2e::stackRow(QStringLiteral("Start lateral spacing (m)"));
                         bool ok = false;
                         const double shown = row ? row->valueEditor()->text().toDouble(&ok) : 0.0;
                         if (!ok || std::abs(shown - kept.first) > 0.005)
                             return false;
                         layoutFlow().note(QStringLiteral("panel start spacing undone %1").arg(shown, 0, 'f', 2));
                         return true;
                     }});
    // The first span's group selected as a user clicks it: its spacing grips.
    const auto selectFirstGroup = [](const char* when) {
        return oriv::e2e::Step{QStringLiteral("select the first girder group %1").arg(QString::fromUtf8(when)), [] {
                                   const auto group = layoutFirstGroup();
                                   if (!group)
                                       return false;
                                   layoutDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace,
                                                                                   {group->id()});
                                   return true;
                               }};
    };
    // Its end grip dragged 5 m wider across the bridge: another step.
    steps.push_back(selectFirstGroup("again"));
    steps.push_back({QStringLiteral("drag the end spacing grip"), [] {
                         const auto group = layoutFirstGroup();
                         const auto girders = group ? group->girders() : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeGirder>>();
                         if (girders.size() < 2)
                             return false;
                         const Vec3d a = girders[0]->points().back(), b = girders[1]->points().back();
                         const double apart = std::hypot(b.x - a.x, b.y - a.y);
                         const Vec3d to(b.x + 5.0 * (b.x - a.x) / apart, b.y + 5.0 * (b.y - a.y) / apart, b.z);
                         if (!oriv::e2e::editGripAt(oriv::e2e::screenPoint(b)))
                             return false;
                         oriv::e2e::dragInView(oriv::e2e::screenPoint(b), oriv::e2e::screenPoint(to));
                         layoutFlow().note(QStringLiteral("dragged the end spacing grip 5 m across from %1").arg(apart, 0, 'f', 2));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the span spaced by the drag"), [] {
                         const auto group = layoutFirstGroup();
                         const auto kept = layoutState().spacings;
                         if (!group || oriv::e2e::undoText() != QLatin1String("Undo: Edit girder group"))
                             return false;
                         layoutFlow().note(QStringLiteral("dragged girder spacing %1 %2")
                                               .arg(group->startLateralSpacing(), 0, 'f', 2)
                                               .arg(group->endLateralSpacing(), 0, 'f', 2));
                         // A pixel is about a metre from the bookmark.
                         return (group->startLateralSpacing() == kept.first
                                 && std::abs(group->endLateralSpacing() - kept.second - 5.0) <= 1.5)
                                || layoutFail(QStringLiteral("the dragged spacing grip did not widen the span's end by 5 m"));
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the drag undone"), [] {
                         const auto group = layoutFirstGroup();
                         const auto kept = layoutState().spacings;
                         return group && group->startLateralSpacing() == kept.first && group->endLateralSpacing() == kept.second;
                     }});
    // Girders that meet (start spacing 0) keep their grip, dragged apart
    // again to the right of the deck.
    steps.push_back(selectFirstGroup("once more"));
    steps.push_back(typeSpacing("StartLateralSpacing", "0"));
    steps.push_back({QStringLiteral("the girders meet at the start"), [] {
                         const auto group = layoutFirstGroup();
                         if (!group || oriv::e2e::undoText() != QLatin1String("Undo: Edit girder group")
                             || group->startLateralSpacing() != 0.0)
                             return false;
                         const auto girders = group->girders();
                         const Vec3d a = girders.at(0)->points().front(), b = girders.at(1)->points().front();
                         layoutFlow().note(QStringLiteral("girders meet %1 apart").arg(std::hypot(a.x - b.x, a.y - b.y), 0, 'f', 2));
                         return true;
                     }});
    steps.push_back({QStringLiteral("drag the start spacing grip from 0"), [] {
                         const auto group = layoutFirstGroup();
                         const auto girders = group ? group->girders() : std::vector<std::shared_ptr<kvon::ModelCore::IBridgeGirder>>();
                         const std::vector<Vec3d> ends = group ? group->points() : std::vector<Vec3d>();
                         if (girders.size() < 2 || ends.size() < 2)
                             return false;
                         const Vec3d a = girders[1]->points().front();
                         // To the right of the road's direction over the span.
                         const double along = std::hypot(ends.back().x - ends.front().x, ends.back().y - ends.front().y);
                         const Vec3d right((ends.back().y - ends.front().y) / along, -(ends.back().x - ends.front().x) / along, 0.0);
                         if (!oriv::e2e::editGripAt(oriv::e2e::screenPoint(a)))
                             return false;
                         oriv::e2e::dragInView(oriv::e2e::screenPoint(a), oriv::e2e::screenPoint(a + right * 4.0));
                         layoutFlow().note(QStringLiteral("dragged the start spacing grip 4 m from 0"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the girders apart again"), [] {
                         const auto group = layoutFirstGroup();
                         if (!group || !(group->startLateralSpacing() > 0.0))
                             return false;
                         layoutFlow().note(QStringLiteral("dragged spacing from 0 to %1").arg(group->startLateralSpacing(), 0, 'f', 2));
                         return std::abs(group->startLateralSpacing() - 4.0) <= 1.5
                                || layoutFail(QStringLiteral("the spacing grip at 0 did not open the span's start by 4 m"));
                     }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the spacings as they were"), [] {
                         const auto group = layoutFirstGroup();
                         const auto kept = layoutState().spacings;
                         return group && group->startLateralSpacing() == kept.first && group->endLateralSpacing() == kept.second;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("bridge layout flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = layoutFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_BRIDGELAYOUT_MODEL", "ORIV_E2E_BRIDGELAYOUT_OUT"))
        return 0;
    flow.logName = QStringLiteral("bridge layout flow");
    flow.noteSteps = true;
    flow.giveUpMs = 260000;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = layoutSteps();
    flow.timeoutDetail = [] { return QStringLiteral("undo '%1'").arg(oriv::e2e::undoText()); };
    flow.start(50);
    return 0;
}
