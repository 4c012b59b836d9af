#pragma once

// The content of a ModalDialog: title, text, the caller's widgets and up
// to three buttons (form "ModalDialogWidget"). A click reports the button's
// StandardButton value through buttonClicked; the first click also ends the
// dimming.

#include <UIPlatform/API/impl/Dialog/MessageFormQWidget.h>

#include <QPointer>

namespace kvon {

class ModalDialogLabel;

class ModalDialogQWidget : public MessageFormQWidget {
    Q_OBJECT

public:
    ModalDialogQWidget(QWidget* parent, bool lightBox);
    ~ModalDialogQWidget() override;

    ModalDialogLabel* label() const;

    // Below the text and the earlier items; Qt takes the widget over.
    void addItem(QWidget* widget);
    void setText(const QString& text) override;
    void setRichText(bool richText);

private:
    QPointer<ModalDialogLabel> m_label;
};

} // namespace kvon
