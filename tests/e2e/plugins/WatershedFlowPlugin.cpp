// A plug-in for the watershed end-to-end test, built only with the tests.
// In the real program it opens the sample model, looks down on it with the
// navigation cube and the wheel, reads the status line under the pointer (X
// and Y in the sample's own metres), and clicks North Creek where the view draws
// it (its land uses and soils lie on it at the same height): the property
// stack shows the watershed's panel with its composite curve number and its
// NRCS runoff. A new name typed there is stored in the model file, Undo reads
// "Undo: Edit Watershed", and one Undo puts the old name back.
// Drainage > Preliminary Analysis > Import Watersheds... takes the script's
// Shapefile (East Hollow) through the file dialog; North Creek right-clicked
// with the edit tool, Apply Hydrology To... > All Watersheds gives East
// Hollow its NRCS method, and its panel shows the runoff.
// Then the Drainage Basin tool, from Drainage > Design, draws a 40 x 20 m rectangle inside the
// project site, closed with Return: one undo step "Add Drainage Basin", the
// view draws it there; clicked, its panel shows its volume and the storage
// the site needs. A bottom typed above the berm marks both elevation rows
// invalid with the check's text, and Undo clears them. A bottom 0.5 m lower
// holds more, and one Undo gives the volume back in the file and the panel.
// Its maximum depth follows the lower bottom; a bottom 5 m under the berm,
// deeper than its inside slopes reach, is warned of in the status row.
// The Bioretention tool, from the same menu, draws a 30 x 20 m area in
// the site; its panel sizes it over the site's 10 acres.
// Closed and opened again, the basin clicked shows the same values. A
// basin drawn in South Creek, outside the site, shows that watershed's storage.
// It writes status.txt in ORIV_E2E_WATERSHED_OUT ("watershed", "stack",
// "renamed", "status", "import", "hydrology", "basin", "bioretention" lines, then "ok <text>" or "failed <text>"),
// watershed.png and basin.png.
// ORIV_E2E_WATERSHED_MODEL names the model, ORIV_E2E_WATERSHED_IMPORT the
// Shapefile. Without the variables it does nothing.

#include "E2eDrawTool.h"
#include "E2eEditing.h"
#include "E2eFileDialogs.h"
#include "E2eMenus.h"
#include "E2eRoadMenu.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eStack.h"
#include "E2eStackDropdown.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Qt/RowQWidget.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

using oriv::e2e::Step;

const QString kWsName = QStringLiteral("North Creek");
const QString kWsRenamed = QStringLiteral("North Fork");
const QString kWsImported = QStringLiteral("East Hollow");

oriv::e2e::Flow& wsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct WsState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    oriv::e2e::SceneSettled reopened;
    int64_t shed = -1;
    QPoint clickedAt;
    int clicks = 0;
    QElapsedTimer lastClick;
    QImage before;       // the view before the basin
    QRect basinPixels;   // where the basin was drawn on screen
    int64_t basin = -1;
    double volume = 0.0; // the basin's first volume, from the file
    QString bottom;      // the bottom elevation its panel first showed
    int64_t imported = -1; // East Hollow
    QString method;        // North Creek's hydrology method, as its panel shows it
    QRect cellPixels;      // where the bioretention area was drawn
    int64_t cell = -1;
    double depth = std::nan(""); // the maximum depth the basin's panel first showed
    QRect shedBasinPixels;       // where the basin in South Creek was drawn
    int64_t shedBasin = -1;
};

WsState& wsState()
{
    static WsState state;
    return state;
}

bool wsFail(const QString& message)
{
    wsFlow().finish(false, message);
    return false;
}

kvon::ClassID wsClass()
{
    return oriv::e2e::activeView()->Db()->GetClassID(L"Watershed");
}

kvon::ClassFeatureID wsShed()
{
    return kvon::ClassFeatureID(wsClass(), wsState().shed);
}

std::optional<QString> wsNameInFile()
{
    return oriv::e2e::modelFileText(wsFlow().model, "SELECT \"Name\" FROM \"Watershed\" WHERE \"ID\" = ?",
                                    wsState().shed);
}

bool wsFindShed()
{
    kvon::DatabaseTable table(oriv::e2e::activeView()->Db(), wsClass());
    if (!table.isValid() || !table.querySequential())
        return wsFail(QStringLiteral("the model has no watersheds"));
    while (table.readNext())
        if (table.get(L"Name").AsString() == kWsName.toStdWString())
            wsState().shed = table.getID();
    table.endQuery();
    if (wsState().shed < 0)
        return wsFail(QStringLiteral("the model has no %1").arg(kWsName));
    wsFlow().note(QStringLiteral("watershed %1").arg(wsState().shed));
    return true;
}

// A pixel where the view draws the watershed (not a road or a land use
// over it), clicked.
bool wsClickShed()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        return false;
    }
    view->postUpdate();
    const std::optional<QPoint> pixel = oriv::e2e::featureDrawnPixel(view->rect(), wsShed());
    if (!pixel)
        return false; // not drawn yet, or hidden: the flow's timeout says so
    wsState().clickedAt = *pixel;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *pixel);
    wsState().clicks = 1;
    wsState().lastClick.start();
    return true;
}

