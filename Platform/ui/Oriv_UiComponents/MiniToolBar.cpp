#include "MiniToolBar.h"

#include "MiniToolBarEdit.h"
#include "StationMiniToolBarEdit.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegion>
#include <QResizeEvent>
#include <QSettings>

#include <algorithm>
#include <optional>

namespace kvon {

namespace {

// Bars given back, hidden, for the next Take; at most this many.
constexpr std::size_t kMiniToolBarSpares = 64;

std::vector<QPointer<MiniToolBar>>& miniToolBarSpares()
{
    static std::vector<QPointer<MiniToolBar>> spares;
    return spares;
}

} // namespace

MiniToolBar::MiniToolBar(QWidget* mainWindow, QWidget* view, const QString& title, Placement placement)
    : QFrame(placement == Placement::InView ? view : mainWindow,
             placement == Placement::InView ? Qt::WindowFlags() : Qt::WindowFlags(Qt::Tool | Qt::FramelessWindowHint))
    , m_title(title)
    , m_placement(placement)
    , m_view(view)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("MiniToolBar"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::StyledPanel);
    // Drawn over the view's frame, it needs a background of its own.
    if (placement == Placement::InView)
        setAutoFillBackground(true);
    m_layout->setContentsMargins(4, 2, 4, 2);
    setWindowTitle(title);
    // A bar of its own window would stay over whatever replaces the view
    // (the home screen): it goes and comes back with the view.
    if (view && placement != Placement::InView)
        view->installEventFilter(this);
}

MiniToolBar* MiniToolBar::Take(QWidget* mainWindow, QWidget* view, const QString& title)
{
    auto& spares = miniToolBarSpares();
    // Bars deleted with their window, or whose view went, are of no use.
    spares.erase(std::remove_if(spares.begin(), spares.end(),
                                [](const QPointer<MiniToolBar>& bar) { return !bar || !bar->m_view; }),
                 spares.end());
    for (auto it = spares.begin(); it != spares.end(); ++it) {
        MiniToolBar* bar = it->data();
        if (bar->parentWidget() != mainWindow || bar->m_view.data() != view)
            continue;
        spares.erase(it);
        bar->reset(title);
        return bar;
    }
    return new MiniToolBar(mainWindow, view, title);
}

void MiniToolBar::Give(MiniToolBar* bar)
{
    if (!bar)
        return;
    auto& spares = miniToolBarSpares();
    spares.erase(std::remove_if(spares.begin(), spares.end(), [](const QPointer<MiniToolBar>& b) { return !b; }),
                 spares.end());
    if (bar->m_placement != Placement::ToolWindow || !bar->m_view || spares.size() >= kMiniToolBarSpares) {
        delete bar;
        return;
    }
    bar->reset(QString());
    spares.emplace_back(bar);
}

void MiniToolBar::reset(const QString& title)
{
    QFrame::setVisible(false);
    // Its fields go as they would with the bar (an owner's pointers to them
    // are gone with the owner that gave it back).
    for (QWidget* field : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete field;
    m_edits.clear();
    setVertical(false);
    m_title = title;
    setWindowTitle(title);
    m_screenPos = QPoint();
    m_screenPosCount = 0;
    m_passKeysToView = false;
    m_hiddenOutsideView = false;
    m_hiddenWithView = false;
    m_beside = false;
    m_noRoom = false;
    m_clearance = 0;
    m_keepClear.clear();
    clearMask();
}

bool MiniToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Hide && isVisible()) {
        QFrame::setVisible(false);
        m_hiddenWithView = true;
    } else if (watched == m_view && event->type() == QEvent::Show && m_hiddenWithView) {
        m_hiddenWithView = false;
        setVisible(true);
    }
    return QFrame::eventFilter(watched, event);
}

MiniToolBar::~MiniToolBar()
{
    // The fields die with the base widget, after the list they would leave.
    for (MiniToolBarEdit* edit : m_edits)
        disconnect(edit, &QObject::destroyed, this, nullptr);
}

QLabel* MiniToolBar::addLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    m_layout->addWidget(label);
    return label;
}

