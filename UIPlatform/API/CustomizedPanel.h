#pragma once

// A panel whose owner adds widgets of its own to the title bar.

#include <UIPlatform/API/Panel.h>

#include <memory>
#include <string>

namespace kvon::uiplatform::panel {

class CustomizedPanel : public Panel {
public:
    CustomizedPanel(widget::UIContext* context, const std::string& title, const std::string& name,
                    const std::wstring& styleSheet = std::wstring(),
                    const std::wstring& configStyleSheet = std::wstring());
    ~CustomizedPanel() override;

    std::string getType() const override;

    // Puts the widget's Qt widget into the title bar, right after the title
    // and ahead of the buttons (and of widgets inserted before). The panel
    // keeps no reference: the caller keeps the widget alive while it shows.
    void insertToTitleBar(const std::shared_ptr<widget::Widget>& widget);
};

} // namespace kvon::uiplatform::panel
