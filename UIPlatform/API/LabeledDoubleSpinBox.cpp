#include <UIPlatform/API/LabeledDoubleSpinBox.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_labeledDoubleSpinBoxSampleRegistered = widget::Widget::RegisterClassName(typeid(LabeledDoubleSpinBox), &LabeledDoubleSpinBox::CreateSample);

} // namespace

LabeledDoubleSpinBox::LabeledDoubleSpinBox(const std::string& title, double value, int decimals, double minimum, double maximum, double singleStep, const std::string& name)
    : SpinBoxControlBase(std::make_unique<kvon::LabeledDoubleSpinBoxImpl>())
{
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("prefix", Property::ReadWrite);
    createProperty("suffix", Property::ReadWrite);
    createProperty("decimals", kvon::Dom(decimals), Property::ReadWrite);
    createProperty("minimum", kvon::Dom(minimum), Property::ReadWrite);
    createProperty("maximum", kvon::Dom(maximum), Property::ReadWrite);
    createProperty("value", kvon::Dom(value), Property::ReadWrite);
    createProperty("singleStep", kvon::Dom(singleStep), Property::ReadWrite);
    connectCommits();
    setName(name);
}

LabeledDoubleSpinBox::~LabeledDoubleSpinBox() = default;

widget::Widget* LabeledDoubleSpinBox::CreateSample()
{
    auto* sample = new LabeledDoubleSpinBox("Milk", 3.0, 2, 0.0, 25.0, 0.5, "sample");
    sample->setSuffix("hl");
    return sample;
}

std::string LabeledDoubleSpinBox::getType() const
{
    return "LabeledDoubleSpinBox";
}

std::shared_ptr<LabeledDoubleSpinBox::Property> LabeledDoubleSpinBox::title() const
{
    return getProperty("title");
}

std::string LabeledDoubleSpinBox::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool LabeledDoubleSpinBox::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::shared_ptr<LabeledDoubleSpinBox::Property> LabeledDoubleSpinBox::enabled() const
{
    return getProperty("enabled");
}

bool LabeledDoubleSpinBox::getEnabled() const
{
    return getPropertyValue("enabled").asBool(false);
}

void LabeledDoubleSpinBox::setEnabled(bool enabled)
{
    setPropertyValue("enabled", kvon::Dom(enabled));
}

std::shared_ptr<LabeledDoubleSpinBox::Property> LabeledDoubleSpinBox::decimals() const
{
    return getProperty("decimals");
}

int LabeledDoubleSpinBox::getDecimals() const
{
    return static_cast<int>(getPropertyValue("decimals").asInt(0));
}

bool LabeledDoubleSpinBox::setDecimals(int decimals)
{
    return setPropertyValue("decimals", kvon::Dom(decimals));
}

void LabeledDoubleSpinBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "title")
        getImpl()->setTitle(value.asString());
    else if (name == "enabled")
        getImpl()->setEnabled(value.asBool(false));
    else if (name == "decimals")
        getImpl()->setDecimals(static_cast<int>(value.asInt(0)));    else if (name == "tag")
        return;
    else if (!setCommonWidgetValue(name, value))
        _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::controls