bool wsSelected()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    WsState& s = wsState();
    std::vector<kvon::ClassFeatureID> ids;
    view->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
    if (ids.empty() && s.clicks == 1 && s.lastClick.elapsed() > 1500) {
        // The first click only activated the window.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, s.clickedAt);
        s.clicks = 2;
    }
    if (ids.size() == 1 && ids.front() != wsShed())
        return wsFail(QStringLiteral("the click selected feature %1 of class %2, not the watershed")
                          .arg(ids.front().featureID)
                          .arg(ids.front().classID));
    return ids.size() == 1;
}

QString wsStackTitle()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    return stack ? QString::fromStdString(stack->getAssetType()) : QString();
}

// The panel of the watershed: its name, curve number and NRCS runoff.
bool wsStackShows(const QString& name)
{
    const QString cn = oriv::e2e::stackShown(QStringLiteral("Composite curve number"));
    const QString method = oriv::e2e::stackDropdownShown(QStringLiteral("Hydrology method"));
    const QString result = oriv::e2e::stackShown(QStringLiteral("Hydrology result"));
    if (wsStackTitle() != QLatin1String("Watershed") || oriv::e2e::stackShown(QStringLiteral("Name")) != name
        || cn.isEmpty() || result.isEmpty())
        return false;
    wsFlow().note(QStringLiteral("stack %1: %2 curve number %3 method %4 result %5")
                      .arg(wsStackTitle(), name, cn, method, result));
    return true;
}

bool wsFileHolds(const QString& name)
{
    const std::optional<QString> stored = wsNameInFile();
    if (!stored || *stored != name)
        return false;
    wsFlow().note(QStringLiteral("renamed in the file: %1").arg(name));
    return true;
}

kvon::ClassID wsClassOf(const wchar_t* name)
{
    return oriv::e2e::activeView()->Db()->GetClassID(name);
}

QPointF wsPixel(const kvon::Vec3d& world)
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::Vec3d s = oriv::e2e::activeGC()->camera()->world2Screen(world, view->width(), view->height());
    return QPointF(s.x, s.y);
}

// The project site's drawn box, from the render list; empty while not drawn.
kvon::BBox3d wsSiteBox()
{
    kvon::BBox3d box;
    const kvon::ClassID cls = wsClassOf(L"ProjectSite");
    for (const auto& entry : oriv::e2e::activeGC()->renderList()->snapshot())
        for (const auto& tree : entry->meshes) {
            const kvon::SceneMesh& mesh = tree->mesh();
            for (size_t t = 0; t < mesh.triangleCount(); ++t)
                if (mesh.triangleObject(t).classID() == cls)
                    for (int k = 0; k < 3; ++k)
                        box.extend(mesh.position(mesh.indices[3 * t + k]));
        }
    return box;
}

double wsRowNumber(const QString& title)
{
    auto* row = oriv::e2e::stackRow(title);
    bool ok = false;
    const double value = row ? row->valueEditor()->text().toDouble(&ok) : 0.0;
    return ok ? value : std::nan("");
}

// The project site clicked where the view draws it near its middle: its
// panel shows the storage it needs.
bool wsClickSite()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::DatabaseTable table(view->Db(), wsClassOf(L"ProjectSite"));
    int64_t site = -1;
    if (table.isValid() && table.querySequential()) {
        if (table.readNext())
            site = table.getID();
        table.endQuery();
    }
    if (site < 0)
        return wsFail(QStringLiteral("the model has no project site"));
    const kvon::BBox3d box = wsSiteBox();
    if (!box.isValid())
        return false;
    // Roads and buildings stand on it: a pixel of its own near its middle.
    const QPoint centre = wsPixel(box.center()).toPoint();
    const QRect around = QRect(centre - QPoint(40, 40), QSize(81, 81)) & view->rect();
    const std::optional<QPoint> pixel =
        around.isEmpty() ? std::nullopt
                         : oriv::e2e::featureDrawnPixel(around, kvon::ClassFeatureID(wsClassOf(L"ProjectSite"), site));
    if (!pixel) {
        oriv::e2e::screenFrame(*view).save(QDir(wsFlow().out).filePath(QStringLiteral("site.png")));
        return wsFail(QStringLiteral("the view does not draw the project site near %1,%2").arg(centre.x()).arg(centre.y()));
    }
    const QPoint middle = *pixel;
    wsState().clickedAt = middle;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, middle);
    wsState().lastClick.start();
    return true;
}

bool wsSitePanel()
{
    const double required = wsRowNumber(QStringLiteral("Required storage (m³)"));
    if (wsStackTitle() != QLatin1String("Project Site") || std::isnan(required)) {
        if (wsState().lastClick.elapsed() > 3000) {
            // A click that did not reach the view: once more.
            QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::NoModifier, wsState().clickedAt);
            wsState().lastClick.start();
        }
        return false;
    }
    if (std::abs(required - 1118.0) > 11.2)
        return wsFail(QStringLiteral("the project site's panel shows a required storage of %1 m³").arg(required));
    // The storm the storage is worked out for is named, also the built-in one.
    const QString rainfall = oriv::e2e::stackShown(QStringLiteral("Rainfall"));
    wsFlow().note(QStringLiteral("site panel required storage %1 area %2 rainfall %3")
                      .arg(required)
                      .arg(oriv::e2e::stackShown(QStringLiteral("Site area (m²)")), rainfall));
    return rainfall == QLatin1String("Built-in IDF curve")
           || wsFail(QStringLiteral("the project site's Rainfall row reads '%1'").arg(rainfall));
}

