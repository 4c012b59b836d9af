// A plug-in for the Application Options end-to-end test, built only with the
// tests. First run (ORIV_E2E_PREFS_PHASE=1): with a sample model open and a
// building selected, it opens Application Options through the window's
// action, sets the length unit to feet, the 3-D preset to quality and the
// inverted navigation buttons, and presses OK; the property stack then shows
// the building's height in feet (the foot mark), the navigation flags and the view's options
// follow. Second run (phase 2, a restart): the dialog shows the same choices.
// It writes status.txt in ORIV_E2E_PREFS_OUT ("value <what> <text>" lines,
// then "ok <text>" or "failed <text>") and the page screenshots page-<n>.png.

#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/PerformanceOptions.h>
#include <Framework/SelectionSet.h>
#include <Studio/Preferences/AppPreferencesDialog.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

using oriv::e2e::Step;

// The function-local static gives the steps, the helpers and the entry point one shared flow. It
// outlives the step list, so the lambdas below can keep references to it.
oriv::e2e::Flow& prefsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// One instance serves the whole run, so whatever it keeps between calls carries over from one poll
// of the "the model drawn" step to the next.
oriv::e2e::SceneSettled& prefsSettled()
{
    static oriv::e2e::SceneSettled settled;
    return settled;
}

// Ends the whole flow as failed. It returns false so that a step can write `return
// prefsFail(...)`; a plain false only means "not yet, poll again".
bool prefsFail(const QString& message)
{
    prefsFlow().finish(false, message);
    return false;
}

// The cast gives nullptr both when nothing is modal and when some other modal widget is in front.
// The steps use this to wait for the dialog to appear and, after OK or Cancel, to go away.
kvon::AppPreferencesDialog* prefsDialog()
{
    return qobject_cast<kvon::AppPreferencesDialog*>(QApplication::activeModalWidget());
}

// Shows the page titled `title` and returns it.
QWidget* prefsPage(const QString& title)
{
    // Without a dialog there is no page either, so callers need to test only the returned pointer
    // for both cases.
    kvon::AppPreferencesDialog* dialog = prefsDialog();
    QWidget* page = dialog ? dialog->findPageByTitle(title) : nullptr;
    if (page)
        dialog->showPreferencePage(page);
    return page;
}

// Opens the dialog from the event loop: its exec() must not run inside a step.
bool prefsOpen()
{
    QAction* action = oriv::e2e::action("action_App_Preferences");
    if (!action || !action->isEnabled())
        return false;
    // The action is also the timer's context object, so the queued call is dropped if the action
    // is destroyed first. The step is done as soon as the call is queued; the following "the
    // dialog" step waits for the window itself.
    QTimer::singleShot(0, action, [action] { action->trigger(); });
    return true;
}

// Returns false while the dialog is not in front, so the step is polled again. That the dialog
// really closed is left to the separate "closed" step.
bool prefsPress(QDialogButtonBox::StandardButton which)
{
    kvon::AppPreferencesDialog* dialog = prefsDialog();
    if (!dialog)
        return false;
    // The button is found by its standard role and not by its label, so the lookup does not depend
    // on the program's language.
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
    return true;
}

// The stack's text row of the attribute `title`, with its unit.
QString prefsStackText(const QString& title)
{
    // A missing stack, widget or row gives an empty string, which the callers read as "not shown
    // yet" and poll again.
    kvon::uiplatform::stack::Stack* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return QString();
    for (QWidget* child : column->findChildren<QWidget*>())
        if (auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child))
            if (row->titleLabel()->text().remove(QLatin1Char(' ')).compare(title, Qt::CaseInsensitive) == 0) {
                // A display override replaces the editor's own text on screen, so it is asked
                // first and text() serves only when there is none.
                const auto* edit = row->valueEditor();
                QString shown = edit->getDisplayTextOverride();
                if (shown.isEmpty())
                    shown = edit->text();
                // The number and the unit label are joined by one blank: "12.5" and "m" give "12.5
                // m". Trimming drops that blank when the unit is empty. The check for feet later
                // relies on this form.
                return QStringLiteral("%1 %2").arg(shown, row->postfixLabel()->text()).trimmed();
            }
    return QString();
}

// Takes the first building in table order that has a height. Rows with a null Height are passed
// over because the later steps wait for that row's text in the property stack. A model with no
// such building ends the flow at once, since polling again could not help.
bool prefsSelectBuilding()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::DatabaseTable rows(view->Db(), L"Building");
    if (!rows.querySequential())
        return prefsFail(QStringLiteral("no buildings"));
    while (rows.readNext()) {
        if (rows.get(L"Height").IsNull())
            continue;
        const kvon::ClassID buildings = view->Db()->GetClassID(L"Building");
        // Replace drops whatever was selected before, so the stack describes this one building.
        view->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace,
                                                             {kvon::ClassFeatureID(buildings, rows.getID())});
        return true;
    }
    return prefsFail(QStringLiteral("no building with a height"));
}

