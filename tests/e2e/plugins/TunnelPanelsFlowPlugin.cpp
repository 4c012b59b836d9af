// A plug-in for the tunnel panels end-to-end test, built only with the
// tests. In the real program it opens the shipped sample "Sample Valley"
// from its tile, selects "Canal Road" with the edit tool and chooses
// Structures > Design > Tunnel on the canvas toolbar. In the tool's bar it
// types the start station, Tab (the length takes the keyboard), a length of
// -50 (refused, said at the foot of the window with the range) and then
// 150, Return: the tunnel is made. Its panel leads to its segment; the
// segment's Component card takes a size, and its Dimensions card a wall
// thickness typed, one undo step "Edit segment" written to the segment's
// row, undone and redone. The tunnel selected again, its start grip
// clicked: the grip's bar has the keyboard, and a start typed past the
// tunnel's end is refused in words. Closed and opened again, the model
// keeps the typed wall. It writes notes ("tab to length <yes|no>", "refused
// length '<text>'", "tunnel <a> to <b> undo '<text>'", "segment panel
// '<name>'", "size <text>", "wall <file value> undo '<text>'", "wall
// undone <v>", "wall redone <v>", "grip bar keyboard <yes|no>", "refused
// start '<text>'", "reopened wall <v>") to status.txt in
// ORIV_E2E_TUNNELPANELS_OUT, then "ok <text>" or "failed <text>", and
// screenshots of the bar and the panels. ORIV_E2E_TUNNELPANELS_MODEL names
// the sample. Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eMenus.h"
#include "E2eModelFile.h"
#include "E2eRoadMenu.h"
#include "E2eSampleTile.h"
#include "E2eStack.h"
#include "E2eStructureLayout.h"
#include "E2eToolbar.h"
#include "E2eView.h"

#include <Studio/StudioMainWindow.h>

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <UIPlatform/API/Qt/LabeledLinkButtonQWidget.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRowQWidget.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

using kvon::ClassFeatureID;
using kvon::Vec3d;
using oriv::e2e::Step;

constexpr double kPanelsStart = 100.0, kPanelsLength = 150.0;

struct PanelsState {
    oriv::e2e::SceneSettled settled, settledZoomed, settledMade;
    ClassFeatureID road, tunnel;
    Vec3d start, end;
    QString file;
    std::shared_ptr<oriv::e2e::MenuChoose> menu = std::make_shared<oriv::e2e::MenuChoose>();
    bool segmentOpened = false, sizeOpened = false, gripClicked = false, startTyped = false;
};

PanelsState& panelsState()
{
    static PanelsState state;
    return state;
}

oriv::e2e::Flow& panelsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

bool panelsFail(const QString& message)
{
    panelsFlow().finish(false, message);
    return false;
}

QString panelsFile()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Db() ? QString::fromStdWString(view->Db()->FileName()) : QString();
}

qint64 panelsTunnels()
{
    return qint64(oriv::e2e::modelFileValue(panelsFile(), "SELECT count(*) FROM \"Tunnel\"").value_or(-1));
}

// The whole screen, the tool windows over the main window with it.
void panelsShot(const char* name)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(QDir(panelsFlow().out).filePath(QLatin1String(name)));
}

kvon::MiniToolBar* panelsCreatorBar()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* bar = qobject_cast<kvon::MiniToolBar*>(top);
            bar && bar->objectName() == QLatin1String("StructureCreatorMTB") && bar->isVisible()
            && bar->edits().size() == 2)
            return bar;
    return nullptr;
}

// The segment's wall thickness as its row in the file keeps it.
double panelsWallInFile()
{
    const QString definition =
        oriv::e2e::modelFileText(panelsFile(), "SELECT \"Definition\" FROM \"TunnelSegment\"").value_or(QString());
    return kvon::Dom::FromJson(definition.toStdString())["parametricValues"]["WallTh"].asDouble(NAN);
}

bool panelsFindRoad()
{
    PanelsState& s = panelsState();
    if (!oriv::e2e::activeView()->Db()->IsTessalyMode() || panelsTunnels() != 0)
        return panelsFail(QStringLiteral("the sample's terrain is not the in-house mesh, or it has a tunnel"));
    s.file = panelsFile();
    return oriv::e2e::selectRoadNamed(panelsFlow(), L"Canal Road", s.road);
}

bool panelsLookDown()
{
    PanelsState& s = panelsState();
    const auto road = oriv::e2e::activeRoadModel();
    if (!road || !road->centrelinePoint(kPanelsStart, s.start)
        || !road->centrelinePoint(kPanelsStart + kPanelsLength, s.end))
        return panelsFail(QStringLiteral("Canal Road has no points at the stations"));
    const Vec3d middle = (s.start + s.end) * 0.5;
    oriv::e2e::activeGC()->camera()->setViewPoint(
        kvon::ViewPoint(middle + Vec3d(0.0, 0.0, 260.0), middle, Vec3d(0.0, 1.0, 0.0)));
    oriv::e2e::activeView()->postUpdate();
    return true;
}