// The corners on screen of a rectangle from x0 to x1 and y0 to y1 metres
// off the middle of the project site (the basin's 40 x 20 m round it by
// default), and the rectangle they span; false while the site is not drawn.
bool wsBasinCorners(std::vector<QPoint>& corners, QRectF& drawn, double x0 = -20.0, double x1 = 20.0,
                    double y = 0.0)
{
    const kvon::BBox3d site = wsSiteBox();
    if (!site.isValid())
        return false;
    const kvon::Vec3d c = site.center();
    for (const auto& [dx, dy] : {std::pair{x0, y - 10.0}, {x1, y - 10.0}, {x1, y + 10.0}, {x0, y + 10.0}}) {
        const QPointF at = wsPixel(kvon::Vec3d(c.x + dx, c.y + dy, site.max.z));
        corners.push_back(at.toPoint());
        drawn = drawn.isNull() ? QRectF(at, QSizeF(1, 1)) : drawn.united(QRectF(at, QSizeF(1, 1)));
    }
    return true;
}

// The rectangle clicked, closed with Return.
bool wsDrawBasin()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    std::vector<QPoint> corners;
    QRectF drawn;
    if (!wsBasinCorners(corners, drawn))
        return wsFail(QStringLiteral("the view does not draw the project site"));
    if (!QRectF(view->rect()).contains(drawn))
        return wsFail(QStringLiteral("the project site is outside the view"));
    wsState().basinPixels = drawn.toAlignedRect();
    wsState().before = oriv::e2e::screenFrame(*view);
    oriv::e2e::clickShape(corners);
    return true;
}

bool wsBasinMade()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Add Drainage Basin"))
        return false;
    const std::optional<double> id = oriv::e2e::modelFileValue(
        wsFlow().model, "SELECT max(\"ID\") FROM \"DrainageBasin\"", std::nullopt);
    const std::optional<double> volume = oriv::e2e::modelFileValue(
        wsFlow().model, "SELECT \"BasinVolume\" FROM \"DrainageBasin\" ORDER BY \"ID\" DESC LIMIT 1", std::nullopt);
    if (!id || !volume)
        return false;
    wsState().basin = int64_t(*id);
    wsState().volume = *volume;
    wsFlow().note(QStringLiteral("basin %1 volume in the file %2").arg(wsState().basin).arg(*volume));
    return true;
}

// The view draws something new inside the rectangle.
bool wsBasinDrawn()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    const QImage now = oriv::e2e::screenFrame(*view);
    const QRect inside = wsState().basinPixels & now.rect();
    if (now.size() != wsState().before.size() || inside.isEmpty())
        return false;
    int changed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += now.pixel(x, y) != wsState().before.pixel(x, y) ? 1 : 0;
    // The basin's flat top at its berm elevation shows where the ground
    // under it lies lower.
    if (changed < 30)
        return false;
    wsFlow().note(QStringLiteral("basin drawn: %1 of %2 pixels changed").arg(changed).arg(inside.width() * inside.height()));
    return true;
}

bool wsClickBasin()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID basin(wsClassOf(L"DrainageBasin"), wsState().basin);
    const std::optional<QPoint> pixel =
        oriv::e2e::featureDrawnPixel(wsState().basinPixels.adjusted(-2, -2, 2, 2) & view->rect(), basin);
    if (!pixel)
        return false;
    wsState().clickedAt = *pixel;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *pixel);
    return true;
}

// The basin's panel: its volume (the file's, or more) and the storage the
// 10-acre site needs, 1,118 m³.
bool wsBasinPanel(bool deeper)
{
    const double volume = wsRowNumber(QStringLiteral("Volume (m³)"));
    const double required = wsRowNumber(QStringLiteral("Required volume (m³)"));
    if (wsStackTitle() != QLatin1String("Drainage Basin") || !(volume > 0.0) || std::isnan(required))
        return false;
    const bool same = std::abs(volume - wsState().volume) <= 1e-3 * std::max(1.0, wsState().volume);
    if (deeper ? (same || volume < wsState().volume) : !same)
        return false;
    if (std::abs(required - 1118.0) > 11.2)
        return wsFail(QStringLiteral("the basin's panel shows a required volume of %1 m³").arg(required));
    const QString bottom = oriv::e2e::stackShown(QStringLiteral("Bottom elevation (m)"));
    if (!deeper && std::isnan(wsState().depth))
        wsState().depth = wsRowNumber(QStringLiteral("Maximum depth (m)"));
    if (!deeper && wsState().bottom.isEmpty())
        wsState().bottom = bottom;
    else if (!deeper && bottom != wsState().bottom)
        return false;
    wsFlow().note(QStringLiteral("basin panel volume %1 required %2 bottom %3")
                      .arg(volume)
                      .arg(required)
                      .arg(oriv::e2e::stackShown(QStringLiteral("Bottom elevation (m)"))));
    return true;
}