// What the three pages show, as "value" lines.
bool prefsNoteChoices(const QString& when)
{
    oriv::e2e::Flow& flow = prefsFlow();
    // All three pages are fetched before the first note. A poll that finds one of them missing
    // therefore writes nothing, and the retry cannot leave duplicate lines.
    QWidget* units = prefsPage(QStringLiteral("Unit Configuration"));
    QWidget* graphics = prefsPage(QStringLiteral("3D Graphics"));
    QWidget* navigation = prefsPage(QStringLiteral("Navigation"));
    if (!units || !graphics || !navigation)
        return false;
    // The item's data is noted instead of its visible text. If the first run's choice was kept,
    // the line reads "value restart-length Foot".
    flow.note(QStringLiteral("value %1-length %2")
                  .arg(when, units->findChild<QComboBox*>(QStringLiteral("uomComboBox"))->currentData().toString()));
    flow.note(QStringLiteral("value %1-preset %2")
                  .arg(when).arg(graphics->findChild<QComboBox*>(QStringLiteral("comboPreset"))->currentIndex()));
    flow.note(QStringLiteral("value %1-invert %2")
                  .arg(when).arg(navigation->findChild<QCheckBox*>(QStringLiteral("invertButtons"))->isChecked()));
    return true;
}

// Walks the dialog's page list row by row. grab() renders the widget itself, so no wait for a
// repaint is needed between pages. The file number is the list row, starting with page-0.png.
bool prefsShootPages()
{
    kvon::AppPreferencesDialog* dialog = prefsDialog();
    if (!dialog)
        return false;
    auto* list = dialog->findChild<QListWidget*>();
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentRow(i);
        dialog->grab().save(QDir(prefsFlow().out).filePath(QStringLiteral("page-%1.png").arg(i)));
    }
    // Goes back to the first page, so the steps that follow do not start from whichever page came
    // last.
    list->setCurrentRow(0);
    return true;
}

