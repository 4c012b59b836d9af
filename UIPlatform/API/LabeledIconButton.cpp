/*
 * Wraps an icon button with a text label, holding its state in named properties that
 * setWidgetValue applies to the implementation object. The constructor creates the properties,
 * then connects the implementation's click and tooltip requests to the control's own signals, and
 * last chooses a name. Accessors come in two forms: some hand out the shared property object,
 * others unpack or write its value. Showing and hiding bypass the properties and act on the Qt
 * widget itself.
 */
#include "LabeledIconButton.h"

#include <UIPlatform/API/impl/Widget/LabeledIconButtonImpl.h>

#include <QWidget>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

// Evaluated during static initialisation for its side effect, the registration of the sample
// factory.
const bool g_labeledIconButtonSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LabeledIconButton), &LabeledIconButton::CreateSample);

} // namespace

// The icon name is used twice, for building the implementation and as the first value of
// "iconName". The drop-down style and style-sheet name get no property, so the setters below
// cannot change them.
LabeledIconButton::LabeledIconButton(const std::string& text, const std::string& tooltip, const std::string& iconName,
                                     bool rightAligned, const std::string& name,
                                     const std::wstring& styleSheetFileName, int dropdownStyle)
    : Widget(std::make_unique<kvon::LabeledIconButtonImpl>(iconName, dropdownStyle, styleSheetFileName))
{
    // The keys are matched exactly by the accessors and setWidgetValue, so a spelling change must
    // be made in each of them.
    createProperty("text", Dom(text), Property::ReadWrite);
    createProperty("tooltip", Dom(tooltip), Property::ReadWrite);
    createProperty("iconName", Dom(iconName), Property::ReadWrite);
    createProperty("rightAligned", Dom(rightAligned), Property::ReadWrite);
    createProperty("elideMode", Dom(true), Property::ReadWrite);
    createProperty("enabled", Dom(true), Property::ReadWrite);
    createProperty("distributed", Dom(false), Property::ReadWrite);
    createProperty("selected", Dom(false), Property::ReadWrite);
    createProperty("labelClickable", Dom(true), Property::ReadWrite);
    // Emits this control's clicked, not the implementation's signal of the same name that it is
    // connected to.
    impl()->clicked.connect([this] { clicked.emit(true); });
    impl()->toolTipRequested.connect([this] { toolTipRequested.emit(true); });
    // An empty name falls back to the label: text "Save" with name "" gives "Save", while name
    // "save_button" is kept. The choice is made once, and setText does not repeat it.
    setName(name.empty() ? text : name);
}

LabeledIconButton::~LabeledIconButton()
{
    clicked.disconnect_all(true);
    toolTipRequested.disconnect_all(true);
}

kvon::LabeledIconButtonImpl* LabeledIconButton::impl() const
{
    // The unchecked cast holds because the constructor passes a LabeledIconButtonImpl to the base.
    return static_cast<kvon::LabeledIconButtonImpl*>(getImpl());
}

std::shared_ptr<LabeledIconButton::Property> LabeledIconButton::text() const { return getProperty("text"); }
// The method is all lower case but the key is "iconName"; rightaligned() and "rightAligned" differ
// in the same way.
std::shared_ptr<LabeledIconButton::Property> LabeledIconButton::iconname() const { return getProperty("iconName"); }
std::shared_ptr<LabeledIconButton::Property> LabeledIconButton::rightaligned() const
{
    return getProperty("rightAligned");
}
std::shared_ptr<LabeledIconButton::Property> LabeledIconButton::elideMode() const { return getProperty("elideMode"); }
std::shared_ptr<LabeledIconButton::Property> LabeledIconButton::enabled() const { return getProperty("enabled"); }
std::shared_ptr<LabeledIconButton::Property> LabeledIconButton::distributed() const
{
    return getProperty("distributed");
}
std::shared_ptr<LabeledIconButton::Property> LabeledIconButton::selected() const { return getProperty("selected"); }
std::shared_ptr<LabeledIconButton::Property> LabeledIconButton::labelClickable() const
{
    return getProperty("labelClickable");
}

std::string LabeledIconButton::getText() const { return getPropertyValue("text").asString(); }
// The setters for text, icon, alignment and elide mode return the result of the write. Those for
// enabled, distributed, selected and label clicking discard it.
bool LabeledIconButton::setText(const std::string& text) { return setPropertyValue("text", Dom(text)); }
std::string LabeledIconButton::getIcon() const { return getPropertyValue("iconName").asString(); }
bool LabeledIconButton::setIcon(const std::string& iconName) { return setPropertyValue("iconName", Dom(iconName)); }
bool LabeledIconButton::isRightAligned() const { return getPropertyValue("rightAligned").asBool(); }
bool LabeledIconButton::setRightAligned(bool value) { return setPropertyValue("rightAligned", Dom(value)); }
bool LabeledIconButton::getElideMode() const { return getPropertyValue("elideMode").asBool(); }
bool LabeledIconButton::setElideMode(bool value) { return setPropertyValue("elideMode", Dom(value)); }
bool LabeledIconButton::isEnabled() const { return getPropertyValue("enabled").asBool(); }
void LabeledIconButton::setEnabled(bool value) { setPropertyValue("enabled", Dom(value)); }
bool LabeledIconButton::isDistributed() const { return getPropertyValue("distributed").asBool(); }
void LabeledIconButton::setDistributed(bool value) { setPropertyValue("distributed", Dom(value)); }
bool LabeledIconButton::isSelected() const { return getPropertyValue("selected").asBool(); }
void LabeledIconButton::setSelected(bool value) { setPropertyValue("selected", Dom(value)); }
bool LabeledIconButton::isLabelClickable() const { return getPropertyValue("labelClickable").asBool(); }
void LabeledIconButton::setLabelClickable(bool value) { setPropertyValue("labelClickable", Dom(value)); }

void LabeledIconButton::show()
{
    // Does nothing when there is no Qt widget to act on.
    if (QWidget* widget = getQWidget())
        widget->show();
}

void LabeledIconButton::hide()
{
    // Visibility is not stored in a property, so "enabled", "selected" and the others keep their
    // values while the button is hidden.
    if (QWidget* widget = getQWidget())
        widget->hide();
}

widget::Widget* LabeledIconButton::CreateSample()
{
    // The name is not empty, so the fallback to the label text does not apply here.
    return new LabeledIconButton("Back to the future", "Return to the model you last worked on", "back_to_model",
                                 false, "sample", std::wstring(), 0);
}

std::string LabeledIconButton::getType() const
{
    return "LabeledIconButton";
}

void LabeledIconButton::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::LabeledIconButtonImpl* target = impl();
    // "tooltip" has no branch of its own although the constructor creates it; it reaches
    // _setToolTipValue in the last branch together with any other unmatched name. The result of
    // that call is not used, so this class does not call propertyNotImplemented as the text row
    // does.
    if (name == "text")
        target->setText(value.asString());
    else if (name == "iconName")
        target->setIcon(value.asString());
    else if (name == "rightAligned")
        target->setRightAligned(value.asBool());
    else if (name == "elideMode")
        target->setElideMode(value.asBool());
    else if (name == "enabled")
        target->setEnabled(value.asBool());
    else if (name == "distributed")
        target->setDistributed(value.asBool());
    else if (name == "selected")
        target->setSelected(value.asBool());
    else if (name == "labelClickable")
        target->setLabelClickable(value.asBool());
    else
        _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::controls