// The row's marker as the stack shows it ("hasErrors" on its frame) and
// the tooltip of its field.
struct WsRowMark {
    bool found = false;
    bool error = false;
    QString tip;
};

WsRowMark wsRowMark(const QString& title)
{
    WsRowMark mark;
    auto* field = oriv::e2e::stackRow(title);
    QWidget* row = field;
    while (row && !qobject_cast<kvon::RowQWidget*>(row))
        row = row->parentWidget();
    if (!row)
        return mark;
    mark.found = true;
    for (QObject* child : row->children())
        if (child->isWidgetType() && child->property("hasErrors").toBool())
            mark.error = true;
    for (QWidget* w : field->findChildren<QWidget*>())
        if (!w->toolTip().isEmpty())
            mark.tip = w->toolTip();
    if (mark.tip.isEmpty())
        mark.tip = field->toolTip();
    return mark;
}

// A bottom above the berm less its freeboard: both elevation rows show the
// check's error, the berm width row none. Valid again: no row shows one.
bool wsElevationMarks(bool invalid)
{
    const WsRowMark bottom = wsRowMark(QStringLiteral("Bottom elevation (m)"));
    const WsRowMark berm = wsRowMark(QStringLiteral("Berm elevation (m)"));
    const WsRowMark width = wsRowMark(QStringLiteral("Berm width (m)"));
    if (!bottom.found || !berm.found || !width.found)
        return false;
    if (bottom.error != invalid || berm.error != invalid || width.error)
        return false;
    const bool told = bottom.tip.contains(QStringLiteral("freeboard")) && berm.tip.contains(QStringLiteral("freeboard"));
    if (told != invalid)
        return false;
    wsFlow().note(QStringLiteral("basin markers %1 tip %2").arg(invalid ? "4" : "0", bottom.tip));
    return true;
}

// The bottom typed `offset` metres off what the row `from` shows.
bool wsTypeBottomOff(const QString& from, double offset)
{
    const double value = wsRowNumber(from);
    if (std::isnan(value))
        return false;
    return oriv::e2e::typeIntoRow(QStringLiteral("Bottom elevation (m)"), QString::number(value + offset, 'f', 3));
}

bool wsTypeHighBottom()
{
    return wsTypeBottomOff(QStringLiteral("Berm elevation (m)"), 1.0);
}

