/*
 * Keeps the state of a style preview, its value, texts and flags, in named properties and mirrors
 * them into the implementation. A program write goes from a setter through setPropertyValue, and
 * setWidgetValue hands it to the matching implementation setter. A click on the manage button
 * travels the other way: the implementation's signal is passed on as manageButtonToggled and then
 * stored in "manage_button_checked". Changes of "value" are also reported to the callback handler,
 * which the implementation holds. Link image, link text and value visibility bypass the
 * properties.
 */
#include <UIPlatform/API/StylePreviewControl.h>

#include <UIPlatform/API/IStylePreviewControlCallbackHandler.h>
#include <UIPlatform/API/impl/Widget/SampleCallback.h>
#include <UIPlatform/API/impl/Widget/StylePreviewControlImpl.h>

#include <QCoreApplication>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

// Registers the sample factory during static initialisation, before any control has to exist.
const bool g_stylePreviewControlSampleRegistered =
    widget::Widget::RegisterClassName(typeid(StylePreviewControl), &StylePreviewControl::CreateSample);

// Gives the text of a string value and an empty string for any other kind. A value holding the
// number 5 therefore counts as empty, both for getValue and for the report to the handler.
std::string stylePreviewText(const kvon::Dom& value)
{
    return value.isString() ? value.asString() : std::string();
}

} // namespace

StylePreviewControl::StylePreviewControl(std::shared_ptr<IStylePreviewControlCallbackHandler> handler,
                                         const std::string& title, const kvon::Dom& value, const std::string&,
                                         const std::string& name, const std::wstring& styleSheet,
                                         const std::wstring& configStyleSheet)
    : Widget(std::make_unique<kvon::StylePreviewControlImpl>(std::move(handler), styleSheet, configStyleSheet))
{
    // These names are exact keys, repeated in the accessors and in setWidgetValue. Mind the case:
    // "variousValuesimage_title" has a small i, "variousValuesImage_tooltip" a capital one.
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("value", value, Property::ReadWrite);
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    createProperty("manage_button_checked", kvon::Dom(false), Property::ReadWrite);
    createProperty("manage_button_tooltip", Property::ReadWrite);
    createProperty("noimage_title", kvon::Dom(""), Property::ReadWrite);
    createProperty("noimage_tooltip", kvon::Dom(""), Property::ReadWrite);
    createProperty("variousValuesimage_title", kvon::Dom(""), Property::ReadWrite);
    createProperty("variousValuesImage_tooltip", kvon::Dom(""), Property::ReadWrite);
    setName(name);

    // Bound with this as the key, which the destructor passes to unbind. The handler hears only of
    // non-empty text: a reset that stores an empty string changes the property and the preview,
    // but styleChanged is not called.
    getProperty("value")->bindChanged(this, [this](const Property*, const kvon::Dom& newValue) {
        const auto& callback = getImpl()->getCallbackHandler();
        if (callback && !stylePreviewText(newValue).empty())
            callback->styleChanged(newValue);
    });
    // The implementation lives as long as this control.
    getImpl()->manageButtonClicked.connect([this](bool checked) {
        // The signal goes out before the property is written, so a listener should rely on its
        // checked argument and not on getManageButtonChecked.
        manageButtonToggled.emit(true, checked);
        onManageButtonToggled(checked);
    });
}

// The implementation and the properties belong to the base part, which is still whole here. Both
// lambdas made in the constructor hold a bare this and must be gone before that part is torn down.
StylePreviewControl::~StylePreviewControl()
{
    getImpl()->manageButtonClicked.disconnect_all(true);
    if (auto property = getProperty("value"))
        property->unbind(this);
    manageButtonToggled.disconnect_all(true);
}

widget::Widget* StylePreviewControl::CreateSample()
{
    // The lambda gets the control as an argument, because the handler has to exist before the
    // control that is built with it.
    auto handler = std::make_shared<kvon::SampleCallback>(false, [](StylePreviewControl& control) {
        control.setNoImageTitle(QCoreApplication::translate("Stack", "None").toStdString());
        control.setNoImageTooltip(QCoreApplication::translate("Stack", "None set").toStdString());
    });
    return new StylePreviewControl(handler, "Manual Style", kvon::Dom("avoidance_ares"), std::string(), "sample");
}

std::string StylePreviewControl::getType() const
{
    return "StylePreviewControl";
}

kvon::StylePreviewControlImpl* StylePreviewControl::getImpl() const
{
    // The cast holds because the constructor passes exactly this type to Widget.
    return static_cast<kvon::StylePreviewControlImpl*>(Widget::getImpl());
}

std::shared_ptr<IStylePreviewControlCallbackHandler> StylePreviewControl::getCallbackHandler() const
{
    return getImpl()->getCallbackHandler();
}

bool StylePreviewControl::setToolTip(const std::string& text)
{
    // An empty text is refused and leaves the tooltip as it was, so this method cannot clear one.
    if (text.empty())
        return false;
    return getImpl()->setToolTip(text);
}

std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::value() const { return getProperty("value"); }
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::title() const { return getProperty("title"); }
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::editable() const
{
    return getProperty("editable");
}
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::enabled() const { return getProperty("enabled"); }
// StylePickerFlyout binds its "visible" property to this one, which is how hiding the flyout
// unchecks the button.
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::manageButtonChecked() const
{
    return getProperty("manage_button_checked");
}
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::manageButtonTooltip() const
{
    return getProperty("manage_button_tooltip");
}
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::noImageTitle() const
{
    return getProperty("noimage_title");
}
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::noImageTooltip() const
{
    return getProperty("noimage_tooltip");
}
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::variousValuesImageTitle() const
{
    return getProperty("variousValuesimage_title");
}
std::shared_ptr<StylePreviewControl::Property> StylePreviewControl::variousValuesImageTooltip() const
{
    return getProperty("variousValuesImage_tooltip");
}

