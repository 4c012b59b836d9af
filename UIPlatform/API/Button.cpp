/*
 * Keeps a button's state in named properties and connects them with the Qt widget. setWidgetValue
 * carries a property's value to the widget, while the widget's toggled and clicked signals are
 * written back into "checked" and "clicked". A write to "clicked" then emits buttonClicked. The
 * accessors go through the properties, not the widget, so the names used here have to agree
 * throughout.
 */
#include "Button.h"

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/impl/Widget/ButtonImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

using Access = kvon::Platform::Properties::Property::Access;

// Here for its initializer, which registers the sample factory under Button's type during static
// initialization.
const bool g_buttonSampleRegistered = widget::Widget::RegisterClassName(typeid(Button), &Button::CreateSample);

} // namespace

// The widget is built from the name, style sheets and host alone; caption, icon and tooltip follow
// as properties. These have to exist before the signals are connected, because the handlers write
// to them by name.
Button::Button(const std::string& name, const std::string& text, const std::string& iconName,
               const std::string& tooltip, const std::wstring& styleSheetFileName,
               const std::wstring& configStyleSheetFileName, QWidget* host)
    : Widget(std::make_unique<kvon::ButtonImpl>(name, styleSheetFileName, configStyleSheetFileName, host))
{
    createProperty("text", Dom(text), Access::ReadWrite);
    createProperty("tooltip", Dom(tooltip), Access::ReadWrite);
    createProperty("iconName", Dom(iconName), Access::ReadWrite);
    createProperty("enabled", Dom(true), Access::ReadWrite);
    createProperty("checked", Dom(false), Access::ReadWrite);
    createProperty("checkable", Dom(false), Access::ReadWrite);
    // Gets no start value, unlike the properties above: the button states no visibility until
    // setVisible is called.
    createProperty("visible", Access::Write);
    // Clicking an unchecked checkable button sets "checked" to true first, so buttonClicked
    // carries false. A button that is not checkable and stays unchecked sends true.
    const std::shared_ptr<Property> clicked = createProperty("clicked", Access::Write);
    // Checkable buttons toggle before the click arrives, so "checked"
    // already holds the new state here.
    clicked->bindChanged(nullptr, [this](const Property*, const Dom&) { buttonClicked.emit(true, !isChecked()); });
    // The click handler ignores the value, so an empty Dom is enough to report the event.
    getImpl()->clicked.connect([this] { setPropertyValue("clicked", Dom()); });
    // Without this write-back isChecked would still give the state before the user's click, and
    // buttonClicked would carry the wrong value.
    getImpl()->toggled.connect([this](bool state) { setPropertyValue("checked", Dom(state)); });
}

// Slots are disconnected while the button is still whole, before its members and the Widget base
// are destroyed.
Button::~Button()
{
    buttonClicked.disconnect_all(true);
}

std::shared_ptr<Button> Button::Create(const std::string& name, const std::string& text, const std::string& iconName,
                                       const std::string& tooltip, const std::wstring& styleSheetFileName,
                                       const std::wstring& configStyleSheetFileName, QWidget* host)
{
    return std::make_shared<Button>(name, text, iconName, tooltip, styleSheetFileName, configStyleSheetFileName,
                                    host);
}

// The caption is empty and the host stays null, so an image button is not made under its future
// holder.
std::shared_ptr<Button> Button::CreateImageButton(const std::string& name, const std::string& iconName,
                                                  const std::string& tooltip, const std::wstring& styleSheetFileName,
                                                  const std::wstring& configStyleSheetFileName)
{
    return Create(name, std::string(), iconName, tooltip, styleSheetFileName, configStyleSheetFileName);
}

std::shared_ptr<Button> Button::CreateTextButton(const std::string& name, const std::string& text,
                                                 const std::string& tooltip, const std::wstring& styleSheetFileName,
                                                 const std::wstring& configStyleSheetFileName, QWidget* host)
{
    return Create(name, text, std::string(), tooltip, styleSheetFileName, configStyleSheetFileName, host);
}