// The model closed and opened again, its scene drawn and looked down on.
void wsReopen(std::vector<Step>& steps)
{
    steps.push_back({QStringLiteral("close the model"), [] { return oriv::e2e::closeModelFromLoop(); }});
    steps.push_back({QStringLiteral("closed"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("open it again"), [] {
                         if (!kvon::KvonApplication::Instance()->OpenDocument(wsFlow().model, false, false, false, nullptr))
                             return wsFail(QStringLiteral("the model did not open again"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("shown again"), [] { return oriv::e2e::modelShown(wsFlow().model); }});
    steps.push_back({QStringLiteral("drawn again"), [] { return wsState().reopened(); }});
    auto look = std::make_shared<oriv::e2e::LookDownAsUser>(1200.0);
    steps.push_back({QStringLiteral("look down again"), [look] {
                         return oriv::e2e::lookDownAsUser(*look, wsFlow(), wsState().framesBefore);
                     }});
    steps.push_back({QStringLiteral("drawn from above again"), [] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > wsState().framesBefore;
                     }});
    steps.push_back({QStringLiteral("where the basin lies"), [] {
                         std::vector<QPoint> corners;
                         QRectF drawn;
                         if (!wsBasinCorners(corners, drawn))
                             return false;
                         wsState().basinPixels = drawn.toAlignedRect();
                         return true;
                     }});
}

bool wsTypeDeeperBottom()
{
    return wsTypeBottomOff(QStringLiteral("Bottom elevation (m)"), -0.5);
}

bool wsFileVolume(bool deeper)
{
    const std::optional<double> volume = oriv::e2e::modelFileValue(
        wsFlow().model, "SELECT \"BasinVolume\" FROM \"DrainageBasin\" WHERE \"ID\" = ?", wsState().basin);
    if (!volume)
        return false;
    const bool same = std::abs(*volume - wsState().volume) <= 1e-6 * std::max(1.0, wsState().volume);
    if (deeper ? (same || *volume < wsState().volume) : !same)
        return false;
    wsFlow().note(QStringLiteral("basin volume in the file %1").arg(*volume));
    return true;
}

// Drainage > Design > `tool` chosen with the mouse, as a user finds it.
void wsChooseTool(std::vector<Step>& steps, const QString& tool)
{
    auto choose = std::make_shared<oriv::e2e::MenuChoose>();
    choose->path = QStringList{QStringLiteral("Drainage"), QStringLiteral("Design"), QStringLiteral("DrawTool.") + tool};
    steps.push_back({QStringLiteral("Drainage > Design > ") + tool, [choose] { return choose->step(); }});
    steps.push_back({QStringLiteral("the ") + tool + QStringLiteral(" tool runs"), [tool] {
                         auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
                         kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
                         kvon::ToolManager* tools = view ? view->GetToolManager() : nullptr;
                         if (!manager || !tools || QApplication::activePopupWidget())
                             return false;
                         for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries())
                             if (entry.command && entry.command->getName() == "DrawTool." + tool.toStdString())
                                 return tools->CurrentTool() == entry.tool.get();
                         return wsFail(QStringLiteral("no %1 tool").arg(tool));
                     }});
}

// The pointer in the middle of the view: the status line reads X and Y in
// the sample's own system (UTM 33N), inside its 3 km square, no degrees.
bool wsStatusInMetres()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const QPoint middle(view->width() / 2, view->height() / 2);
    oriv::e2e::sendMouse(QEvent::MouseMove, middle + QPoint(1, 0), Qt::NoButton, Qt::NoButton);
    oriv::e2e::sendMouse(QEvent::MouseMove, middle, Qt::NoButton, Qt::NoButton);
    const QString line = QString::fromStdString(view->StatusLine()).trimmed();
    if (line.contains(QChar(0x00b0)))
        return wsFail(QStringLiteral("the status line reads degrees: %1").arg(line));
    const QRegularExpressionMatch read =
        QRegularExpression(QStringLiteral("^X: (-?[0-9.]+) Y: (-?[0-9.]+) Z: (-?[0-9.]+) m$")).match(line);
    if (!read.hasMatch())
        return false; // the read-out follows the pointer's next frame
    const double x = read.captured(1).toDouble(), y = read.captured(2).toDouble();
    wsFlow().note(QStringLiteral("status %1").arg(line));
    if (x < 500000.0 || x > 503000.0 || y < 5500000.0 || y > 5503000.0)
        return wsFail(QStringLiteral("the status line reads %1 %2, outside the sample's square").arg(x).arg(y));
    return true;
}

bool wsImported()
{
    if (QApplication::activeModalWidget() || oriv::e2e::undoText() != QLatin1String("Undo: Import Watersheds"))
        return false;
    const std::optional<double> id =
        oriv::e2e::modelFileValue(wsFlow().model, "SELECT max(\"ID\") FROM \"Watershed\"", std::nullopt);
    if (!id || int64_t(*id) == wsState().shed)
        return false;
    wsState().imported = int64_t(*id);
    const std::optional<QString> name = oriv::e2e::modelFileText(
        wsFlow().model, "SELECT \"Name\" FROM \"Watershed\" WHERE \"ID\" = ?", wsState().imported);
    if (name.value_or(QString()) != kWsImported)
        return wsFail(QStringLiteral("the imported watershed is named '%1'").arg(name.value_or(QString())));
    wsFlow().note(QStringLiteral("import East Hollow %1").arg(wsState().imported));
    return true;
}

// North Creek right-clicked with the edit tool.
bool wsRightClickShed()
{
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && wsFail(error);
    oriv::e2e::clickViewLater(wsState().clickedAt, Qt::RightButton);
    return true;
}

// The method the file keeps for East Hollow: North Creek's NRCS (2).
bool wsHydrologyApplied()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Apply Hydrology"))
        return false;
    const std::optional<double> method = oriv::e2e::modelFileValue(
        wsFlow().model, "SELECT \"HydrologyMethodType\" FROM \"Watershed\" WHERE \"ID\" = ?", wsState().imported);
    if (!method || *method != 2.0)
        return wsFail(QStringLiteral("East Hollow's method in the file is %1").arg(method ? *method : -1.0));
    wsFlow().note(QStringLiteral("hydrology applied: East Hollow method 2 in the file"));
    return true;
}

bool wsClickImported()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    view->postUpdate();
    const std::optional<QPoint> pixel =
        oriv::e2e::featureDrawnPixel(view->rect(), kvon::ClassFeatureID(wsClass(), wsState().imported));
    if (!pixel)
        return false;
    wsState().clickedAt = *pixel;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *pixel);
    return true;
}

// East Hollow's panel: North Creek's method, its own curve number and runoff.
bool wsImportedPanel()
{
    if (!wsStackShows(kWsImported))
        return false;
    const QString method = oriv::e2e::stackDropdownShown(QStringLiteral("Hydrology method"));
    if (method != wsState().method)
        return wsFail(QStringLiteral("East Hollow's method is '%1', not North Creek's '%2'").arg(method, wsState().method));
    wsFlow().note(QStringLiteral("hydrology East Hollow method %1 result %2")
                      .arg(method, oriv::e2e::stackShown(QStringLiteral("Hydrology result"))));
    return true;
}

// A 20 m high rectangle from x0 to x1 and y metres off the site's middle
// (wsBasinCorners) clicked with the running tool; `where` names what
// must be in view.
bool wsDrawRectangle(double x0, double x1, double y, QRect& pixels, const QString& where)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    std::vector<QPoint> corners;
    QRectF drawn;
    if (!wsBasinCorners(corners, drawn, x0, x1, y))
        return wsFail(QStringLiteral("the view does not draw the project site"));
    if (!QRectF(view->rect()).contains(drawn))
        return wsFail(where + QStringLiteral(" is outside the view"));
    pixels = drawn.toAlignedRect();
    oriv::e2e::clickShape(corners);
    return true;
}