// The start typed, then Tab: the length field has the bar's keyboard and
// the station field reads the end.
bool panelsTypeStartTab()
{
    kvon::MiniToolBar* bar = panelsCreatorBar();
    if (!bar)
        return false;
    kvon::MiniToolBarEdit* station = bar->edits()[0];
    kvon::MiniToolBarEdit* length = bar->edits()[1];
    // Typed without a click: the bar took the keyboard when it showed.
    station->selectAll();
    QTest::keyClicks(station, QString::number(kPanelsStart));
    QTest::keyClick(station, Qt::Key_Tab);
    bool endLabel = false;
    for (QLabel* label : bar->findChildren<QLabel*>())
        endLabel = endLabel || label->text() == QLatin1String("End station:");
    const bool moved = bar->focusWidget() == length && length->isEnabled() && endLabel;
    panelsFlow().note(QStringLiteral("tab to length %1").arg(moved ? "yes" : "no"));
    panelsShot("creator-bar.png");
    return moved || panelsFail(QStringLiteral("Tab did not move from the start station to the length"));
}

bool panelsTypeLength(double length)
{
    kvon::MiniToolBar* bar = panelsCreatorBar();
    if (!bar)
        return panelsFail(QStringLiteral("the tool's bar went"));
    kvon::MiniToolBarEdit* edit = bar->edits()[1];
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(length));
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

bool panelsLengthRefused()
{
    const QString told = oriv::e2e::messageBarText();
    if (!told.contains(QLatin1String("is refused")))
        return false;
    panelsFlow().note(QStringLiteral("refused length '%1'").arg(told));
    panelsShot("refused-length.png");
    if (panelsTunnels() != 0 || !oriv::e2e::structureCreatorRunning())
        return panelsFail(QStringLiteral("the refused length made a tunnel or ended the tool"));
    return (told.contains(QLatin1String("A length of -50 m is refused")) && told.contains(QLatin1String("up to 400 m")))
           || panelsFail(QStringLiteral("the refusal does not say the length and its range"));
}

bool panelsTunnelMade()
{
    PanelsState& s = panelsState();
    if (panelsTunnels() != 1)
        return false;
    double start = NAN, end = NAN;
    int64_t id = -1;
    oriv::e2e::modelFileRow(panelsFile(), "SELECT \"StartStation\", \"EndStation\", \"ID\" FROM \"Tunnel\"",
                            std::nullopt, [&](sqlite3_stmt* row) {
                                start = sqlite3_column_double(row, 0);
                                end = sqlite3_column_double(row, 1);
                                id = sqlite3_column_int64(row, 2);
                            });
    s.tunnel = ClassFeatureID(oriv::e2e::activeView()->Db()->GetClassID(L"Tunnel"), id);
    panelsFlow().note(QStringLiteral("tunnel %1 to %2 undo '%3'")
                          .arg(start, 0, 'f', 3).arg(end, 0, 'f', 3).arg(oriv::e2e::undoText()));
    if (!(std::abs(start - kPanelsStart) < 0.01) || !(std::abs(end - kPanelsStart - kPanelsLength) < 0.01))
        return panelsFail(QStringLiteral("the tunnel is not from the typed start over the typed length"));
    return oriv::e2e::undoText() == QLatin1String("Undo: New tunnel")
           || panelsFail(QStringLiteral("the undo step is not \"New tunnel\""));
}

// The tunnel's panel, its segment link clicked; done once the segment's
// panel shows.
bool panelsOpenSegment()
{
    PanelsState& s = panelsState();
    if (!s.segmentOpened) {
        auto* stack = kvon::uiplatform::stack::Stack::Instance();
        for (QWidget* child : stack ? stack->getQWidget()->findChildren<QWidget*>() : QList<QWidget*>())
            if (auto* link = dynamic_cast<kvon::uiplatform::qt::LabeledLinkButtonQWidget*>(child);
                link && link->isVisible() && link->linkButton()
                && link->linkButton()->text().trimmed().startsWith(QLatin1String("Segment"))) {
                panelsFlow().note(QStringLiteral("tunnel panel '%1' length %2")
                                      .arg(oriv::e2e::stackShown(QStringLiteral("Name")),
                                           oriv::e2e::stackShown(QStringLiteral("Length (m)"))));
                panelsShot("tunnel-panel.png");
                QTest::mouseClick(link->linkButton(), Qt::LeftButton);
                s.segmentOpened = true;
            }
        return false;
    }
    // The segment's panel: its Component card's size chooser.
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    for (auto* dropdown : stack->getQWidget()->findChildren<kvon::LabeledDropdownQWidget*>())
        if (QString::fromStdString(dropdown->getTitle()) == QLatin1String("Part size")
            && dropdown->isVisibleTo(stack->getQWidget())) {
            panelsFlow().note(QStringLiteral("segment panel '%1'").arg(oriv::e2e::stackShown(QStringLiteral("Name"))));
            return true;
        }
    return false;
}

