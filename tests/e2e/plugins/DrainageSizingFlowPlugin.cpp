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

#include "E2eDrainageSizing.h"
#include "E2eModelFile.h"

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
using oriv::e2e::appendMenuChoice;
using oriv::e2e::dsActiveRoad;
using oriv::e2e::DsPipe;
using oriv::e2e::DsState;
using oriv::e2e::dsDrawnSettled;
using oriv::e2e::dsFail;
using oriv::e2e::dsLookAtStreet;
using oriv::e2e::dsLookDownAt;
using oriv::e2e::dsPipes;
using oriv::e2e::dsState;
using oriv::e2e::Step;

oriv::e2e::Flow& dsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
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
    std::vector<Step> steps;
    oriv::e2e::appendSizingSetUp(steps, {{QStringLiteral("look down on the outfall pipe"), &dsLookAtOutfallPipe},
                                         {QStringLiteral("the outfall pipe's width"), &dsWidthBefore}});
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
    dsState().flow = &flow;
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
