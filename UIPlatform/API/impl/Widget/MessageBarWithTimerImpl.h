#pragma once

// Implementation of MessageBarWithTimer: hosts the bar widget and passes
// every operation on to it. Once the bar is gone (destroyed with its main
// window) the operations do nothing and the getters answer 0 or empty.

#include <UIPlatform/API/MessageBarType.h>
#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <string>

namespace kvon {

class MessageBarWithTimerQWidget;

class MessageBarWithTimerImpl : public QtHostWidgetImpl {
public:
    MessageBarWithTimerImpl();
    ~MessageBarWithTimerImpl() override;

    using QtHostWidgetImpl::show;
    // Places the bar and fades it in.
    void show() override;
    // Hides it at once: time-out and fade stop, opacity 0.
    void hide() override;

    void setMessageText(const std::wstring& text);
    std::wstring getMessageText() const;
    void setMessageType(MessageBarType::eType type);
    MessageBarType::eType getMessageType() const;
    void setTimeOutDuration(int ms);
    void setFadeInDuration(int ms);
    void setFadeOutDuration(int ms);
    void cancelClose();
    void setHorizontalPlacement(int placement);
    void setVerticalPlacement(int placement);

private:
    MessageBarWithTimerQWidget* bar() const;
};

} // namespace kvon
