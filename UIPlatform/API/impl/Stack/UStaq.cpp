/*
 * Lets floating panel windows snap together into groups and shows a thin bar where a dragged one
 * would join. A map from window to entry holds the tracked windows and the group each belongs to,
 * if any. During a drag, panelDragMoved picks the nearest edge and remembers target, side and bar
 * position; panelDropped uses these to join the group and place the window. A window has to be
 * tracked before its drag is considered, and it leaves the map when it is destroyed. Moves of
 * grouped windows are handed to their group.
 */
#include <UIPlatform/API/impl/Stack/UStaq.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Stack/MiniStack.h>

#include <Oriv_Platform/MainThread.h>

#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <future>

namespace kvon {
namespace uiplatform {
namespace stack {

namespace {

// A guarded pointer, because the application object owns the instance and may delete it; it then
// reads as null instead of dangling.
QPointer<UStaq> g_ustaqInstance;

const char kUstaqFeedbackSheet[] = "background-color: rgba(192, 192, 255, 80%);";

} // namespace

// Made on first use. The constructor creates widgets, so a QApplication has to exist by then.
// There is no locking: this belongs to the GUI thread.
UStaq* UStaq::Instance()
{
    if (!g_ustaqInstance)
        g_ustaqInstance = new UStaq();
    return g_ustaqInstance.data();
}

UStaq::UStaq()
    : QObject(QCoreApplication::instance())
{
    auto* window = new qt::UIPlatformQWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint, true, false, false);
    // Showing the bar must not take activation away from the panel being dragged.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setObjectName(QStringLiteral("Feedback"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(window);
    frame->setObjectName(QStringLiteral("m_Frame"));
    frame->setStyleSheet(QString::fromLatin1(kUstaqFeedbackSheet));
    layout->addWidget(frame);
    m_feedbackWindow = window;
}

UStaq::~UStaq()
{
    for (auto& entry : m_trackedPanels)
        QObject::disconnect(entry.second.destroyed);
    m_trackedPanels.clear();
    // The bar is a top-level window without a parent, so nothing else in this class frees it. If
    // it is already gone the pointer is null and the delete does nothing.
    delete m_feedbackWindow.data();
}

// Null means either an untracked window or a tracked one that stands alone.
std::shared_ptr<MiniStack> UStaq::groupOf(QWidget* window) const
{
    const auto found = m_trackedPanels.find(window);
    return found == m_trackedPanels.end() ? nullptr : found->second.group;
}

void UStaq::trackPanel(QWidget* window)
{
    // A second call for the same window changes nothing, so there is one destroyed connection per
    // entry.
    if (!window || m_trackedPanels.count(window))
        return;
    Entry& entry = m_trackedPanels[window];
    // A destroyed window must never stay in the map: every later search
    // would touch it.
    entry.destroyed = QObject::connect(window, &QObject::destroyed, this,
                                       [this](QObject* object) { onPanelDestroyed(object); }, Qt::DirectConnection);
}

// Ends group membership only; the window stays in the map and can snap again. False when it had no
// group.
bool UStaq::untrackPanel(QWidget* window)
{
    const auto found = m_trackedPanels.find(window);
    if (found == m_trackedPanels.end() || !found->second.group)
        return false;
    // Held here: the group may lose its last reference below.
    const std::shared_ptr<MiniStack> group = std::move(found->second.group);
    // The entry is cleared before the group is told, so anything that asks groupOf during remove
    // already finds the window ungrouped.
    found->second.group.reset();
    group->remove(window);
    return true;
}

// Removes every trace of a window. Leaving the group comes first, because that needs the map entry
// erased below.
void UStaq::forgetPanel(QWidget* window)
{
    untrackPanel(window);
    const auto found = m_trackedPanels.find(window);
    if (found != m_trackedPanels.end()) {
        QObject::disconnect(found->second.destroyed);
        m_trackedPanels.erase(found);
    }
    // The pending mark is a bare address. Left behind, it could swallow the first move of a new
    // window created at the same address.
    m_ignoredMoves.erase(window);
    if (m_snapTarget == window)
        m_snapTarget.clear();
}

void UStaq::onPanelDestroyed(QObject* object)
{
    // Qt announces a widget's destruction while it is still a QWidget, so
    // its geometry can still close the gap it leaves in its group.
    forgetPanel(static_cast<QWidget*>(object));
}

void UStaq::ignoreNextMove(QWidget* window)
{
    if (window)
        m_ignoredMoves.insert(window);
}

// A pending ignore mark is used up by one move: after ignoreNextMove the next call returns early,
// and the one after it reaches the group again.
void UStaq::panelMoved(QWidget* window)
{
    const auto ignored = m_ignoredMoves.find(window);
    if (ignored != m_ignoredMoves.end()) {
        m_ignoredMoves.erase(ignored);
        return;
    }
    if (const std::shared_ptr<MiniStack> group = groupOf(window))
        group->followMove(window);
}

void UStaq::raiseGroup(QWidget* window)
{
    if (const std::shared_ptr<MiniStack> group = groupOf(window))
        group->raise();
}

// There is one snap target for all windows, so it is cleared whichever window is passed.
void UStaq::clearSnapTarget(QWidget*)
{
    m_snapTarget.clear();
}

void UStaq::panelDragMoved(QWidget* window, const QPoint& topLeft)
{
    const auto dragged = m_trackedPanels.find(window);
    // Only a tracked window that stands alone looks for a target; one already in a group keeps its
    // group while it is dragged.
    if (dragged == m_trackedPanels.end() || dragged->second.group)
        return;

    const coordinates::Screen screen = coordinates::VirtualDesktop::ScreenAt(Vec<2, int>(topLeft.x(), topLeft.y()), true);
    // One hundredth of the screen height, rounded down. At 1080 pixels it is 10, which gives a
    // vertical reach of 50 and a bar 5 pixels high.
    const int unit = screen.resolution()[1] / 100;
    const QRect draggedRect(topLeft, window->frameGeometry().size());
    int thresholdX = draggedRect.width() / 2;
    int thresholdY = unit * 5;
    // On screens under 200 pixels high the half unit rounds to 0; the lower limit keeps the bar
    // visible.
    const int barHeight = std::max(unit / 2, 1);
    QRect feedback;

    for (const auto& candidate : m_trackedPanels) {
        QWidget* other = candidate.first;
        if (other == window || !other->isVisible())
            continue;
        const QRect frame = other->frameGeometry();
        const QPoint top = frame.topLeft();
        // Computed by hand because QRect::bottom() is one pixel short for historical reasons: top
        // 100 and height 200 give 300 here, but 299 there.
        const QPoint bottom(frame.left(), frame.top() + frame.height());
        const int dx = std::abs(top.x() - topLeft.x());
        // Both limits shrink with each match, so a later candidate has to be strictly closer on
        // both axes. After a match with dx 10 and gap 8, one with dx 12 and gap 2 is passed over.
        if (dx >= thresholdX)
            continue;
        const MiniStack* group = candidate.second.group.get();
        // Only a lone window or the first panel of a group accepts a panel above it; the test for
        // joining below has no such condition.
        const bool heads = !group || group->panels().front() == other;
        // Distance between the dragged window's lower edge and the candidate's top. Dragged to y
        // 500 with height 200, against a top at 690, it is 10 and within a reach of 50.
        const int aboveGap = std::abs(top.y() - (topLeft.y() + draggedRect.height()));
        const int belowGap = std::abs(bottom.y() - topLeft.y());
        if (heads && topLeft.y() < top.y() && aboveGap < thresholdY) {
            feedback = QRect(top, QSize(frame.width(), barHeight));
            m_snapTarget = other;
            m_attachBelow = 0;
            thresholdX = dx;
            thresholdY = aboveGap;
        } else if (belowGap < thresholdY) {
            feedback = QRect(bottom, QSize(frame.width(), barHeight));
            m_snapTarget = other;
            m_attachBelow = 1;
            thresholdX = dx;
            thresholdY = belowGap;
        }
    }

    if (feedback.isValid() && m_feedbackWindow)
        m_feedbackWindow->setGeometry(feedback);
    // With no match the bar keeps its old geometry and is only marked hidden, and the target of an
    // earlier move is dropped below.
    m_feedbackShown = feedback.isValid();
    postFeedbackVisibility();
    if (!feedback.isValid())
        m_snapTarget.clear();
}

void UStaq::panelDropped(QWidget* window)
{
    // An empty rectangle hides the bar without moving it, so its position can still be read as the
    // joining edge further down.
    setFeedbackRect(QRect());
    QWidget* target = m_snapTarget.data();
    m_snapTarget.clear();
    if (!target || !window)
        return;
    const bool below = m_attachBelow == 1;
    attachPanel(window, target, m_attachBelow);
    // The bar marked the joining edge.
    const QPoint edge = m_feedbackWindow ? m_feedbackWindow->pos() : QPoint();
    // Below, the window's top goes to the edge. Above, it goes up by its own height: edge 690 and
    // height 200 give y 490.
    window->move(below ? edge : QPoint(edge.x(), edge.y() - window->frameGeometry().height()));
}

// Puts the panel into the target's group, making a group around the target if it had none. The
// target has to be tracked already; the panel need not be.
bool UStaq::attachPanel(QWidget* panel, QWidget* target, int below)
{
    const auto found = m_trackedPanels.find(target);
    if (found == m_trackedPanels.end() || !panel || panel == target)
        return false;
    if (!found->second.group)
        found->second.group = std::make_shared<MiniStack>(target);
    const std::shared_ptr<MiniStack> group = found->second.group;

    // A panel that already belongs to a group leaves it first.
    if (groupOf(panel) && groupOf(panel) != group)
        untrackPanel(panel);
    // Has to come before the indexed access below, which would otherwise create an entry with no
    // destroyed connection.
    trackPanel(panel);
    m_trackedPanels[panel].group = group;
    group->insert(panel, target, below);
    group->raise();
    return true;
}

// A valid rectangle moves and shows the bar; an invalid one hides it and leaves its geometry
// alone.
void UStaq::setFeedbackRect(const QRect& rect)
{
    if (rect.isValid() && m_feedbackWindow)
        m_feedbackWindow->setGeometry(rect);
    m_feedbackShown = rect.isValid();
    postFeedbackVisibility();
}

void UStaq::hideFeedback()
{
    setFeedbackRect(QRect());
}

// Tells the wanted state, which can run ahead of the window itself because visibility is applied
// later.
bool UStaq::isFeedbackShown() const
{
    return m_feedbackShown;
}

void UStaq::postFeedbackVisibility()
{
    // Later, so that a run of drag moves changes the bar's geometry at once
    // and its visibility once the event queue gets there.
    QPointer<UStaq> self(this);
    // The flag is read when the task runs, not when it is queued. If a show and a hide are both
    // queued first, both tasks see the final hidden state. The guarded pointer covers an instance
    // destroyed in between.
    std::packaged_task<void()> task([self] {
        if (self && self->m_feedbackWindow)
            self->m_feedbackWindow->setVisible(self->m_feedbackShown);
    });
    MainThread::InvokeAsync(std::unique_ptr<AsyncCallback>(new AsyncCallbackImpl<std::packaged_task<void()>>(
                                std::move(task))),
                            MainThread::Low);
}

// Does nothing for a window of another type or one without a PanelQWidget among its descendants.
void UStaq::NotifyGroupState(QWidget* window, bool inGroup, bool first, bool last)
{
    auto* platformWindow = qobject_cast<qt::UIPlatformQWindow*>(window);
    if (!platformWindow)
        return;
    if (auto* panel = platformWindow->findChild<PanelQWidget*>())
        panel->notifyStackStateChanged(inGroup, true, first, last);
}

} // namespace stack
} // namespace uiplatform
} // namespace kvon
