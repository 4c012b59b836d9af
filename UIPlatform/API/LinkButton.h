#pragma once

// A single link-styled button showing "linkValue". Clicks are reported
// through `clicked` only; no property is written by a click.

#include <UIPlatform/API/Widget.h>

#include <string>

namespace kvon {
class LinkButtonImpl;
}

namespace kvon::uiplatform::controls {

class LinkButton : public widget::Widget {
public:
    explicit LinkButton(const std::string& name = std::string());
    ~LinkButton() override;

    std::string getType() const override;
    std::string getLinkValue() const;
    bool setLinkValue(const std::string& text);

    signals::signal<void()> clicked;

    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    kvon::LinkButtonImpl* getImpl() const;
};

} // namespace kvon::uiplatform::controls
