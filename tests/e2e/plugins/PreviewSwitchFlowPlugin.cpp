// A plug-in for the preview-switch end-to-end test, built only with the
// tests. In the real program it opens the sample model, goes to the home
// screen with the canvas toolbar's home button, finds the "Land Areas &
// Grading Behaviors" switch of the overview's Preview section (on: the
// script stored the choice) and clicks it off, as the user does: the open
// model closes, since what it showed was read with the preview on.
// It writes status.txt in ORIV_E2E_PREVIEW_OUT ("switch", "closed" lines,
// then "ok <text>" or "failed <text>"). ORIV_E2E_PREVIEW_MODEL names the
// model. Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eToolbar.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <UIPlatform/API/Qt/LabeledToggleButtonQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QPushButton>
#include <QTest>

namespace {

using kvon::uiplatform::qt::LabeledToggleButtonQWidget;
using oriv::e2e::Step;

oriv::e2e::Flow& previewFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// The shown switch of the built-in preview.
LabeledToggleButtonQWidget* previewSwitch()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    if (!window)
        return nullptr;
    for (auto* toggle : window->findChildren<LabeledToggleButtonQWidget*>())
        if (toggle->isVisible() && toggle->titleLabel()
            && toggle->titleLabel()->text() == QStringLiteral("Land Areas & Grading Behaviors"))
            return toggle;
    return nullptr;
}

std::vector<Step> previewSteps()
{
    oriv::e2e::Flow& flow = previewFlow();
    std::vector<Step> steps;
    steps.push_back(flow.openModelStep());
    steps.push_back({QStringLiteral("the model shown"), [] { return oriv::e2e::modelShown(previewFlow().model); }});
    steps.push_back({QStringLiteral("the home button"), [] {
                         QToolButton* home = oriv::e2e::canvasToolbarButton(
                             oriv::e2e::canvasToolbar(oriv::e2e::mainWindow()), QStringLiteral("home"));
                         if (!home || !home->isEnabled())
                             return false;
                         QTest::mouseClick(home, Qt::LeftButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the preview switch on the home screen"), [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         LabeledToggleButtonQWidget* toggle = previewSwitch();
                         if (!window || !window->HomeScreenActive() || !toggle)
                             return false;
                         const bool open = kvon::KvonApplication::Instance()->ActiveDocument() != nullptr;
                         previewFlow().note(QStringLiteral("switch %1, model %2")
                                                .arg(toggle->toggleButton()->isChecked() ? "on" : "off",
                                                     open ? "open" : "closed"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("click the switch off"), [] {
                         LabeledToggleButtonQWidget* toggle = previewSwitch();
                         if (!toggle)
                             return false;
                         QTest::mouseClick(toggle->toggleButton(), Qt::LeftButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the model closed"), [] {
                         LabeledToggleButtonQWidget* toggle = previewSwitch();
                         if (kvon::KvonApplication::Instance()->ActiveDocument() || !oriv::e2e::noModelShown()
                             || !toggle)
                             return false;
                         previewFlow().note(QStringLiteral("closed, switch %1, home %2")
                                                .arg(toggle->toggleButton()->isChecked() ? "on" : "off",
                                                     oriv::e2e::mainWindow()->HomeScreenActive() ? "shown" : "hidden"));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("preview switch flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = previewFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PREVIEW_MODEL", "ORIV_E2E_PREVIEW_OUT"))
        return 0;
    flow.logName = QStringLiteral("preview switch flow");
    flow.noteSteps = true;
    flow.ready = &oriv::e2e::windowShown;
    flow.steps = previewSteps();
    flow.start(50);
    return 0;
}
