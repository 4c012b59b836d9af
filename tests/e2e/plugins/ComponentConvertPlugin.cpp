// A plug-in for the component-road conversion end-to-end test, built only
// with the tests. In the real program, on the sample model as it opens:
// - starts the palette's design road tool and picks the road's street style
//   with the creation panel's Type picker (its style dialog, OK);
// - draws the road (three clicks, Return): one constrained definition more,
//   its road row in the chosen style;
// - right-clicks the road: the menu offers "Convert to Component Road",
//   which opens the convert panel; the panel's assembly link opens the
//   content browser beside the docked stack (not under it), where the
//   assembly is clicked; "Convert" stores the road's components as one undo
//   step "Convert to component road", and one Undo takes them back.
// It writes status.txt in ORIV_E2E_CONVERT_OUT ("style ...", "road ...",
// "menu ...", "browser ...", "components ..." lines, then "ok <text>" or
// "failed <text>") and converted.png.

#include "E2eDesignGeometry.h"
#include "E2eDrawTool.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include "E2eModelFile.h"

#include <Framework/KvonDocument.h>
#include <Studio/CanvasUI/DrawToolManager.h>
#include <Studio/CanvasUI/HUDContentBrowserPanel.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& convertFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

const char* const kConvertStreetStyle = "Street/Concrete";
const char* const kConvertAssembly = "Component/Two Lane Urban";

struct ConvertState {
    oriv::e2e::SceneSettled settled;
    qint64 definitionsBefore = -1;
    int64_t definition = -1;
    QPoint onRoad;
};

ConvertState& convertState()
{
    static ConvertState state;
    return state;
}

bool convertFail(const QString& message)
{
    convertFlow().finish(false, message);
    return false;
}

qint64 convertDefinitions()
{
    // A model without design roads may have no table for them yet.
    return qint64(
        oriv::e2e::modelFileValue(convertFlow().model, "SELECT count(*) FROM \"ConstrainedDefinition\"").value_or(0));
}

// The stored lanes of the definition's components (none before conversion).
qint64 convertStoredLanes(int64_t definition)
{
    return qint64(oriv::e2e::modelFileValue(
                      convertFlow().model,
                      "SELECT count(*) FROM \"ConstrainedDefinition\" AS d, "
                      "json_each(json_extract(d.\"DesignGeometry\", '$.ComponentModel.Zones[0].References')) AS r "
                      "WHERE d.\"ID\" = ? AND json_extract(r.value, '$.definition') = 'ComponentDefinition/Lane'",
                      definition)
                      .value_or(-1));
}

QPoint convertAt(double fx, double fy)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return QPoint(int(fx * view->width()), int(fy * view->height()));
}

// The palette entry of the design road tool, as the Roads menu starts it.
bool convertStartRoadTool()
{
    auto* view = dynamic_cast<StudioView*>(oriv::e2e::activeView());
    kvon::DrawToolManager* manager = view ? view->DrawToolMan() : nullptr;
    if (!manager)
        return false;
    for (const kvon::DrawToolManager::ToolEntry& entry : manager->entries()) {
        const std::string name = entry.command ? entry.command->getName() : std::string();
        if (!QString::fromStdString(name).endsWith(QLatin1String(".Design Roads")))
            continue;
        if (!entry.command->isEnabled())
            return false; // the window's refresh enables it
        oriv::e2e::focusView();
        entry.command->trigger();
        kvon::Tool* tool = view->GetToolManager() ? view->GetToolManager()->CurrentTool() : nullptr;
        return qobject_cast<kvon::DrawToolBase*>(tool) ? true
                                                       : convertFail(QStringLiteral("Design Roads started no road tool"));
    }
    return convertFail(QStringLiteral("no Design Roads tool in the palette"));
}

// The Type row's picker button, clicked from the event loop: its style
// dialog is modal.
bool convertOpenTypePicker()
{
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return false;
    for (QWidget* child : column->findChildren<QWidget*>()) {
        auto* row = dynamic_cast<kvon::LinkImageQWidget*>(child);
        auto* button = row && row->isVisibleTo(column) ? row->findChild<QPushButton*>(QStringLiteral("m_pushButtonLeft"))
                                                       : nullptr;
        if (!button || !button->isVisible())
            continue;
        const QPointer<QPushButton> guarded(button);
        QTimer::singleShot(0, button, [guarded] {
            if (guarded)
                QTest::mouseClick(guarded, Qt::LeftButton);
        });
        return true;
    }
    return false;
}