// Each call looks the property up by name; a name changed here must also change in the constructor
// and in setWidgetValue.
std::shared_ptr<Button::Property> Button::text() const { return getProperty("text"); }
std::shared_ptr<Button::Property> Button::tooltip() const { return getProperty("tooltip"); }
std::shared_ptr<Button::Property> Button::iconName() const { return getProperty("iconName"); }
std::shared_ptr<Button::Property> Button::enabled() const { return getProperty("enabled"); }
std::shared_ptr<Button::Property> Button::checked() const { return getProperty("checked"); }
std::shared_ptr<Button::Property> Button::checkable() const { return getProperty("checkable"); }
std::shared_ptr<Button::Property> Button::visible() const { return getProperty("visible"); }
std::shared_ptr<Button::Property> Button::down() const { return getProperty("down"); }

std::string Button::getText() const { return getPropertyValue("text").asString(); }
std::string Button::getTooltip() const { return getPropertyValue("tooltip").asString(); }
std::string Button::getIconName() const { return getPropertyValue("iconName").asString(); }
bool Button::getEnabled() const { return getPropertyValue("enabled").asBool(); }
// Reads the property, which follows the widget through the toggled connection made in the
// constructor.
bool Button::isChecked() const { return getPropertyValue("checked").asBool(); }
bool Button::isCheckable() const { return getPropertyValue("checkable").asBool(); }

// The three string setters pass on the result of setPropertyValue; the setters below drop it.
bool Button::setText(const std::string& text) { return setPropertyValue("text", Dom(text)); }
bool Button::setTooltip(const std::string& tooltip) { return setPropertyValue("tooltip", Dom(tooltip)); }
bool Button::setIconName(const std::string& iconName) { return setPropertyValue("iconName", Dom(iconName)); }
void Button::setEnabled(bool enabled) { setPropertyValue("enabled", Dom(enabled)); }
void Button::setChecked(bool checked) { setPropertyValue("checked", Dom(checked)); }
void Button::setCheckable(bool checkable) { setPropertyValue("checkable", Dom(checkable)); }
void Button::setVisible(bool visible) { setPropertyValue("visible", Dom(visible)); }

// Returns a bare pointer from new, unlike the Create functions, so the receiver has to take
// ownership.
widget::Widget* Button::CreateSample()
{
    return new Button("mBtn", "Click Me", "corvane_logo", "Something wonderful will happen", L"Button.qss",
                      std::wstring());
}

std::string Button::getType() const
{
    return "Button";
}

bool Button::getVisible() const
{
    return getPropertyValue("visible").asBool();
}

// The unchecked cast holds because the constructor gives Widget a ButtonImpl; a different
// implementation there would make it undefined behaviour.
kvon::ButtonImpl* Button::getImpl() const
{
    return static_cast<kvon::ButtonImpl*>(Widget::getImpl());
}

// Translates a property name into the matching widget call: "checked" with Dom(true) becomes
// setChecked(true). A name without a branch, such as "tooltip", ends in _setToolTipValue, so a new
// property with a widget effect needs its own branch.
void Button::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::ButtonImpl* impl = getImpl();
    // An event has no state to show; without this return it would reach the tooltip fallback.
    if (name == "clicked")
        return;
    if (name == "enabled")
        impl->setEnabled(value.asBool());
    else if (name == "visible")
        impl->setVisible(value.asBool());
    else if (name == "checked")
        impl->setChecked(value.asBool());
    else if (name == "checkable")
        impl->setCheckable(value.asBool());
    else if (name == "down")
        impl->setDown(value.asBool());
    else if (name == "text")
        impl->setText(value.asString());
    else if (name == "iconName")
        impl->setIconName(value.asString());
    else
        _setToolTipValue(name, value);
}

// Hands over the button's own "enabled" and "checked" properties to be linked with the command;
// unbind names the same two.
bool Button::bind(service::Command& command)
{
    return bindClickToCommand(command, enabled(), checked());
}

bool Button::unbind(service::Command& command)
{
    return unbindClickFromCommand(command, enabled(), checked());
}

} // namespace kvon::uiplatform::controls
