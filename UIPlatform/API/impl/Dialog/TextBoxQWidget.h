#pragma once

// The content of a text box (form "TextBoxWidget"): a title, the edit field
// and up to three buttons. Return in the field presses OK, but only while
// OK is shown and enabled; Escape in the field presses Cancel.

#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <signals.h>

#include <QPointer>
#include <QWidget>

#include <memory>

namespace kvon {

namespace uiplatform {
class LightBoxBackground;
}

class TextBoxEditControl;

class TextBoxQWidget : public QWidget {
public:
    TextBoxQWidget(QWidget* parent, bool lightBox);
    ~TextBoxQWidget() override;

    const ModalDialogSupport::MessageForm& form() const { return *m_form; }
    TextBoxEditControl* editControl() const;

    // Edit rule: the field starts from no minimum size again.
    void setText(const QString& text);
    QString text() const;
    void setTitle(const QString& title);
    void setButtonsLeftAligned(bool leftAligned);

    bool hasLightBox() const;
    void releaseLightBox();

    signals::signal<void(int)> buttonClicked;

private:
    std::unique_ptr<ModalDialogSupport::MessageForm> m_form;
    QPointer<TextBoxEditControl> m_edit;
    signals::connections m_editConnections;
    std::unique_ptr<uiplatform::LightBoxBackground> m_lightBox;
};

} // namespace kvon