void MiniToolBar::addEdit(MiniToolBarEdit* edit)
{
    if (!edit)
        return;
    edit->setParent(this);
    // Only a click gives it the keyboard: the view keeps it for its tool.
    if (m_placement == Placement::InView)
        edit->setFocusPolicy(Qt::ClickFocus);
    m_layout->addWidget(edit);
    edit->show();
    m_edits.push_back(edit);
    // An owner may delete a field it placed here (its property went): the
    // bar must not focus, restore or save it afterwards.
    connect(edit, &QObject::destroyed, this, [this](QObject* gone) {
        m_edits.erase(std::remove_if(m_edits.begin(), m_edits.end(),
                                     [gone](MiniToolBarEdit* e) { return static_cast<QObject*>(e) == gone; }),
                      m_edits.end());
    });
}

QString MiniToolBar::settingsKey(const MiniToolBarEdit* edit) const
{
    // A named bar keeps its own state: bars of one name share it.
    if (m_title.isEmpty())
        return QStringLiteral("MiniToolBar/%1/Unit").arg(edit->objectName());
    return QStringLiteral("MiniToolBar/%1/%2/Unit").arg(m_title, edit->objectName());
}

void MiniToolBar::setVertical(bool vertical)
{
    m_layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

bool MiniToolBar::isVertical() const
{
    return m_layout->direction() == QBoxLayout::TopToBottom;
}

void MiniToolBar::addWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->setParent(this);
    m_layout->addWidget(widget);
    widget->show();
}

void MiniToolBar::init(QSettings* settings)
{
    if (!settings)
        return;
    for (MiniToolBarEdit* edit : m_edits) {
        // A station edit shows the station unit its maker gave it, the one
        // the user chose for the program: a unit kept from an earlier bar
        // would hide a later choice.
        if (qobject_cast<StationMiniToolBarEdit*>(edit))
            continue;
        const QVariant unit = settings->value(settingsKey(edit));
        if (unit.isValid())
            edit->setUnit(Unit(unit.toInt()));
    }
}

void MiniToolBar::save(QSettings* settings) const
{
    if (!settings)
        return;
    for (const MiniToolBarEdit* edit : m_edits)
        settings->setValue(settingsKey(edit), int(edit->unit()));
}

void MiniToolBar::focus(bool select)
{
    if (m_edits.empty())
        return;
    // A bar of its own window has the keyboard only while that window is
    // the active one: else typing goes on to the view under it. It takes the
    // activation once from the view's window each time it is shown, so a bar
    // refreshed while the user works in the main window never steals it back.
    if (m_placement == Placement::ToolWindow && isVisible() && !isActiveWindow() && !m_activatedSinceShown) {
        QWidget* viewWindow = m_view ? m_view->window() : nullptr;
        if (!QApplication::activeWindow() || QApplication::activeWindow() == viewWindow) {
            m_activatedSinceShown = true;
            activateWindow();
        }
    }
    m_edits.front()->setFocus(Qt::OtherFocusReason);
    if (select)
        m_edits.front()->selectAll();
}

void MiniToolBar::passKeysToView()
{
    m_passKeysToView = true;
}

void MiniToolBar::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_passKeysToView && m_view && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        QCoreApplication::postEvent(m_view, new QKeyEvent(QEvent::KeyPress, key, event->modifiers()));
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void MiniToolBar::setScreenPos(int x, int y, bool)
{
    m_screenPos = QPoint(x, y);
    ++m_screenPosCount;
    if (!m_view) {
        move(clearOfOtherBars(m_screenPos));
        return;
    }
    // A bar whose point has left the view would stand over the docks, or
    // outside the window altogether: it waits hidden until the point is back.
    const QRect view = m_view->rect();
    if (!view.contains(m_screenPos)) {
        if (isVisible()) {
            hide();
            m_hiddenOutsideView = true;
        }
        return;
    }
    // Near the view's right or bottom edge it stays inside the view.
    const QSize size = isVisible() ? frameGeometry().size() : sizeHint();
    QPoint at = m_screenPos;
    at.setX(std::max(view.left(), std::min(at.x(), view.right() + 1 - size.width())));
    at.setY(std::max(view.top(), std::min(at.y(), view.bottom() + 1 - size.height())));
    move(clearOfOtherBars(m_placement == Placement::InView ? at : m_view->mapToGlobal(at)));
    // Moved below other bars, it may have left the view after all.
    if (!clipToView()) {
        if (isVisible()) {
            hide();
            m_hiddenOutsideView = true;
        }
        return;
    }
    if (m_hiddenOutsideView) {
        m_hiddenOutsideView = false;
        show();
    }
}

