/*
 * Declares the item that callers put in a drop-down, with its text, tooltip and enabled state kept
 * as named properties. Each state has a getter, a setter and an accessor that returns the property
 * object itself. The four signals pass the item along, so one handler can serve many items.
 */
#pragma once

// A drop-down item of an image button, a text and a right button for a
// per-entry action, shown after the pointer rested on the item.

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

namespace kvon::uiplatform::qt {
// A forward declaration is enough for the pointer returned below; code that calls the widget must
// include its header.
class DropdownItemLabeledImageQWidget;
}

namespace kvon::uiplatform::dropdown {

class DropdownItemLabeledImage : public widget::Widget {
public:
    DropdownItemLabeledImage(const std::string& text, const std::string& name, const std::wstring& styleSheet,
                             int hoverDelay, bool suppressRightButton);
    // The third argument tells the overloads apart: a wide string names a style sheet directly,
    // while an integer is the hover delay and leaves the sheet to the style.
    DropdownItemLabeledImage(const std::string& text, const std::string& name, int hoverDelay,
                             bool suppressRightButton, Dropdown::Style style = Dropdown::Style::Default);
    ~DropdownItemLabeledImage() override;

    std::string getType() const override;
    std::string getText() const;
    bool setText(const std::string& text);
    std::string getRightButtonTooltip() const;
    bool setRightButtonTooltip(const std::string& text);
    bool getIsEnabled() const;
    bool setIsEnabled(bool enabled);
    std::shared_ptr<Property> text() const;
    std::shared_ptr<Property> rightButtonTooltip() const;
    std::shared_ptr<Property> isEnabled() const;

    qt::DropdownItemLabeledImageQWidget* itemWidget() const;

    signals::signal<void(const DropdownItemLabeledImage&)> rightButtonClicked;
    signals::signal<void(const DropdownItemLabeledImage&)> textClicked;
    signals::signal<void(const DropdownItemLabeledImage&)> hoverEntered;
    signals::signal<void(const DropdownItemLabeledImage&)> hoverLeft;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    void initalize(const std::string& text, const std::string& name);

    signals::connections m_widgetSubscriptions;
};

} // namespace kvon::uiplatform::dropdown
