// A plug-in for the bridge end-to-end test, built only with the tests. In
// the real program it opens the shipped sample "Sample Village" from its
// tile, flies to its bookmark "Bridge" with the bookmarks dropdown, and picks
// the pixels where the deck's midpoint and a pier's mid-height are drawn
// (deck and pier; both ends of the deck pick as the deck, nothing standing
// in front of them) and change when the Model Explorer hides the bridge's
// classes (Undo shows them again), clicks the pier twice (the bridge, then
// the pier alone is selected), then selects the
// bridge's road, drags its middle PVI 2 m up in the Profile View (the deck's
// midpoint and the pier's height rise) and undoes it (the deck's geometry is
// back byte for byte).
// It writes status.txt in ORIV_E2E_BRIDGE_OUT ("deck", "pier", "pick",
// "hidden", "selected", "raised", "undone" lines, then "ok <text>" or
// "failed <text>") and bridge.png, hidden.png, raised.png.

#include "E2eBookmark.h"
#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eProfile.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Studio/Bookmarks/BookmarksDropdown.h>
#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/ModelExplorerTree/AModelExplorerItem.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerTreeView.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerTreeWidget.h>

#include <Oriv_Data/Database.h>
#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_GraphPlot/PlotAxes.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

// Built on the first call and shared from then on, so the entry point, the steps and the failure
// helper all work on one flow.
oriv::e2e::Flow& bridgeFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

const QString kBridgeSample = QStringLiteral("Sample Village");

// What one step leaves for later ones. Each wait polls a settle checker of its own, so no wait
// shares a checker with another. Values read before the edit stay here as the baseline that the
// raised and undone checks compare with.
struct BridgeState {
    oriv::e2e::SceneSettled settled, settledAtMark, settledAfter, settledUndone;
    std::unique_ptr<kvon::BookmarksDropdown> dropdown;
    // Row IDs in the model file, -1 while unknown or when the query finds no row. bridgeRead
    // overwrites deck and pier on each call, so they follow the rows through an edit.
    int64_t deck = -1, pier = -1, road = -1;
    int64_t deckBefore = -1; // the deck's row before the edit
    Vec3d deckMid, pierMid;
    // Refilled by bridgeRead whenever the deck's line has two points or more, otherwise left as
    // they were.
    Vec3d deckEnds[2]; // a little in from each end of the deck's line
    double deckZ = 0.0, pierHeight = 0.0;
    QString deckBlob;
    int framesAtDrag = 0;
    QImage shown;      // the view with the bridge drawn
    // Rendered frame count at the last visibility change: set after hiding, then set again just
    // before Undo is triggered.
    int framesAtHide = 0;
    oriv::e2e::SceneSettled settledHidden, settledShown;
};

// The steps keep references to this object between polls, which a function's static allows because
// it outlives all of them.
BridgeState& bridgeState()
{
    static BridgeState state;
    return state;
}

// Ends the whole flow as failed. The false it returns lets a step write "return bridgeFail(...)";
// a plain false without this call only means "not yet", and the step is polled again.
bool bridgeFail(const QString& message)
{
    bridgeFlow().finish(false, message);
    return false;
}

// Path of the database behind the active view, or an empty string while there is no view or no
// database.
QString bridgeModelFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

// Looks the ID up by name in the open database on each call. It needs an active view with a
// database, so only steps that run after the sample has opened may use it.
kvon::ClassID bridgeClass(const wchar_t* name)
{
    return oriv::e2e::activeView()->Db()->GetClassID(name);
}

