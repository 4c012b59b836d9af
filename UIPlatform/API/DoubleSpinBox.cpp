#include <UIPlatform/API/DoubleSpinBox.h>

namespace kvon::uiplatform::controls {

DoubleSpinBox::DoubleSpinBox(double value, int decimals, double minimum, double maximum, double singleStep,
                             const std::string& name)
    : SpinBoxControlBase(std::make_unique<kvon::DoubleSpinBoxImpl>())
{
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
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

DoubleSpinBox::~DoubleSpinBox() = default;

std::string DoubleSpinBox::getType() const
{
    return "DoubleSpinBox";
}

std::shared_ptr<DoubleSpinBox::Property> DoubleSpinBox::decimals() const
{
    return getProperty("decimals");
}

int DoubleSpinBox::getDecimals() const
{
    return static_cast<int>(getPropertyValue("decimals").asInt(0));
}

bool DoubleSpinBox::setDecimals(int decimals)
{
    return setPropertyValue("decimals", kvon::Dom(decimals));
}

void DoubleSpinBox::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "decimals")
        getImpl()->setDecimals(static_cast<int>(value.asInt(0)));
    else if (!setCommonWidgetValue(name, value) && !_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