void MiniToolBar::setScreenPosBeside(const QPoint& point, int clearance)
{
    m_beside = true;
    m_clearance = clearance;
    m_screenPos = point;
    ++m_screenPosCount;
    if (!m_view) {
        move(point);
        return;
    }
    const QRect view = m_view->rect();
    const QSize size = isVisible() ? frameGeometry().size() : sizeHint();
    const int gap = clearance + 1;
    // The four sides, then the four corners touching the square at the point.
    const QPoint sides[] = {{point.x() + gap, point.y() - size.height() / 2},
                            {point.x() - gap - size.width(), point.y() - size.height() / 2},
                            {point.x() - size.width() / 2, point.y() + gap},
                            {point.x() - size.width() / 2, point.y() - gap - size.height()},
                            {point.x() + gap, point.y() + gap},
                            {point.x() + gap, point.y() - gap - size.height()},
                            {point.x() - gap - size.width(), point.y() + gap},
                            {point.x() - gap - size.width(), point.y() - gap - size.height()}};
    // Clear of everything; else, crowded, over another bar (whose point is
    // elsewhere) but still clear of the grips and the view's panels.
    std::optional<QPoint> found;
    for (const bool barsToo : {true, false}) {
        if (found || !view.contains(point))
            break;
        const std::vector<QRect> taken = takenInView(barsToo);
        for (const QPoint& at : sides) {
            const QRect area(at, size);
            if (view.contains(area)
                && std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(area); })) {
                found = at;
                break;
            }
        }
    }
    const bool fits = std::any_of(std::begin(sides), std::end(sides),
                                  [&](const QPoint& at) { return view.contains(QRect(at, size)); });
    if (!found && !fits && view.contains(point)) {
        // A view too small for it beside its point: centred on its point
        // and moved below what it would cover, as any bar, not past the
        // view's left or top edge.
        m_beside = false;
        m_noRoom = false;
        --m_screenPosCount;
        const int dx = size.width() / 2 < point.x() ? size.width() / 2 : 0;
        const int dy = size.height() / 2 < point.y() ? size.height() / 2 : 0;
        setScreenPos(point.x() - dx, point.y() - dy, false);
        return;
    }
    m_noRoom = !found;
    if (!found) {
        if (isVisible()) {
            QFrame::setVisible(false);
            m_hiddenOutsideView = true;
        }
        return;
    }
    move(m_placement == Placement::InView ? *found : m_view->mapToGlobal(*found));
    if (!mask().isEmpty())
        clearMask();
    if (m_hiddenOutsideView) {
        m_hiddenOutsideView = false;
        QFrame::setVisible(true);
    }
}

std::vector<QRect> MiniToolBar::takenInView(bool bars) const
{
    std::vector<QRect> taken(m_keepClear);
    if (!m_view)
        return taken;
    for (const QRect& bar : bars ? otherShownBars() : std::vector<QRect>())
        taken.push_back(m_placement == Placement::InView ? bar : QRect(m_view->mapFromGlobal(bar.topLeft()), bar.size()));
    for (const QRect& panel : viewPanels())
        taken.push_back(panel);
    return taken;
}

