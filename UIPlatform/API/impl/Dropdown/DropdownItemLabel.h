#pragma once

// A line of text inside a drop-down row; every plain text entry of a
// drop-down is one.

#include <UIPlatform/API/Widget.h>
#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

namespace kvon::uiplatform::dropdown {

class DropdownItemLabel : public widget::Widget {
public:
    DropdownItemLabel(const std::string& text, const std::string& name, Dropdown::Style style = Dropdown::Style::Default,
                      const std::wstring& styleSheet = std::wstring());
    ~DropdownItemLabel() override;

    std::string getType() const override;
    std::string getText() const;
    bool setText(const std::string& text);

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
};

} // namespace kvon::uiplatform::dropdown