bool wsDrawCell()
{
    return wsDrawRectangle(-80.0, -50.0, 0.0, wsState().cellPixels, QStringLiteral("the project site"));
}

// The newest drainage-basin row once Undo reads `undo`, into `id`.
bool wsNewDrainageBasin(const QString& undo, int64_t& id)
{
    if (oriv::e2e::undoText() != undo)
        return false;
    const std::optional<double> newest = oriv::e2e::modelFileValue(
        wsFlow().model, "SELECT max(\"ID\") FROM \"DrainageBasin\"", std::nullopt);
    if (!newest || int64_t(*newest) == wsState().basin || int64_t(*newest) == wsState().cell)
        return false;
    id = int64_t(*newest);
    return true;
}

bool wsCellMade()
{
    if (!wsNewDrainageBasin(QStringLiteral("Undo: Add Bioretention"), wsState().cell))
        return false;
    wsFlow().note(QStringLiteral("bioretention %1 in the file").arg(wsState().cell));
    return true;
}

// A drainage basin or bioretention area clicked where the view draws it
// inside the rectangle it was drawn as.
bool wsClickDrainageBasin(const QRect& pixels, int64_t id)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassFeatureID basin(wsClassOf(L"DrainageBasin"), id);
    const std::optional<QPoint> pixel = oriv::e2e::featureDrawnPixel(pixels.adjusted(-2, -2, 2, 2) & view->rect(), basin);
    if (!pixel)
        return false;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *pixel);
    return true;
}

bool wsClickCell()
{
    return wsClickDrainageBasin(wsState().cellPixels, wsState().cell);
}

// The area's panel sizes it over the 201.17 m square site (40,469 m²) with
// the shipped defaults: 38.1 mm x 0.9 gives 1,387.7 m³ of water-quality
// volume, held by 0.25 x 0.6096 + 0.1524 + 0.4 x 0.6096 = 0.54864 m of
// layers over 2,529.3 m².
bool wsCellPanel()
{
    if (wsStackTitle() != QLatin1String("Bioretention"))
        return false;
    const double volume = wsRowNumber(QStringLiteral("Water quality volume (m³)"));
    const double area = wsRowNumber(QStringLiteral("Area required (m²)"));
    if (std::isnan(volume) || std::isnan(area))
        return false;
    wsFlow().note(QStringLiteral("bioretention panel water quality volume %1 m³ area required %2 m² site %3 m²")
                      .arg(volume)
                      .arg(area)
                      .arg(oriv::e2e::stackShown(QStringLiteral("Site area (m²)"))));
    const double site = 201.17 * 201.17;
    const double wqv = site * 0.0381 * 0.9;
    if (std::abs(volume - wqv) > 0.01 * wqv || std::abs(area - wqv / 0.54864) > 0.01 * wqv / 0.54864)
        return wsFail(QStringLiteral("the bioretention panel shows %1 m³ and %2 m², not %3 m³ and %4 m²")
                          .arg(volume)
                          .arg(area)
                          .arg(wqv, 0, 'f', 1)
                          .arg(wqv / 0.54864, 0, 'f', 1));
    return true;
}

// The maximum depth shown follows the bottom typed 0.5 m lower.
bool wsDeeperDepth()
{
    const double depth = wsRowNumber(QStringLiteral("Maximum depth (m)"));
    if (std::isnan(depth) || std::isnan(wsState().depth) || std::abs(depth - wsState().depth - 0.5) > 0.002)
        return false;
    wsFlow().note(QStringLiteral("basin depth %1 m after %2 m").arg(depth).arg(wsState().depth));
    return true;
}

bool wsTypeBottomUnderTheSlopes()
{
    return wsTypeBottomOff(QStringLiteral("Berm elevation (m)"), -5.0);
}

// The status row warns of a bottom the inside slopes cannot reach, or no longer.
bool wsDepthWarned(bool warned)
{
    const QString status = oriv::e2e::stackShown(QStringLiteral("Status"));
    if (status.isEmpty() || status.contains(QStringLiteral("deeper than the berm allows")) != warned)
        return false;
    wsFlow().note(QStringLiteral("basin status %1 %2").arg(warned ? "warned" : "clear", status));
    return true;
}

// South Creek's middle lies 450.585 m west and 399.415 m north of the
// project site's (the sample's block).
bool wsDrawShedBasin()
{
    return wsDrawRectangle(-470.585, -430.585, 399.415, wsState().shedBasinPixels, QStringLiteral("South Creek"));
}

bool wsShedBasinMade()
{
    return wsNewDrainageBasin(QStringLiteral("Undo: Add Drainage Basin"), wsState().shedBasin);
}

bool wsClickShedBasin()
{
    return wsClickDrainageBasin(wsState().shedBasinPixels, wsState().shedBasin);
}