std::vector<QRect> MiniToolBar::viewPanels() const
{
    std::vector<QRect> panels;
    // The view's own shown panels drawn over it, such as its toolbar.
    if (m_view)
        for (QWidget* panel : m_view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (panel != this && !qobject_cast<MiniToolBar*>(panel) && panel->isVisible() && !panel->isWindow())
                panels.push_back(panel->geometry());
    return panels;
}

void MiniToolBar::setVisible(bool visible)
{
    if (visible && m_view && m_screenPosCount > 0 && (m_noRoom || !m_view->rect().contains(m_screenPos))) {
        // Shown while its point is outside the view: it comes up once the
        // point is back (setScreenPos).
        m_hiddenOutsideView = true;
        return;
    }
    // Hidden by its tool: it stays hidden wherever its point goes, and
    // when its view comes back.
    m_hiddenOutsideView = false;
    m_hiddenWithView = false;
    QFrame::setVisible(visible);
}

void MiniToolBar::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    m_activatedSinceShown = false;
    if (m_screenPosCount == 0 && m_view) {
        // Not placed yet (its tool places it once the cursor finds a point):
        // beside the cursor within the view, not in the screen's corner.
        constexpr int offset = 16;
        const QRect view = m_view->rect();
        const QSize size = frameGeometry().size();
        QPoint at = m_view->mapFromGlobal(QCursor::pos()) + QPoint(offset, offset);
        at.setX(std::max(view.left(), std::min(at.x(), view.right() + 1 - size.width())));
        at.setY(std::max(view.top(), std::min(at.y(), view.bottom() + 1 - size.height())));
        move(clearOfOtherBars(m_placement == Placement::InView ? at : m_view->mapToGlobal(at)));
        clipToView();
        return;
    }
    // A bar beside its point stays there; one that lost its room to bars
    // shown since waits for its next placement.
    if (m_beside && m_view) {
        const QRect area(m_view->mapFromGlobal(mapToGlobal(QPoint())), size());
        const std::vector<QRect> taken = takenInView(false);
        if (std::any_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(area); })) {
            QFrame::setVisible(false);
            m_hiddenOutsideView = true;
        }
        return;
    }
    // Others may have come up since this bar was placed.
    move(clearOfOtherBars(pos()));
    if (!clipToView()) {
        hide();
        m_hiddenOutsideView = true;
    }
}

void MiniToolBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A value written into it can widen it past the view's edge.
    clipToView();
}

bool MiniToolBar::clipToView()
{
    // A bar in the view is its child, which the view clips.
    if (!m_view || m_placement == Placement::InView)
        return true;
    const QRect view(m_view->mapToGlobal(QPoint()), m_view->size());
    const QRect bar(mapToGlobal(QPoint()), size());
    if (view.contains(bar)) {
        if (!mask().isEmpty())
            clearMask();
        return true;
    }
    const QRect shown = view.intersected(bar);
    if (shown.isEmpty())
        return false;
    // Only its part over the view shows, as a label drawn in the view is cut
    // at the view's edge, not over the docks beside it.
    setMask(QRegion(shown.translated(-bar.topLeft())));
    return true;
}

std::vector<QRect> MiniToolBar::otherShownBars() const
{
    std::vector<QRect> others;
    // Bars in one view are its children, in its coordinates; the others are
    // windows of one main window, in the screen's. Either way only bars of
    // this one's parent count, which are its parent's children: the
    // application's top-level widgets are walked (all its widgets, each
    // time a bar moves) only for bars without a parent.
    const QList<QWidget*> candidates = parentWidget()
                                           ? parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                                           : QApplication::topLevelWidgets();
    for (QWidget* widget : candidates) {
        auto* bar = qobject_cast<MiniToolBar*>(widget);
        if (bar && bar != this && bar->isVisible() && bar->parentWidget() == parentWidget()
            && bar->m_placement == m_placement)
            others.push_back(bar->frameGeometry());
    }
    return others;
}

QPoint MiniToolBar::clearOfOtherBars(QPoint at) const
{
    // Bars of different grips and tools show at once, each placed beside its
    // own point; one over another hides its fields. Each step moves below
    // one bar or place, so this ends after as many steps as there are.
    constexpr int gap = 5;
    std::vector<QRect> others = otherShownBars();
    std::vector<QRect> places = m_keepClear;
    // Below a panel across the view's top (its toolbar), not below one down
    // its side (a docked stack), which would take the bar out of the view.
    for (const QRect& panel : viewPanels())
        if (m_view && panel.height() * 2 < m_view->height())
            places.push_back(panel);
    for (const QRect& place : places)
        others.push_back(m_view && m_placement != Placement::InView
                             ? QRect(m_view->mapToGlobal(place.topLeft()), place.size())
                             : place);
    QRect area(at, isVisible() ? frameGeometry().size() : sizeHint());
    for (std::size_t step = 0; step <= others.size(); ++step) {
        const auto covered = std::find_if(others.begin(), others.end(),
                                          [&](const QRect& other) { return other.intersects(area); });
        if (covered == others.end())
            break;
        area.moveTop(covered->bottom() + 1 + gap);
    }
    return area.topLeft();
}

} // namespace kvon