// The deck's point nearest its middle, the pier's column halfway down, and
// the deck's stored geometry, as the file holds them.
bool bridgeRead(Vec3d& deckMid, double& pierHeight, Vec3d* pierMid, QString* blob)
{
    // Besides filling its arguments, this changes the shared state: the deck and pier IDs and the
    // deck's ends are replaced even when the caller passes locals for the rest.
    BridgeState& s = bridgeState();
    const QString file = bridgeModelFile();
    // A regeneration writes the parts anew: the bridge's first deck and pier.
    s.deck = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Deck\"").value_or(-1));
    s.pier = int64_t(oriv::e2e::modelFileValue(file, "SELECT min(\"ID\") FROM \"Pier\"").value_or(-1));
    // The geometry is fetched as hex text, so comparing two strings later compares the stored
    // bytes. Column 1 is that text; a null blob pointer means the caller does not need it.
    bool ok = oriv::e2e::modelFileRow(file, "SELECT \"Definition\", hex(\"Geometry\") FROM \"Deck\" WHERE \"ID\" = ?",
                                      s.deck, [&](sqlite3_stmt* row) {
                                          if (blob)
                                              *blob = QString::fromUtf8(
                                                  reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
                                      });
    // The outline is read only if the row was found, and an empty one fails the read, so the
    // indexing below has at least one point to use.
    std::vector<Vec3d> line;
    ok = ok && oriv::e2e::fileOutline(file, QStringLiteral("Deck"), s.deck, line) && !line.empty();
    if (!ok)
        return false;
    // Middle by index, not by length: 5 points give index 2, 4 points also index 2, a single point
    // index 0.
    deckMid = line[line.size() / 2];
    if (line.size() >= 2) {
        // 2 m in, so the pixel lies on the deck and not on its edge.
        const auto inward = [](const Vec3d& end, const Vec3d& next) {
            const Vec3d d = next - end;
            const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Moves the end towards the middle point. From (0,0,0) with the middle at (10,0,0) the
            // length is 10, the factor 0.2 and the result (2,0,0). With a line of two points the
            // middle is the last point itself, so the length is 0 there and the guard returns the
            // end unchanged instead of dividing by zero.
            return length > 0 ? end + d * (2.0 / length) : end;
        };
        bridgeState().deckEnds[0] = inward(line.front(), line[line.size() / 2]);
        bridgeState().deckEnds[1] = inward(line.back(), line[line.size() / 2]);
    }
    const auto height = oriv::e2e::modelFileValue(file, "SELECT \"Height\" FROM \"Pier\" WHERE \"ID\" = ?", s.pier);
    std::vector<Vec3d> cap;
    if (!height || !oriv::e2e::fileOutline(file, QStringLiteral("Pier"), s.pier, cap) || cap.empty())
        return false;
    pierHeight = *height;
    // Measured down from the cap's first outline point: with the cap at z 20 and a height of 10
    // the result is 20 - 2 - 5 = 13. Callers that only compare heights pass null.
    if (pierMid)
        *pierMid = Vec3d(cap[0].x, cap[0].y, cap[0].z - 2.0 - pierHeight / 2);
    return true;
}

// Uses the view's current camera, so the pixel holds only until the view moves; callers compute it
// afresh in each step. Rounding down differs from a plain cast for negatives: -0.5 becomes -1,
// outside the view, where a cast would give column 0.
QPoint bridgePixel(const Vec3d& world)
{
    const Vec3d screen = oriv::e2e::activeGC()->world2Screen(world);
    return QPoint(int(std::floor(screen.x)), int(std::floor(screen.y)));
}

// What the view draws at a pixel; an invalid object where nothing is.
kvon::ObjectInfo bridgeHit(const QPoint& pixel)
{
    kvon::ObjectInfo object;
    Vec3d world;
    // The world position is required by the call but not used. A miss returns a fresh object, so
    // nothing the call may have written to the local one reaches the caller.
    if (!oriv::e2e::activeGC()->hitTest(kvon::Vec<2, int>(pixel.x(), pixel.y()), -1, &world, &object))
        return kvon::ObjectInfo();
    return object;
}

// True only if a frame could be grabbed and the file was written to the flow's output folder.
bool bridgeShot(const char* name)
{
    const QImage shot = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    return !shot.isNull() && shot.save(QDir(bridgeFlow().out).filePath(QLatin1String(name)));
}

bool bridgeFindParts()
{
    BridgeState& s = bridgeState();
    const QString file = bridgeModelFile();
    // The road is found by its name; its ID is needed much later, when the road is selected for
    // the profile.
    s.road = int64_t(
        oriv::e2e::modelFileValue(file, "SELECT \"ID\" FROM \"Road\" WHERE \"Name\" = 'Viaduct Road'").value_or(-1));
    if (s.road < 0 || !bridgeRead(s.deckMid, s.pierHeight, &s.pierMid, &s.deckBlob))
        return bridgeFail(QStringLiteral("the sample has no bridge on its Viaduct Road"));
    s.deckZ = s.deckMid.z;
    // Kept apart because the next bridgeRead overwrites s.deck; the undo check needs the ID from
    // before the edit.
    s.deckBefore = s.deck;
    bridgeFlow().note(QStringLiteral("opened ") + file);
    bridgeFlow().note(QStringLiteral("deck %1 middle %2 %3 %4").arg(s.deck).arg(s.deckMid.x).arg(s.deckMid.y).arg(s.deckZ));
    bridgeFlow().note(QStringLiteral("pier %1 height %2").arg(s.pier).arg(s.pierHeight));
    return true;
}

