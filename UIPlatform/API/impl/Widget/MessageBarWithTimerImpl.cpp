#include <UIPlatform/API/impl/Widget/MessageBarWithTimerImpl.h>

#include <UIPlatform/API/Qt/MessageBarWithTimerQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformFadingEffect.h>

namespace kvon {

MessageBarWithTimerImpl::MessageBarWithTimerImpl()
    : QtHostWidgetImpl(std::make_unique<MessageBarWithTimerQWidget>())
{
}

MessageBarWithTimerImpl::~MessageBarWithTimerImpl() = default;

MessageBarWithTimerQWidget* MessageBarWithTimerImpl::bar() const
{
    return static_cast<MessageBarWithTimerQWidget*>(getHostedQWidget());
}

void MessageBarWithTimerImpl::show()
{
    if (MessageBarWithTimerQWidget* b = bar()) {
        b->updatePosition();
        b->fadingEffect().setVisible(true);
    }
}

void MessageBarWithTimerImpl::hide()
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->fadingEffect().setVisible(false);
}

void MessageBarWithTimerImpl::setMessageText(const std::wstring& text)
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->setMessageText(text);
}

std::wstring MessageBarWithTimerImpl::getMessageText() const
{
    const MessageBarWithTimerQWidget* b = bar();
    return b ? b->getMessageText() : std::wstring();
}

void MessageBarWithTimerImpl::setMessageType(MessageBarType::eType type)
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->setMessageType(type);
}

MessageBarType::eType MessageBarWithTimerImpl::getMessageType() const
{
    const MessageBarWithTimerQWidget* b = bar();
    return static_cast<MessageBarType::eType>(b ? b->getMessageType() : 0);
}

void MessageBarWithTimerImpl::setTimeOutDuration(int ms)
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->fadingEffect().setTimeOutDuration(ms);
}

void MessageBarWithTimerImpl::setFadeInDuration(int ms)
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->fadingEffect().setFadeInDuration(ms);
}

void MessageBarWithTimerImpl::setFadeOutDuration(int ms)
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->fadingEffect().setFadeOutDuration(ms);
}

void MessageBarWithTimerImpl::cancelClose()
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->fadingEffect().cancelClose();
}

void MessageBarWithTimerImpl::setHorizontalPlacement(int placement)
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->setHorizontalPlacement(placement);
}

void MessageBarWithTimerImpl::setVerticalPlacement(int placement)
{
    if (MessageBarWithTimerQWidget* b = bar())
        b->setVerticalPlacement(placement);
}

} // namespace kvon
