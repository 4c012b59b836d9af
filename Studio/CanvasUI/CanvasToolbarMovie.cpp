#include "CanvasToolbarMovie.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonCommandDef.h>
#include <Framework/KvonMainWindow.h>
#include <Oriv_Flarex/FlarexMovieRegistry.h>
#include <Oriv_Json/Dom.h>
#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QCursor>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace kvon {

namespace {

using ToolbarMovieItem = uiplatform::toolbar::ToolbarItem;

QString toolbarMovieText(const std::shared_ptr<ToolbarMovieItem>& item)
{
    return QString::fromStdString(item->text()->getValue().asString());
}

// An item's text on a button or in a menu: an "&" in a name ("Settings &
// Utilities", "Sun & Sky") is the character, not a mnemonic.
QString toolbarMovieButtonText(const std::shared_ptr<ToolbarMovieItem>& item)
{
    return toolbarMovieText(item).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString toolbarMovieTip(const std::shared_ptr<ToolbarMovieItem>& item)
{
    return QString::fromStdString(item->getToolTip());
}

// The shortcut of the window's command that the item stands for, for the menu.
QString toolbarMovieShortcut(const std::string& name)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    const KvonCommandDef* command = window ? window->FindCommand(name.c_str()) : nullptr;
    if (!command || !command->action)
        return QString();
    return command->action->shortcut().toString(QKeySequence::NativeText);
}

QAction* toolbarMovieWindowAction(const char* name)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    if (!window)
        return nullptr;
    const KvonCommandDef* command = window->FindCommand(name);
    if (command && command->action)
        return command->action.data();
    // The window's own commands (the model file commands) are its actions.
    return window->findChild<QAction*>(QLatin1String(name));
}

// The window's commands the bar offers beside the toolbar's items: undo and
// redo as buttons, the model file commands in a menu of their own.
const char* const kToolbarMovieEditCommands[] = {"action_Undo", "action_Redo"};
const char* const kToolbarMovieFileCommands[] = {"action_Project_New", "action_Project_Open",
                                                 "action_Project_SaveAs", "action_Project_Close"};

// Runs the window's command from the event loop, when it is still on offer.
void toolbarMovieRun(const char* name)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [name] {
        QAction* action = toolbarMovieWindowAction(name);
        // QAction::trigger does not look at the enabled state.
        if (action && action->isEnabled())
            action->trigger();
    });
}

// The box a panel that the command opens is placed beside: the bar's height
// at the bar button `from` is on or opened (through its menus), so that the
// panel opens under the bar and leaves its buttons free.
BBox<2, int> toolbarMovieAnchor(QWidget* from)
{
    while (from && !qobject_cast<QToolButton*>(from))
        from = from->parentWidget();
    QWidget* bar = from ? from->parentWidget() : nullptr;
    if (!bar || !from->isVisible())
        return BBox<2, int>();
    const QPoint button = from->mapToGlobal(QPoint(0, 0));
    const QPoint top = bar->mapToGlobal(QPoint(0, 0));
    return BBox<2, int>(Vec<2, int>(button.x(), top.y()),
                        Vec<2, int>(button.x() + from->width(), top.y() + bar->height()));
}

// From the event loop: the command may close the model, and with it the view
// and this movie, whose menu or button is still busy with the click.
void toolbarMovieClick(const std::weak_ptr<ToolbarMovieItem>& weak, QWidget* from)
{
    const QPointer<QWidget> source(from);
    QTimer::singleShot(0, QCoreApplication::instance(), [weak, source] {
        const std::shared_ptr<ToolbarMovieItem> item = weak.lock();
        if (!item || !item->enabled()->getValue().asBool(true))
            return;
        const uiplatform::panel::Panel::OpeningAnchor anchor(toolbarMovieAnchor(source.data()));
        item->clicked.emit(true);
    });
}

// A menu takes the pointer while it is open: the button it opened from
// hears of no leave and would go on showing as hovered once the menu closes
// away from it.
void toolbarMovieEndHoverOnClose(QToolButton* button, QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, button, [button] {
        QTimer::singleShot(0, button, [button] {
            if (button->underMouse() && !button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                button->setAttribute(Qt::WA_UnderMouse, false);
                button->update();
            }
        });
    });
}

const char* const kToolbarMovieStyle = R"(
QToolButton { color: rgb(220, 224, 228); background: transparent; border: 1px solid transparent;
              border-radius: 4px; padding: 4px 10px; }
