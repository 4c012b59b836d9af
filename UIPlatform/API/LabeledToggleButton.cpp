#include <UIPlatform/API/LabeledToggleButton.h>

#include <UIPlatform/API/impl/Widget/LabeledToggleButtonImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_labeledToggleButtonSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LabeledToggleButton), &LabeledToggleButton::CreateSample);

const char* labeledToggleButtonTooltipName(bool state)
{
    return state ? "toggleToolTipOnTrue" : "toggleToolTipOnFalse";
}

} // namespace

LabeledToggleButton::LabeledToggleButton(const std::string& title, bool checked, const std::string& name,
                                         const std::wstring& styleSheet, const std::wstring& configStyleSheet)
    : Widget(std::make_unique<kvon::LabeledToggleButtonImpl>(styleSheet, configStyleSheet))
{
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("checked", kvon::Dom(checked), Property::ReadWrite);
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    createProperty("tooltip", kvon::Dom(""), Property::ReadWrite);
    createProperty("toggleToolTipOnTrue", kvon::Dom(""), Property::ReadWrite);
    createProperty("toggleToolTipOnFalse", kvon::Dom(""), Property::ReadWrite);
    kvon::LabeledToggleButtonImpl* impl = getImpl();
    impl->toggleButtonToggled.connect([this](bool state) { onToggleButtonToggled(state); });
    impl->toggleButtonClicked.connect([this] { toggleButtonClicked.emit(true, this); });
    setName(name);
}

LabeledToggleButton::~LabeledToggleButton()
{
    getImpl()->toggleButtonToggled.disconnect_all(false);
    getImpl()->toggleButtonClicked.disconnect_all(false);
    toggleButtonToggled.disconnect_all(false);
    toggleButtonClicked.disconnect_all(false);
}

widget::Widget* LabeledToggleButton::CreateSample()
{
    return new LabeledToggleButton("Volcanic activity", true, "sample");
}

std::string LabeledToggleButton::getType() const
{
    return "LabeledToggleButton";
}

kvon::LabeledToggleButtonImpl* LabeledToggleButton::getImpl() const
{
    return static_cast<kvon::LabeledToggleButtonImpl*>(Widget::getImpl());
}

std::shared_ptr<LabeledToggleButton::Property> LabeledToggleButton::value() const
{
    return checked();
}

std::shared_ptr<LabeledToggleButton::Property> LabeledToggleButton::checked() const
{
    return getProperty("checked");
}

bool LabeledToggleButton::getChecked() const
{
    return getPropertyValue("checked").asBool(false);
}

bool LabeledToggleButton::setChecked(bool checked)
{
    return setPropertyValue("checked", kvon::Dom(checked));
}

std::shared_ptr<LabeledToggleButton::Property> LabeledToggleButton::title() const
{
    return getProperty("title");
}

std::string LabeledToggleButton::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool LabeledToggleButton::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::shared_ptr<LabeledToggleButton::Property> LabeledToggleButton::editable() const
{
    return getProperty("editable");
}

bool LabeledToggleButton::getEditable() const
{
    return getPropertyValue("editable").asBool(false);
}

bool LabeledToggleButton::setEditable(bool editable)
{
    return setPropertyValue("editable", kvon::Dom(editable));
}

std::shared_ptr<LabeledToggleButton::Property> LabeledToggleButton::enabled() const
{
    return getProperty("enabled");
}

bool LabeledToggleButton::getEnabled() const
{
    return getPropertyValue("enabled").asBool(false);
}

void LabeledToggleButton::setEnabled(bool enabled)
{
    setPropertyValue("enabled", kvon::Dom(enabled));
}

std::shared_ptr<LabeledToggleButton::Property> LabeledToggleButton::tooltip() const
{
    return getProperty("tooltip");
}

std::string LabeledToggleButton::getTooltip() const
{
    return getPropertyValue("tooltip").asString();
}

bool LabeledToggleButton::setTooltip(const std::string& text)
{
    return setPropertyValue("tooltip", kvon::Dom(text));
}

std::shared_ptr<LabeledToggleButton::Property> LabeledToggleButton::toggleTooltipOnTrue() const
{
    return getProperty("toggleToolTipOnTrue");
}

std::shared_ptr<LabeledToggleButton::Property> LabeledToggleButton::toggleTooltipOnFalse() const
{
    return getProperty("toggleToolTipOnFalse");
}

std::string LabeledToggleButton::getToggleTooltip(bool state) const
{
    return getPropertyValue(labeledToggleButtonTooltipName(state)).asString();
}

bool LabeledToggleButton::setToggleTooltip(const std::string& text, bool state)
{
    return setPropertyValue(labeledToggleButtonTooltipName(state), kvon::Dom(text));
}

void LabeledToggleButton::setObjectName(const std::string& name)
{
    getImpl()->setObjectName(name);
}

void LabeledToggleButton::onToggleButtonToggled(bool state)
{
    toggleButtonToggled.emit(true, state);
    onWidgetValueChanged("checked", kvon::Dom(state));
}

void LabeledToggleButton::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::LabeledToggleButtonImpl* impl = getImpl();
    if (name == "checked")
        impl->setChecked(value.asBool(false));
    else if (name == "title")
        impl->setTitle(value.asString());
    else if (name == "editable")
        impl->setEditable(value.asBool(false));
    else if (name == "enabled")
        impl->setEnabled(value.asBool(false));
    else if (name == "tooltip")
        impl->setTooltip(value.asString());
    else if (name == "toggleToolTipOnTrue")
        impl->setToggleTooltip(value.asString(), true);
    else if (name == "toggleToolTipOnFalse")
        impl->setToggleTooltip(value.asString(), false);
    else
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
