// A plug-in for the panels end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. In the real
// program, under a window manager, it looks at the window as a user would:
// the home screen's buttons are not blank and show no stray mnemonic
// (home.png); a file that is no model is opened and its message shows with
// no progress window over it (message.png); the model is opened, the canvas
// toolbar's menus and the window's buttons are checked the same way
// (model.png); Sun & Sky is opened from the toolbar's menu and View Settings
// from the design-view selector of a 1,280-px main window: each opens
// beside what opened it, under the toolbar, its whole window inside the
// main window (sunsky.png, viewsettings.png), closes with its close button
// and opens again where it was; the model is closed and the tile of the
// model keeps its name clear of its buttons (closed.png). The proposals
// drop-down's rows and the control under it are checked like the buttons
// (proposals.png). It writes
// status.txt in ORIV_E2E_PANELS_OUT ("shot", "panel", "blank", "mnemonic"
// lines, then "ok <text>" or "failed <text>"). ORIV_E2E_PANELS_MODEL names
// the model, ORIV_E2E_PANELS_NOMODEL the file that is no model. Without the
// variables it does nothing.

#include "E2eFlow.h"
#include "E2eToolbar.h"

#include <Studio/CanvasUI/CanvasToolbarMovie.h>
#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileQWidget.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/Qt/FadeHelpers.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDirIterator>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& panelsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

QString panelsAnswer;        // what the open-file question answers next
int panelsWaited = 0;        // ticks a step has waited
QRect panelsSunSkyPlace;     // where Sun & Sky first opened
QRect panelsViewSettingsPlace;
bool panelsReadable = true;  // no blank button nor stray mnemonic seen so far

StudioMainWindow* panelsWindow()
{
    return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
}

QRect panelsGlobal(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// What the screen shows: the whole screen, or the part `area` (global).
QImage panelsScreen(const QRect& area = QRect())
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    const QImage shot = screen->grabWindow(0).toImage();
    return area.isNull() ? shot : shot.copy(area.translated(-screen->geometry().topLeft()));
}

void panelsShot(const QString& name)
{
    QCoreApplication::processEvents();
    const QImage shot = panelsScreen();
    shot.save(QDir(panelsFlow().out).filePath(name + QStringLiteral(".png")));
    panelsFlow().note(QStringLiteral("shot %1 %2x%3").arg(name).arg(shot.width()).arg(shot.height()));
}

// A text that shows a mnemonic on no letter ("Sun & Sky" reads "Sun _Sky")
// or an underscore of a name ("m_label").
bool panelsStrayMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QString());
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    if (text.contains(QLatin1Char('_')))
        return true;
    const int amp = text.indexOf(QLatin1Char('&'));
    return amp >= 0 && (amp + 1 >= text.size() || !text.at(amp + 1).isLetterOrNumber());
}

// The button shows nothing on screen: inside its border one colour only.
bool panelsBlank(const QAbstractButton* button)
{
    const QRect inner = panelsGlobal(button).adjusted(3, 3, -3, -3);
    if (inner.width() < 4 || inner.height() < 4)
        return false;
    const QImage shot = panelsScreen(inner);
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    int marked = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)),
                                    std::abs(qBlue(p) - qBlue(ground))});
            marked += d > 40;
        }
    return marked < 8;
}

QString panelsName(const QObject* object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Every visible, enabled button of the program's visible windows: blank ones
// and stray mnemonics are noted; false when there is one.
bool panelsButtonsReadable(const QString& where)
{
    QCoreApplication::processEvents();
    bool readable = true;
    int looked = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->isEnabled() || button->width() < 8 || button->height() < 8)
                continue;
            ++looked;
            if (panelsStrayMnemonic(button->text())) {
                panelsFlow().note(QStringLiteral("mnemonic %1 %2 \"%3\"").arg(where, panelsName(button), button->text()));
                readable = false;
            }
            if (panelsBlank(button)) {
                panelsFlow().note(QStringLiteral("blank %1 %2").arg(where, panelsName(button)));
                readable = false;
            }
        }
    }
    panelsFlow().note(QStringLiteral("buttons %1 %2").arg(where).arg(looked));
    return readable && looked > 0;
}

