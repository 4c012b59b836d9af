// A plug-in for the drainage-sizing end-to-end test, built only with the
// tests. In the real program it opens the shipped "Sample Village" from its
// tile, whose street "Canal Road" carries a chain inlet -> inlet -> inlet ->
// manhole -> outfall of 0.3 m pipes too small for the road they drain. It
// looks straight down on the outfall pipe and measures its drawn width in
// the features' id image (the ground left out); it selects the street, starts the edit
// tool and through the street's menu chooses Drainage > Size Drainage
// Network: the undo step reads "Undo: Size Drainage Network", a pipe in the
// file is larger than 0.3 m and none is smaller than the pipe draining into
// it, and the outfall pipe is drawn at least a third wider; one Undo gives
// every pipe its size and inverts back and the old width (within a pixel).
// Drainage > Drainage Quantities then shows the street's tables, Drainage
// Pipes first, and its Export to CSV writes the current tab where the save
// dialog is answered; Drainage > Drainage Reports shows the three reports
// as tables. It writes status.txt in ORIV_E2E_DRAINSIZE_OUT ("pipes",
// "width", "sized", "tip", "reports", "undone", "menu", "quantities",
// "report" lines, then "ok <text>" or "failed <text>") and sized.png. Without
// ORIV_E2E_DRAINSIZE_MODEL and the output variable it does nothing.

#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoCamera.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QTimer>

#include <cmath>
#include <map>
#include <optional>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;

oriv::e2e::Flow& dsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// A pipe as the file holds it: diameter and the two inverts.
struct DsPipe {
    double diameter = 0.0, upInvert = 0.0, downInvert = 0.0;
    Vec3d start, end;
};

struct DsState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    ClassFeatureID road;
    std::wstring roadGuid;
    Vec3d target;
    bool targetKnown = false;
    std::map<int64_t, DsPipe> before;
    int64_t outfallPipe = -1;
    int widthBefore = 0;
};

DsState& dsState()
{
    static DsState state;
    return state;
}

bool dsFail(const QString& message)
{
    dsFlow().finish(false, message);
    return false;
}

kvon::KvonDocument* dsDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

std::shared_ptr<kvon::ModelCore::IRoadModel> dsActiveRoad()
{
    kvon::KvonDocument* doc = dsDoc();
    kvon::AppLayer::InteractionContext* context = doc ? doc->GetInteractionContext() : nullptr;
    return context ? context->activeRoadModel().lock() : nullptr;
}

bool dsFindStreet()
{
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    kvon::DatabaseTable table(db, roads);
    for (int64_t id : table.isValid() ? table.queryIDs() : std::vector<int64_t>()) {
        kvon::CityObject row(db, roads);
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == L"Canal Road") {
            dsState().road = ClassFeatureID(roads, id);
            // What is laid for a road names its design geometry as parent.
            dsState().roadGuid = row.get(kvon::CityObject::_ParentGuid()).AsString();
        }
    }
    if (!dsState().road.isValid())
        return dsFail(QStringLiteral("the sample has no Canal Road"));
    return true;
}

bool dsSelectStreet()
{
    dsDoc()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {dsState().road});
    return true;
}

bool dsEditTool()
{
    QString error;
    if (!oriv::e2e::startEditTool(error))
        return !error.isEmpty() && dsFail(error);
    return oriv::e2e::designEditGizmo() && dsActiveRoad();
}

// Straight down on `target` from `height`, north up, as the view's cube
// and wheel would put the camera; the frames drawn so far are noted.
void dsLookDownAt(const Vec3d& target, double height)
{
    DsState& s = dsState();
    kvon::KvonView* view = oriv::e2e::activeView();
    s.framesBefore = view->renderedFrames();
    s.settled = oriv::e2e::SceneSettled();
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(target + Vec3d(0.0, 0.0, height), target, Vec3d(0.0, 1.0, 0.0)));
    view->postUpdate();
}

bool dsDrawnSettled()
{
    DsState& s = dsState();
    oriv::e2e::activeView()->postUpdate();
    return oriv::e2e::activeView()->renderedFrames() > s.framesBefore && s.settled();
}

