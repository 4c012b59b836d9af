/*
 * Switches between the column, the strip at the edge and neither of them. Requests come in two
 * ways: setVisible acts at once, while reveal and conceal pass through setRevealed and a
 * single-shot timer to onTimeout. Both end in makeVisible and setStripVisible, directly or around
 * a slide of the column's "slidePos". createAnimation has to run before a slide, a duration change
 * or shutDown, since these use m_animation unchecked; the strip may be absent at any time.
 */
#include <UIPlatform/API/Qt/StackAutoHide.h>

#include <UIPlatform/API/Qt/StackHoverAreaQWidget.h>
#include <UIPlatform/API/Qt/StackQWidgetPrivate.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>

#include <QFrame>
#include <QPropertyAnimation>

#include <algorithm>

namespace kvon {

StackAutoHide::StackAutoHide(StackQWidget::Private& owner) : d(owner) {}

void StackAutoHide::createStrip(const std::shared_ptr<uiplatform::widget::Widget>& root)
{
    m_hoverStrip = new StackHoverAreaQWidget(root);
    StackHoverAreaQWidget* strip = m_hoverStrip.data();
    // A change of the strip counts as a change of the column's geometry, but only while docked.
    strip->hoverStripChanged.connect([this] {
        if (d.docking.isDocked())
            d.column.geometryChanged.emit(true);
    });
    strip->hoverEntered.connect([this] {
        if (!m_revealed)
            reveal();
    });
    // Leaving the strip conceals the column only if nothing else holds it: no panel drag, no
    // pointer inside, no move or resize under way and no focus within.
    strip->hoverLeft.connect([this] {
        if (m_revealed && !d.panelDragging && !d.mouseInside && d.moveResize.isIdle() && !d.focusInside())
            conceal();
    });
}

void StackAutoHide::createAnimation()
{
    StackQWidget* column = &d.column;
    m_timer.setSingleShot(true);
    // The column is the context object, so the connection ends with it.
    QObject::connect(&m_timer, &QTimer::timeout, column, [this] { onTimeout(); });
    m_animation = new QPropertyAnimation(column, QByteArrayLiteral("slidePos"), column);
    m_animation->setDuration(m_animationDuration);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(m_animation, &QAbstractAnimation::finished, column, [this] { onAnimationFinished(); });
}

void StackAutoHide::shutDown()
{
    m_timer.stop();
    // Its finish handling would show or hide parts of a column going away.
    m_animation->disconnect(&d.column);
    m_animation->stop();
}

void StackAutoHide::destroyStrip()
{
    // Does nothing if the root widget has already deleted the strip, as the guarded pointer is
    // then null.
    delete m_hoverStrip.data();
}

void StackAutoHide::setVisible(bool visible)
{
    // Compared with the last request, not with what is on screen: an auto-hidden column may be
    // hidden while the request is still true.
    if (visible == m_requestedVisible)
        return;
    m_requestedVisible = visible;
    const bool docked = d.docking.isDocked();
    // Wanted but auto-hidden: the strip stands in for the column.
    const bool show = visible && !(m_autohide && docked && !m_revealed);
    // Docked, auto-hidden and not revealed, a request for true gives show = false and strip =
    // true. The same request while floating gives show = true and strip = false; a request for
    // false gives false for both.
    const bool strip = visible && !show;
    if (m_animationEnabled && m_autohide && docked) {
        // A delayed reveal or conceal still waiting would otherwise override this request when it
        // fires.
        m_timer.stop();
        slide(show, strip);
    } else if (show) {
        // The column comes before the strip goes, and below the strip, if wanted, comes before the
        // column goes, so the edge is not left empty in between.
        makeVisible(true);
        setStripVisible(false);
    } else {
        setStripVisible(strip);
        makeVisible(false);
    }
}

void StackAutoHide::setStripVisible(bool visible)
{
    if (m_hoverStrip)
        m_hoverStrip->setVisible(visible);
}

bool StackAutoHide::pointerOnStrip() const
{
    return m_hoverStrip && m_hoverStrip->isHovered();
}

void StackAutoHide::makeVisible(bool visible)
{
    StackQWidget& column = d.column;
    uiplatform::qt::UIPlatformQWindow* window = d.docking.window();
    QWidget* target = d.docking.isDocked() || !window ? static_cast<QWidget*>(&column) : window;
    // For the docked column isHidden() is asked, because isVisible() would also be false when
    // merely a parent is not shown yet. The window has to be really visible.
    const bool shown = target == &column ? !column.isHidden() : target->isVisible();
    if (shown == visible)
        return;
    bool cancel = false;
    column.visibilityChanging.emit(true, visible, &cancel);
    if (cancel) {
        // The request falls back to the actual state. Otherwise setVisible would take the next
        // attempt for a repetition and drop it.
        m_requestedVisible = shown;
        return;
    }
    if (target == &column) {
        // The column stops painting before it hides (its visibility change
        // suspends it), and Qt leaves unrepainted what a widget that does
        // not paint uncovers: over the 3-D view that area kept the last
        // panels. It paints while it hides, then rests.
        const bool resting = !visible && !column.updatesEnabled();
        if (resting)
            column.setUpdatesEnabled(true);
        column.QWidget::setVisible(visible);
        if (resting)
            column.setUpdatesEnabled(false);
    } else if (d.docking.window())
        d.docking.window()->setVisible(visible);
}

void StackAutoHide::slide(bool show, bool strip)
{
    StackQWidget& column = d.column;
    // The end value is read while a slide may still run: the width reached.
    m_animation->stop();
    m_animation->setStartValue(0u);
    // Both directions use this range: with a size hint 300 wide, sliding in runs from 0 to 300 and
    // sliding out, played backward, from 300 to 0.
    m_animation->setEndValue(static_cast<uint>(std::max(0, column.sizeHint().width())));
    if (show) {
        m_animation->setDirection(QAbstractAnimation::Forward);
        if (!m_animating) {
            // The column already stands and no slide is under way, so only the strip has to go.
            if (!column.isHidden()) {
                setStripVisible(false);
                return;
            }
            // Set before the column is shown, so that it enters the layout as a sliding column of
            // width 0 and not at its full width.
            m_animating = true;
            m_slidePos = 0;
            column.updateGeometry();
            makeVisible(true);
            if (column.isHidden()) {
                // The stack refused to show: no slide.
                m_animating = false;
                return;
            }
        }
        m_animation->start();
        return;
    }
    m_animation->setDirection(QAbstractAnimation::Backward);
    setStripVisible(strip);
    // With the column already hidden there is nothing to slide; the strip has been set above.
    if (column.isHidden())
        return;
    m_animating = true;
    m_animation->start();
}

void StackAutoHide::onAnimationFinished()
{
    StackQWidget& column = d.column;
    // Cleared before updateGeometry() below, so the layout asks for the size of a column at rest.
    m_animating = false;
    if (m_animation->direction() == QAbstractAnimation::Backward) {
        // A visibilityChanging handler can still refuse here, after the slide out has run.
        makeVisible(false);
        if (m_hoverStrip)
            m_hoverStrip->update();
    } else {
        setStripVisible(false);
    }
    column.updateGeometry();
    if (d.background)
        d.background->setGeometry(0, 0, column.width(), column.height());
}

void StackAutoHide::setRevealed(bool revealed)
{
    // Recorded and announced for floating and permanently shown columns too; only the timer and
    // the slide are reserved for docked, auto-hidden ones.
    m_revealed = revealed;
    d.column.activeChanged.emit(true, revealed);
    if (!d.docking.isDocked() || !m_autohide)
        return;
    // The latest call wins. With the default delays, a conceal followed by a reveal 300 ms later
    // drops the remaining 300 ms of the 600 and waits 125 ms to slide in, so the column never
    // leaves.
    m_timer.stop();
    // Already sliding the same way.
    const QAbstractAnimation::Direction direction =
        revealed ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    if (m_animation->state() == QAbstractAnimation::Running && m_animation->direction() == direction)
        return;
    m_pendingSlideIn = revealed;
    m_timer.start(revealed ? m_slideInDelay : m_slideOutDelay);
}

void StackAutoHide::onTimeout()
{
    // The stack withdrew its request during the delay; neither the column nor the strip may come
    // back.
    if (!m_requestedVisible)
        return;
    if (m_animationEnabled && d.docking.isDocked()) {
        slide(m_pendingSlideIn, !m_pendingSlideIn);
    } else if (m_pendingSlideIn) {
        makeVisible(true);
        setStripVisible(false);
    } else {
        setStripVisible(true);
        makeVisible(false);
    }
}

void StackAutoHide::setAnimationDuration(int duration)
{
    // The value is kept as given, but the animation gets no less than 0: after -5 the getter
    // returns -5 and the slide takes no time.
    m_animationDuration = duration;
    m_animation->setDuration(std::max(0, duration));
}

void StackAutoHide::setAnimationEnabled(bool enabled)
{
    if (!enabled && m_animationEnabled && m_animating) {
        // Finish the slide now: the column ends where the slide was going.
        if (m_animation->state() != QAbstractAnimation::Stopped)
            m_animation->stop();
        // Stopping an animation before its end does not emit finished(), so the closing steps are
        // called directly. They read the direction to know whether to hide the column or the
        // strip.
        onAnimationFinished();
        m_animating = false;
    }
    m_animationEnabled = enabled;
}

} // namespace kvon