QToolButton:hover { background: rgba(5, 110, 132, 140); }
QToolButton:focus { border: 1px solid rgb(64, 170, 190); }
QToolButton:pressed, QToolButton:checked, QToolButton:open { background: rgb(5, 110, 132); }
QToolButton:disabled { color: rgb(110, 114, 120); }
QToolButton::menu-indicator { image: none; width: 0px; }
QFrame#ToolbarSeparator { background: rgb(70, 74, 80); }
QMenu { background: rgb(38, 42, 48); color: rgb(220, 224, 228); border: 1px solid rgb(70, 74, 80); padding: 4px 0px; }
QMenu::item { padding: 5px 28px 5px 22px; }
QMenu::item:selected { background: rgb(5, 110, 132); }
QMenu::item:disabled { color: rgb(110, 114, 120); }
QMenu::separator { height: 1px; background: rgb(70, 74, 80); margin: 4px 8px; }
)";

} // namespace

CanvasToolbarMovie::CanvasToolbarMovie(const std::shared_ptr<uiplatform::toolbar::ToolbarFeature>& feature,
                                       QWidget* parent)
    : FlarexMovie(MOVIE, parent)
    , m_feature(feature)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QLatin1String(kToolbarMovieStyle));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 4, 6, 4);
    m_layout->setSpacing(2);

    auto* focus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    focus->setContext(Qt::WindowShortcut);
    connect(focus, &QShortcut::activated, this, [this] {
        if (!m_buttons.empty())
            m_buttons.front().first->setFocus(Qt::ShortcutFocusReason);
    });

    addFunction("Refresh", [this](const Dom&, Dom*) { rebuild(); });

    if (feature)
        m_itemCreated = feature->getContext().itemCreated.connect(
            [this](const std::shared_ptr<ToolbarMovieItem>&) { scheduleRebuild(); });
    rebuild();
}

CanvasToolbarMovie::~CanvasToolbarMovie()
{
    // Not waiting: an item made on this thread may be what ends the movie.
    m_itemCreated.disconnect(false);
}

void CanvasToolbarMovie::Register()
{
    if (FlarexMovieRegistry::contains(MOVIE))
        return;
    FlarexMovieRegistry::registerMovie(MOVIE, []() -> FlarexMovie* {
        return new CanvasToolbarMovie(uiplatform::toolbar::ToolbarFeature::Get());
    });
}

std::vector<QToolButton*> CanvasToolbarMovie::buttons() const
{
    std::vector<QToolButton*> result;
    for (const auto& entry : m_buttons)
        result.push_back(entry.first);
    return result;
}

void CanvasToolbarMovie::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Items come in bursts while the toolbar is built: one rebuild for all.
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        if (signature() != m_signature)
            rebuild();
    });
}

std::string CanvasToolbarMovie::signature() const
{
    const std::shared_ptr<uiplatform::toolbar::ToolbarFeature> feature = m_feature.lock();
    if (!feature)
        return std::string();
    const uiplatform::toolbar::ToolbarContext& context = feature->getContext();
    std::string result = context.getHomeButton() ? "home|" : "|";
    for (const std::shared_ptr<ToolbarMovieItem>& item : context.getMainItems())
        result += item->getId() + "|";
    result += "|";
    for (const std::shared_ptr<ToolbarMovieItem>& item : context.getUtilsItems())
        result += item->getId() + "|";
    return result;
}

void CanvasToolbarMovie::rebuild()
{
    const QWidget* focused = focusWidget();
    const bool hadFocus = focused && isAncestorOf(focused);
    for (auto& entry : m_buttons)
        delete entry.first;
    m_buttons.clear();
    m_commandButtons.clear();
    while (QLayoutItem* rest = m_layout->takeAt(0)) {
        delete rest->widget();
        delete rest;
    }
    m_signature = signature();
    const std::shared_ptr<uiplatform::toolbar::ToolbarFeature> feature = m_feature.lock();
    if (feature) {
        const uiplatform::toolbar::ToolbarContext& context = feature->getContext();
        if (const std::shared_ptr<ToolbarMovieItem> home = context.getHomeButton()) {
            QToolButton* button = addButton(home);
            button->setText(tr("Home"));
        }
        const auto separate = [this] {
            auto* line = new QFrame(this);
            line->setObjectName(QStringLiteral("ToolbarSeparator"));
            line->setFixedWidth(1);
            m_layout->addWidget(line);
            line->show();
        };
        for (const char* name : kToolbarMovieEditCommands)
            if (toolbarMovieWindowAction(name))
                addCommandButton(name);
        addFileMenu();
        const auto mainItems = context.getMainItems();
        if (!mainItems.empty() && !m_buttons.empty())
            separate();
        for (const std::shared_ptr<ToolbarMovieItem>& item : mainItems)
            addButton(item);
        const auto utils = context.getUtilsItems();
        if (!utils.empty() && !m_buttons.empty())
            separate();
        for (const std::shared_ptr<ToolbarMovieItem>& item : utils)
            addButton(item);
    }
    takeStates();
    adjustSize();
    if (QWidget* canvas = parentWidget())
        setGeometry(placement(canvas->size()));
    if (hadFocus && !m_buttons.empty())
        m_buttons.front().first->setFocus(Qt::OtherFocusReason);
}

