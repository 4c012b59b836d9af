// A plug-in for the rainfall end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. On a first
// start of the real program it opens the shipped sample named by
// ORIV_E2E_RAINFALL_MODEL with its tile's Open button, chooses Drainage >
// Design > Rainfall... with the mouse, and in the dialog: clicks New, types
// a name and a bad equation (its message is noted), then a good one and
// the values of its parameters, ticks the model's default and clicks Save.
// It closes the dialog and the model, opens the model again and the dialog
// once more. Before the new rainfall it double-clicks a value of the
// built-in curve, closes the dialog, finds "Harbour Avenue Inlet 1" with the
// search over the view and notes its panel's time of concentration and
// rainfall intensity. It writes status.txt in ORIV_E2E_RAINFALL_OUT, fields
// separated by tabs:
//   "model <file>": the user's copy of the sample;
//   "item <stage> <text>" for each entry of the dialog's list, the stage
//   "opened", "saved" or "reopened";
//   "message <stage> <text>" for the dialog's message ("builtin", "bad",
//   "good", "saved");
//   "readonly <text>": the built-in curve's read-only line;
//   "design <stage> <text>": the design return period shown ("opened",
//   "saved");
//   "inlet <time of concentration> <intensity>": the inlet's panel;
//   "columns <labels>" once the equation is taken;
//   "undo <text>": the Undo action's text once the dialog closed;
//   "shown <name> <equation>": what the reopened dialog shows;
// then "ok <text>" or "failed <text>". Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eMenus.h"
#include "E2eSampleTile.h"
#include "E2eSearch.h"
#include "E2eStack.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Data/Database.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using oriv::e2e::Step;

const char kRainfallName[] = "Harbour Storm";

oriv::e2e::Flow& rainfallFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

QDialog* rainfallDialog()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("RainfallDialog") ? dialog
                                                                                                     : nullptr;
}

