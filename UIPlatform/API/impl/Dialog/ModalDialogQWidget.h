#pragma once

// The content of a ModalDialog: title, text, the caller's widgets and up
// to three buttons (form "ModalDialogWidget"). A click reports the button's
// StandardButton value through buttonClicked; the first click also ends the
// dimming.

#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <signals.h>

#include <QPointer>
#include <QWidget>

#include <memory>

namespace kvon {

namespace uiplatform {
class LightBoxBackground;
}

class ModalDialogLabel;

class ModalDialogQWidget : public QWidget {
public:
    ModalDialogQWidget(QWidget* parent, bool lightBox);
    ~ModalDialogQWidget() override;

    const ModalDialogSupport::MessageForm& form() const { return *m_form; }
    ModalDialogLabel* label() const;

    // Below the text and the earlier items; Qt takes the widget over.
    void addItem(QWidget* widget);
    void setText(const QString& text);
    void setTitle(const QString& title);
    void setButtonsLeftAligned(bool leftAligned);
    void setRichText(bool richText);

    bool hasLightBox() const;
    void releaseLightBox();

    signals::signal<void(int)> buttonClicked;

private:
    std::unique_ptr<ModalDialogSupport::MessageForm> m_form;
    QPointer<ModalDialogLabel> m_label;
    std::unique_ptr<uiplatform::LightBoxBackground> m_lightBox;
    signals::connection m_lightBoxRelease;
};

} // namespace kvon
