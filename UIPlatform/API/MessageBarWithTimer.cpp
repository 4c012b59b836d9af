#include <UIPlatform/API/MessageBarWithTimer.h>

#include <UIPlatform/API/impl/Widget/MessageBarWithTimerImpl.h>

namespace kvon {

MessageBarWithTimer::MessageBarWithTimer(const std::wstring& text, int timeOutDuration, int fadeInDuration,
                                         int fadeOutDuration, MessageBarType::eType type)
    : Widget(std::make_unique<MessageBarWithTimerImpl>())
{
    MessageBarWithTimerImpl* bar = impl();
    bar->setMessageText(text);
    bar->setMessageType(type);
    bar->setTimeOutDuration(timeOutDuration);
    bar->setFadeInDuration(fadeInDuration);
    bar->setFadeOutDuration(fadeOutDuration);
}

MessageBarWithTimer::~MessageBarWithTimer() = default;

std::string MessageBarWithTimer::getType() const
{
    return "MessageBarWithTimer";
}

MessageBarWithTimerImpl* MessageBarWithTimer::impl() const
{
    return static_cast<MessageBarWithTimerImpl*>(getImpl());
}

void MessageBarWithTimer::show()
{
    impl()->show();
}

void MessageBarWithTimer::hide()
{
    impl()->hide();
}

void MessageBarWithTimer::setMessageText(const std::wstring& text)
{
    impl()->setMessageText(text);
}

std::wstring MessageBarWithTimer::getMessageText() const
{
    return impl()->getMessageText();
}

void MessageBarWithTimer::setMessageType(MessageBarType::eType type)
{
    impl()->setMessageType(type);
}

MessageBarType::eType MessageBarWithTimer::getMessageType() const
{
    return impl()->getMessageType();
}

void MessageBarWithTimer::setTimeOutDuration(int ms)
{
    impl()->setTimeOutDuration(ms);
}

void MessageBarWithTimer::cancelClose()
{
    impl()->cancelClose();
}

void MessageBarWithTimer::setHorizontalPlacement(int placement)
{
    impl()->setHorizontalPlacement(placement);
}

void MessageBarWithTimer::setVerticalPlacement(int placement)
{
    impl()->setVerticalPlacement(placement);
}

} // namespace kvon