// "Box 10 m" chosen from the Component card's sizes.
bool panelsChooseSize()
{
    PanelsState& s = panelsState();
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return false;
    if (!s.sizeOpened) {
        for (auto* dropdown : column->findChildren<kvon::LabeledDropdownQWidget*>())
            if (QString::fromStdString(dropdown->getTitle()) == QLatin1String("Part size")
                && dropdown->isVisibleTo(column) && dropdown->getEditable()) {
                QTest::mouseClick(static_cast<QWidget*>(dropdown->dropdownButton()), Qt::LeftButton);
                s.sizeOpened = true;
            }
        return false;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* row : top->findChildren<kvon::DropdownRowQWidget*>())
            if (row->isVisible() && row->width() > 0)
                for (auto* label : row->findChildren<QLabel*>())
                    if (label->text() == QLatin1String("Box 10 m")) {
                        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
                        panelsFlow().note(QStringLiteral("size Box 10 m"));
                        return true;
                    }
    return false;
}

// A dimension row's title: its caption, with the unit where the card adds it.
QString panelsRow(const char* caption)
{
    const QString plain = QLatin1String(caption);
    return oriv::e2e::stackRow(plain) ? plain : plain + QStringLiteral(" (m)");
}

bool panelsTypeWall()
{
    if (oriv::e2e::undoText() != QLatin1String("Undo: Edit segment") || !oriv::e2e::stackRow(panelsRow("Wall thickness")))
        return false;
    panelsFlow().note(QStringLiteral("section %1 x %2, wall %3")
                          .arg(oriv::e2e::stackShown(panelsRow("Width")), oriv::e2e::stackShown(panelsRow("Height")),
                               oriv::e2e::stackShown(panelsRow("Wall thickness"))));
    return oriv::e2e::enterIntoRow(panelsRow("Wall thickness"), QStringLiteral("0.8"));
}

bool panelsWall(double expected, const char* note)
{
    const double wall = panelsWallInFile();
    if (!(std::abs(wall - expected) < 1e-9))
        return false;
    panelsFlow().note(QStringLiteral("%1 %2 undo '%3'").arg(QLatin1String(note)).arg(wall).arg(oriv::e2e::undoText()));
    return true;
}

// The tunnel selected again with the edit tool, its start grip clicked; the
// grip's bar is to have the keyboard.
bool panelsClickStartGrip()
{
    PanelsState& s = panelsState();
    if (!s.gripClicked) {
        oriv::e2e::activeView()->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace,
                                                                                {s.tunnel});
        const QPoint at = oriv::e2e::screenPoint(s.start);
        if (!oriv::e2e::editGripAt(at))
            return false;
        oriv::e2e::dragInView(at, at);
        s.gripClicked = true;
        return false;
    }
    // The window system gives the bar's window the keyboard in its own time.
    kvon::MiniToolBar* bar = oriv::e2e::shownMiniToolBar();
    if (!bar || QApplication::focusWidget() != bar->edits()[0])
        return false;
    panelsFlow().note(QStringLiteral("grip bar keyboard yes"));
    panelsShot("grip-bar.png");
    // Typed as the user types: into whatever has the keyboard.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("280"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    panelsState().startTyped = true;
    return true;
}

bool panelsStartRefused()
{
    const QString told = oriv::e2e::messageBarText();
    if (!told.contains(QLatin1String("Start station")))
        return false;
    panelsFlow().note(QStringLiteral("refused start '%1'").arg(told));
    double start = NAN;
    oriv::e2e::modelFileRow(panelsFile(), "SELECT \"StartStation\" FROM \"Tunnel\"", std::nullopt,
                            [&](sqlite3_stmt* row) { start = sqlite3_column_double(row, 0); });
    if (!(std::abs(start - kPanelsStart) < 0.01))
        return panelsFail(QStringLiteral("the refused start moved the tunnel"));
    return (told.contains(QLatin1String("Start station 0+280.0"))
            && told.contains(QLatin1String("before its end 0+250.0")))
           || panelsFail(QStringLiteral("the refusal does not say the start and its range"));
}

