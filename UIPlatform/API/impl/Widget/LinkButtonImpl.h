#pragma once

// Implementation of LinkButton; does nothing once Qt destroyed the button.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class LinkButtonQWidget;
}

class LinkButtonImpl : public QtHostWidgetImpl {
public:
    LinkButtonImpl();
    ~LinkButtonImpl() override;

    uiplatform::qt::LinkButtonQWidget* linkWidget() const;
    void setLinkValue(const std::string& text);

    signals::signal<void()> clicked;
};

} // namespace kvon