// Near the street's end, where the chain reaches its manhole.
bool dsLookAtStreet()
{
    DsState& s = dsState();
    const auto road = dsActiveRoad();
    const auto horizontal = road ? road->horizontalGeometry() : nullptr;
    if (!horizontal
        || !road->centrelinePoint(horizontal->getStartStation() + horizontal->getLength() * 0.9, s.target))
        return false;
    s.targetKnown = true;
    dsLookDownAt(s.target, 150.0);
    return true;
}

bool dsRightClickStreet()
{
    DsState& s = dsState();
    if (!s.targetKnown)
        return false;
    QPoint at;
    QString error;
    if (!oriv::e2e::roadPixel(s.target, at, error))
        return !error.isEmpty() && dsFail(error);
    oriv::e2e::clickViewLater(at, Qt::RightButton);
    return true;
}

bool dsChoose(const QString& text)
{
    QStringList shown;
    const int chosen = oriv::e2e::chooseMenuItem(text, shown);
    if (chosen != 0)
        dsFlow().note(QStringLiteral("menu %1").arg(shown.join(QLatin1Char(','))));
    if (chosen < 0)
        return dsFail(text + QStringLiteral(" is not enabled"));
    return chosen > 0;
}

void appendMenuChoice(std::vector<Step>& steps, const QString& item)
{
    steps.push_back({QStringLiteral("right-click the street"), &dsRightClickStreet});
    steps.push_back({QStringLiteral("choose Drainage"), [] { return dsChoose(QStringLiteral("Drainage")); }});
    steps.push_back({QStringLiteral("the Drainage menu"), [] { return oriv::e2e::popupMenuOpen("Drainage_ContextMenu"); }});
    steps.push_back({QStringLiteral("choose ") + item, [item] { return dsChoose(item); }});
}

// The street's pipes as the file holds them.
std::map<int64_t, DsPipe> dsPipes()
{
    std::map<int64_t, DsPipe> pipes;
    kvon::Database* db = oriv::e2e::activeView()->Db();
    const fdo::Expression ours = fdo::Expression::CreateValueFilter(kvon::CityObject::_ParentGuid(),
                                                                    fdo::Expression::Op_Equal, dsState().roadGuid);
    kvon::DatabaseTable table(db, db->GetClassID(L"Pipeline"));
    for (int64_t id : table.isValid() ? table.queryIDs(ours) : std::vector<int64_t>()) {
        kvon::GeometryBuffer g;
        if (!table.queryID(id) || !table.getGeometryBuffer(g) || g.point_count() < 2)
            continue;
        DsPipe p;
        p.diameter = table.get(L"Diameter").AsReal();
        p.start = g.GetPoint(0);
        p.end = g.GetPoint(g.point_count() - 1);
        p.upInvert = p.start.z;
        p.downInvert = p.end.z;
        pipes[id] = p;
    }
    return pipes;
}

bool dsNetworkInFile()
{
    DsState& s = dsState();
    s.before = dsPipes();
    if (s.before.empty())
        return dsFail(QStringLiteral("Canal Road has no pipes"));
    QStringList sizes;
    for (const auto& [id, p] : s.before) {
        sizes << QString::number(p.diameter, 'f', 3);
        // The outfall pipe drains into no other pipe.
        bool drainsOn = false;
        for (const auto& [other, q] : s.before)
            drainsOn = drainsOn || (other != id && std::hypot(q.start.x - p.end.x, q.start.y - p.end.y) < 1.0);
        if (!drainsOn)
            s.outfallPipe = id;
    }
    dsFlow().note(QStringLiteral("pipes %1 sizes %2").arg(s.before.size()).arg(sizes.join(QLatin1Char(','))));
    return s.outfallPipe >= 0 || dsFail(QStringLiteral("the chain has no outfall pipe"));
}

// Straight down on the middle of the outfall pipe from close above.
bool dsLookAtOutfallPipe()
{
    const DsPipe& p = dsState().before.at(dsState().outfallPipe);
    dsLookDownAt((p.start + p.end) * 0.5, 25.0);
    return true;
}

