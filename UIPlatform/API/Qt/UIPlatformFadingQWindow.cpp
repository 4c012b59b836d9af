#include <UIPlatform/API/Qt/UIPlatformFadingQWindow.h>

#include <UIPlatform/API/Qt/UIPlatformFadingEffect.h>

namespace kvon {
namespace uiplatform {
namespace qt {

class UIPlatformFadingQWindow::Fader final : public UIPlatformFadingEffect {
public:
    explicit Fader(UIPlatformFadingQWindow& window)
        : UIPlatformFadingEffect(&window), m_window(window)
    {
    }

    void finishAnimation() { UIPlatformFadingEffect::onAnimationFinished(); }
    void fadedIn() { UIPlatformFadingEffect::onFadedIn(); }
    void fadedOut() { UIPlatformFadingEffect::onFadedOut(); }
    void stop() { stopFading(); }

protected:
    void onFadedIn() override { m_window.onFadedIn(); }
    void onFadedOut() override { m_window.onFadedOut(); }

private:
    UIPlatformFadingQWindow& m_window;
};

UIPlatformFadingQWindow::UIPlatformFadingQWindow(QWidget* parent, Qt::WindowFlags flags, bool keepParentless,
                                                 bool parentDirectly, bool clickThrough)
    : UIPlatformQWindow(parent, flags, true, keepParentless, parentDirectly)
{
    // Qt's portable form of a window that is transparent for input; set
    // before the native window exists, and kept by every re-parenting since
    // that passes the window's own flags.
    if (clickThrough)
        setWindowFlag(Qt::WindowTransparentForInput, true);
    m_fader = std::make_unique<Fader>(*this);
}

UIPlatformFadingQWindow::~UIPlatformFadingQWindow() = default;

int UIPlatformFadingQWindow::fadeInDuration() const
{
    return m_fader->fadeInDuration();
}

void UIPlatformFadingQWindow::setFadeInDuration(int ms)
{
    m_fader->setFadeInDuration(ms);
}

int UIPlatformFadingQWindow::fadeOutDuration() const
{
    return m_fader->fadeOutDuration();
}

void UIPlatformFadingQWindow::setFadeOutDuration(int ms)
{
    m_fader->setFadeOutDuration(ms);
}

int UIPlatformFadingQWindow::timeOutDuration() const
{
    return m_fader->timeOutDuration();
}

void UIPlatformFadingQWindow::setTimeOutDuration(int ms)
{
    m_fader->setTimeOutDuration(ms);
}

void UIPlatformFadingQWindow::setVisible(bool visible)
{
    UIPlatformQWindow::setVisible(visible);
    // Changing flags while the window is built may get here before the fader exists.
    if (!m_fader)
        return;
    if (visible)
        m_fader->fadeIn();
    else
        m_fader->stop();
}

void UIPlatformFadingQWindow::fadeIn()
{
    m_fader->fadeIn();
}

void UIPlatformFadingQWindow::fadeOut()
{
    m_fader->fadeOut();
}

void UIPlatformFadingQWindow::cancelClose()
{
    m_fader->cancelClose();
}

void UIPlatformFadingQWindow::onAnimationFinished()
{
    m_fader->finishAnimation();
}

void UIPlatformFadingQWindow::onFadedIn()
{
    m_fader->fadedIn();
}

void UIPlatformFadingQWindow::onFadedOut()
{
    m_fader->fadedOut();
}

} // namespace qt
} // namespace uiplatform
} // namespace kvon