// The bookmarks dropdown as its button opens it, and a click on the row.
bool bridgeFlyToBookmark()
{
    // The dropdown is held in the shared state because the flight goes on after this step returns;
    // bridgePicks releases it on arrival.
    bridgeState().dropdown = oriv::e2e::flyToBookmark("Bridge");
    if (!bridgeState().dropdown)
        return bridgeFail(QStringLiteral("the bookmarks dropdown has no row \"Bridge\""));
    return true;
}

bool bridgePicks()
{
    BridgeState& s = bridgeState();
    kvon::KvonView* view = oriv::e2e::activeView();
    // Starts as false so that a missing bookmark can be told from a flight in progress: not found
    // fails the flow, found but not there yet polls again. The settle checker is asked only once
    // the view has arrived, because the test before it short-circuits.
    bool found = false;
    // Still on its way, or the tiles there not drawn yet.
    if (!oriv::e2e::atBookmark("Bridge", &found) || !s.settledAtMark())
        return found ? false : bridgeFail(QStringLiteral("the sample has no bookmark \"Bridge\""));
    s.dropdown.reset();
    const kvon::ViewPoint now = view->getCurrentView();
    const QPoint deckAt = bridgePixel(s.deckMid), pierAt = bridgePixel(s.pierMid);
    bridgeFlow().note(QStringLiteral("view eye %1 %2 %3 target %4 %5 %6 deck at %7,%8 pier at %9,%10")
                          .arg(now.eye.x, 0, 'f', 1)
                          .arg(now.eye.y, 0, 'f', 1)
                          .arg(now.eye.z, 0, 'f', 1)
                          .arg(now.target.x, 0, 'f', 1)
                          .arg(now.target.y, 0, 'f', 1)
                          .arg(now.target.z, 0, 'f', 1)
                          .arg(deckAt.x())
                          .arg(deckAt.y())
                          .arg(pierAt.x())
                          .arg(pierAt.y()));
    const kvon::ObjectInfo deck = bridgeHit(bridgePixel(s.deckMid));
    const kvon::ObjectInfo pier = bridgeHit(bridgePixel(s.pierMid));
    bridgeFlow().note(QStringLiteral("pick deck %1/%2 pier %3/%4")
                          .arg(deck.classID())
                          .arg(deck.featureID())
                          .arg(pier.classID())
                          .arg(pier.featureID()));
    // Saved before the checks below, so a failed pick still leaves the picture to look at.
    bridgeShot("bridge.png");
    // Class and row must both match; another deck at this pixel would fail as well.
    if (deck != kvon::ObjectInfo(bridgeClass(L"Deck"), s.deck))
        return bridgeFail(QStringLiteral("the deck's midpoint does not pick as the deck"));
    if (pier != kvon::ObjectInfo(bridgeClass(L"Pier"), s.pier))
        return bridgeFail(QStringLiteral("the pier's mid-height does not pick as the pier"));
    // Nothing stands between the bookmark and either end of the bridge.
    for (const Vec3d& end : s.deckEnds) {
        const kvon::ObjectInfo hit = bridgeHit(bridgePixel(end));
        bridgeFlow().note(QStringLiteral("end pick %1/%2 at %3,%4")
                              .arg(hit.classID())
                              .arg(hit.featureID())
                              .arg(bridgePixel(end).x())
                              .arg(bridgePixel(end).y()));
        // Only the class is compared here, so an end that picks as a different Deck row still
        // passes.
        if (hit.classID() != bridgeClass(L"Deck"))
            return bridgeFail(QStringLiteral("an end of the bridge is hidden from its bookmark"));
    }
    return true;
}