// The entries of a menu and its sub-menus: texts that read as they should.
bool panelsMenuReadable(const QMenu* menu)
{
    bool readable = true;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (panelsStrayMnemonic(action->text())) {
            panelsFlow().note(QStringLiteral("mnemonic menu %1 \"%2\"").arg(panelsName(menu), action->text()));
            readable = false;
        }
        if (action->menu())
            readable = panelsMenuReadable(action->menu()) && readable;
    }
    return readable;
}

kvon::CanvasToolbarMovie* panelsToolbar()
{
    return oriv::e2e::canvasToolbar(panelsWindow());
}

QToolButton* panelsToolbarButton(const QString& id)
{
    return oriv::e2e::canvasToolbarButton(panelsToolbar(), id);
}

// The first visible model tile of the home screen.
kvon::ModelTileQWidget* panelsTile()
{
    StudioMainWindow* window = panelsWindow();
    if (!window)
        return nullptr;
    for (kvon::ModelTileQWidget* tile : window->findChildren<kvon::ModelTileQWidget*>())
        if (tile->isVisible() && tile->width() > 50)
            return tile;
    return nullptr;
}

// A visible panel by its title: floating in its window or docked to the view.
QWidget* panelsPanel(const QString& title)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QLabel* label : top->findChildren<QLabel*>(QStringLiteral("m_PanelTitle")))
            if (label->isVisible() && label->text() == title)
                for (QWidget* panel = label; panel; panel = panel->parentWidget())
                    if (panel->inherits("kvon::PanelQWidget"))
                        return panel;
    }
    return nullptr;
}

// A visible top-level window that shows `text` in one of its labels.
QWidget* panelsWindowShowing(const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top == panelsWindow())
            continue;
        for (QLabel* label : top->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(text))
                return top;
    }
    return nullptr;
}

