#pragma once

// The content of a message box: title, message and up to three buttons
// (form "MessageBoxWidget"). A click reports the button's StandardButton
// value through buttonClicked; the first click also ends the dimming.

#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <signals.h>

#include <QPointer>
#include <QWidget>

#include <memory>

namespace kvon {

namespace uiplatform {
class LightBoxBackground;
}

class MessageBoxLabel;

class MessageBoxQWidget : public QWidget {
public:
    MessageBoxQWidget(QWidget* parent, bool lightBox);
    ~MessageBoxQWidget() override;

    const ModalDialogSupport::MessageForm& form() const { return *m_form; }
    MessageBoxLabel* label() const;

    // Text rule: the message is first laid out on one line again.
    void setText(const QString& text);
    // Title rule: the title label shows only with a title.
    void setTitle(const QString& title);
    void setButtonsLeftAligned(bool leftAligned);
    void setRichText(bool richText);

    bool hasLightBox() const;
    void releaseLightBox();

    signals::signal<void(int)> buttonClicked;

private:
    std::unique_ptr<ModalDialogSupport::MessageForm> m_form;
    QPointer<MessageBoxLabel> m_label;
    std::unique_ptr<uiplatform::LightBoxBackground> m_lightBox;
    signals::connection m_lightBoxRelease;
};

} // namespace kvon
