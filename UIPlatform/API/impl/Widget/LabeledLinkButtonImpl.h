#pragma once

// Implementation of LabeledLinkButton; does nothing once Qt destroyed the
// widget.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class LabeledLinkButtonQWidget;
}

class LabeledLinkButtonImpl : public QtHostWidgetImpl {
public:
    LabeledLinkButtonImpl();
    ~LabeledLinkButtonImpl() override;

    uiplatform::qt::LabeledLinkButtonQWidget* labeledWidget() const;
    void setTitle(const std::string& title);
    void setLinkText(const std::string& text);
    void setEnabled(bool enabled);
    // An empty text is refused.
    bool setToolTip(const std::string& text);

    signals::signal<void()> clicked;
};

} // namespace kvon
