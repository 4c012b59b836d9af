/*
 * Creates the item widget, applies the style sheet and passes the widget's four signals on under
 * the same names. This keeps the Qt class out of the item's own signal connections.
 */
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImageImpl.h>

#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImageQWidget.h>

namespace kvon {

DropdownItemLabeledImageImpl::DropdownItemLabeledImageImpl(const std::wstring& styleSheet, int hoverDelay,
                                                           bool suppressRightButton)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::DropdownItemLabeledImageQWidget>(hoverDelay,
                                                                                         suppressRightButton))
{
    setStyleSheetFileName(styleSheet, std::wstring());
    if (uiplatform::qt::DropdownItemLabeledImageQWidget* widget = itemWidget()) {
        // Each lambda captures this, so the connections must end with this object; the destructor
        // disconnects them.
        m_widgetSubscriptions += widget->rightButtonClicked.connect([this] { rightButtonClicked.emit(true); });
        m_widgetSubscriptions += widget->textClicked.connect([this] { textClicked.emit(true); });
        m_widgetSubscriptions += widget->hoverEntered.connect([this] { hoverEntered.emit(true); });
        m_widgetSubscriptions += widget->hoverLeft.connect([this] { hoverLeft.emit(true); });
    }
}

DropdownItemLabeledImageImpl::~DropdownItemLabeledImageImpl()
{
    signals::disconnect_all(m_widgetSubscriptions, false);
}

uiplatform::qt::DropdownItemLabeledImageQWidget* DropdownItemLabeledImageImpl::itemWidget() const
{
    // Valid only because the constructor hosts this widget type. The cast needs the full class
    // definition, hence the include above.
    return static_cast<uiplatform::qt::DropdownItemLabeledImageQWidget*>(getHostedQWidget());
}

} // namespace kvon
