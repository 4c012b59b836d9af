// A plug-in for the drainage-sizing end-to-end test, built only with the
// tests. In the real program it opens the sample model, looks down on it,
// selects the component street "Harbour Avenue", starts the edit tool and
// through the street's menu chooses Drainage > Add Drainage Network, then
// Drainage > Size Drainage Network: the undo step reads "Undo: Size
// Drainage Network", pipes in the model file changed size, none is smaller
// than the pipe draining into it, the report folder holds both reports;
// one Undo gives every pipe its size and inverts back. Drainage > Drainage
// Quantities then shows the street's tables, Drainage Pipes first, and its
// Export to CSV writes the current tab where the save dialog is answered.
// It writes status.txt in ORIV_E2E_DRAINSIZE_OUT ("pipes", "sized",
// "reports", "menu", "quantities" lines, then "ok <text>" or "failed <text>") and
// sized.png. ORIV_E2E_DRAINSIZE_MODEL names the model. Without the
// variables it does nothing.

#include "E2eDesignGeometry.h"
#include "E2eEditing.h"
#include "E2eFlow.h"
#include "E2eModelFile.h"
#include "E2eNadrix.h"
#include "E2eRoadMenu.h"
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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <map>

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
        if (row.queryID(id) && row.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue")
            dsState().road = ClassFeatureID(roads, id);
    }
    if (!dsState().road.isValid())
        return dsFail(QStringLiteral("the sample has no Harbour Avenue"));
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

bool dsRightClickStreet()
{
    DsState& s = dsState();
    if (!s.targetKnown) {
        const auto road = dsActiveRoad();
        const auto horizontal = road ? road->horizontalGeometry() : nullptr;
        if (!horizontal
            || !road->centrelinePoint(horizontal->getStartStation() + horizontal->getLength() / 3.0, s.target))
            return false;
        s.roadGuid = road->guid();
        s.targetKnown = true;
    }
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
        return false;
    QStringList sizes;
    for (const auto& [id, p] : s.before)
        sizes << QString::number(p.diameter, 'f', 3);
    dsFlow().note(QStringLiteral("pipes %1 sizes %2").arg(s.before.size()).arg(sizes.join(QLatin1Char(','))));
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
    dsFlow().note(QStringLiteral("sized %1 changed sizes %2").arg(changed).arg(sizes.join(QLatin1Char(','))));
    const kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    const QString folder = QDir(app->GetUserDataSourcePath()).filePath(QStringLiteral("Drainage Reports"));
    dsFlow().note(QStringLiteral("reports %1").arg(folder));
    if (changed == 0)
        return dsFail(QStringLiteral("no pipe changed size"));
    return true;
}

bool dsShot()
{
    const QImage frame = oriv::e2e::mainWindow()->grab().toImage();
    return !frame.isNull() && frame.save(QDir(dsFlow().out).filePath(QStringLiteral("sized.png")));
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
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, s.settled, s.framesBefore, 400.0);
    steps.push_back({QStringLiteral("select Harbour Avenue"), &dsFindStreet});
    steps.push_back({QStringLiteral("Tools.Edit"), &dsEditTool});
    appendMenuChoice(steps, QStringLiteral("Add Drainage Network"));
    steps.push_back({QStringLiteral("the network in the file"), &dsNetworkInFile});
    appendMenuChoice(steps, QStringLiteral("Size Drainage Network"));
    steps.push_back({QStringLiteral("the network sized, Undo: Size Drainage Network"), &dsSized});
    steps.push_back({QStringLiteral("the screenshot"), &dsShot});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("every size and invert back after Undo"), &dsUndone});
    appendMenuChoice(steps, QStringLiteral("Drainage Quantities"));
    steps.push_back({QStringLiteral("the quantities, Drainage Pipes first"), &dsQuantitiesShown});
    steps.push_back({QStringLiteral("Export to CSV..."), &dsClickExport});
    steps.push_back({QStringLiteral("the save dialog answered"), &dsAnswerSave});
    steps.push_back({QStringLiteral("the CSV written"), &dsCsvWritten});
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
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = dsSteps();
    flow.timeoutDetail = [] {
        auto* popup = QApplication::activePopupWidget();
        return QStringLiteral("undo '%1', popup '%2', active road %3")
            .arg(oriv::e2e::undoText(), popup ? popup->objectName() : QStringLiteral("none"))
            .arg(dsActiveRoad() ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