// The outfall pipe's drawn width in pixels across its middle, as the id
// image a click on a feature is resolved with has it (the ground is not in
// it, so the buried pipe shows); nothing when it is not drawn there.
std::optional<int> dsOutfallPipeWidth()
{
    const DsState& s = dsState();
    const DsPipe& p = s.before.at(s.outfallPipe);
    const ClassFeatureID pipe(oriv::e2e::activeView()->Db()->GetClassID(L"Pipeline"), s.outfallPipe);
    const Vec3d a = oriv::e2e::activeGC()->world2Screen(p.start), b = oriv::e2e::activeGC()->world2Screen(p.end);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 1.0))
        return std::nullopt;
    const double ux = -(b.y - a.y) / length, uy = (b.x - a.x) / length;
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const auto drawn = [&](int k) {
        const QPoint at(int(std::lround(mx + ux * k)), int(std::lround(my + uy * k)));
        return oriv::e2e::featureDrawnIn(QRect(at, QSize(1, 1)), pipe);
    };
    int centre = 0;
    while (!drawn(centre) && centre <= 3)
        centre = centre > 0 ? -centre : 1 - centre;
    if (centre > 3)
        return std::nullopt;
    int low = centre, high = centre;
    while (high - centre < 200 && drawn(high + 1))
        ++high;
    while (centre - low < 200 && drawn(low - 1))
        --low;
    return high - low + 1;
}

bool dsWidthBefore()
{
    if (!dsDrawnSettled())
        return false;
    const std::optional<int> width = dsOutfallPipeWidth();
    if (!width)
        return dsFail(QStringLiteral("the outfall pipe is not drawn in the features' id image"));
    dsState().widthBefore = *width;
    dsFlow().note(QStringLiteral("width before %1 px").arg(*width));
    return true;
}

// A question box (a sub-network issue) is answered Yes: the flow notes it.
bool dsSized()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        dsFlow().note(QStringLiteral("question %1").arg(modal->objectName()));
        return dsFail(QStringLiteral("the sizing asked a question"));
    }
    if (oriv::e2e::undoText() != QLatin1String("Undo: Size Drainage Network"))
        return false;
    const std::map<int64_t, DsPipe> after = dsPipes();
    const std::map<int64_t, DsPipe>& before = dsState().before;
    if (after.size() != before.size())
        return dsFail(QStringLiteral("%1 pipes after sizing, %2 before").arg(after.size()).arg(before.size()));
    int changed = 0;
    QStringList sizes;
    for (const auto& [id, p] : after) {
        sizes << QString::number(p.diameter, 'f', 3);
        if (std::abs(p.diameter - before.at(id).diameter) > 1e-6)
            ++changed;
        // A pipe that drains into this one's upstream end is no larger.
        for (const auto& [other, q] : after)
            if (other != id && std::hypot(q.end.x - p.start.x, q.end.y - p.start.y) < 1.0 &&
                q.diameter > p.diameter + 1e-6)
                return dsFail(QStringLiteral("pipe %1 (%2 m) is smaller than pipe %3 (%4 m) upstream of it")
                                  .arg(id)
                                  .arg(p.diameter)
                                  .arg(other)
                                  .arg(q.diameter));
    }
    double largest = 0.0;
    for (const auto& [id, p] : after)
        largest = std::max(largest, p.diameter);
    dsFlow().note(QStringLiteral("sized %1 changed sizes %2").arg(changed).arg(sizes.join(QLatin1Char(','))));
    if (!(largest > 0.3 + 1e-6))
        return dsFail(QStringLiteral("no pipe is larger than 0.3 m"));
    const kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    const QString folder = QDir(app->GetUserDataSourcePath()).filePath(QStringLiteral("Drainage Reports"));
    dsFlow().note(QStringLiteral("reports %1").arg(folder));
    if (changed == 0)
        return dsFail(QStringLiteral("no pipe changed size"));
    return true;
}

// The tip at the foot of the window: every structure whose size changed,
// and a warning for an inlet that now lets more of the storm pass.
bool dsTip()
{
    const QString text = oriv::e2e::messageBarText();
    if (!text.contains(QLatin1String("Drainage network sized")))
        return false;
    dsFlow().note(QStringLiteral("tip %1").arg(text));
    return true;
}

