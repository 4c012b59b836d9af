#pragma once

// The timed message bar: a small frameless tool window over the main window
// with an icon, a bold title and a text. It fades in and out, lets mouse
// input pass through, never takes the focus and follows the main window.

#include <signals.h>

#include <QWidget>

#include <memory>
#include <string>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kvon {

namespace uiplatform::qt {
class UIPlatformFadingEffect;
}

class MessageBarWithTimerQWidget : public QWidget {
    Q_OBJECT

public:
    // Hidden, at opacity 0; a child window of the application's first main
    // window when there is one.
    MessageBarWithTimerQWidget();
    ~MessageBarWithTimerQWidget() override;

    // Text that may be rich text is word-wrapped.
    void setMessageText(const std::wstring& text);
    std::wstring getMessageText() const;
    void setTitle(const std::wstring& title);
    // A resource path of the icon.
    void setIcon(const std::wstring& path);

    // Types 1 to 5 (MessageBarType::eType) set icon, title and the title's
    // "isType"; any other type is only stored.
    void setMessageType(int type);
    int getMessageType() const;

    // Horizontal: 0 centred, 1 left, 2 right. Vertical: 0 middle, 1 top,
    // 2 bottom. Read at the next updatePosition.
    void setHorizontalPlacement(int placement);
    void setVerticalPlacement(int placement);

    // Places the bar over its main window; nothing without one.
    void updatePosition();

    uiplatform::qt::UIPlatformFadingEffect& fadingEffect();

private:
    void setupForm();

    QVBoxLayout* m_verticalLayout = nullptr;
    QFrame* m_Frame = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QHBoxLayout* m_horizontalLayout_2 = nullptr;
    QLabel* m_pixmap = nullptr;
    QVBoxLayout* m_verticalLayout_2 = nullptr;
    QLabel* m_Title = nullptr;
    QLabel* m_Contents = nullptr;

    std::unique_ptr<uiplatform::qt::UIPlatformFadingEffect> m_fadingEffect;
    int m_horizontalPlacement = 2;
    int m_verticalPlacement = 1;
    int m_messageType = 0;
    signals::connections m_filterConnections;
};

} // namespace kvon
