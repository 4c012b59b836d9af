#pragma once

// A platform window that fades in when shown and fades out (and closes)
// after a time-out. Its background is always translucent; it starts at
// window opacity 0.

#include <UIPlatform/API/Qt/UIPlatformQWindow.h>

#include <memory>

namespace kvon {
namespace uiplatform {
namespace qt {

class UIPlatformFadingQWindow : public UIPlatformQWindow {
    Q_OBJECT
    Q_PROPERTY(int fadeDuration READ fadeInDuration WRITE setFadeInDuration)
    Q_PROPERTY(int fadeInDuration READ fadeInDuration WRITE setFadeInDuration)
    Q_PROPERTY(int fadeOutDuration READ fadeOutDuration WRITE setFadeOutDuration)
    Q_PROPERTY(int timeOutDuration READ timeOutDuration WRITE setTimeOutDuration)

public:
    // clickThrough: mouse input passes through the window to what lies below.
    UIPlatformFadingQWindow(QWidget* parent, Qt::WindowFlags flags, bool keepParentless, bool parentDirectly,
                            bool clickThrough);
    ~UIPlatformFadingQWindow() override;

    // Milliseconds, as UIPlatformFadingEffect has them.
    int fadeInDuration() const;
    void setFadeInDuration(int ms);
    int fadeOutDuration() const;
    void setFadeOutDuration(int ms);
    int timeOutDuration() const;
    void setTimeOutDuration(int ms);

    // Showing fades in; hiding stops time-out and fade at opacity 0.
    void setVisible(bool visible) override;

public Q_SLOTS:
    void fadeIn();
    void fadeOut();
    void cancelClose();

protected Q_SLOTS:
    void onAnimationFinished();
    // Opacity 1; starts the time-out.
    virtual void onFadedIn();
    // Opacity 0; closes the window.
    virtual void onFadedOut();

private:
    // The fading effect on this window, with its ends routed through the
    // virtual hooks above.
    class Fader;
    std::unique_ptr<Fader> m_fader;
};

} // namespace qt
} // namespace uiplatform
} // namespace kvon