// The classes of the bridge and its parts in the Model Explorer.
std::vector<QModelIndex> bridgeExplorerRows(bool dump = false)
{
    auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
    auto* panel = window ? window->findChild<kvon::ModelExplorerTreeWidget*>() : nullptr;
    std::vector<QModelIndex> rows;
    if (!panel)
        return rows;
    const QStringList names{QStringLiteral("Bridge"), QStringLiteral("Deck"), QStringLiteral("Pier"),
                            QStringLiteral("PierFoundation"), QStringLiteral("GirderGroup"), QStringLiteral("Girder"),
                            QStringLiteral("Abutment"), QStringLiteral("Bearing")};
    // The bridge's classes may be listed in either tree, so both are searched; a tree that is
    // absent or has no model is skipped.
    for (kvon::ModelExplorerTreeView* tree : {panel->modelAssetsTree(), panel->surfaceLayersTree()}) {
        QAbstractItemModel* model = tree ? tree->model() : nullptr;
        if (!model)
            continue;
        // A std::function because the lambda calls itself by name. It visits each row before its
        // children and descends below matching rows too, so nested classes are found.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                // Matching goes by the class name role, not by the displayed label.
                const QString name = index.data(kvon::AModelExplorerItem::ClassNameRole).toString();
                if (dump)
                    bridgeFlow().note(QStringLiteral("explorer row %1 class %2")
                                          .arg(index.data(Qt::DisplayRole).toString(), name));
                // The name is read from column 0, but what is stored is the same row's cell in the
                // visibility column, ready for bridgeHide to uncheck.
                if (names.contains(name))
                    rows.push_back(index.sibling(index.row(), kvon::AModelExplorerItem::VisibilityColumn));
                walk(index);
            }
        };
        walk(QModelIndex());
    }
    return rows;
}

// Whether the view around the pixel (most of a 5 x 5 square, so an edge a
// pixel off does not decide) looks unlike it did with the bridge drawn.
bool bridgePixelChanged(const QImage& now, const QPoint& at)
{
    const QImage& before = bridgeState().shown;
    int changed = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // Pixels outside either image count as unchanged. At an image corner only 9 of the 25
            // lie inside, too few to pass the threshold below.
            if (!now.rect().contains(p) || !before.rect().contains(p))
                continue;
            const QRgb a = now.pixel(p), b = before.pixel(p);
            // The comparison adds 0 or 1. From (100,120,140) to (110,130,150) the differences sum
            // to 30 and the pixel counts; with 109 as the first value the sum is 29 and it does
            // not.
            changed += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
                       >= 30;
        }
    // At least 13 of the 25 pixels must differ.
    return changed > 12;
}

bool bridgeHide()
{
    BridgeState& s = bridgeState();
    // Must be grabbed before the first box is unchecked: bridgePixelChanged compares the later
    // frame with this one.
    s.shown = oriv::e2e::screenFrame(*oriv::e2e::activeView());
    s.shown.save(QDir(bridgeFlow().out).filePath(QStringLiteral("shown.png")));
    const std::vector<QModelIndex> rows = bridgeExplorerRows(true);
    bridgeFlow().note(QStringLiteral("explorer bridge classes %1").arg(rows.size()));
    if (rows.empty())
        return bridgeFail(QStringLiteral("the explorer does not list the bridge classes"));
    // A class of the surface layers has no visibility of its own: its
    // category's box hides it.
    int hidden = 0;
    for (const QModelIndex& cell : rows) {
        // An index hands out its model as const, while setData needs a mutable one.
        auto* model = const_cast<QAbstractItemModel*>(cell.model());
        const bool own = model->flags(cell) & Qt::ItemIsUserCheckable;
        // Without a box of its own, the class uses the cell in the same column of its parent's
        // row.
        const QModelIndex box = own ? cell : cell.parent().sibling(cell.parent().row(), cell.column());
        if (!box.isValid() || !(model->flags(box) & Qt::ItemIsUserCheckable))
            continue;
        // Several classes can share one category box. If Deck and Pier do, the first unchecks it
        // and the second finds it unchecked and moves on, so the box is set and counted once.
        if (box.data(Qt::CheckStateRole).toInt() == Qt::Unchecked)
            continue;
        bridgeFlow().note(QStringLiteral("hide %1").arg(box.sibling(box.row(), 0).data(Qt::DisplayRole).toString()));
        if (!model->setData(box, Qt::Unchecked, Qt::CheckStateRole))
            return bridgeFail(QStringLiteral("the explorer refused to hide a bridge class"));
        ++hidden;
    }
    // Also reached when every box was unchecked to begin with, since then nothing would change in
    // the view.
    if (hidden == 0)
        return bridgeFail(QStringLiteral("the explorer has no box that hides the bridges"));
    // Taken after the last box is unchecked, so the frames counted by the next step were drawn
    // after the change.
    s.framesAtHide = oriv::e2e::activeView()->renderedFrames();
    return true;
}

