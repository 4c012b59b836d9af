#pragma once

// A drop-down dressed as a flyout menu: its own style sheet, a flat cap and
// an optional title line in the top cap.

#include <UIPlatform/API/impl/Dropdown/Dropdown.h>

namespace kvon::uiplatform::dropdown {

class Flyout : public Dropdown {
public:
    Flyout(QWidget* parent, const std::string& title, const std::wstring& styleSheet = std::wstring(),
           const std::wstring& configStyleSheet = std::wstring());
    Flyout(widget::Widget* parent, const std::string& title, const std::wstring& styleSheet = std::wstring(),
           const std::wstring& configStyleSheet = std::wstring());
    ~Flyout() override;

    std::string getType() const override;
    using Dropdown::show;
    // Places the popup at the box; the selected row is not scrolled to.
    void show(const BBox<2, int>& anchorBox) override;
    void update(const std::function<void()>& function, bool adjustSize) override;

private:
    void init(const std::string& title, const std::wstring& styleSheet, const std::wstring& configStyleSheet);
};

} // namespace kvon::uiplatform::dropdown
