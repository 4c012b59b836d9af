// A plug-in for the menus' end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. On a first
// start of the real program it opens the shipped sample named by
// ORIV_E2E_MENUS_MODEL with its tile's Open button, then opens every menu
// of the canvas toolbar with a click on its button, as a user would, and
// writes what each shows; after each menu closed it looks at its button on
// screen. Then it selects a building with a click in the view and opens
// General once more; last it chooses Present > Create Snapshot with the
// mouse and waits for the snapshot dialog. It writes status.txt in
// ORIV_E2E_MENUS_OUT, its fields separated by tabs (ids hold spaces):
//   "sites <0 or 1>": whether this build has site design;
//   "button <id> <enabled>" for each button of the bar, in order;
//   "entry <menu path> <position> <id> <enabled>" for each entry of a menu
//   (the path is the button's id and the sub-menus' ids, joined by "/"; a
//   sub-menu's id ends with "/");
//   "closed <id> <differing pixels>" for each menu button: how far the
//   button on screen differs, once its menu closed, from how it looked
//   before it was opened (the pointer away from the bar both times);
//   "selected <n>" once a click in the view selected a building, then
//   "selection <menu path> <position> <id> <enabled>" for the General menu
//   as it is then;
//   "closed General (clicked away) <differing pixels>" once General's menu
//   was closed by a click on the view;
//   "dialog <title>" when the snapshot dialog shows, and "closed Present
//   (chosen) <differing pixels>" once it closed;
// then "ok <text>" or "failed <text>". Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eMenus.h"
#include "E2eSampleTile.h"
#include "E2eToolbar.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Studio/CanvasUI/CanvasToolbarMovie.h>
#include <Studio/StudioMainWindow.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& menusFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

kvon::CanvasToolbarMovie* menusBar()
{
    return oriv::e2e::canvasToolbar(oriv::e2e::mainWindow());
}

// Where the pointer rests between the menus: over the view, below the bar.
void menusPointerAway()
{
    kvon::CanvasToolbarMovie* bar = menusBar();
    if (QWidget* view = bar ? bar->parentWidget() : nullptr)
        oriv::e2e::menuPointTo(view, QPoint(view->width() / 2, view->height() - 40));
}

// The button as the screen shows it.
QImage menusOnScreen(QToolButton* button)
{
    QWidget* window = button->window();
    QScreen* screen = window && window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    if (!screen)
        return QImage();
    const QPoint at = button->mapTo(window, QPoint(0, 0));
    return screen->grabWindow(window->winId(), at.x(), at.y(), button->width(), button->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int menusDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 24)
                ++count;
        }
    return count;
}

void menusNoteEntries(QMenu* menu, const QString& path, const QString& tag = QStringLiteral("entry"))
{
    int position = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu()) {
            QString id = sub->objectName();
            id.chop(int(sizeof("_menu")) - 1);
            menusFlow().note(QStringLiteral("%1\t%2\t%3\t%4/\t%5").arg(tag, path).arg(position).arg(id).arg(action->isEnabled()));
            menusNoteEntries(sub, path + QLatin1Char('/') + id, tag);
        } else {
            menusFlow().note(
                QStringLiteral("%1\t%2\t%3\t%4\t%5").arg(tag, path).arg(position).arg(action->objectName()).arg(action->isEnabled()));
        }
        ++position;
    }
}

// Every button of the bar, one after the other: a menu button is looked
// at, pressed, its menu written down, the pointer moved into it, the menu
// closed with Escape, and the button looked at again once the pointer is
// away.
struct MenusWalk {
    size_t next = 0;
    int phase = 0;
    QImage before;
    QPointer<QToolButton> button;
    QElapsedTimer reading;