bool convertChooseStreetStyle()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    auto* list = dialog ? dialog->findChild<QListWidget*>() : nullptr;
    if (!list)
        return false;
    const QList<QListWidgetItem*> found = list->findItems(QLatin1String(kConvertStreetStyle), Qt::MatchExactly);
    if (found.isEmpty())
        return convertFail(QStringLiteral("the Type picker does not offer %1").arg(QLatin1String(kConvertStreetStyle)));
    const QRect item = list->visualItemRect(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
            ok = button;
    if (!ok || !ok->isEnabled())
        return convertFail(QStringLiteral("the style dialog's OK cannot be pressed"));
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

bool convertTypeShown()
{
    kvon::DrawToolBase* tool = qobject_cast<kvon::DrawToolBase*>(oriv::e2e::activeView()->GetToolManager()->CurrentTool());
    if (QApplication::activeModalWidget() || !tool || tool->DrawStyle() != QString::fromLatin1(kConvertStreetStyle).toStdWString())
        return false;
    convertFlow().note(QStringLiteral("style %1").arg(QLatin1String(kConvertStreetStyle)));
    return true;
}

bool convertDrawRoad()
{
    ConvertState& s = convertState();
    s.definitionsBefore = convertDefinitions();
    const QPoint first = convertAt(0.25, 0.70), second = convertAt(0.45, 0.40), third = convertAt(0.65, 0.70);
    // A third of the way along the first tangent lies on the road, clear of its curve.
    s.onRoad = first + (second - first) / 3;
    oriv::e2e::focusView();
    oriv::e2e::clickShape({first, second, third});
    return true;
}

bool convertRoadStored()
{
    ConvertState& s = convertState();
    if (convertDefinitions() != s.definitionsBefore + 1 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    s.definition = int64_t(
        oriv::e2e::modelFileValue(convertFlow().model, "SELECT max(\"ID\") FROM \"ConstrainedDefinition\"").value_or(-1));
    const std::optional<double> styled = oriv::e2e::modelFileValue(
        convertFlow().model,
        "SELECT count(*) FROM \"ConstrainedDefinition\" AS d, \"Road\" AS r ON r.\"ParentGuid\" = d.\"Guid\" "
        "WHERE d.\"ID\" = ? AND r.\"ManualStyle\" = 'Street/Concrete'",
        s.definition);
    if (!styled || *styled < 1)
        return convertFail(QStringLiteral("the drawn road is not in the chosen street style"));
    if (convertStoredLanes(s.definition) != 0)
        return convertFail(QStringLiteral("the drawn road has components before it was converted"));
    convertFlow().note(QStringLiteral("road drawn %1").arg(s.definition));
    return true;
}

// A right-click on the road, from the event loop: the menu runs its own loop.
bool convertRightClickRoad()
{
    if (!oriv::e2e::designEditGizmo())
        return false; // the edit gizmo of the new road comes with a later tick
    const QPoint at = convertState().onRoad;
    QTimer::singleShot(0, oriv::e2e::activeView(), [at] {
        oriv::e2e::sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        oriv::e2e::sendMouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    });
    return true;
}

bool convertChooseMenuEntry()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction* convert = menu->findChild<QAction*>(QStringLiteral("kConvertToComponentRoad"));
    if (!convert || !convert->isVisible() || !convert->isEnabled()) {
        menu->close();
        return convertFail(QStringLiteral("the road's menu offers no Convert to Component Road"));
    }
    convertFlow().note(QStringLiteral("menu %1").arg(convert->text()));
    const QRect item = menu->actionGeometry(convert);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, item.center());
    return true;
}

// The visible button of a top-level panel whose text is `text`.
QAbstractButton* convertButton(const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().trimmed() == text)
                return button;
    return nullptr;
}

kvon::HUDContentBrowserPanel* convertBrowser()
{
    QWidget* view = oriv::e2e::activeView();
    for (auto* browser : view ? view->findChildren<kvon::HUDContentBrowserPanel*>() : QList<kvon::HUDContentBrowserPanel*>())
        if (browser->isVisible())
            return browser;
    return nullptr;
}

// The panel's assembly link: the content browser slides in beside the docked stack.
bool convertOpenBrowser()
{
    if (!convertButton(QStringLiteral("Convert")))
        return false; // the panel opens once the tool runs
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().trimmed().startsWith(QLatin1String("Choose"))) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
    return convertFail(QStringLiteral("the convert panel has no assembly link"));
}

