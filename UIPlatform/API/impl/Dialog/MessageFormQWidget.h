#pragma once

// What the contents of the message box, the modal dialog and the text box
// share: the message form on the widget itself, the button clicks reported
// as StandardButton values through buttonClicked, the title and button-row
// rules and the optional dimming of the main window.

#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <signals.h>

#include <QWidget>

#include <memory>

namespace kvon {

namespace uiplatform {
class LightBoxBackground;
}

class MessageFormQWidget : public QWidget {
    Q_OBJECT

public:
    ~MessageFormQWidget() override;

    const ModalDialogSupport::MessageForm& form() const { return *m_form; }

    // The message or the edit field's text.
    virtual void setText(const QString& text) = 0;
    // Title rule: the title label shows only with a title.
    void setTitle(const QString& title);
    void setButtonsLeftAligned(bool leftAligned);

    bool hasLightBox() const;
    void releaseLightBox();

    signals::signal<void(int)> buttonClicked;

protected:
    // The form named `formName` with its buttons in the order of `buttons`;
    // OK has the focus and Escape presses Cancel. With releaseOnClick the
    // first click ends the dimming, otherwise only the end of the run does.
    MessageFormQWidget(QWidget* parent, bool lightBox, const char* formName, const int (&buttons)[3],
                       bool releaseOnClick);

    // Below what the content frame already holds.
    void addContent(QWidget* widget);

private:
    std::unique_ptr<ModalDialogSupport::MessageForm> m_form;
    std::unique_ptr<uiplatform::LightBoxBackground> m_lightBox;
    signals::connection m_lightBoxRelease;
};

} // namespace kvon