// The activity indicator programs this process started that still run.
int panelsIndicatorsRunning()
{
    int running = 0;
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        QFile file(processes.next() + QStringLiteral("/cmdline"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> argv = file.readAll().split('\0');
        if (argv.size() > 1 && argv.at(0).endsWith("TerrovanActivityIndicator") && argv.at(1) == self)
            ++running;
    }
    return running;
}

// The window's pixels on screen are its own: compared with what it draws,
// where it draws opaquely, nearly all agree.
bool panelsUncovered(QWidget* window, double* agreeing)
{
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = panelsScreen(panelsGlobal(window)).convertToFormat(QImage::Format_ARGB32);
    qint64 opaque = 0, same = 0;
    for (int y = 0; y < std::min(drawn.height(), shown.height()); ++y)
        for (int x = 0; x < std::min(drawn.width(), shown.width()); ++x) {
            const QRgb d = drawn.pixel(x, y);
            if (qAlpha(d) < 255)
                continue;
            ++opaque;
            const QRgb s = shown.pixel(x, y);
            same += std::abs(qRed(d) - qRed(s)) + std::abs(qGreen(d) - qGreen(s)) + std::abs(qBlue(d) - qBlue(s)) < 30;
        }
    *agreeing = opaque ? double(same) / double(opaque) : 0.0;
    return opaque > 100 && *agreeing > 0.9;
}

// A click as the user makes it, posted: what it opens may run its own loop.
void panelsClick(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Waits `ticks` polls, then runs `then`.
Step panelsSettle(const QString& name, int ticks)
{
    return {name, [ticks] {
                if (++panelsWaited < ticks)
                    return false;
                panelsWaited = 0;
                return true;
            }};
}

// The panel opened beside what opened it: under the toolbar and clear of
// its buttons, near it, inside the main window, with a close button.
bool panelsBeside(QWidget* panel, const QString& title, QRect* place)
{
    kvon::CanvasToolbarMovie* toolbar = panelsToolbar();
    StudioMainWindow* window = panelsWindow();
    if (!panel || !toolbar || !window)
        return false;
    const QRect box = panelsGlobal(panel);
    const QRect bar = panelsGlobal(toolbar);
    panelsFlow().note(QStringLiteral("panel %1 at %2,%3 %4x%5 toolbar %6,%7 %8x%9")
                          .arg(title)
                          .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                          .arg(bar.x()).arg(bar.y()).arg(bar.width()).arg(bar.height()));
    for (QToolButton* button : toolbar->buttons())
        if (button->isVisible() && box.intersects(panelsGlobal(button))) {
            panelsFlow().finish(false, title + QStringLiteral(" covers the toolbar's ") + button->objectName());
            return false;
        }
    if (box.top() < bar.bottom() || box.top() > bar.bottom() + 160) {
        panelsFlow().finish(false, title + QStringLiteral(" is not beside the toolbar"));
        return false;
    }
    // Its whole window, as the window manager frames it, inside the main
    // window's content and on the screen.
    const QRect frame = panel->window()->frameGeometry();
    const QRect inside = window->geometry() & window->screen()->availableGeometry();
    panelsFlow().note(QStringLiteral("panel %1 frame %2,%3 %4x%5 inside %6,%7 %8x%9")
                          .arg(title)
                          .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                          .arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height()));
    if (!inside.contains(box) || !inside.contains(frame)) {
        panelsFlow().finish(false, title + QStringLiteral(" leaves the main window"));
        return false;
    }
    auto* close = panel->findChild<QAbstractButton*>(QStringLiteral("m_PanelCloseButton"));
    if (!close || !close->isVisible() || panelsBlank(close)) {
        panelsFlow().finish(false, title + QStringLiteral(" has no close button to see"));
        return false;
    }
    *place = box;
    return true;
}

// The panel's close button, once the panel shows.
QAbstractButton* panelsCloseButton(const QString& title)
{
    QWidget* panel = panelsPanel(title);
    return panel ? panel->findChild<QAbstractButton*>(QStringLiteral("m_PanelCloseButton")) : nullptr;
}

// Steps that open the panel `title` with `open`, check it opened beside
// the toolbar (screenshot `shot`), close it with its close button, open it
// again where it was and close it for good.
void panelsOpenBesideAndClose(std::vector<Step>& steps, const QString& title, const QString& shot, QRect* place,
                              const std::function<bool()>& open)
{
    steps.push_back({QStringLiteral("open ") + title, open});
    steps.push_back({title + QStringLiteral(" shown"), [title] { return panelsPanel(title) != nullptr; }});
    // The panel grows as its content comes and is placed again: looked at
    // once the screen shows it settled.
    steps.push_back(panelsSettle(title + QStringLiteral(" settled"), 20));
    steps.push_back({title + QStringLiteral(" beside the toolbar"), [title, shot, place] {
                         QWidget* panel = panelsPanel(title);
                         if (!panel)
                             return false;
                         panelsShot(shot);
                         return panelsBeside(panel, title, place);
                     }});
    // A drop-down's button shows its arrow, or it reads as a blank box.
    steps.push_back({title + QStringLiteral(" drop-down buttons with their arrow"), [title] {
                         QWidget* panel = panelsPanel(title);
                         if (!panel)
                             return false;
                         int shown = 0;
                         for (QPushButton* button : panel->findChildren<QPushButton*>(QStringLiteral("m_dropdownButton"))) {
                             if (!button->isVisible())
                                 continue;
                             ++shown;
                             if (button->icon().isNull()) {
                                 panelsFlow().finish(false, title + QStringLiteral(": a drop-down button without its arrow"));
                                 return false;
                             }
                         }
                         panelsFlow().note(QStringLiteral("drop-down buttons %1 %2").arg(title).arg(shown));
                         return true;
                     }});
    const auto close = [title] {
        if (QAbstractButton* button = panelsCloseButton(title))
            QTest::mouseClick(button, Qt::LeftButton);
        return panelsPanel(title) == nullptr;
    };
    steps.push_back({QStringLiteral("close ") + title, close});
    steps.push_back({QStringLiteral("open ") + title + QStringLiteral(" again"), open});
    // Shown again, it grows into its content and is placed again as on its
    // first opening: on a loaded machine that takes a few ticks.
    steps.push_back({title + QStringLiteral(" where it was"), [title, place] {
                         QWidget* panel = panelsPanel(title);
                         if (!panel)
                             return false;
                         const QPoint at = panelsGlobal(panel).topLeft();
                         if (at == place->topLeft()) {
                             panelsWaited = 0;
                             return true;
                         }
                         if (++panelsWaited < 40)
                             return false;
                         panelsWaited = 0;
                         panelsFlow().finish(false, title + QStringLiteral(" moved when opened again: at %1,%2")
                                                                .arg(at.x())
                                                                .arg(at.y()));
                         return false;
                     }});
    steps.push_back({QStringLiteral("close ") + title + QStringLiteral(" for good"), close});
}

// Opens the toolbar's General menu and runs its Sun & Sky entry, as a click would.
bool panelsOpenSunSky()
{
    static QPointer<QMenu> opened;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) {
        QToolButton* general = panelsToolbarButton(QStringLiteral("General"));
        if (!general || opened)
            return false;
        panelsClick(general);
        opened = general->menu();
        return false;
    }
    panelsReadable = panelsMenuReadable(menu) && panelsReadable;
    QAction* entry = nullptr;
    for (QAction* candidate : menu->findChildren<QAction*>(QStringLiteral("action_View_SunSky")))
        entry = candidate;
    if (!entry)
        return false;
    menu->close();
    opened = nullptr;
    entry->trigger();
    return true;
}

