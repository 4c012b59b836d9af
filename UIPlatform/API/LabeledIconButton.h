#pragma once

// An icon button with a text label beside it; the pair acts as one button.
// Main thread only.

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <memory>
#include <string>

namespace kvon {
class LabeledIconButtonImpl;
}

namespace kvon::uiplatform::controls {

class LabeledIconButton : public widget::Widget {
public:
    LabeledIconButton(const std::string& text = std::string(), const std::string& tooltip = std::string(),
                      const std::string& iconName = std::string(), bool rightAligned = false,
                      const std::string& name = std::string(), const std::wstring& styleSheetFileName = {},
                      int dropdownStyle = 0);
    ~LabeledIconButton() override;

    // The properties themselves, for binding.
    std::shared_ptr<Property> text() const;
    std::shared_ptr<Property> iconname() const;
    std::shared_ptr<Property> rightaligned() const;
    std::shared_ptr<Property> elideMode() const;
    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> distributed() const;
    std::shared_ptr<Property> selected() const;
    std::shared_ptr<Property> labelClickable() const;

    std::string getText() const;
    bool setText(const std::string& text);
    std::string getIcon() const;
    bool setIcon(const std::string& iconName);
    bool isRightAligned() const;
    bool setRightAligned(bool rightAligned);
    bool getElideMode() const;
    bool setElideMode(bool elide);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isDistributed() const;
    void setDistributed(bool distributed);
    bool isSelected() const;
    void setSelected(bool selected);
    bool isLabelClickable() const;
    void setLabelClickable(bool clickable);

    // The hosted Qt widget directly; no property changes.
    void show();
    void hide();

    std::string getType() const override;

    // The demonstration instance of the control registry.
    static widget::Widget* CreateSample();

    // The icon, or the clickable label, was clicked.
    signals::signal<void()> clicked;
    // Qt asked the icon or the label for its tooltip.
    signals::signal<void()> toolTipRequested;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::LabeledIconButtonImpl* impl() const;
};

} // namespace kvon::uiplatform::controls
