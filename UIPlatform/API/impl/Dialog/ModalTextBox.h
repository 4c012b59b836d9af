#pragma once

// Asks the user for one line of text: a title, an edit field prefilled with
// the text, and up to three buttons, run like the message box (application-
// modal, nested event loop, optional dimming). When OK ends the box, "text"
// holds what the user typed; any other ending keeps the previous text.
// Return in the field presses OK only while OK is shown and enabled. The
// title-bar close button is hidden at first; it ends the run with 0.

#include <UIPlatform/API/impl/Dialog/ModalBoxBase.h>

#include <string>

namespace kvon {
class TextBoxImpl;
}

namespace kvon {
namespace uiplatform {

class ModalTextBox : public ModalBoxBase {
public:
    // Always styled by "ModalTextBox.qss"; lightBox dims the main window
    // from construction to the end of the run.
    ModalTextBox(const std::string& title, const std::string& text,
                 int buttons = StandardButton::OK | StandardButton::Cancel, bool lightBox = true);
    explicit ModalTextBox(const std::string& text, int buttons = StandardButton::OK | StandardButton::Cancel,
                          bool lightBox = true);
    ~ModalTextBox() override;

    std::string getType() const override;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::TextBoxImpl* getImpl() const;

private:
    signals::connection m_textAcceptedSubscription;
};

} // namespace uiplatform
} // namespace kvon