QToolButton* CanvasToolbarMovie::addButton(const std::shared_ptr<Item>& item)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromStdString(item->getId()));
    // F10 and the arrows bring the keyboard to the bar; a click leaves the
    // focus (and its frame) where it was, with the view.
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    const std::weak_ptr<Item> weak = item;
    if (item->getSubItems().empty() && item->getId() == "home") {
        connect(button, &QToolButton::clicked, this, [weak, button] { toolbarMovieClick(weak, button); });
    } else {
        auto* menu = new QMenu(button);
        menu->setObjectName(QString::fromStdString(item->getId()) + QStringLiteral("_menu"));
        // Filled when opened, so it shows the items as they are then.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, weak] {
            menu->clear();
            if (const std::shared_ptr<Item> strong = weak.lock())
                fillMenu(menu, strong);
        });
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        toolbarMovieEndHoverOnClose(button, menu);
        // An item without sub-items is a button of its own.
        connect(button, &QToolButton::clicked, this, [weak, button] {
            const std::shared_ptr<Item> strong = weak.lock();
            if (strong && strong->getSubItems().empty())
                toolbarMovieClick(weak, button);
        });
    }
    m_layout->addWidget(button);
    // Made after the bar was shown: a child is not shown with it then.
    button->show();
    m_buttons.emplace_back(button, weak);
    return button;
}

QToolButton* CanvasToolbarMovie::addCommandButton(const char* name)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, [name] { toolbarMovieRun(name); });
    m_layout->addWidget(button);
    button->show();
    m_buttons.emplace_back(button, std::weak_ptr<Item>());
    m_commandButtons.emplace_back(button, name);
    return button;
}

void CanvasToolbarMovie::addFileMenu()
{
    bool any = false;
    for (const char* name : kToolbarMovieFileCommands)
        any = any || toolbarMovieWindowAction(name);
    if (!any)
        return;
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ModelFiles"));
    button->setText(tr("Model"));
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("ModelFiles_menu"));
    connect(menu, &QMenu::aboutToShow, this, [menu] {
        menu->clear();
        for (const char* name : kToolbarMovieFileCommands) {
            QAction* action = toolbarMovieWindowAction(name);
            if (!action)
                continue;
            const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
            QString text = action->text();
            text.remove(QLatin1Char('&'));
            QAction* entry = menu->addAction(shortcut.isEmpty() ? text : text + QLatin1Char('\t') + shortcut);
            entry->setObjectName(QLatin1String(name));
            entry->setEnabled(action->isEnabled());
            connect(entry, &QAction::triggered, menu, [name] { toolbarMovieRun(name); });
        }
    });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    toolbarMovieEndHoverOnClose(button, menu);
    m_layout->addWidget(button);
    button->show();
    m_buttons.emplace_back(button, std::weak_ptr<Item>());
}

void CanvasToolbarMovie::fillMenu(QMenu* menu, const std::shared_ptr<Item>& item)
{
    for (const std::shared_ptr<Item>& sub : item->getSubItems()) {
        const QString text = toolbarMovieButtonText(sub);
        if (!sub->getSubItems().empty()) {
            QMenu* child = menu->addMenu(text);
            child->setObjectName(QString::fromStdString(sub->getId()) + QStringLiteral("_menu"));
            child->setToolTip(toolbarMovieTip(sub));
            fillMenu(child, sub);
            continue;
        }
        const QString shortcut = toolbarMovieShortcut(sub->getId());
        // After a tab the menu shows the shortcut; a real shortcut here would
        // clash with the window's own action.
        QAction* entry = menu->addAction(shortcut.isEmpty() ? text : text + QLatin1Char('\t') + shortcut);
        entry->setObjectName(QString::fromStdString(sub->getId()));
        entry->setToolTip(toolbarMovieTip(sub));
        entry->setEnabled(sub->enabled()->getValue().asBool(true));
        const bool toggled = sub->toggled()->getValue().asBool(false);
        entry->setCheckable(toggled);
        entry->setChecked(toggled);
        const std::weak_ptr<Item> weak = sub;
        connect(entry, &QAction::triggered, this, [weak, menu] { toolbarMovieClick(weak, menu); });
    }
    menu->setToolTipsVisible(true);
}

