// A model made as a user makes one: the main window active, Ctrl+N, the
// New Model dialog filled with the keyboard and the mouse (name and folder
// of the model file, an extent typed in the user's system if one is given,
// then the database system unless the dialog's own is kept), OK, and the
// new model shown. Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/KvonMainWindow.h>
#include <Framework/Widgets/CSPicker/CSLineEdit.h>
#include <Framework/Widgets/CSPicker/CSPickerWidget.h>
#include <Studio/NewCityDialog.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolBox>
#include <QRectF>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace oriv::e2e {

struct NewModelInput {
    QString file; // the model file to make; its name and folder are typed
    // The extent's fields (object names) and the values typed; none: no extent.
    std::vector<std::pair<const char*, double>> extent;
    QString databaseSystem; // empty: the dialog's own ("LL84") is kept
    // Non-empty: the database system is taken with one click on its only
    // suggestion (not Return), and the field must then read this.
    QString suggestionSystem;
    // Non-empty: typed into the UCS field and OK pressed first; the dialog
    // must refuse it, naming the field, before the model is made.
    QString refusedUcs;
};

inline kvon::NewCityDialog* newModelDialog()
{
    return qobject_cast<kvon::NewCityDialog*>(QApplication::activeModalWidget());
}

inline QWidget* newModelField(const char* name)
{
    kvon::NewCityDialog* dialog = newModelDialog();
    return dialog ? dialog->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

// The page of a tool box that holds the field opened as the user does, by a
// click on its header; nothing for a field outside a tool box.
inline void showPageOf(QWidget* field)
{
    for (QWidget* up = field ? field->parentWidget() : nullptr; up; up = up->parentWidget()) {
        auto* box = qobject_cast<QToolBox*>(up);
        if (!box)
            continue;
        for (int i = 0; i < box->count(); ++i) {
            QWidget* page = box->widget(i);
            if (i == box->currentIndex() || !(page == field || page->isAncestorOf(field)))
                continue;
            for (QAbstractButton* header : box->findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton")))
                if (header->text() == box->itemText(i) && header->isVisible())
                    QTest::mouseClick(header, Qt::LeftButton);
            if (box->currentIndex() != i)
                box->setCurrentIndex(i); // no header to click: as its shortcut does
        }
        return;
    }
}

// Typed into a field as the user does: its page opened, the field clicked,
// everything selected, the text typed.
inline void typeInto(QWidget* field, const QString& text)
{
    showPageOf(field);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(8, field->height() / 2));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Appends the steps; `input` is read when they run.
inline void appendNewModelSteps(std::vector<Step>& steps, Flow& flow, std::shared_ptr<const NewModelInput> input)
{
    struct Run {
        QPoint dialogAt;           // where the dialog stands
        QElapsedTimer dialogStill; // since it stands there
        QElapsedTimer typed;       // since the database system was typed
        QElapsedTimer pageOpened;  // since the database system's page was opened
        QElapsedTimer inactive;    // since the shown dialog is not the active window
    };
    const auto run = std::make_shared<Run>();
    const auto fail = [&flow](const QString& message) {
        flow.finish(false, message);
        return false;
    };
    steps.push_back({QStringLiteral("the window active"), [] {
                         kvon::KvonMainWindow* window = mainWindow();
                         if (!window)
                             return false;
                         window->activateWindow();
                         return QApplication::activeWindow() == window;
                     }});
    steps.push_back({QStringLiteral("Ctrl+N"), [] {
                         const QPointer<kvon::KvonMainWindow> window(mainWindow());
                         // The dialog runs its own loop: pressed from the event loop.
                         QTimer::singleShot(0, [window] {
                             if (window)
                                 QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
                         });
                         return true;
                     }});
    // Name, folder and the database system typed; the picker opens under the
    // system's field while the code is typed.
    // As the user, only once the window manager has placed the dialog: a
    // field that moves falls back to its committed system.
    const auto placed = [run, &flow] {
        kvon::NewCityDialog* dialog = newModelDialog();
        if (!dialog || !dialog->isVisible()) {
            flow.waiting = QStringLiteral("no New Model dialog shown");
            return false;
        }
        if (!dialog->isActiveWindow()) {
            QWidget* active = QApplication::activeWindow();
            flow.waiting = QStringLiteral("the New Model dialog is not active; the active window is %1")
                               .arg(active ? QString::fromLatin1(active->metaObject()->className()) + ' '
                                                 + active->objectName()
                                           : QStringLiteral("none"));
            // A window manager that leaves the focus elsewhere (after a
            // message box over the dialog closed): the user clicks on it.
            if (!run->inactive.isValid()) {
                run->inactive.start();
            } else if (run->inactive.elapsed() > 3000) {
                run->inactive.restart();
                flow.note(QStringLiteral("the New Model dialog clicked to activate it"));
                dialog->raise();
                dialog->activateWindow();
            }
            return false;
        }
        run->inactive.invalidate();
        const QPoint at = dialog->mapToGlobal(QPoint(0, 0));
        if (at != run->dialogAt || !run->dialogStill.isValid()) {
            run->dialogAt = at;
            run->dialogStill.start();
            flow.waiting = QStringLiteral("the New Model dialog moves");
            return false;
        }
        return run->dialogStill.elapsed() >= 500;
    };
    if (!input->refusedUcs.isEmpty()) {
        steps.push_back({QStringLiteral("a UCS that names no system"), [run, placed, input, fail] {
                             if (!placed())
                                 return false;
                             auto* ok = qobject_cast<QPushButton*>(newModelField("okButton"));
                             QWidget* ucs = newModelField("lineEditCsUcs");
                             if (!ok || !ucs || !newModelField("lineEditCityName") || !newModelField("lineEditDataURI"))
                                 return fail(QStringLiteral("the New Model dialog lacks its fields"));
                             const QFileInfo file(input->file);
                             typeInto(newModelField("lineEditCityName"), file.completeBaseName());
                             typeInto(newModelField("lineEditDataURI"), file.absolutePath());
                             showPageOf(ucs);
                             run->pageOpened.start();
                             return true;
                         }});
        steps.push_back({QStringLiteral("the refused UCS typed, OK"), [run, input] {
                             auto* ok = qobject_cast<QPushButton*>(newModelField("okButton"));
                             QWidget* ucs = newModelField("lineEditCsUcs");
                             if (!ok || !ucs || !ucs->isVisible() || run->pageOpened.elapsed() < 500)
                                 return false;
                             typeInto(ucs, input->refusedUcs);
                             const QPointer<QPushButton> button(ok);
                             QTimer::singleShot(0, [button] {
                                 if (button)
                                     QTest::mouseClick(button, Qt::LeftButton);
                             });
                             return true;
                         }});
        steps.push_back({QStringLiteral("the UCS refused"), [input, fail, &flow] {
                             auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                             if (!box) {
                                 if (!newModelDialog() || QFileInfo::exists(input->file))
                                     return fail(QStringLiteral("OK took a UCS that names no system"));
                                 return false;
                             }
                             const QString text = box->text();
                             flow.note(QStringLiteral("refused %1").arg(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
                             box->accept();
                             if (!text.contains(QStringLiteral("The UCS field: \"%1\"").arg(input->refusedUcs)))
                                 return fail(QStringLiteral("the refusal does not name the field and its text: ") + text);
                             return true;
                         }});
    }
    steps.push_back({QStringLiteral("the New Model dialog typed"), [run, input, fail, placed] {
                         if (!placed())
                             return false;
                         auto* database = qobject_cast<kvon::CSLineEdit*>(newModelField("lineEditCsDb"));
                         auto* extent = qobject_cast<QCheckBox*>(newModelField("checkBoxExtent"));
                         if (!newModelField("lineEditCityName") || !newModelField("lineEditDataURI") || !database || !extent)
                             return fail(QStringLiteral(
                                 "the New Model dialog lacks its fields (a coordinate-system field among them)"));
                         const QFileInfo file(input->file);
                         typeInto(newModelField("lineEditCityName"), file.completeBaseName());
                         typeInto(newModelField("lineEditDataURI"), file.absolutePath());
                         if (!input->extent.empty()) {
                             // The extent first, the database system after: the box stays
                             // where it was typed. On its box: the row is wider than the
                             // box and its text.
                             showPageOf(extent);
                             QTest::mouseClick(extent, Qt::LeftButton, Qt::NoModifier, QPoint(8, extent->height() / 2));
                             for (const auto& [name, value] : input->extent) {
                                 QWidget* field = newModelField(name);
                                 if (!field || !field->isVisible() || !field->isEnabled())
                                     return fail(QStringLiteral("the extent field %1 is not there to type in")
                                                     .arg(QLatin1String(name)));
                                 typeInto(field, QString::number(value, 'f', 3));
                             }
                         }
                         if (input->databaseSystem.isEmpty() && input->refusedUcs.isEmpty()) {
                             run->typed.start();
                             return true;
                         }
                         // The systems' page opened first: a field that moves while
                         // its code is typed falls back to its committed system.
                         showPageOf(database);
                         run->pageOpened.start();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the coordinate systems typed"), [run, input] {
                         if (input->databaseSystem.isEmpty() && input->refusedUcs.isEmpty())
                             return true;
                         auto* database = qobject_cast<kvon::CSLineEdit*>(newModelField("lineEditCsDb"));
                         if (!database || !database->isVisible() || run->pageOpened.elapsed() < 500)
                             return false;
                         if (!input->refusedUcs.isEmpty()) {
                             // The refused field put right, as the user does.
                             QWidget* ucs = newModelField("lineEditCsUcs");
                             typeInto(ucs, QStringLiteral("LL84"));
                             QTest::keyClick(ucs, Qt::Key_Return);
                         }
                         if (!input->databaseSystem.isEmpty())
                             typeInto(database, input->databaseSystem);
                         run->typed.start();
                         return true;
                     }});
    // Once the window manager had its time, the keys still go to the field
    // (a picker that took the activation would take them); then Return takes
    // the code, the extent's fields still read what was typed, and OK is
    // pressed.
    steps.push_back({QStringLiteral("the New Model dialog filled"), [run, input, fail, &flow] {
                         if (run->typed.elapsed() < 700)
                             return false;
                         auto* database = qobject_cast<kvon::CSLineEdit*>(newModelField("lineEditCsDb"));
                         auto* ok = qobject_cast<QPushButton*>(newModelField("okButton"));
                         if (!database || !ok)
                             return fail(QStringLiteral("the New Model dialog lacks its fields"));
                         const bool typed = !input->databaseSystem.isEmpty();
                         const QString system = typed ? input->databaseSystem : QStringLiteral("LL84");
                         if (database->picker()->isActiveWindow() || database->text() != system)
                             return fail(QStringLiteral("the picker took the keys typed into the database system (the "
                                                        "field reads '%1', the active window is %2)")
                                             .arg(database->text(),
                                                  QApplication::activeWindow()
                                                      ? QString::fromLatin1(QApplication::activeWindow()->metaObject()->className())
                                                      : QStringLiteral("none")));
                         if (typed && !input->suggestionSystem.isEmpty()) {
                             auto* list = database->picker()->findChild<QTreeView*>(QStringLiteral("treeViewCS"));
                             const QModelIndex only =
                                 list ? list->model()->index(0, 0, list->rootIndex()) : QModelIndex();
                             if (!list || !list->isVisible() || list->model()->rowCount(list->rootIndex()) != 1)
                                 return fail(QStringLiteral("the picker does not show one suggestion for '%1'")
                                                 .arg(input->databaseSystem));
                             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                               list->visualRect(only).center());
                             if (database->text() != input->suggestionSystem || database->picker()->isVisible())
                                 return fail(QStringLiteral("one click on the suggestion left the field reading '%1'")
                                                 .arg(database->text()));
                         } else if (typed) {
                             QTest::keyClick(database, Qt::Key_Return);
                         }
                         for (const auto& [name, value] : input->extent) {
                             auto* field = qobject_cast<QLineEdit*>(newModelField(name));
                             if (!field || std::abs(field->text().toDouble() - value) > 1e-6)
                                 return fail(QStringLiteral("after the database system, the extent field %1 reads '%2', "
                                                            "not the typed %3")
                                                 .arg(QLatin1String(name), field ? field->text() : QString(),
                                                      QString::number(value, 'f', 3)));
                         }
                         flow.note(QStringLiteral("database system %1").arg(database->text()));
                         // OK may answer with a message box: clicked from the event loop.
                         const QPointer<QPushButton> button(ok);
                         QTimer::singleShot(0, [button] {
                             if (button)
                                 QTest::mouseClick(button, Qt::LeftButton);
                         });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the new model shown"), [input, fail] {
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                             return fail(QStringLiteral("the New Model dialog refused: ") + box->text());
                         return modelShown(input->file) && QFileInfo::exists(input->file) && activeView()
                                && activeView()->renderedFrames() > 0;
                     }});
}

// A new model over the extent (longitude and latitude) in UTM 33 N, then the
// camera `height` m over the extent's middle looking down, north up, and a
// frame drawn so. `middle` gets the middle in the model's system when the
// steps run; `framesBefore` is the steps' own.
inline void appendNewUtmModelLookingDown(std::vector<Step>& steps, Flow& flow, const QRectF& lonLat, double height,
                                         kvon::Vec3d& middle, int& framesBefore)
{
    auto input = std::make_shared<NewModelInput>();
    input->file = flow.model;
    input->databaseSystem = QStringLiteral("EPSG:32633");
    input->extent = {{"m_leMinX", lonLat.left()}, {"m_leMinY", lonLat.top()}, {"m_leMaxX", lonLat.right()},
                     {"m_leMaxY", lonLat.bottom()}};
    appendNewModelSteps(steps, flow, input);
    steps.push_back({QStringLiteral("look down"), [&flow, lonLat, height, &middle, &framesBefore] {
                         kvon::KvonView* view = activeView();
                         if (!view || !activeGC())
                             return false;
                         const auto utm = kvon::SRSCoordSys::Create(L"EPSG:32633");
                         const auto transform =
                             utm ? kvon::SRSTransform::Create(kvon::SRSCoordSys::LL84(), utm) : nullptr;
                         double x = lonLat.center().x(), y = lonLat.center().y(), z = 0.0;
                         if (!transform || !transform->TransformPoints(&x, &y, &z, 1)) {
                             flow.finish(false, QStringLiteral("the extent's middle cannot be found"));
                             return false;
                         }
                         middle = kvon::Vec3d(x, y, 0.0);
                         framesBefore = view->renderedFrames();
                         activeGC()->camera()->setViewPoint(kvon::ViewPoint(
                             middle + kvon::Vec3d(0.0, 0.0, height), middle, kvon::Vec3d(0.0, 1.0, 0.0)));
                         view->postUpdate();
                         return true;
                     }});
    steps.push_back({QStringLiteral("drawn from above"), [&framesBefore] {
                         activeView()->postUpdate();
                         return activeView()->renderedFrames() > framesBefore;
                     }});
}

} // namespace oriv::e2e
