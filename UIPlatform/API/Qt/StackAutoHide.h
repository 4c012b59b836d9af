#pragma once

// Showing and hiding the stack column, and auto-hide: a docked, auto-hidden
// column gives way to a strip along the edge and comes back (after a short
// delay, sliding when animation is on) while the pointer, a panel drag or
// the focus is on it or its strip.

#include <UIPlatform/API/Qt/StackQWidget.h>

#include <QPointer>
#include <QTimer>

#include <memory>

class QPropertyAnimation;

namespace kvon {

class StackAutoHide {
public:
    explicit StackAutoHide(StackQWidget::Private& d);

    // The strip over the root widget, which is its Qt parent.
    void createStrip(const std::shared_ptr<uiplatform::widget::Widget>& root);
    // The timer and the slide animation of the column's "slidePos".
    void createAnimation();
    // Stops the timer and the slide without finishing it.
    void shutDown();
    void destroyStrip();

    // What the stack asked for: the column, the strip or neither.
    void setVisible(bool visible);
    void setAutohide(bool autohide) { m_autohide = autohide; }
    bool isAutohide() const { return m_autohide; }

    // The column is in use: the pointer, a drag or the focus came to it.
    void reveal() { setRevealed(true); }
    // No longer in use; an auto-hidden column goes after its delay.
    void conceal() { setRevealed(false); }
    bool isRevealed() const { return m_revealed; }

    StackHoverAreaQWidget* strip() const { return m_hoverStrip.data(); }
    bool pointerOnStrip() const;

    int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int duration);
    bool isAnimationEnabled() const { return m_animationEnabled; }
    void setAnimationEnabled(bool enabled);
    bool isAnimating() const { return m_animating; }
    int slideInDelay() const { return m_slideInDelay; }
    void setSlideInDelay(int delay) { m_slideInDelay = delay; }
    int slideOutDelay() const { return m_slideOutDelay; }
    void setSlideOutDelay(int delay) { m_slideOutDelay = delay; }
    // The width shown while sliding.
    int slidePos() const { return m_slidePos; }
    void setSlidePos(int position) { m_slidePos = position; }

private:
    // An auto-hidden, docked column comes or goes after its delay.
    void setRevealed(bool revealed);
    // Shows or hides the column (docked) or its window (floating), unless a
    // visibilityChanging handler refuses.
    void makeVisible(bool visible);
    void slide(bool show, bool strip);
    void onAnimationFinished();
    void onTimeout();
    void setStripVisible(bool visible);

    StackQWidget::Private& d;
    // Its Qt parent is the root widget, which may go first.
    QPointer<StackHoverAreaQWidget> m_hoverStrip;
    QTimer m_timer;
    // Owned through Qt parentage; animates "slidePos".
    QPropertyAnimation* m_animation = nullptr;
    bool m_autohide = false;
    bool m_animationEnabled = false;
    bool m_animating = false;
    bool m_pendingSlideIn = false;
    bool m_requestedVisible = false;
    bool m_revealed = false;
    int m_animationDuration = 175;
    int m_slideInDelay = 125;
    int m_slideOutDelay = 600;
    int m_slidePos = 0;
};

} // namespace kvon