// Only builds the list; the lambdas run later, in this order. The height is noted before the
// dialog opens so that there is a value to set against the one in feet, and all choices are made
// in one dialog session that a single OK commits.
std::vector<Step> prefsFirstRun()
{
    oriv::e2e::Flow& flow = prefsFlow();
    std::vector<Step> steps;
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    // The first pair of parentheses fetches the shared object, the second asks it whether the
    // scene is still.
    steps.push_back({QStringLiteral("the model drawn"), [] { return prefsSettled()(); }});
    steps.push_back({QStringLiteral("a building selected"), &prefsSelectBuilding});
    steps.push_back({QStringLiteral("its height in metres"), [&flow] {
                         const QString height = prefsStackText(QStringLiteral("Height"));
                         // The stack fills some time after the selection, so an empty text means
                         // another poll. The note and the preset change below happen once, in the
                         // poll that succeeds.
                         if (height.isEmpty())
                             return false;
                         flow.note(QStringLiteral("value before-height %1").arg(height));
                         // As if the user had chosen speed earlier (Ctrl+P).
                         kvon::PerformanceOptions::SetCurrentPreset(0);
                         return true;
                     }});
    steps.push_back({QStringLiteral("action_App_Preferences"), &prefsOpen});
    steps.push_back({QStringLiteral("the dialog"), [] { return prefsDialog() != nullptr; }});
    steps.push_back({QStringLiteral("pages shot"), &prefsShootPages});
    steps.push_back({QStringLiteral("languages"), [&flow] {
                         QWidget* page = prefsPage(QStringLiteral("General"));
                         auto* combo = page ? page->findChild<QComboBox*>(QStringLiteral("comboBoxLang")) : nullptr;
                         if (!combo)
                             return false;
                         QStringList offered;
                         for (int i = 0; i < combo->count(); ++i)
                             offered << combo->itemText(i) + '=' + combo->itemData(i).toString();
                         // Each entry is written as text=data and the entries are joined by
                         // commas, so two items A with data a and B with data b give "A=a,B=b".
                         flow.note(QStringLiteral("value languages %1").arg(offered.join(',')));
                         return true;
                     }});
    steps.push_back({QStringLiteral("feet"), [] {
                         QWidget* page = prefsPage(QStringLiteral("Unit Configuration"));
                         // Feet are imperial units.
                         auto* culture =
                             page ? page->findChild<QComboBox*>(QStringLiteral("unitCultureComboBox")) : nullptr;
                         // findData() searches the items' data, so the position in the list does
                         // not matter; it gives -1 when the value is absent.
                         if (!culture || culture->findData(1) < 0)
                             return false;
                         // The unit system is switched before "Foot" is looked up, so the search
                         // runs on the length units as they are offered under imperial units.
                         culture->setCurrentIndex(culture->findData(1));
                         auto* combo = page->findChild<QComboBox*>(QStringLiteral("uomComboBox"));
                         const int feet = combo ? combo->findData(QStringLiteral("Foot")) : -1;
                         // A missing combo box also ends up here, because feet is then -1. By now
                         // the unit system has been set, so this is a final failure and not a
                         // reason to poll again.
                         if (feet < 0)
                             return prefsFail(QStringLiteral("the length units offer no feet"));
                         combo->setCurrentIndex(feet);
                         return true;
                     }});
    steps.push_back({QStringLiteral("quality"), [] {
                         QWidget* page = prefsPage(QStringLiteral("3D Graphics"));
                         auto* combo = page ? page->findChild<QComboBox*>(QStringLiteral("comboPreset")) : nullptr;
                         if (!combo)
                             return false;
                         // Preset 0 was set before the dialog opened, so choosing index 1 is a
                         // real change that OK has to carry through.
                         combo->setCurrentIndex(1);
                         return true;
                     }});
    steps.push_back({QStringLiteral("inverted buttons"), [] {
                         QWidget* page = prefsPage(QStringLiteral("Navigation"));
                         auto* box = page ? page->findChild<QCheckBox*>(QStringLiteral("invertButtons")) : nullptr;
                         if (!box)
                             return false;
                         // click() toggles the box and emits its signals as a user's click does.
                         // It switches the inversion on only if the box starts unchecked, and the
                         // step must succeed just once, since a second click would take it back.
                         box->click();
                         return true;
                     }});
    steps.push_back({QStringLiteral("OK"), [] { return prefsPress(QDialogButtonBox::Ok); }});
    steps.push_back({QStringLiteral("closed"), [] { return prefsDialog() == nullptr; }});
    steps.push_back({QStringLiteral("its height in feet"), [&flow] {
                         // The stack is refreshed after OK, so the old text in metres may still be
                         // there for some polls. A text such as "41 '" ends the wait; the blank
                         // before the mark comes from prefsStackText().
                         const QString height = prefsStackText(QStringLiteral("Height"));
                         // Feet read with the foot mark.
                         if (!height.endsWith(QStringLiteral(" '")))
                             return false;
                         flow.note(QStringLiteral("value after-height %1").arg(height));
                         const kvon::KvonApplication* app = kvon::KvonApplication::Instance();
                         // The flags, the preset and the view's detail are written down without
                         // being judged here. They are read only after the height has changed its
                         // unit, when the dialog's choices have reached the stack.
                         flow.note(QStringLiteral("value after-navflags %1").arg(app->NavigationFlags()));
                         flow.note(QStringLiteral("value after-preset %1").arg(kvon::PerformanceOptions::GetCurrentPreset()));
                         flow.note(QStringLiteral("value after-viewlod %1")
                                       .arg(oriv::e2e::activeGC()->getVisOptions().lodQuality, 0, 'g', 6));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("preferences set")));
    return steps;
}

// Opens no model: the choices are read from the dialog alone, right after the restart. It leaves
// with Cancel, so reading them does not commit anything again.
std::vector<Step> prefsSecondRun()
{
    oriv::e2e::Flow& flow = prefsFlow();
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("the window"), [] { return oriv::e2e::windowShown(); }});
    steps.push_back({QStringLiteral("action_App_Preferences"), &prefsOpen});
    steps.push_back({QStringLiteral("the dialog"), [] { return prefsDialog() != nullptr; }});
    steps.push_back({QStringLiteral("the choices"), [] { return prefsNoteChoices(QStringLiteral("restart")); }});
    steps.push_back({QStringLiteral("Cancel"), [] { return prefsPress(QDialogButtonBox::Cancel); }});
    steps.push_back({QStringLiteral("closed"), [] { return prefsDialog() == nullptr; }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("preferences read back")));
    return steps;
}

} // namespace

// When beginAtLoad() says no, it returns before anything is set up, and the program runs on
// without a flow.
extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = prefsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PREFS_MODEL", "ORIV_E2E_PREFS_OUT"))
        return 0;
    flow.logName = QStringLiteral("preferences flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    // Only the exact value "2" selects the second run; an unset or different value gives the first
    // one.
    flow.steps = qgetenv("ORIV_E2E_PREFS_PHASE") == "2" ? prefsSecondRun() : prefsFirstRun();
    // Evaluated when the flow gives up waiting. The title of the modal window in front and the
    // height shown tell which of the waits was stuck.
    flow.timeoutDetail = [] {
        return QStringLiteral("modal '%1', height '%2'")
            .arg(QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle() : QString(),
                 prefsStackText(QStringLiteral("Height")));
    };
    // The lambda holds its own copy of the path. It answers in place of the file dialog, so
    // triggering action_Project_Open in the first run does not wait for a user.
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    // Comes last because the steps, the ready test and the file answer must be in place before the
    // flow begins to poll.
    flow.start(50);
    return 0;
}
