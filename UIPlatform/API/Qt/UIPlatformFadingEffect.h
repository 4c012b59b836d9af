#pragma once

// Fades a widget in when shown and out after a time-out: the window opacity
// of a window, the opacity of a QGraphicsOpacityEffect for a child widget.
// The effect has no Qt parent; its creator owns it.

#include <QObject>
#include <QPointer>
#include <QTimer>

class QPropertyAnimation;
class QWidget;

namespace kvon {
namespace uiplatform {
namespace qt {

class UIPlatformFadingEffect : public QObject {
    Q_OBJECT
    Q_PROPERTY(int fadeDuration READ fadeInDuration WRITE setFadeInDuration)
    Q_PROPERTY(int fadeInDuration READ fadeInDuration WRITE setFadeInDuration)
    Q_PROPERTY(int fadeOutDuration READ fadeOutDuration WRITE setFadeOutDuration)
    Q_PROPERTY(int timeOutDuration READ timeOutDuration WRITE setTimeOutDuration)

public:
    // Sets the widget's opacity to 0 at once.
    explicit UIPlatformFadingEffect(QWidget* widget);
    ~UIPlatformFadingEffect() override;

    // Milliseconds. A fade-out duration below 0 means the fade-in duration; a
    // time-out of 0 or less means none. Running fades and timers keep theirs.
    int fadeInDuration() const;
    // Also sets the fade-out duration while that is negative.
    void setFadeInDuration(int ms);
    int fadeOutDuration() const;
    void setFadeOutDuration(int ms);
    int timeOutDuration() const;
    void setTimeOutDuration(int ms);

    // Shows the widget and fades it in; hiding stops everything at opacity 0.
    virtual void setVisible(bool visible);

public Q_SLOTS:
    void fadeIn();
    void fadeOut();
    // Restarts the time-out (or stops it without one) and stops a fade-out
    // where it is.
    void cancelClose();

protected Q_SLOTS:
    void onAnimationFinished();
    // Opacity 1; starts the time-out.
    virtual void onFadedIn();
    // Opacity 0; closes the widget.
    virtual void onFadedOut();

protected:
    // What hiding does besides hiding: time-out and fade stopped, opacity 0.
    void stopFading();

private:
    bool animationRunning() const;
    void startFade(bool in);
    void setWidgetOpacity(double opacity);

    QPointer<QWidget> m_widget;
    int m_fadeInDuration = 300;
    int m_fadeOutDuration = 300;
    int m_timeOutDuration = -1;
    bool m_fadingIn = false;
    QTimer m_timer;
    // A Qt child of the widget, so that it goes with it.
    QPointer<QPropertyAnimation> m_animation;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
