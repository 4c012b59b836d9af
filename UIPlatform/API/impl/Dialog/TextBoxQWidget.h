#pragma once

// The content of a text box (form "TextBoxWidget"): a title, the edit field
// and up to three buttons. Return in the field presses OK, but only while
// OK is shown and enabled; Escape in the field presses Cancel.

#include <UIPlatform/API/impl/Dialog/MessageFormQWidget.h>

#include <QPointer>

namespace kvon {

class TextBoxEditControl;

class TextBoxQWidget : public MessageFormQWidget {
    Q_OBJECT

public:
    TextBoxQWidget(QWidget* parent, bool lightBox);
    ~TextBoxQWidget() override;

    TextBoxEditControl* editControl() const;

    // Edit rule: the field starts from no minimum size again.
    void setText(const QString& text) override;
    QString text() const;

private:
    QPointer<TextBoxEditControl> m_edit;
    signals::connections m_editConnections;
};

} // namespace kvon