template <typename T>
T* rainfallWidget(const char* name)
{
    QDialog* dialog = rainfallDialog();
    T* widget = dialog ? dialog->findChild<T*>(QLatin1String(name)) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

// A click of the user on a widget of the dialog (at its centre, or at
// `at`), from the event loop: Save has the model record an undo step.
bool rainfallClick(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    if (!widget || !widget->isEnabled())
        return false;
    const QPointer<QWidget> guarded(widget);
    if (at.x() < 0)
        at = widget->rect().center();
    QTimer::singleShot(0, [guarded, at] {
        if (guarded) {
            QTest::mouseMove(guarded, at);
            QTest::mouseClick(guarded, Qt::LeftButton, Qt::NoModifier, at);
        }
    });
    return true;
}

// The field clicked, emptied and typed into, as the user does.
bool rainfallType(const char* field, const QString& text, bool enter)
{
    auto* edit = rainfallWidget<QLineEdit>(field);
    if (!edit || edit->isReadOnly())
        return false;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

void rainfallNoteList(const QString& stage)
{
    if (auto* list = rainfallWidget<QListWidget>("rainfallList"))
        for (int i = 0; i < list->count(); ++i)
            rainfallFlow().note(QStringLiteral("item\t%1\t%2").arg(stage, list->item(i)->text()));
}

bool rainfallNoteMessage(const QString& stage)
{
    auto* message = rainfallWidget<QLabel>("rainfallMessage");
    if (!message && stage != QLatin1String("good"))
        return false;
    rainfallFlow().note(QStringLiteral("message\t%1\t%2").arg(stage, message ? message->text() : QString()));
    return true;
}

// A value typed into the cell (row, column) of the values table: a double
// click opens its editor, the text replaces what it shows, Return keeps it.
struct RainfallCell {
    int row;
    int column;
    QString text;
    bool opened = false;

    bool step()
    {
        auto* table = rainfallWidget<QTableWidget>("rainfallValues");
        if (!table || row >= table->rowCount() || column >= table->columnCount())
            return false;
        if (!opened) {
            // The press the view takes the double click for comes first.
            const QRect cell = table->visualRect(table->model()->index(row, column));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            opened = true;
            return false;
        }
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : table->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                editor = open;
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        return true;
    }
};

bool rainfallWindowActive()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    return QApplication::activeWindow() == window;
}

void rainfallOpenDialog(std::vector<Step>& steps, const QString& stage)
{
    auto choose = std::make_shared<oriv::e2e::MenuChoose>();
    choose->path = QStringList{QStringLiteral("Drainage"), QStringLiteral("Design"),
                               QStringLiteral("action_Drainage_Rainfall")};
    steps.push_back({QStringLiteral("Drainage > Design > Rainfall..."), [choose] { return choose->step(); }});
    steps.push_back({QStringLiteral("the rainfall dialog ") + stage, [stage] {
                         auto* list = rainfallWidget<QListWidget>("rainfallList");
                         if (!list || list->count() == 0)
                             return false;
                         rainfallNoteList(stage);
                         return true;
                     }});
}

void rainfallCloseDialog(std::vector<Step>& steps)
{
    steps.push_back({QStringLiteral("Close"), [] {
                         QDialog* dialog = rainfallDialog();
                         auto* box = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
                         return box && rainfallClick(box->button(QDialogButtonBox::Close));
                     }});
    steps.push_back({QStringLiteral("the dialog closed"), [] { return !QApplication::activeModalWidget(); }});
}

std::vector<Step> rainfallSteps()
{
    std::vector<Step> steps;
    const QString sample = rainfallFlow().model;
    oriv::e2e::appendOpenSample(steps, sample);
    auto file = std::make_shared<QString>();
    steps.push_back({QStringLiteral("the model file"), [sample, file] {
                         kvon::KvonModel* model = oriv::e2e::shownModel(sample);
                         if (!model || !model->Db())
                             return false;
                         *file = QString::fromStdWString(model->Db()->FileName());
                         rainfallFlow().note(QStringLiteral("model\t") + *file);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the window active"), &rainfallWindowActive});
    rainfallOpenDialog(steps, QStringLiteral("opened"));
    // The built-in curve says it is read-only, and a try to edit it says so
    // again; the return period shown is the design standard's.
    steps.push_back({QStringLiteral("the built-in curve read-only"), [] {
                         auto* readOnly = rainfallWidget<QLabel>("rainfallReadOnly");
                         auto* design = rainfallWidget<QLabel>("designReturnPeriod");
                         if (!readOnly || !design)
                             return false;
                         rainfallFlow().note(QStringLiteral("readonly\t") + readOnly->text());
                         rainfallFlow().note(QStringLiteral("design\topened\t") + design->text());
                         return true;
                     }});
    steps.push_back({QStringLiteral("a built-in value double-clicked"), [] {
                         auto* table = rainfallWidget<QTableWidget>("rainfallValues");
                         if (!table || table->rowCount() == 0)
                             return false;
                         // The press the view takes the double click for comes first.
                         const QRect cell = table->visualRect(table->model()->index(0, 0));
                         QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                         QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                         return true;
                     }});
    steps.push_back({QStringLiteral("its message"), [] {
                         auto* message = rainfallWidget<QLabel>("rainfallMessage");
                         bool editing = false;
                         if (auto* table = rainfallWidget<QTableWidget>("rainfallValues"))
                             for (QLineEdit* open : table->viewport()->findChildren<QLineEdit*>())
                                 editing = editing || open->isVisible();
                         if (!message || message->text().isEmpty() || editing)
                             return false;
                         return rainfallNoteMessage(QStringLiteral("builtin"));
                     }});
    rainfallCloseDialog(steps);
    // The analysis follows the design standard: the inlet found by the
    // search shows the intensity of its return period.
    steps.push_back({QStringLiteral("search Inlet"), [] { return oriv::e2e::searchFor(QStringLiteral("Inlet")); }});
    steps.push_back({QStringLiteral("click Harbour Avenue Inlet 1"),
                     [] { return oriv::e2e::clickSearchResult(QStringLiteral("Harbour Avenue Inlet 1")); }});
    steps.push_back({QStringLiteral("the inlet's intensity"), [] {
                         if (oriv::e2e::stackShown(QStringLiteral("Name")) != QLatin1String("Harbour Avenue Inlet 1"))
                             return false;
                         // Its caption carries the unit: "Rainfall intensity (mm/h)" or "(in/h)".
                         QString unit, intensity;
                         for (const char* shown : {"mm/h", "in/h"})
                             if (intensity.isEmpty()) {
                                 unit = QLatin1String(shown);
                                 intensity = oriv::e2e::stackShown(QStringLiteral("Rainfall intensity (%1)").arg(unit));
                             }
                         const QString toc = oriv::e2e::stackShown(QStringLiteral("Time of concentration (min)"));
                         if (toc.isEmpty() || intensity.isEmpty())
                             return false;
                         rainfallFlow().note(QStringLiteral("inlet\t%1\t%2 %3").arg(toc, intensity, unit));
                         return true;
                     }});
    // Escape leaves the search field for the view, as the user leaves it.
    steps.push_back({QStringLiteral("Escape in the search field"), [] {
                         QLineEdit* field = oriv::e2e::searchField();
                         if (!field)
                             return false;
                         QTest::keyClick(field, Qt::Key_Escape);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the window active again"), &rainfallWindowActive});
    rainfallOpenDialog(steps, QStringLiteral("again"));

    steps.push_back({QStringLiteral("New"), [] { return rainfallClick(rainfallWidget<QPushButton>("newRainfall")); }});
    steps.push_back({QStringLiteral("the name"), [] {
                         auto* name = rainfallWidget<QLineEdit>("rainfallName");
                         return name && name->text().isEmpty() && rainfallType("rainfallName", kRainfallName, false);
                     }});
    steps.push_back({QStringLiteral("a bad equation"),
                     [] { return rainfallType("rainfallEquation", QStringLiteral("B/(TOC+"), false); }});
    steps.push_back({QStringLiteral("its message"), [] { return rainfallNoteMessage(QStringLiteral("bad")); }});
    steps.push_back({QStringLiteral("a good equation"),
                     [] { return rainfallType("rainfallEquation", QStringLiteral("B/(D+TOC)^E"), true); }});
    steps.push_back({QStringLiteral("its parameters"), [] {
                         auto* table = rainfallWidget<QTableWidget>("rainfallValues");
                         if (!table || table->columnCount() != 3 || !rainfallNoteMessage(QStringLiteral("good")))
                             return false;
                         QStringList labels;
                         for (int c = 0; c < table->columnCount(); ++c)
                             labels << table->horizontalHeaderItem(c)->text();
                         rainfallFlow().note(QStringLiteral("columns\t") + labels.join(QLatin1Char(',')));
                         return true;
                     }});
    const struct {
        int column;
        const char* value;
    } cells[] = {{0, "73"}, {1, "10.5"}, {2, "0.84"}};
    for (const auto& cell : cells) {
        auto typing = std::make_shared<RainfallCell>(RainfallCell{0, cell.column, QLatin1String(cell.value)});
        steps.push_back({QStringLiteral("value ") + cell.value, [typing] { return typing->step(); }});
    }
    steps.push_back({QStringLiteral("the model's default"), [] {
                         auto* check = rainfallWidget<QCheckBox>("defaultRainfall");
                         // On its box, left of its text.
                         return check && !check->isChecked() && rainfallClick(check, QPoint(8, check->height() / 2));
                     }});
    steps.push_back({QStringLiteral("Save"), [] {
                         auto* check = rainfallWidget<QCheckBox>("defaultRainfall");
                         return check && check->isChecked() && rainfallClick(rainfallWidget<QPushButton>("saveRainfall"));
                     }});
    steps.push_back({QStringLiteral("saved"), [] {
                         auto* message = rainfallWidget<QLabel>("rainfallMessage");
                         if (!message || message->text().isEmpty())
                             return false;
                         rainfallNoteMessage(QStringLiteral("saved"));
                         rainfallNoteList(QStringLiteral("saved"));
                         if (auto* design = rainfallWidget<QLabel>("designReturnPeriod"))
                             rainfallFlow().note(QStringLiteral("design\tsaved\t") + design->text());
                         return true;
                     }});
    rainfallCloseDialog(steps);
    steps.push_back({QStringLiteral("the undo step"), [] {
                         QAction* undo = oriv::e2e::action("action_Undo");
                         if (!undo || !undo->isEnabled())
                             return false;
                         rainfallFlow().note(QStringLiteral("undo\t") + undo->text());
                         return true;
                     }});

    steps.push_back({QStringLiteral("close the model"), [] { return oriv::e2e::closeModelFromLoop(); }});
    steps.push_back({QStringLiteral("closed"), [] { return oriv::e2e::noModelShown(); }});
    steps.push_back({QStringLiteral("open it again"), [file] {
                         if (!kvon::KvonApplication::Instance()->OpenDocument(*file, false, false, false, nullptr))
                             rainfallFlow().finish(false, QStringLiteral("the model did not open again"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("shown again"), [file] { return oriv::e2e::modelShown(*file); }});
    rainfallOpenDialog(steps, QStringLiteral("reopened"));
    steps.push_back({QStringLiteral("the default shown"), [] {
                         auto* name = rainfallWidget<QLineEdit>("rainfallName");
                         auto* equation = rainfallWidget<QLineEdit>("rainfallEquation");
                         if (!name || !equation)
                             return false;
                         rainfallFlow().note(QStringLiteral("shown\t%1\t%2").arg(name->text(), equation->text()));
                         return true;
                     }});
    rainfallCloseDialog(steps);
    steps.push_back(rainfallFlow().doneStep(QStringLiteral("done"), QStringLiteral("rainfall flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = rainfallFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_RAINFALL_MODEL", "ORIV_E2E_RAINFALL_OUT"))
        return 0;
    flow.logName = QStringLiteral("rainfall flow");
    flow.ready = &oriv::e2e::windowShown;
    flow.noteSteps = true;
    flow.steps = rainfallSteps();
    flow.timeoutDetail = [] {
        auto* stack = kvon::uiplatform::stack::Stack::Instance();
        auto* popup = QApplication::activePopupWidget();
        auto* modal = QApplication::activeModalWidget();
        auto* active = QApplication::activeWindow();
        QToolButton* drainage = oriv::e2e::canvasToolbarButton(oriv::e2e::canvasToolbar(oriv::e2e::mainWindow()),
                                                               QStringLiteral("Drainage"));
        QWidget* over = drainage ? QApplication::widgetAt(drainage->mapToGlobal(drainage->rect().center())) : nullptr;
        if (over)
            rainfallFlow().note(QStringLiteral("over the Drainage button: %1 %2 in %3").arg(over->objectName(),
                over->metaObject()->className(), over->parentWidget() ? over->parentWidget()->objectName() : QString()));
        return QStringLiteral("Drainage button %9; popup '%5', modal '%6', active '%7', focus '%8'; "
                              "search results '%1', stack '%2' named '%3', intensity '%4'")
            .arg(oriv::e2e::searchResults().join(QLatin1Char(',')),
                 stack ? QString::fromStdString(stack->getAssetType()) : QString(),
                 oriv::e2e::stackShown(QStringLiteral("Name")),
                 oriv::e2e::stackShown(QStringLiteral("Rainfall intensity (mm/h)")))
            .arg(popup ? popup->objectName() + QLatin1Char(':') + popup->metaObject()->className() : QString(),
                 modal ? modal->objectName() : QString(), active ? active->objectName() : QString(),
                 QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())
            .arg(!drainage ? QStringLiteral("missing")
                           : drainage->isEnabled() ? (drainage->isVisible() ? QStringLiteral("enabled") : QStringLiteral("hidden"))
                                                   : QStringLiteral("disabled"));
    };
    flow.start(50);
    return 0;
}
