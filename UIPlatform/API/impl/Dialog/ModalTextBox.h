#pragma once

// Asks the user for one line of text: a title, an edit field prefilled with
// the text, and up to three buttons, run like the message box (application-
// modal, nested event loop, optional dimming). When OK ends the box, "text"
// holds what the user typed; any other ending keeps the previous text.
// Return in the field presses OK only while OK is shown and enabled.

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <memory>
#include <string>

namespace kvon {
class TextBoxImpl;
}

namespace kvon {
namespace uiplatform {

class ModalTextBox : public widget::Widget {
public:
    // Always styled by "ModalTextBox.qss"; lightBox dims the main window
    // from construction to the end of the run.
    ModalTextBox(const std::string& title, const std::string& text,
                 int buttons = StandardButton::OK | StandardButton::Cancel, bool lightBox = true);
    explicit ModalTextBox(const std::string& text, int buttons = StandardButton::OK | StandardButton::Cancel,
                          bool lightBox = true);
    ~ModalTextBox() override;

    std::string getType() const override;

    StandardButton show();

    bool setText(const std::string& text);
    std::string getText() const;
    std::shared_ptr<Property> text() const;
    bool setTitle(const std::string& title);
    std::string getTitle() const;
    std::shared_ptr<Property> title() const;
    bool setButtonsLeftAligned(bool leftAligned);
    bool areButtonsLeftAligned() const;
    std::shared_ptr<Property> buttonsLeftAligned() const;

    void setButtonText(int buttons, const std::string& text);
    void setButtonToolTip(int buttons, const std::string& toolTip);

    // The title-bar close button (hidden at first); it ends the run with 0.
    void enableCloseButton(bool enable);
    bool isCloseButtonEnabled() const;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::TextBoxImpl* getImpl() const;

private:
    signals::connection m_textAcceptedSubscription;
};

} // namespace uiplatform
} // namespace kvon