    bool step()
    {
        kvon::CanvasToolbarMovie* bar = menusBar();
        if (!bar)
            return false;
        const std::vector<QToolButton*> buttons = bar->buttons();
        switch (phase) {
        case 0: { // the next button, the pointer away from it
            if (next >= buttons.size())
                return true;
            button = buttons[next++];
            menusFlow().note(QStringLiteral("button\t%1\t%2").arg(button->objectName()).arg(button->isEnabled()));
            if (!button->menu())
                return false;
            menusPointerAway();
            phase = 1;
            return false;
        }
        case 1: // how it looks, then the press
            if (!button)
                return failed("the bar was rebuilt");
            before = menusOnScreen(button);
            oriv::e2e::menuPointTo(button, button->rect().center());
            phase = 2;
            return false;
        case 2: // pressed where the pointer is
            if (!button)
                return failed("the bar was rebuilt");
            oriv::e2e::menuButton(button, button->rect().center(), true);
            phase = 3;
            return false;
        case 3: { // the menu, and the button let go
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!button || !menu || !menu->isVisible() || menu != button->menu())
                return false;
            oriv::e2e::menuButton(button, button->rect().center(), false);
            menusNoteEntries(menu, button->objectName());
            // The pointer goes down into the menu, as the user's does.
            if (!menu->actions().isEmpty())
                oriv::e2e::menuPointTo(menu, menu->actionGeometry(menu->actions().front()).center());
            reading.start();
            phase = 4;
            return false;
        }
        case 4: { // Escape closes it, once the user had time to read it
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || reading.elapsed() < 800)
                return false;
            QTest::keyClick(menu, Qt::Key_Escape);
            phase = 5;
            return false;
        }
        case 5: // closed, the pointer away
            if (QApplication::activePopupWidget())
                return false;
            menusPointerAway();
            phase = 6;
            return false;
        case 6: // the screen has caught up
            phase = 7;
            return false;
        default:
            if (!button)
                return failed("the bar was rebuilt");
            const QImage after = menusOnScreen(button);
            const int differing = menusDiffering(before, after);
            if (differing != 0) {
                before.save(QDir(menusFlow().out).filePath(button->objectName() + QStringLiteral("-before.png")));
                after.save(QDir(menusFlow().out).filePath(button->objectName() + QStringLiteral("-after.png")));
            }
            menusFlow().note(QStringLiteral("closed\t%1\t%2").arg(button->objectName()).arg(differing));
            phase = 0;
            return false;
        }
    }

    bool failed(const char* why)
    {
        menusFlow().finish(false, QLatin1String(why));
        return false;
    }
};

// A building clicked in the view, as the user selects it; the click is made
// again when the first one only activated the window.
struct MenusClickSelect {
    QPoint at{-1, -1};
    QElapsedTimer since;
    int clicks = 0;

    bool step()
    {
        kvon::KvonView* view = oriv::e2e::activeView();
        if (!view)
            return false;
        if (at.x() < 0) {
            at = oriv::e2e::buildingAt(*view);
            if (at.x() < 0) {
                menusFlow().finish(false, QStringLiteral("no building to click"));
                return false;
            }
        }
        std::vector<kvon::ClassFeatureID> ids;
        if (const std::shared_ptr<kvon::SelectionSet> selection = view->Document()->GetSelectionSet())
            selection->queryClassFeatureIDs(-1, ids);
        if (!ids.empty()) {
            menusFlow().note(QStringLiteral("selected\t%1").arg(ids.size()));
            return true;
        }
        if (clicks == 0 || (clicks == 1 && since.elapsed() > 1500)) {
            oriv::e2e::menuPointTo(view, at);
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
            ++clicks;
            since.start();
        }
        return false;
    }
};

// One menu of the bar opened with a click, its entries (and its
// sub-menus') noted under `label`, and closed with Escape.
struct MenusLook {
    QString button;
    QString label;
    bool opened = false;

    bool step()
    {
        if (!opened) {
            QToolButton* at = oriv::e2e::canvasToolbarButton(menusBar(), button);
            if (!at || !at->isEnabled() || QApplication::activePopupWidget())
                return false;
            oriv::e2e::menuPointTo(at, at->rect().center());
            oriv::e2e::menuButton(at, at->rect().center(), true);
            oriv::e2e::menuButton(at, at->rect().center(), false);
            opened = true;
            return false;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return false;
        menusNoteEntries(menu, button, label);
        QTest::keyClick(menu, Qt::Key_Escape);
        return true;
    }
};

struct MenusCloseByClickAway {
    int phase = 0;
    QImage before;

    bool step()
    {
        QToolButton* button = oriv::e2e::canvasToolbarButton(menusBar(), QStringLiteral("General"));
        QWidget* view = menusBar() ? menusBar()->parentWidget() : nullptr;
        if (!button || !view)
            return false;
        switch (phase++) {
        case 0:
            menusPointerAway();
            return false;
        case 1:
            before = menusOnScreen(button);
            oriv::e2e::menuPointTo(button, button->rect().center());
            oriv::e2e::menuButton(button, button->rect().center(), true);
            oriv::e2e::menuButton(button, button->rect().center(), false);
            return false;
        case 2: { // the menu open, then a click on the view beside it
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) {
                --phase;
                return false;
            }
            const QPoint at(view->width() / 2, view->height() - 40);
            oriv::e2e::menuPointTo(view, at);
            oriv::e2e::menuButton(view, at, true);
            oriv::e2e::menuButton(view, at, false);
            return false;
        }
        case 3:
        case 4:
            if (QApplication::activePopupWidget())
                --phase;
            return false;
        default: {
            const QImage after = menusOnScreen(button);
            const int differing = menusDiffering(before, after);
            if (differing != 0) {
                before.save(QDir(menusFlow().out).filePath(QStringLiteral("General-away-before.png")));
                after.save(QDir(menusFlow().out).filePath(QStringLiteral("General-away-after.png")));
            }
            menusFlow().note(QStringLiteral("closed\tGeneral (clicked away)\t%1").arg(differing));
            return true;
        }
        }
    }
};