bool convertPickAssembly()
{
    kvon::HUDContentBrowserPanel* browser = convertBrowser();
    QListWidget* list = browser ? browser->styleList() : nullptr;
    if (!list || list->count() == 0)
        return false;
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    const QRect shown(browser->mapToGlobal(QPoint(0, 0)), browser->size());
    const QRect docked = column && column->isVisible() ? QRect(column->mapToGlobal(QPoint(0, 0)), column->size()) : QRect();
    convertFlow().note(QStringLiteral("browser at %1,%2 %3x%4, stack from x %5")
                           .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                           .arg(docked.isNull() ? -1 : docked.x()));
    // Still sliding in, the browser may have no height yet: its columns count.
    if (!docked.isNull() && shown.right() >= docked.left())
        return convertFail(QStringLiteral("the content browser opens under the docked stack"));
    const QList<QListWidgetItem*> found = list->findItems(QLatin1String(kConvertAssembly), Qt::MatchExactly);
    if (found.isEmpty())
        return convertFail(QStringLiteral("the content browser does not offer %1").arg(QLatin1String(kConvertAssembly)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.front()).center());
    return true;
}

bool convertPressConvert()
{
    QAbstractButton* convert = convertButton(QStringLiteral("Convert"));
    if (!convert)
        return convertFail(QStringLiteral("the convert panel went away"));
    QTest::mouseClick(convert, Qt::LeftButton);
    return true;
}

bool convertStored()
{
    ConvertState& s = convertState();
    const qint64 lanes = convertStoredLanes(s.definition);
    if (lanes <= 0 || oriv::e2e::undoText() != QLatin1String("Undo: Convert to component road"))
        return false;
    convertFlow().note(QStringLiteral("components stored, lanes %1").arg(lanes));
    kvon::KvonView* view = oriv::e2e::activeView();
    const QImage shot = oriv::e2e::screenFrame(*view);
    if (shot.isNull() || !shot.save(QDir(convertFlow().out).filePath(QStringLiteral("converted.png"))))
        return convertFail(QStringLiteral("no screenshot of the converted road"));
    return true;
}

bool convertUndone()
{
    ConvertState& s = convertState();
    if (convertStoredLanes(s.definition) != 0 || oriv::e2e::undoText() != QLatin1String("Undo: New feature"))
        return false;
    convertFlow().note(QStringLiteral("components undone"));
    return true;
}

std::vector<Step> convertSteps()
{
    oriv::e2e::Flow& flow = convertFlow();
    ConvertState& s = convertState();
    std::vector<Step> steps;
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [&s] { return s.settled(); }});
    steps.push_back({QStringLiteral("Design Roads"), &convertStartRoadTool});
    steps.push_back({QStringLiteral("the Type picker"), &convertOpenTypePicker});
    steps.push_back({QStringLiteral("the street style chosen, OK"), &convertChooseStreetStyle});
    steps.push_back({QStringLiteral("the tool's style"), &convertTypeShown});
    steps.push_back({QStringLiteral("three clicks and Return"), &convertDrawRoad});
    steps.push_back({QStringLiteral("the road stored in its style"), &convertRoadStored});
    steps.push_back({QStringLiteral("a right-click on the road"), &convertRightClickRoad});
    steps.push_back({QStringLiteral("Convert to Component Road"), &convertChooseMenuEntry});
    steps.push_back({QStringLiteral("the panel's assembly link"), &convertOpenBrowser});
    steps.push_back({QStringLiteral("the assembly clicked in the content browser"), &convertPickAssembly});
    steps.push_back({QStringLiteral("Convert"), &convertPressConvert});
    steps.push_back({QStringLiteral("the components stored, one undo step"), &convertStored});
    steps.push_back({QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the components undone"), &convertUndone});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("convert flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = convertFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_CONVERT_MODEL", "ORIV_E2E_CONVERT_OUT"))
        return 0;
    flow.logName = QStringLiteral("convert flow");
    flow.noteSteps = true;
    flow.giveUpMs = 160000;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = convertSteps();
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* popup = QApplication::activePopupWidget();
        return QStringLiteral("undo '%1', modal %2, popup %3")
            .arg(oriv::e2e::undoText(), modal ? modal->metaObject()->className() : "none",
                 popup ? popup->metaObject()->className() : "none");
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
