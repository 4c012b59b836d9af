#pragma once

// What the panel-based modal boxes (ModalMessageBox, ModalTextBox,
// GenericModalDialog, ModalDialog) offer alike: the modal run, the "text",
// "title" and "leftAligned" properties, and the texts, tool tips and close
// button of their button row.

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <memory>
#include <string>

namespace kvon {
class ModalPanelImpl;
}

namespace kvon {
namespace uiplatform {

class ModalBoxBase : public widget::Widget {
public:
    ~ModalBoxBase() override;

    // Blocks in a nested event loop; the button that ended the run, or
    // NoButton when the window was hidden otherwise.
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

    // Every button whose flag is set (0x1 OK, 0x10 Cancel, 0x100 Custom).
    void setButtonText(int buttons, const std::string& text);
    void setButtonToolTip(int buttons, const std::string& toolTip);

    // The close button in the title bar.
    void enableCloseButton(bool enable);
    bool isCloseButtonEnabled() const;

protected:
    explicit ModalBoxBase(std::unique_ptr<kvon::ModalPanelImpl> impl);

    // "text", "title" and "leftAligned" (false). Called from the derived
    // constructor, so that the initial values reach its setWidgetValue.
    void createBoxProperties(const std::string& title, const std::string& text);

    kvon::ModalPanelImpl* modalPanelImpl() const;
};

} // namespace uiplatform
} // namespace kvon
