#pragma once

// Hosts the widget of a drop-down item with an image, a text and a right
// button, and relays the widget's four notifications to the item.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class DropdownItemLabeledImageQWidget;
}

class DropdownItemLabeledImageImpl : public QtHostWidgetImpl {
public:
    DropdownItemLabeledImageImpl(const std::wstring& styleSheet, int hoverDelay, bool suppressRightButton);
    ~DropdownItemLabeledImageImpl() override;

    uiplatform::qt::DropdownItemLabeledImageQWidget* itemWidget() const;

    signals::signal<void()> rightButtonClicked;
    signals::signal<void()> textClicked;
    signals::signal<void()> hoverEntered;
    signals::signal<void()> hoverLeft;

private:
    signals::connections m_widgetSubscriptions;
};

} // namespace kvon