std::string StylePreviewControl::getTitle() const { return getPropertyValue("title").asString(); }
// Returns empty text for a value that is not a string, even though the property holds one; read
// value() to tell the two apart.
std::string StylePreviewControl::getValue() const { return stylePreviewText(getPropertyValue("value")); }
bool StylePreviewControl::getEditable() const { return getPropertyValue("editable").asBool(false); }
bool StylePreviewControl::getEnabled() const { return getPropertyValue("enabled").asBool(false); }
bool StylePreviewControl::getManageButtonChecked() const
{
    return getPropertyValue("manage_button_checked").asBool(false);
}
std::string StylePreviewControl::getManageButtonToolTip() const
{
    return getPropertyValue("manage_button_tooltip").asString();
}
std::string StylePreviewControl::getNoImageTitle() const { return getPropertyValue("noimage_title").asString(); }
std::string StylePreviewControl::getNoImageTooltip() const { return getPropertyValue("noimage_tooltip").asString(); }
std::string StylePreviewControl::getVariousValuesImageTitle() const
{
    return getPropertyValue("variousValuesimage_title").asString();
}
std::string StylePreviewControl::getVariousValuesImageTooltip() const
{
    return getPropertyValue("variousValuesImage_tooltip").asString();
}

// These setters return the result of setPropertyValue, so a caller can see whether the write was
// accepted.
bool StylePreviewControl::setTitle(const std::string& title) { return setPropertyValue("title", kvon::Dom(title)); }
bool StylePreviewControl::setEditable(bool editable) { return setPropertyValue("editable", kvon::Dom(editable)); }
bool StylePreviewControl::setManageButtonToolTip(const std::string& toolTip)
{
    return setPropertyValue("manage_button_tooltip", kvon::Dom(toolTip));
}
bool StylePreviewControl::setNoImageTitle(const std::string& title)
{
    return setPropertyValue("noimage_title", kvon::Dom(title));
}
bool StylePreviewControl::setNoImageTooltip(const std::string& toolTip)
{
    return setPropertyValue("noimage_tooltip", kvon::Dom(toolTip));
}
bool StylePreviewControl::setVariousValuesImageTitle(const std::string& title)
{
    return setPropertyValue("variousValuesimage_title", kvon::Dom(title));
}
bool StylePreviewControl::setVariousValuesImageTooltip(const std::string& toolTip)
{
    return setPropertyValue("variousValuesImage_tooltip", kvon::Dom(toolTip));
}
// Unlike the setters above, this one and the three below drop the result, so a refused write
// passes unnoticed.
void StylePreviewControl::setEnabled(bool enabled) { setPropertyValue("enabled", kvon::Dom(enabled)); }
void StylePreviewControl::setManageButtonChecked(bool checked)
{
    setPropertyValue("manage_button_checked", kvon::Dom(checked));
}
// Stores the value with its type unchanged, while the string overload always stores text.
void StylePreviewControl::setValue(const kvon::Dom& value) { setPropertyValue("value", value); }
void StylePreviewControl::setValue(const std::string& value) { setPropertyValue("value", kvon::Dom(value)); }

// From here to getManageButtonBounds the calls go straight to the implementation. No property
// holds these settings, so they cannot be bound or observed through one.
QIcon StylePreviewControl::getLinkImage() const { return getImpl()->getLinkImage(); }
void StylePreviewControl::setLinkImage(const QIcon& icon) { getImpl()->setLinkImage(icon); }
std::string StylePreviewControl::getLinkText() const { return getImpl()->getLinkText(); }
void StylePreviewControl::setLinkText(const std::string& text) { getImpl()->setLinkText(text); }
bool StylePreviewControl::isValueVisible() const { return getImpl()->isValueVisible(); }
void StylePreviewControl::setValueVisible(bool visible) { getImpl()->setValueVisible(visible); }
BBox<2, int> StylePreviewControl::getManageButtonBounds() const { return getImpl()->getManageButtonBounds(); }

// Reports a change made by the user, from the widget to the property; setManageButtonChecked is
// the program's write in the other direction.
void StylePreviewControl::onManageButtonToggled(bool checked)
{
    onWidgetValueChanged("manage_button_checked", kvon::Dom(checked));
}

// Each property created in the constructor has its branch here. A new one needs a branch too, or
// it falls through to the tooltip check and then to propertyNotImplemented. "value" is handed over
// whole, not as text, so the implementation also sees values that are not strings.
void StylePreviewControl::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::StylePreviewControlImpl* impl = getImpl();
    if (name == "title")
        impl->setTitle(value.asString());
    else if (name == "value")
        impl->setValue(value);
    else if (name == "noimage_title")
        impl->setNoImageTitle(value.asString());
    else if (name == "noimage_tooltip")
        impl->setNoImageTooltip(value.asString());
    else if (name == "variousValuesimage_title")
        impl->setVariousValuesImageTitle(value.asString());
    else if (name == "variousValuesImage_tooltip")
        impl->setVariousValuesImageTooltip(value.asString());
    else if (name == "editable")
        impl->setEditable(value.asBool(false));
    else if (name == "enabled")
        impl->setEnabled(value.asBool(false));
    else if (name == "manage_button_checked")
        impl->setManageButtonChecked(value.asBool(false));
    else if (name == "manage_button_tooltip")
        impl->setManageButtonToolTip(value.asString());
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
