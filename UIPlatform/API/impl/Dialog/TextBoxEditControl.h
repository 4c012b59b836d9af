#pragma once

// The edit field of a text box ("m_Text"): reports Return, Enter and Escape
// after the line edit has handled them, and takes the box's width limit.

#include <signals.h>

#include <QLineEdit>
#include <QPointer>

namespace kvon {

class TextBoxQWidget;

class TextBoxEditControl : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBoxEditControl(TextBoxQWidget* owner);
    ~TextBoxEditControl() override;

    signals::signal<void()> enterPressed;
    signals::signal<void()> escapePressed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<TextBoxQWidget> m_owner;
};

} // namespace kvon
