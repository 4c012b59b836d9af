#pragma once

// A title followed by a link-styled button. Properties "title",
// "linkText", "tooltip", "enabled"; a disabled control reports no clicks.

#include <UIPlatform/API/Widget.h>

#include <string>

namespace kvon {
class LabeledLinkButtonImpl;
}

namespace kvon::uiplatform::controls {

class LabeledLinkButton : public widget::Widget {
public:
    explicit LabeledLinkButton(const std::string& title = std::string(), const std::string& linkText = std::string(),
                               const std::string& tooltip = std::string(), const std::string& name = std::string());
    ~LabeledLinkButton() override;

    std::string getType() const override;
    // An empty text is refused and keeps the tooltip.
    bool setToolTip(const std::string& text) override;

    std::shared_ptr<Property> title() const;
    std::shared_ptr<Property> linkText() const;
    std::string getTitle() const;
    bool setTitle(const std::string& title);
    std::string getLinkText() const;
    void setLinkText(const std::string& text);
    bool getEnabled() const;
    void setEnabled(bool enabled);

    signals::signal<void()> clicked;

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    kvon::LabeledLinkButtonImpl* getImpl() const;
};

} // namespace kvon::uiplatform::controls