// Clicks the design-view selector, then the drop-down's Configure button.
bool panelsOpenViewSettings()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* configure = top->isVisible() ? top->findChild<QAbstractButton*>(QStringLiteral("m_configureView")) : nullptr;
        if (configure && configure->isVisible()) {
            QTest::mouseClick(configure, Qt::LeftButton);
            panelsWaited = 0;
            return true;
        }
    }
    if (panelsWaited++ % 40 != 0)
        return false; // the drop-down takes a moment to open
    StudioMainWindow* window = panelsWindow();
    QWidget* selector = window ? window->findChild<QWidget*>(QStringLiteral("designView")) : nullptr;
    auto* face = selector ? selector->findChild<QAbstractButton*>(QStringLiteral("m_activeItemIcon")) : nullptr;
    if (face && face->isVisible())
        QTest::mouseClick(face, Qt::LeftButton);
    return false;
}

// Steps that close the model and wait for the home screen with its tile.
void panelsCloseModel(std::vector<Step>& steps, const QString& name)
{
    steps.push_back({name, [] { return oriv::e2e::closeModel(); }});
    steps.push_back({name + QStringLiteral(": the home screen"), [] {
                         StudioMainWindow* window = panelsWindow();
                         return window && window->HomeScreenActive() && oriv::e2e::noModelShown() && panelsTile();
                     }});
}