void CanvasToolbarMovie::takeStates()
{
    for (const auto& command : m_commandButtons) {
        QAction* action = toolbarMovieWindowAction(command.second);
        QToolButton* button = command.first;
        const QString text = QLatin1String(command.second) == QLatin1String("action_Undo") ? tr("Undo") : tr("Redo");
        if (button->text() != text)
            button->setText(text);
        QString tip = action ? action->text() : QString();
        tip.remove(QLatin1Char('&'));
        const QString shortcut = action ? action->shortcut().toString(QKeySequence::NativeText) : QString();
        button->setToolTip(shortcut.isEmpty() ? tip : tip + QStringLiteral(" (") + shortcut + QLatin1Char(')'));
        button->setEnabled(action && action->isEnabled());
    }
    for (auto& entry : m_buttons) {
        const std::shared_ptr<Item> item = entry.second.lock();
        if (!item)
            continue;
        QToolButton* button = entry.first;
        if (item->getId() != "home") {
            const QString text = toolbarMovieButtonText(item);
            if (button->text() != text)
                button->setText(text);
        }
        button->setToolTip(toolbarMovieTip(item));
        // A group's menu opens under a band of the group's colour. Only the
        // open menu shows it: the bar over the view keeps to its greys.
        const Dom& color = item->color()->getValue();
        const QString sheet = color.isNumber()
                                  ? QStringLiteral("QMenu { border-top: 4px solid %1; }")
                                        .arg(QColor(QRgb(color.asInt())).name())
                                  : QString();
        if (QMenu* menu = button->menu(); menu && menu->styleSheet() != sheet)
            menu->setStyleSheet(sheet);
        button->setEnabled(item->enabled()->getValue().asBool(true));
        const bool toggled = item->toggled()->getValue().asBool(false);
        if (button->isCheckable() != toggled) {
            button->setCheckable(toggled);
            button->setChecked(toggled);
        }
    }
}

void CanvasToolbarMovie::syncUI()
{
    if (signature() != m_signature)
        rebuild();
    else
        takeStates();
}

QRect CanvasToolbarMovie::placement(const QSize& canvas) const
{
    const int margin = qRound(8 * displayScale());
    const QSize hint = sizeHint();
    const int width = qMax(0, qMin(hint.width(), canvas.width() - 2 * margin));
    return QRect(margin, margin, width, hint.height());
}

void CanvasToolbarMovie::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(70, 74, 80));
    painter.setBrush(QColor(38, 42, 48, 235));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

bool CanvasToolbarMovie::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
            focusButton(-1);
            return true;
        case Qt::Key_Right:
            focusButton(1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (button->menu())
                button->showMenu();
            else
                button->click();
            return true;
        case Qt::Key_Escape:
            if (QWidget* canvas = parentWidget())
                canvas->setFocus(Qt::OtherFocusReason);
            return true;
        default:
            break;
        }
    }
    if (button && event->type() == QEvent::Enter)
        Q_EMIT cursorRequested(1);
    else if (button && event->type() == QEvent::Leave)
        Q_EMIT cursorRequested(0);
    return FlarexMovie::eventFilter(watched, event);
}

void CanvasToolbarMovie::focusButton(int step)
{
    const QWidget* focused = focusWidget();
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0)
        return;
    int at = 0;
    for (int i = 0; i < count; ++i)
        if (m_buttons[i].first == focused)
            at = i;
    // Skip disabled buttons; wrap round at the ends.
    for (int tries = 0; tries < count; ++tries) {
        at = (at + step + count) % count;
        if (m_buttons[at].first->isEnabled()) {
            m_buttons[at].first->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CanvasToolbarMovie::displayScaleChanged(double scale)
{
    QFont bigger = font();
    bigger.setPointSizeF(QFont().pointSizeF() * scale);
    setFont(bigger);
    if (QWidget* canvas = parentWidget())
        setGeometry(placement(canvas->size()));
}

} // namespace kvon