std::vector<Step> panelsSteps()
{
    oriv::e2e::Flow& flow = panelsFlow();
    PanelsState& s = panelsState();
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, QStringLiteral("Sample Valley"));
    steps.push_back({QStringLiteral("the sample drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("select Canal Road"), &panelsFindRoad});
    steps.push_back({QStringLiteral("the edit tool on the road"), [] { return oriv::e2e::editToolOnActiveRoad(panelsFlow()); }});
    steps.push_back({QStringLiteral("look down on the stretch"), &panelsLookDown});
    steps.push_back({QStringLiteral("the stretch in sight"), [&s] {
                         return !oriv::e2e::activeView()->cameraMoveRunning() && s.settledZoomed();
                     }});
    steps.push_back({QStringLiteral("choose Structures > Design > Tunnel"), [&s] {
                         s.menu->path = QStringList{QStringLiteral("Structures"), QStringLiteral("Design"),
                                                    QStringLiteral("action_Structures_AddTunnel")};
                         return s.menu->step();
                     }});
    steps.push_back({QStringLiteral("the creator tool"), [] { return oriv::e2e::structureCreatorRunning() && panelsCreatorBar(); }});
    steps.push_back({QStringLiteral("the creator's bar has the keyboard"), [] {
                         kvon::MiniToolBar* bar = panelsCreatorBar();
                         return bar && QApplication::focusWidget() == bar->edits()[0];
                     }});
    steps.push_back({QStringLiteral("type the start, Tab"), &panelsTypeStartTab});
    steps.push_back({QStringLiteral("type a length of -50"), [] { return panelsTypeLength(-50.0); }});
    steps.push_back({QStringLiteral("the length refused in words"), &panelsLengthRefused});
    steps.push_back({QStringLiteral("type a length of 150"), [] { return panelsTypeLength(kPanelsLength); }});
    steps.push_back({QStringLiteral("the new tunnel"), &panelsTunnelMade});
    steps.push_back({QStringLiteral("the new tunnel drawn"), [&s] { return s.settledMade(); }});
    steps.push_back({QStringLiteral("the tunnel's panel leads to its segment"), &panelsOpenSegment});
    steps.push_back({QStringLiteral("choose the segment's size"), &panelsChooseSize});
    steps.push_back({QStringLiteral("type the wall thickness"), &panelsTypeWall});
    steps.push_back({QStringLiteral("the typed wall in the file"), [] { return panelsWall(0.8, "wall"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Undo"));
    steps.push_back({QStringLiteral("the wall undone"), [] { return panelsWall(0.6, "wall undone"); }});
    steps.push_back(oriv::e2e::triggerStep("action_Redo"));
    steps.push_back({QStringLiteral("the wall redone"), [] { return panelsWall(0.8, "wall redone"); }});
    steps.push_back({QStringLiteral("the segment's panel laid out"), [&s] {
                         if (!s.settledMade())
                             return false;
                         panelsShot("segment-panel.png");
                         return true;
                     }});
    steps.push_back({QStringLiteral("click the tunnel's start grip"), &panelsClickStartGrip});
    steps.push_back({QStringLiteral("the start past the end refused in words"), &panelsStartRefused});
    steps.push_back({QStringLiteral("action_Project_Close"), [] { return oriv::e2e::closeModelFromLoop(); }});
    steps.push_back({QStringLiteral("no model shown"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("action_Project_Open"), [] { return oriv::e2e::triggerFromLoop("action_Project_Open"); }});
    steps.push_back({QStringLiteral("the wall after reopening"), [&s] {
                         return oriv::e2e::activeView() && panelsFile() == s.file && panelsWall(0.8, "reopened wall");
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("tunnel panels flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = panelsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_TUNNELPANELS_MODEL", "ORIV_E2E_TUNNELPANELS_OUT"))
        return 0;
    flow.logName = QStringLiteral("tunnel panels flow");
    flow.noteSteps = true;
    flow.giveUpMs = 200000;
    flow.ready = [] { return oriv::e2e::windowShown(); };
    flow.steps = panelsSteps();
    flow.timeoutDetail = [] {
        panelsShot("timed-out.png");
        if (panelsState().gripClicked && !panelsState().startTyped)
            panelsFlow().note(QStringLiteral("grip bar keyboard no"));
        QStringList links;
        if (auto* stack = kvon::uiplatform::stack::Stack::Instance())
            for (QWidget* child : stack->getQWidget()->findChildren<QWidget*>())
                if (auto* link = dynamic_cast<kvon::uiplatform::qt::LabeledLinkButtonQWidget*>(child);
                    link && link->linkButton())
                    links << link->linkButton()->text();
        return QStringLiteral("undo '%1' tip '%2' links '%3'")
            .arg(oriv::e2e::undoText(), oriv::e2e::messageBarText(), links.join(QLatin1Char('|')));
    };
    StudioMainWindow::SetOpenFileQuestion(
        [](QWidget*, const QString&, const QString&, const QString&) { return panelsState().file; });
    flow.start(50);
    return 0;
}