bool bridgeHidden()
{
    BridgeState& s = bridgeState();
    kvon::KvonView* view = oriv::e2e::activeView();
    // Requests a redraw on each poll; otherwise an idle view might draw nothing and the frame
    // count below would stand still.
    view->postUpdate();
    // Requires at least three more frames: with 100 at the time of hiding, 103 is the first count
    // that passes. Only then is the settle checker asked.
    if (view->renderedFrames() <= s.framesAtHide + 2 || !s.settledHidden())
        return false;
    const QPoint deckAt = bridgePixel(s.deckMid), pierAt = bridgePixel(s.pierMid);
    const kvon::ObjectInfo deck = bridgeHit(deckAt), pier = bridgeHit(pierAt);
    const QImage now = oriv::e2e::screenFrame(*view);
    const bool deckChanged = bridgePixelChanged(now, deckAt), pierChanged = bridgePixelChanged(now, pierAt);
    bridgeFlow().note(QStringLiteral("hidden pick deck %1/%2 pier %3/%4 pixels changed %5 %6")
                          .arg(deck.classID())
                          .arg(deck.featureID())
                          .arg(pier.classID())
                          .arg(pier.featureID())
                          .arg(deckChanged)
                          .arg(pierChanged));
    now.save(QDir(bridgeFlow().out).filePath(QStringLiteral("hidden.png")));
    // Compares the class alone, because any deck or pier at these pixels means hiding did not
    // work. Whatever lies behind the bridge may pick instead.
    if (deck.classID() == bridgeClass(L"Deck") || pier.classID() == bridgeClass(L"Pier"))
        return bridgeFail(QStringLiteral("the hidden bridge still picks"));
    if (!deckChanged || !pierChanged)
        return bridgeFail(QStringLiteral("the pixels of the hidden bridge did not change"));
    // Set anew before Undo, so bridgeShownAgain counts its frames from here and not from the
    // hiding.
    s.framesAtHide = view->renderedFrames();
    return oriv::e2e::trigger(oriv::e2e::action("action_Undo"));
}

// Undo shows the bridge again: the deck and the pier pick as before.
bool bridgeShownAgain()
{
    BridgeState& s = bridgeState();
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesAtHide + 2 || !s.settledShown())
        return false;
    // A mismatch keeps polling instead of failing at once, as the parts may come back a few frames
    // later. A bridge that never returns leaves this step unfinished.
    if (bridgeHit(bridgePixel(s.deckMid)) != kvon::ObjectInfo(bridgeClass(L"Deck"), s.deck)
        || bridgeHit(bridgePixel(s.pierMid)) != kvon::ObjectInfo(bridgeClass(L"Pier"), s.pier))
        return false;
    bridgeFlow().note(QStringLiteral("shown again"));
    return true;
}

