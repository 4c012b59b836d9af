/*
 * Connects the named properties and signals of a drop-down item with the Qt widget that shows it.
 * Setters only store a property value; setWidgetValue is the place where a value reaches the
 * widget. In the other direction, the hosting object's four notifications are emitted again with
 * this item as argument, so a listener shared by several items can tell which one it was. Both
 * constructors create the hosting object first and then run the same set-up.
 */
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImage.h>

#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImageImpl.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImageQWidget.h>

#include <QVariant>
#include <QPushButton>

namespace kvon::uiplatform::dropdown {

namespace {
std::unique_ptr<kvon::DropdownItemLabeledImageImpl> dropdownItemLabeledImageImpl(const std::wstring& sheet,
                                                                                  int hoverDelay, bool suppress)
{
    return std::make_unique<kvon::DropdownItemLabeledImageImpl>(sheet, hoverDelay, suppress);
}
} // namespace

DropdownItemLabeledImage::DropdownItemLabeledImage(const std::string& text, const std::string& name,
                                                   const std::wstring& styleSheet, int hoverDelay,
                                                   bool suppressRightButton)
    : Widget(dropdownItemLabeledImageImpl(styleSheet, hoverDelay, suppressRightButton))
{
    initalize(text, name);
}

// Picks the sheet by style: Default takes the plain one, and every other style value takes the
// panel one, so a new style gets the panel look unless it is handled here.
DropdownItemLabeledImage::DropdownItemLabeledImage(const std::string& text, const std::string& name, int hoverDelay,
                                                   bool suppressRightButton, Dropdown::Style style)
    : Widget(dropdownItemLabeledImageImpl(style == Dropdown::Style::Default
                                              ? L"DropdownItemLabeledImage.qss"
                                              : L"DropdownItemLabeledImage_PanelStyle.qss",
                                          hoverDelay, suppressRightButton))
{
    initalize(text, name);
}

DropdownItemLabeledImage::~DropdownItemLabeledImage()
{
    signals::disconnect_all(m_widgetSubscriptions, false);
}

void DropdownItemLabeledImage::initalize(const std::string& text, const std::string& name)
{
    // These three names are the keys that the getters, the setters and setWidgetValue look up.
    // Renaming one here without the others breaks the link between property and widget.
    createProperty("text", kvon::Dom(text), Property::ReadWrite);
    createProperty("rightBtnToolTip", kvon::Dom(""), Property::ReadWrite);
    createProperty("isEnabled", kvon::Dom(true), Property::ReadWrite);
    // The cast is unchecked. It holds because both constructors pass the base class an object of
    // exactly this type.
    auto* impl = static_cast<kvon::DropdownItemLabeledImageImpl*>(getImpl());
    // The lambdas capture this, which is why the subscriptions are collected and the destructor
    // disconnects them before the item goes away.
    m_widgetSubscriptions += impl->rightButtonClicked.connect([this] { rightButtonClicked.emit(true, *this); });
    m_widgetSubscriptions += impl->textClicked.connect([this] { textClicked.emit(true, *this); });
    m_widgetSubscriptions += impl->hoverEntered.connect([this] { hoverEntered.emit(true, *this); });
    m_widgetSubscriptions += impl->hoverLeft.connect([this] { hoverLeft.emit(true, *this); });
    setName(name);
}

qt::DropdownItemLabeledImageQWidget* DropdownItemLabeledImage::itemWidget() const
{
    // May be null when nothing is hosted, so setWidgetValue tests the result before using it.
    return static_cast<kvon::DropdownItemLabeledImageImpl*>(getImpl())->itemWidget();
}

std::string DropdownItemLabeledImage::getType() const
{
    return "DropdownItemLabeledImage";
}

std::string DropdownItemLabeledImage::getText() const
{
    return getPropertyValue("text").asString("");
}

bool DropdownItemLabeledImage::setText(const std::string& text)
{
    return setPropertyValue("text", kvon::Dom(text));
}

std::string DropdownItemLabeledImage::getRightButtonTooltip() const
{
    return getPropertyValue("rightBtnToolTip").asString("");
}

bool DropdownItemLabeledImage::setRightButtonTooltip(const std::string& text)
{
    return setPropertyValue("rightBtnToolTip", kvon::Dom(text));
}

bool DropdownItemLabeledImage::getIsEnabled() const
{
    return getPropertyValue("isEnabled").asBool(false);
}

bool DropdownItemLabeledImage::setIsEnabled(bool enabled)
{
    return setPropertyValue("isEnabled", kvon::Dom(enabled));
}

std::shared_ptr<DropdownItemLabeledImage::Property> DropdownItemLabeledImage::text() const
{
    return getProperty("text");
}

std::shared_ptr<DropdownItemLabeledImage::Property> DropdownItemLabeledImage::rightButtonTooltip() const
{
    return getProperty("rightBtnToolTip");
}

std::shared_ptr<DropdownItemLabeledImage::Property> DropdownItemLabeledImage::isEnabled() const
{
    return getProperty("isEnabled");
}

void DropdownItemLabeledImage::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // The property name selects the widget call. With a null widget the three known names do
    // nothing here, and the value is not passed on to the tooltip branch either.
    qt::DropdownItemLabeledImageQWidget* widget = itemWidget();
    if (name == "text") {
        if (widget)
            widget->setText(value.asString(""));
    } else if (name == "rightBtnToolTip") {
        if (widget)
            widget->setRightButtonTooltip(value.asString(""));
    } else if (name == "isEnabled") {
        // Disabling the Qt widget also disables its child button and text, so neither of them
        // reports clicks while the item is disabled.
        if (widget)
            widget->setEnabled(value.asBool(false));
    } else {
        // Any name not handled above goes to the tooltip handler of the base class.
        _setToolTipValue(name, value);
    }
}

} // namespace kvon::uiplatform::dropdown