QDialog* dsTopDialog(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

// Drainage > Drainage Reports: a tab per report, each its table; the
// header and first row of each are noted.
bool dsReportsShown()
{
    QDialog* dialog = dsTopDialog("DrainageReportsDialog");
    auto* tabs = dialog ? dialog->findChild<QTabWidget*>() : nullptr;
    if (!tabs || tabs->count() == 0)
        return false;
    for (int i = 0; i < tabs->count(); ++i) {
        auto* table = qobject_cast<QTableWidget*>(tabs->widget(i));
        if (!table)
            return dsFail(QStringLiteral("the report tab %1 shows no table").arg(tabs->tabText(i)));
        QStringList header, first;
        for (int c = 0; c < table->columnCount(); ++c) {
            header << table->horizontalHeaderItem(c)->text();
            first << (table->rowCount() > 0 && table->item(0, c) ? table->item(0, c)->text() : QString());
        }
        dsFlow().note(QStringLiteral("report %1 rows %2 header %3 first %4")
                          .arg(tabs->tabText(i))
                          .arg(table->rowCount())
                          .arg(header.join(QLatin1Char('|')), first.join(QLatin1Char('|'))));
    }
    dialog->close();
    return true;
}

bool dsShot()
{
    const QImage frame = oriv::e2e::mainWindow()->grab().toImage();
    return !frame.isNull() && frame.save(QDir(dsFlow().out).filePath(QStringLiteral("sized.png")));
}

bool dsWidthSized()
{
    if (!dsDrawnSettled())
        return false;
    const std::optional<int> width = dsOutfallPipeWidth();
    const int before = dsState().widthBefore;
    dsFlow().note(QStringLiteral("width sized %1 px, before %2 px").arg(width.value_or(-1)).arg(before));
    if (!width || *width * 3 < before * 4)
        return dsFail(QStringLiteral("the sized outfall pipe is not drawn a third wider"));
    return true;
}

bool dsWidthUndone()
{
    if (!dsDrawnSettled())
        return false;
    const std::optional<int> width = dsOutfallPipeWidth();
    const int before = dsState().widthBefore;
    dsFlow().note(QStringLiteral("width undone %1 px, before %2 px").arg(width.value_or(-1)).arg(before));
    if (!width || std::abs(*width - before) > 1)
        return dsFail(QStringLiteral("after Undo the outfall pipe is not drawn as before"));
    return true;
}

bool dsUndone()
{
    const std::map<int64_t, DsPipe> now = dsPipes();
    const std::map<int64_t, DsPipe>& before = dsState().before;
    if (now.size() != before.size())
        return false;
    for (const auto& [id, p] : now) {
        const DsPipe& was = before.at(id);
        if (std::abs(p.diameter - was.diameter) > 1e-9 || std::abs(p.upInvert - was.upInvert) > 1e-9 ||
            std::abs(p.downInvert - was.downInvert) > 1e-9)
            return false;
    }
    dsFlow().note(QStringLiteral("undone %1 pipes as before").arg(now.size()));
    return true;
}

QDialog* dsQuantities()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("DrainageQuantitiesDialog"))
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

bool dsQuantitiesShown()
{
    QDialog* dialog = dsQuantities();
    auto* tabs = dialog ? dialog->findChild<QTabWidget*>(QStringLiteral("DrainageQuantitiesTabs")) : nullptr;
    if (!tabs || tabs->count() == 0)
        return false;
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    dsFlow().note(QStringLiteral("quantities tabs %1 %2").arg(tabs->count()).arg(names.join(QLatin1Char(','))));
    if (tabs->count() != 7 || names.front() != QLatin1String("Drainage Pipes"))
        return dsFail(QStringLiteral("the quantities show %1").arg(names.join(QLatin1Char(','))));
    return true;
}

QString dsCsvPath() { return QDir(dsFlow().out).filePath(QStringLiteral("quantities.csv")); }