std::vector<Step> menusSteps()
{
    std::vector<Step> steps;
    oriv::e2e::appendOpenSample(steps, menusFlow().model);
    steps.push_back({QStringLiteral("the toolbar"), [] {
                         if (!menusBar())
                             return false;
                         // Site design is a feature of preview builds.
                         menusFlow().note(QStringLiteral("sites\t%1").arg(
                             oriv::e2e::mainWindow()->CanPlaceUnderGroup(QStringLiteral("Sites"))));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the window active"), [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         if (QApplication::activeWindow() != window)
                             window->activateWindow();
                         return QApplication::activeWindow() == window;
                     }});
    auto walk = std::make_shared<MenusWalk>();
    steps.push_back({QStringLiteral("every menu of the bar"), [walk] { return walk->step(); }});
    // Selected by a click in the view, the commands that act on a selection
    // are on, as after any other way of selecting.
    auto click = std::make_shared<MenusClickSelect>();
    steps.push_back({QStringLiteral("a building selected by a click"), [click] { return click->step(); }});
    auto look = std::make_shared<MenusLook>();
    look->button = QStringLiteral("General");
    look->label = QStringLiteral("selection");
    steps.push_back({QStringLiteral("General with the selection"), [look] { return look->step(); }});
    steps.push_back({QStringLiteral("its menu closed"), [] { return !QApplication::activePopupWidget(); }});
    // A menu closed by a click beside it, on the view: its button goes back
    // to its look too.
    auto away = std::make_shared<MenusCloseByClickAway>();
    steps.push_back({QStringLiteral("General closed by a click on the view"), [away] { return away->step(); }});
    // The Present button as it looks before its menu is used to choose.
    auto present = std::make_shared<QImage>();
    auto settle = std::make_shared<int>(0);
    steps.push_back({QStringLiteral("Present before"), [present, settle] {
                         QToolButton* button = oriv::e2e::canvasToolbarButton(menusBar(), QStringLiteral("Present"));
                         if (!button)
                             return false;
                         if ((*settle)++ == 0) {
                             menusPointerAway();
                             return false;
                         }
                         *present = menusOnScreen(button);
                         *settle = 0;
                         return true;
                     }});
    auto snapshot = std::make_shared<oriv::e2e::MenuChoose>();
    snapshot->path = QStringList{QStringLiteral("Present"), QStringLiteral("action_View_CameraSnapshotDialog")};
    steps.push_back({QStringLiteral("Present > Create Snapshot"), [snapshot] { return snapshot->step(); }});
    steps.push_back({QStringLiteral("the snapshot dialog"), [] {
                         auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                         if (!dialog || !dialog->isVisible())
                             return false;
                         menusFlow().note(QStringLiteral("dialog\t") + dialog->windowTitle());
                         QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the dialog closed"), [] { return !QApplication::activeModalWidget(); }});
    // Closed by the choice, the button is back to its look.
    steps.push_back({QStringLiteral("Present after the choice"), [present, settle] {
                         QToolButton* button = oriv::e2e::canvasToolbarButton(menusBar(), QStringLiteral("Present"));
                         if (!button)
                             return false;
                         if ((*settle)++ == 0) {
                             menusPointerAway();
                             return false;
                         }
                         if (*settle < 3)
                             return false; // the screen catches up
                         const QImage after = menusOnScreen(button);
                         const int differing = menusDiffering(*present, after);
                         if (differing != 0) {
                             present->save(QDir(menusFlow().out).filePath(QStringLiteral("Present-chosen-before.png")));
                             after.save(QDir(menusFlow().out).filePath(QStringLiteral("Present-chosen-after.png")));
                         }
                         menusFlow().note(QStringLiteral("closed\tPresent (chosen)\t%1").arg(differing));
                         return true;
                     }});
    steps.push_back(menusFlow().doneStep(QStringLiteral("done"), QStringLiteral("menus flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = menusFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_MENUS_MODEL", "ORIV_E2E_MENUS_OUT"))
        return 0;
    flow.logName = QStringLiteral("menus flow");
    flow.ready = &oriv::e2e::windowShown;
    flow.steps = menusSteps();
    flow.start(50);
    return 0;
}