std::vector<Step> panelsSteps()
{
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("the home screen"), [] {
                         StudioMainWindow* window = panelsWindow();
                         return window && window->isVisible() && window->HomeScreenActive();
                     }});
    steps.push_back(panelsSettle(QStringLiteral("home laid out"), 40));
    steps.push_back({QStringLiteral("home readable"), [] {
                         panelsShot(QStringLiteral("home"));
                         panelsReadable = panelsButtonsReadable(QStringLiteral("home")) && panelsReadable;
                         return true;
                     }});

    // A file that is no model: its message, with nothing over it.
    steps.push_back({QStringLiteral("open the file that is no model"), [] {
                         panelsAnswer = QString::fromLocal8Bit(qgetenv("ORIV_E2E_PANELS_NOMODEL"));
                         QAction* open = oriv::e2e::action("action_Project_Open");
                         if (!open || !open->isEnabled())
                             return false;
                         // The open runs the message's own loop: posted.
                         QTimer::singleShot(0, open, &QAction::trigger);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the message"), [] {
                         return panelsWindowShowing(QStringLiteral("cannot open")) != nullptr;
                     }});
    steps.push_back(panelsSettle(QStringLiteral("the message stays"), 60));
    steps.push_back({QStringLiteral("the message uncovered"), [] {
                         QWidget* box = panelsWindowShowing(QStringLiteral("cannot open"));
                         if (!box)
                             return false;
                         panelsShot(QStringLiteral("message"));
                         const int indicators = panelsIndicatorsRunning();
                         double agreeing = 0;
                         const bool uncovered = panelsUncovered(box, &agreeing);
                         // A loaded machine shows the box's last paint late: look again before failing.
                         if (!uncovered && indicators == 0 && ++panelsWaited < 40)
                             return false;
                         panelsWaited = 0;
                         panelsFlow().note(QStringLiteral("message indicators %1 agreeing %2").arg(indicators).arg(agreeing));
                         if (indicators > 0)
                             panelsFlow().finish(false, QStringLiteral("the progress window still runs over the message"));
                         else if (!uncovered)
                             panelsFlow().finish(false, QStringLiteral("something covers the message"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("close the message"), [] {
                         QWidget* box = panelsWindowShowing(QStringLiteral("cannot open"));
                         if (!box)
                             return true;
                         for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                             if (button->isVisible() && button->text() == QStringLiteral("Close")) {
                                 QTest::mouseClick(button, Qt::LeftButton);
                                 break;
                             }
                         return false;
                     }});

    // The model, its toolbar and its buttons.
    steps.push_back({QStringLiteral("open the model"), [] {
                         panelsAnswer = panelsFlow().model;
                         return oriv::e2e::trigger(oriv::e2e::action("action_Project_Open"));
                     }});
    steps.push_back({QStringLiteral("the model shown"), [] {
                         return oriv::e2e::modelShown(panelsFlow().model) && panelsToolbar() != nullptr;
                     }});
    steps.push_back(panelsSettle(QStringLiteral("the model drawn"), 60));
    steps.push_back({QStringLiteral("model readable"), [] {
                         panelsShot(QStringLiteral("model"));
                         panelsReadable = panelsButtonsReadable(QStringLiteral("model")) && panelsReadable;
                         return true;
                     }});

    // The proposals drop-down: its rows show their picture, and the control
    // that opened it stays in sight (nothing black over it).
    steps.push_back({QStringLiteral("open the proposals"), [] {
                         StudioMainWindow* window = panelsWindow();
                         QWidget* selector = window ? window->findChild<QWidget*>(QStringLiteral("proposals")) : nullptr;
                         auto* face =
                             selector ? selector->findChild<QAbstractButton*>(QStringLiteral("m_activeItemIcon")) : nullptr;
                         if (!face || !face->isVisible())
                             return false;
                         QTest::mouseClick(face, Qt::LeftButton);
                         return true;
                     }});
    steps.push_back(panelsSettle(QStringLiteral("the proposals open"), 20));
    steps.push_back({QStringLiteral("proposals readable"), [] {
                         QWidget* popup = QApplication::activePopupWidget();
                         auto* bullet = popup ? popup->findChild<QAbstractButton*>(QStringLiteral("m_BulletButton")) : nullptr;
                         if (!bullet || !bullet->isVisible())
                             return false;
                         panelsShot(QStringLiteral("proposals"));
                         panelsReadable = panelsButtonsReadable(QStringLiteral("proposals")) && panelsReadable;
                         popup->close();
                         return true;
                     }});

    // A main window of 1,280 px, whatever the screen: the design-view
    // selector sits near its right edge, where View Settings must still fit.
    steps.push_back({QStringLiteral("a 1,280-px main window"), [] {
                         StudioMainWindow* window = panelsWindow();
                         if (!window)
                             return false;
                         if (window->isMaximized() || window->isFullScreen())
                             window->showNormal();
                         window->resize(1280, window->height());
                         return true;
                     }});
    steps.push_back(panelsSettle(QStringLiteral("the window resized"), 20));

    // Sun & Sky from the toolbar, View Settings from the design-view
    // selector's drop-down.
    panelsOpenBesideAndClose(steps, QStringLiteral("Sun & Sky"), QStringLiteral("sunsky"), &panelsSunSkyPlace,
                             &panelsOpenSunSky);
    panelsOpenBesideAndClose(steps, QStringLiteral("View Settings"), QStringLiteral("viewsettings"),
                             &panelsViewSettingsPlace, &panelsOpenViewSettings);

    // Closed with the pointer over the model's tile (it was opened from
    // there): the tile keeps its name clear of its buttons.
    panelsCloseModel(steps, QStringLiteral("close the model"));
    steps.push_back({QStringLiteral("open the model from its tile"), [] {
                         kvon::ModelTileQWidget* tile = panelsTile();
                         if (!tile)
                             return false;
                         QCursor::setPos(panelsGlobal(tile).center());
                         if (++panelsWaited < 20 || !tile->hovered())
                             return false;
                         panelsWaited = 0;
                         QTest::mouseClick(tile->form().m_modelTileOpenModelButton, Qt::LeftButton);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the model shown again"), [] {
                         return oriv::e2e::modelShown(panelsFlow().model) && panelsToolbar() != nullptr;
                     }});
    panelsCloseModel(steps, QStringLiteral("close the model again"));
    steps.push_back(panelsSettle(QStringLiteral("home laid out again"), 60));
    steps.push_back({QStringLiteral("the tile's name clear of its buttons"), [] {
                         kvon::ModelTileQWidget* tile = panelsTile();
                         if (!tile)
                             return false;
                         panelsShot(QStringLiteral("closed"));
                         const auto& form = tile->form();
                         const bool buttonsShown = kvon::getOpacityEffect(*form.m_bottomGroup).opacity() > 0.5;
                         const bool overlap = panelsGlobal(form.m_labelGroup).intersects(panelsGlobal(form.m_buttonBar));
                         panelsFlow().note(QStringLiteral("tile hovered %1 buttons %2 overlap %3")
                                               .arg(tile->hovered())
                                               .arg(buttonsShown)
                                               .arg(overlap));
                         if (buttonsShown && overlap)
                             panelsFlow().finish(false, QStringLiteral("the tile's buttons cover its name"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("leave"), [] {
                         // Looked at everywhere before the verdict: the notes name each one.
                         if (!panelsReadable)
                             panelsFlow().finish(false, QStringLiteral("unreadable buttons or menus"));
                         else
                             panelsFlow().finish(true, QStringLiteral("panels flow done"));
                         oriv::e2e::quit();
                         return true;
                     }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = panelsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PANELS_MODEL", "ORIV_E2E_PANELS_OUT"))
        return 0;
    flow.logName = QStringLiteral("panels flow");
    flow.stepMs = 45000;
    flow.noteSteps = true;
    flow.ready = [] { return panelsWindow() != nullptr; };
    flow.steps = panelsSteps();
    StudioMainWindow::SetOpenFileQuestion(
        [](QWidget*, const QString&, const QString&, const QString&) { return panelsAnswer; });
    flow.start(50);
    return 0;
}