// Serves both click steps and the retry in bridgeBridgeSelected. It does not look at the outcome;
// the step after each click waits for the selection.
bool bridgeClickPier()
{
    oriv::e2e::focusView();
    const QPoint at = bridgePixel(bridgeState().pierMid);
    QTest::mouseMove(oriv::e2e::activeView(), at);
    QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The first click on a part selects its bridge (the parts' selection rule);
// with the bridge selected, the next one selects the part.
bool bridgeBridgeSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto selection = view->Document()->GetSelectionSet();
    // Counts only the polls that found nothing selected. On the 30th, 60th and so on, the window
    // is activated and the pier clicked again, which leaves time in between for a click to take
    // effect.
    static int polls = 0;
    if (selection->queryCount() == 0) {
        // A click into a window that is not active only activates it.
        if (++polls % 30 == 0) {
            bridgeFlow().note(QStringLiteral("no selection yet: bridge selectable %1, pier selectable %2, active %3")
                                  .arg(selection->isSelectableClassID(bridgeClass(L"Bridge")))
                                  .arg(selection->isSelectableClassID(bridgeClass(L"Pier")))
                                  .arg(QApplication::activeWindow() == view->window()));
            view->window()->activateWindow();
            bridgeClickPier();
        }
        return false;
    }
    const kvon::ClassFeatureID only = selection->getOnlySelectedItem();
    bridgeFlow().note(QStringLiteral("first click selected %1/%2").arg(only.classID).arg(only.featureID));
    // Validity is tested first, so the class type is asked only for a real item.
    if (!only.isValid() || view->Db()->GetClassType(only.classID) != kvon::ClassType_Bridge)
        return bridgeFail(QStringLiteral("the first click on the pier did not select its bridge"));
    return true;
}

bool bridgePierSelected()
{
    BridgeState& s = bridgeState();
    kvon::KvonView* view = oriv::e2e::activeView();
    const auto selection = view->Document()->GetSelectionSet();
    const size_t count = selection->queryCount();
    // Nothing selected, or the bridge still selected from the first click, means that the second
    // click has not taken effect yet, so the step waits. Any other selection is judged below.
    if (count == 0 || view->Db()->GetClassType(selection->getOnlySelectedItem().classID) == kvon::ClassType_Bridge)
        return false;
    const kvon::ClassFeatureID only = selection->getOnlySelectedItem();
    bridgeFlow().note(QStringLiteral("selected %1 rows, %2/%3 class type %4")
                          .arg(count)
                          .arg(only.classID)
                          .arg(only.featureID)
                          .arg(only.isValid() ? int(view->Db()->GetClassType(only.classID)) : -1));
    // Exactly one item, with the pier's class and row. The row is the one bridgeRead chose, the
    // pier with the lowest ID.
    if (count != 1 || only != kvon::ClassFeatureID(bridgeClass(L"Pier"), s.pier)
        || view->Db()->GetClassType(only.classID) != kvon::ClassType_Pier)
        return bridgeFail(QStringLiteral("the click on the pier did not select exactly its row"));
    return true;
}

kvon::RoadProfileWidget* bridgeProfile()
{
    return oriv::e2e::roadProfile();
}

// Three PVIs at least, so the middle one has a neighbour on each side: 3 give index 1, 5 give
// index 2. The point must also be obtainable from the plot, since the drag starts there.
bool bridgeProfileShown()
{
    kvon::RoadProfileWidget* profile = bridgeProfile();
    QPointF pvi;
    return profile && profile->isVisible() && profile->pviSymbols() && profile->pviSymbols()->dataSize() >= 3
           && profile->getPviPoint(int(profile->pviSymbols()->dataSize() / 2), pvi);
}

// The PVI over the bridge pressed where the plot draws it, moved 2 m up in
// steps and released; then the pointer leaves the plot.
bool bridgeDragPvi()
{
    // Used without a null check because the step before, bridgeProfileShown, passes only when the
    // profile and its symbols exist.
    kvon::RoadProfileWidget* profile = bridgeProfile();
    QPointF pvi;
    if (!profile->getPviPoint(int(profile->pviSymbols()->dataSize() / 2), pvi))
        return bridgeFail(QStringLiteral("the plot has no middle PVI"));
    bridgeFlow().note(QStringLiteral("pvi plotted %1 %2").arg(pvi.x()).arg(pvi.y()));
    // Read before the drag, so frames drawn during it count towards the wait in bridgeRaised.
    bridgeState().framesAtDrag = oriv::e2e::activeView()->renderedFrames();
    oriv::e2e::dragProfilePvi(*profile, pvi, 2.0);
    return true;
}

bool bridgeRaised()
{
    BridgeState& s = bridgeState();
    // The undo text names the edit once it has been recorded; until then the file may still hold
    // the old geometry, so nothing is read.
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit vertical geometry"))
        return false;
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    if (view->renderedFrames() <= s.framesAtDrag + 2 || !s.settledAfter())
        return false;
    // Locals, so the values in the state from before the edit stay intact for the differences
    // below and for the undo check.
    Vec3d deck;
    double height = 0.0;
    if (!bridgeRead(deck, height, nullptr, nullptr))
        return bridgeFail(QStringLiteral("the bridge's parts do not read after the edit"));
    bridgeFlow().note(QStringLiteral("raised deck %1 by %2 pier height %3 by %4")
                          .arg(deck.z)
                          .arg(deck.z - s.deckZ)
                          .arg(height)
                          .arg(height - s.pierHeight));
    bridgeShot("raised.png");
    // A rise well below the 2 m drag is enough: from 30.0 to 30.4 fails, to 31.2 passes. Written
    // as a negated "greater than", the test also fails on a NaN.
    if (!(deck.z - s.deckZ > 0.5))
        return bridgeFail(QStringLiteral("the deck's midpoint did not rise with the PVI"));
    if (!(height - s.pierHeight > 0.2))
        return bridgeFail(QStringLiteral("the pier's height did not grow with the PVI"));
    return true;
}

bool bridgeUndone()
{
    BridgeState& s = bridgeState();
    // While the edit is still the next thing to undo, the Undo triggered by the step before has
    // not finished.
    if (oriv::e2e::undoText() == QLatin1String("Undo: Edit vertical geometry"))
        return false;
    Vec3d deck;
    double height = 0.0;
    QString blob;
    // Unlike in bridgeRaised, a failed read here is polled again instead of ending the flow.
    if (!bridgeRead(deck, height, nullptr, &blob))
        return false;
    bridgeFlow().note(QStringLiteral("undone deck %1 pier height %2 same blob %3")
                          .arg(deck.z)
                          .arg(height)
                          .arg(blob == s.deckBlob ? QStringLiteral("yes") : QStringLiteral("no")));
    // bridgeRead has just set s.deck to the lowest deck ID now in the file, so this checks that
    // the old row ID is back as well as its bytes.
    if (s.deck != s.deckBefore || blob != s.deckBlob)
        return bridgeFail(QStringLiteral("the undo did not restore the deck's row and geometry"));
    return true;
}

// The order matters: the parts are read before anything uses their IDs or points, picking comes
// before hiding, and each action is followed by a step that waits for its effect.
std::vector<Step> bridgeSteps()
{
    oriv::e2e::Flow& flow = bridgeFlow();
    BridgeState& s = bridgeState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, kBridgeSample);
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("the bridge's parts"), &bridgeFindParts});
    // Asks for the dock on each poll until the explorer lists at least one bridge class, since
    // bridgeHide fails if it finds none.
    steps.push_back({QStringLiteral("Model Explorer dock"), [] {
                         auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
                         if (!window)
                             return false;
                         window->ShowModelExplorerDock(true);
                         return !bridgeExplorerRows().empty();
                     }});
    steps.push_back({QStringLiteral("fly to the bookmark Bridge"), &bridgeFlyToBookmark});
    steps.push_back({QStringLiteral("deck and pier picked"), &bridgePicks});
    steps.push_back({QStringLiteral("hide the bridge classes in the explorer"), &bridgeHide});
    steps.push_back({QStringLiteral("the bridge gone, Undo"), &bridgeHidden});
    steps.push_back({QStringLiteral("the bridge back"), &bridgeShownAgain});
    steps.push_back({QStringLiteral("click the pier"), &bridgeClickPier});
    steps.push_back({QStringLiteral("the bridge selected"), &bridgeBridgeSelected});
    steps.push_back({QStringLiteral("click the pier again"), &bridgeClickPier});
    steps.push_back({QStringLiteral("the pier selected"), &bridgePierSelected});
    // Replace drops the pier from the selection, leaving the road as the only item when the
    // Profile View is opened next.
    steps.push_back({QStringLiteral("the road selected"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         view->Document()->GetSelectionSet()->combineFeatures(
                             kvon::SelectionSet::Replace, {kvon::ClassFeatureID(view->Db()->GetClassID(L"Road"), s.road)});
                         return true;
                     }});
    steps.push_back(oriv::e2e::triggerStep("ID_Window_ProfileView"));
    steps.push_back({QStringLiteral("the profile with its PVIs"), &bridgeProfileShown});
    steps.push_back({QStringLiteral("drag the PVI over the bridge 2 m up"), &bridgeDragPvi});
    steps.push_back({QStringLiteral("the deck and the pier rose"), &bridgeRaised});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    // Follows the Undo of the profile edit; the earlier Undo, inside bridgeHidden, brought back
    // the visibility.
    steps.push_back({QStringLiteral("the deck as it was"), &bridgeUndone});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("bridge flow done")));
    return steps;
}

} // namespace

// C linkage and default visibility keep the name unmangled and exported, so a loader can find it
// by name. It returns 0 whether or not the flow starts.
extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = bridgeFlow();
    // When this returns false nothing is set up and no step runs.
    if (!flow.beginAtLoad(phase, "ORIV_E2E_BRIDGE_MODEL", "ORIV_E2E_BRIDGE_OUT"))
        return 0;
    flow.logName = QStringLiteral("bridge flow");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = bridgeSteps();
    // A function rather than a string, so the undo text is read when the detail is asked for and
    // not now, while the plug-in loads.
    flow.timeoutDetail = [] { return QStringLiteral("undo '%1'").arg(oriv::e2e::undoText()); };
    // Comes last, after the steps and callbacks are in place.
    flow.start(50);
    return 0;
}
