#pragma once

// The content of a message box: title, message and up to three buttons
// (form "MessageBoxWidget"). A click reports the button's StandardButton
// value through buttonClicked; the first click also ends the dimming.

#include <UIPlatform/API/impl/Dialog/MessageFormQWidget.h>

#include <QPointer>

namespace kvon {

class MessageBoxLabel;

class MessageBoxQWidget : public MessageFormQWidget {
    Q_OBJECT

public:
    MessageBoxQWidget(QWidget* parent, bool lightBox);
    ~MessageBoxQWidget() override;

    MessageBoxLabel* label() const;

    // Text rule: the message is first laid out on one line again.
    void setText(const QString& text) override;
    void setRichText(bool richText);

private:
    QPointer<MessageBoxLabel> m_label;
};

} // namespace kvon
