#pragma once

// A timed message bar: an icon, a bold title and a text that fade in over
// the main window and fade out by themselves after a time-out. It has the
// shape of a control but no properties; everything goes through the typed
// operations.

#include <UIPlatform/API/MessageBarType.h>
#include <UIPlatform/API/Widget.h>

#include <string>

namespace kvon {

class MessageBarWithTimerImpl;

class MessageBarWithTimer : public uiplatform::widget::Widget {
public:
    // Milliseconds; a time-out of 0 or less keeps the bar until hide().
    MessageBarWithTimer(const std::wstring& text, int timeOutDuration, int fadeInDuration, int fadeOutDuration,
                        MessageBarType::eType type);
    ~MessageBarWithTimer() override;

    std::string getType() const override;

    // Places the bar and fades it in; the time-out starts after the fade-in.
    void show();
    // Hides it at once, without fading.
    void hide();

    void setMessageText(const std::wstring& text);
    std::wstring getMessageText() const;
    void setMessageType(MessageBarType::eType type);
    MessageBarType::eType getMessageType() const;
    // Used from the next fade-in or cancelClose on.
    void setTimeOutDuration(int ms);
    // Restarts the time-out and stops a fade-out where it is.
    void cancelClose();
    // Horizontal: 0 centred, 1 left, 2 right (default). Vertical: 0 middle,
    // 1 top (default), 2 bottom. Used at the next positioning.
    void setHorizontalPlacement(int placement);
    void setVerticalPlacement(int placement);

private:
    MessageBarWithTimerImpl* impl() const;
};

} // namespace kvon