bool dsClickExport()
{
    QDialog* dialog = dsQuantities();
    auto* button = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("ExportToCsv")) : nullptr;
    if (!button)
        return dsFail(QStringLiteral("no Export to CSV button"));
    QTimer::singleShot(0, button, [button] { button->click(); });
    return true;
}

// The save dialog answered as a user does: the file's name typed, Save.
bool dsAnswerSave()
{
    auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* name = save ? save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    auto* buttons = save ? save->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
    QPushButton* accept = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    if (!save || !save->isVisible() || !name || !accept)
        return false;
    name->setText(dsCsvPath());
    QTimer::singleShot(0, accept, [accept] { accept->click(); });
    return true;
}

bool dsCsvWritten()
{
    QFile file(dsCsvPath());
    if (QApplication::activeModalWidget() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = file.readLine().trimmed();
    dsFlow().note(QStringLiteral("quantities csv %1").arg(QString::fromUtf8(first)));
    if (!first.startsWith("\"Name\";"))
        return dsFail(QStringLiteral("the CSV starts with %1").arg(QString::fromUtf8(first)));
    dsQuantities()->close();
    return true;
}

std::vector<Step> dsSteps()
{
    oriv::e2e::Flow& flow = dsFlow();
    DsState& s = dsState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Village"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("find Canal Road"), &dsFindStreet});
    steps.push_back({QStringLiteral("the network in the file"), &dsNetworkInFile});
    steps.push_back({QStringLiteral("look down on the outfall pipe"), &dsLookAtOutfallPipe});
    steps.push_back({QStringLiteral("the outfall pipe's width"), &dsWidthBefore});
    steps.push_back({QStringLiteral("select Canal Road"), &dsSelectStreet});
    steps.push_back({QStringLiteral("Tools.Edit"), &dsEditTool});
    steps.push_back({QStringLiteral("look down on the street"), &dsLookAtStreet});
    steps.push_back({QStringLiteral("the street drawn"), &dsDrawnSettled});
    appendMenuChoice(steps, QStringLiteral("Size Drainage Network"));
    steps.push_back({QStringLiteral("the network sized, Undo: Size Drainage Network"), &dsSized});
    steps.push_back({QStringLiteral("the sizing's tip"), &dsTip});
    steps.push_back({QStringLiteral("the screenshot"), &dsShot});
    steps.push_back({QStringLiteral("look down on the sized outfall pipe"), &dsLookAtOutfallPipe});
    steps.push_back({QStringLiteral("the sized outfall pipe's width"), &dsWidthSized});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("every size and invert back after Undo"), &dsUndone});
    steps.push_back({QStringLiteral("look down on the outfall pipe again"), &dsLookAtOutfallPipe});
    steps.push_back({QStringLiteral("the outfall pipe's width after Undo"), &dsWidthUndone});
    steps.push_back({QStringLiteral("look down on the street again"), &dsLookAtStreet});
    steps.push_back({QStringLiteral("the street drawn again"), &dsDrawnSettled});
    appendMenuChoice(steps, QStringLiteral("Drainage Quantities"));
    steps.push_back({QStringLiteral("the quantities, Drainage Pipes first"), &dsQuantitiesShown});
    steps.push_back({QStringLiteral("Export to CSV..."), &dsClickExport});
    steps.push_back({QStringLiteral("the save dialog answered"), &dsAnswerSave});
    steps.push_back({QStringLiteral("the CSV written"), &dsCsvWritten});
    appendMenuChoice(steps, QStringLiteral("Drainage Reports"));
    steps.push_back({QStringLiteral("the reports shown"), &dsReportsShown});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("drainage sizing flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = dsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DRAINSIZE_MODEL", "ORIV_E2E_DRAINSIZE_OUT"))
        return 0;
    flow.logName = QStringLiteral("drainage sizing flow");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = dsSteps();
    flow.timeoutDetail = [] {
        auto* popup = QApplication::activePopupWidget();
        return QStringLiteral("undo '%1', popup '%2', active road %3")
            .arg(oriv::e2e::undoText(), popup ? popup->objectName() : QStringLiteral("none"))
            .arg(dsActiveRoad() ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    flow.start(50);
    return 0;
}