// Outside the project site the basin takes South Creek's 6.00 ha = 14.826
// ac. All Watersheds gave South Creek North Creek's NRCS method, so it has
// no runoff coefficient of its own: the site rule's 0.7 over 5 min after
// development, 0.2 over 30 min before, 10 years on the built-in curve
// 73 / (10.5 + t)^0.84 in/h: Qo = 0.2 · 1.008 · 3.259 · 14.826 = 9.74 ft³/s;
// over Td = 74 min Qi = 0.7 · 1.008 · 1.757 · 14.826 = 18.38 ft³/s and
// V = 60 (18.38 · 74 − 9.74 · 79 / 2) = 58,524 ft³ = 1,657 m³.
bool wsShedBasinPanel()
{
    const double required = wsRowNumber(QStringLiteral("Required volume (m³)"));
    const QString status = oriv::e2e::stackShown(QStringLiteral("Status"));
    if (wsStackTitle() != QLatin1String("Drainage Basin") || std::isnan(required)
        || !status.contains(QStringLiteral("South Creek")))
        return false;
    if (std::abs(required - 1657.0) > 16.6
        || !status.contains(QStringLiteral("no post-development runoff coefficient, so the site rule's 0.70 over 5 min")))
        return wsFail(QStringLiteral("the basin in South Creek shows %1 m³: %2").arg(required).arg(status));
    wsFlow().note(QStringLiteral("basin South Creek required %1 status %2").arg(required).arg(status));
    return true;
}

