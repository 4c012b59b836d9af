#include <UIPlatform/API/LabeledSpinBox.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_labeledSpinBoxSampleRegistered = widget::Widget::RegisterClassName(typeid(LabeledSpinBox), &LabeledSpinBox::CreateSample);

} // namespace

LabeledSpinBox::LabeledSpinBox(const std::string& title, int value, int minimum, int maximum, int singleStep, const std::string& name)
    : SpinBoxControlBase(std::make_unique<kvon::LabeledSpinBoxImpl>())
{
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("prefix", Property::ReadWrite);
    createProperty("suffix", Property::ReadWrite);
    createProperty("minimum", kvon::Dom(minimum), Property::ReadWrite);
    createProperty("maximum", kvon::Dom(maximum), Property::ReadWrite);
    createProperty("value", kvon::Dom(value), Property::ReadWrite);
    createProperty("singleStep", kvon::Dom(singleStep), Property::ReadWrite);
    connectCommits();
    setName(name);
}

LabeledSpinBox::~LabeledSpinBox() = default;

widget::Widget* LabeledSpinBox::CreateSample()
{
    auto* sample = new LabeledSpinBox("Worm density", 3, 0, 25, 1, "sample");
    sample->setSuffix(" worms/ft2");
    return sample;
}

std::string LabeledSpinBox::getType() const
{
    return "LabeledSpinBox";
}

std::shared_ptr<LabeledSpinBox::Property> LabeledSpinBox::title() const
{
    return getProperty("title");
}

std::string LabeledSpinBox::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool LabeledSpinBox::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::shared_ptr<LabeledSpinBox::Property> LabeledSpinBox::enabled() const
{
    return getProperty("enabled");
}

bool LabeledSpinBox::getEnabled() const
{
    return getPropertyValue("enabled").asBool(false);
}

void LabeledSpinBox::setEnabled(bool enabled)
{
    setPropertyValue("enabled", kvon::Dom(enabled));
}

void LabeledSpinBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "title")
        getImpl()->setTitle(value.asString());
    else if (name == "enabled")
        getImpl()->setEnabled(value.asBool(false));
    else if (name == "tag")
        return;
    else if (!setCommonWidgetValue(name, value))
        _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::controls