std::vector<Step> wsSteps()
{
    oriv::e2e::Flow& flow = wsFlow();
    WsState& s = wsState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 1200.0);
    steps.push_back({QStringLiteral("the status line in the sample's metres"), &wsStatusInMetres});
    steps.push_back({QStringLiteral("the watershed in the file"), &wsFindShed});
    steps.push_back({QStringLiteral("the model drawn again"), [] { return wsState().settled(); }});
    steps.push_back({QStringLiteral("the watershed clicked"), &wsClickShed});
    steps.push_back({QStringLiteral("the watershed selected"), &wsSelected});
    steps.push_back({QStringLiteral("the stack shows the watershed"), [] { return wsStackShows(kWsName); }});
    steps.push_back({QStringLiteral("the stack's screenshot"), [] {
                         oriv::e2e::mainWindow()->grab().toImage().save(
                             QDir(wsFlow().out).filePath(QStringLiteral("watershed.png")));
                         return true;
                     }});
    steps.push_back({QStringLiteral("a new name typed"),
                     [] { return oriv::e2e::typeIntoRow(QStringLiteral("Name"), kWsRenamed); }});
    steps.push_back({QStringLiteral("the file holds the new name"), [] { return wsFileHolds(kWsRenamed); }});
    steps.push_back({QStringLiteral("Undo: Edit Watershed"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit Watershed"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the file holds the old name"), [] { return wsFileHolds(kWsName); }});
    steps.push_back({QStringLiteral("the stack shows the old name"), [] {
                         if (!wsStackShows(kWsName))
                             return false;
                         wsState().method = oriv::e2e::stackDropdownShown(QStringLiteral("Hydrology method"));
                         return true;
                     }});
    auto import = std::make_shared<oriv::e2e::MenuChoose>();
    import->path = QStringList{QStringLiteral("Drainage"), QStringLiteral("Preliminary Analysis"),
                               QStringLiteral("action_Drainage_ImportWatersheds")};
    steps.push_back({QStringLiteral("Drainage > Preliminary Analysis > Import Watersheds..."),
                     [import] { return import->step(); }});
    steps.push_back({QStringLiteral("the Shapefile chosen"),
                     [] { return oriv::e2e::answerOpenDialog(qEnvironmentVariable("ORIV_E2E_WATERSHED_IMPORT")); }});
    steps.push_back({QStringLiteral("the import's message"), [] {
                         return oriv::e2e::closeMessageExpected(wsFlow(), QStringLiteral("import message"),
                                                                QStringLiteral("east_hollow.shp was imported."));
                     }});
    steps.push_back({QStringLiteral("Undo: Import Watersheds, East Hollow in the file"), &wsImported});
    steps.push_back({QStringLiteral("North Creek clicked again"), &wsClickShed});
    steps.push_back({QStringLiteral("North Creek selected again"), &wsSelected});
    steps.push_back({QStringLiteral("North Creek right-clicked"), &wsRightClickShed});
    steps.push_back({QStringLiteral("choose Apply Hydrology To..."), [] {
                         return oriv::e2e::chooseMenuItemNoted(wsFlow(), QStringLiteral("Apply Hydrology To..."));
                     }});
    steps.push_back({QStringLiteral("choose All Watersheds"), [] {
                         return oriv::e2e::chooseMenuItemNoted(wsFlow(), QStringLiteral("All Watersheds"));
                     }});
    steps.push_back({QStringLiteral("Undo: Apply Hydrology, East Hollow's method in the file"), &wsHydrologyApplied});
    steps.push_back({QStringLiteral("Escape"), [] {
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back({QStringLiteral("East Hollow clicked"), &wsClickImported});
    steps.push_back({QStringLiteral("East Hollow's panel"), &wsImportedPanel});
    steps.push_back({QStringLiteral("the project site clicked"), &wsClickSite});
    steps.push_back({QStringLiteral("the stack shows the project site"), &wsSitePanel});
    wsChooseTool(steps, QStringLiteral("Drainage Basin"));
    steps.push_back({QStringLiteral("a basin drawn in the project site"), &wsDrawBasin});
    steps.push_back({QStringLiteral("Undo: Add Drainage Basin, the basin in the file"), &wsBasinMade});
    steps.push_back({QStringLiteral("the basin drawn"), &wsBasinDrawn});
    steps.push_back({QStringLiteral("Escape ends the tool"), [] {
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the basin clicked"), &wsClickBasin});
    steps.push_back({QStringLiteral("the stack shows the basin"), [] { return wsBasinPanel(false); }});
    steps.push_back({QStringLiteral("the basin's screenshot"), [] {
                         oriv::e2e::mainWindow()->grab().toImage().save(
                             QDir(wsFlow().out).filePath(QStringLiteral("basin.png")));
                         return true;
                     }});
    steps.push_back({QStringLiteral("a bottom above the berm typed"), &wsTypeHighBottom});
    steps.push_back({QStringLiteral("the elevation rows marked invalid"), [] { return wsElevationMarks(true); }});
    steps.push_back({QStringLiteral("Undo: Edit Drainage Basin (the high bottom)"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit Drainage Basin"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the panel shows the first volume"), [] { return wsBasinPanel(false); }});
    steps.push_back({QStringLiteral("no row marked invalid"), [] { return wsElevationMarks(false); }});
    steps.push_back({QStringLiteral("a bottom 0.5 m lower typed"), &wsTypeDeeperBottom});
    steps.push_back({QStringLiteral("the file holds more"), [] { return wsFileVolume(true); }});
    steps.push_back({QStringLiteral("the panel shows more"), [] { return wsBasinPanel(true); }});
    steps.push_back({QStringLiteral("the maximum depth 0.5 m more"), &wsDeeperDepth});
    steps.push_back({QStringLiteral("Undo: Edit Drainage Basin"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit Drainage Basin"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the file holds the first volume"), [] { return wsFileVolume(false); }});
    steps.push_back({QStringLiteral("the panel shows it"), [] { return wsBasinPanel(false); }});
    steps.push_back({QStringLiteral("a bottom 5 m under the berm typed"), &wsTypeBottomUnderTheSlopes});
    steps.push_back({QStringLiteral("the status row warns of it"), [] { return wsDepthWarned(true); }});
    steps.push_back({QStringLiteral("Undo: Edit Drainage Basin (the deep bottom)"),
                     [] { return oriv::e2e::undoText() == QLatin1String("Undo: Edit Drainage Basin"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the warning gone"), [] { return wsDepthWarned(false); }});
    wsChooseTool(steps, QStringLiteral("Bioretention"));
    steps.push_back({QStringLiteral("a bioretention area drawn in the project site"), &wsDrawCell});
    steps.push_back({QStringLiteral("Undo: Add Bioretention, the area in the file"), &wsCellMade});
    steps.push_back({QStringLiteral("Escape ends the bioretention tool"), [] {
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the bioretention area clicked"), &wsClickCell});
    steps.push_back({QStringLiteral("the stack shows the bioretention area"), &wsCellPanel});
    steps.push_back({QStringLiteral("the bioretention screenshot"), [] {
                         oriv::e2e::mainWindow()->grab().toImage().save(
                             QDir(wsFlow().out).filePath(QStringLiteral("bioretention.png")));
                         return true;
                     }});
    wsReopen(steps);
    steps.push_back({QStringLiteral("the reopened basin clicked"), &wsClickBasin});
    steps.push_back({QStringLiteral("the reopened basin's panel"), [] { return wsBasinPanel(false); }});
    steps.push_back({QStringLiteral("the file still holds the first volume"), [] { return wsFileVolume(false); }});
    wsChooseTool(steps, QStringLiteral("Drainage Basin"));
    steps.push_back({QStringLiteral("a basin drawn in South Creek"), &wsDrawShedBasin});
    steps.push_back({QStringLiteral("Undo: Add Drainage Basin, the South Creek basin in the file"), &wsShedBasinMade});
    steps.push_back({QStringLiteral("Escape ends the tool again"), [] {
                         oriv::e2e::sendKey(Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the South Creek basin clicked"), &wsClickShedBasin});
    steps.push_back({QStringLiteral("its panel shows South Creek's storage"), &wsShedBasinPanel});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("watershed flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = wsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_WATERSHED_MODEL", "ORIV_E2E_WATERSHED_OUT"))
        return 0;
    flow.logName = QStringLiteral("watershed flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = wsSteps();
    flow.timeoutDetail = [] {
        const std::optional<QString> name = wsState().shed >= 0 ? wsNameInFile() : std::nullopt;
        std::vector<kvon::ClassFeatureID> ids;
        oriv::e2e::activeView()->Document()->GetSelectionSet()->queryClassFeatureIDs(-1, ids);
        QStringList selected;
        for (const kvon::ClassFeatureID& id : ids)
            selected << QStringLiteral("%1/%2").arg(id.classID).arg(id.featureID);
        return QStringLiteral("stack '%1' name row '%2', file '%3', selected %4, clicked at %5,%6")
            .arg(wsStackTitle(), oriv::e2e::stackShown(QStringLiteral("Name")), name.value_or(QString()),
                 selected.join(QLatin1Char(' ')))
            .arg(wsState().clickedAt.x())
            .arg(wsState().clickedAt.y());
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
