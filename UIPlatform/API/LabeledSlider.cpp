#include <UIPlatform/API/LabeledSlider.h>

#include <UIPlatform/API/impl/Widget/LabeledSliderImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

const bool g_labeledSliderSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LabeledSlider), &LabeledSlider::CreateSample);

} // namespace

LabeledSlider::LabeledSlider(const std::string& title, int minimum, int maximum, int sliderPosition,
                             const std::string& name, ValueConverter valueConverter, const std::wstring& styleSheet,
                             const std::wstring& configStyleSheet)
    : SliderControlBase(
          std::make_unique<kvon::LabeledSliderImpl>(std::move(valueConverter), styleSheet, configStyleSheet))
{
    createProperty("title", kvon::Dom(title), Property::ReadWrite);
    createProperty("minimum", kvon::Dom(minimum), Property::ReadWrite);
    createProperty("maximum", kvon::Dom(maximum), Property::ReadWrite);
    createProperty("sliderPosition", kvon::Dom(sliderPosition), Property::ReadWrite);
    createProperty("valueTip", kvon::Dom(""), Property::ReadWrite);
    createProperty("editable", kvon::Dom(true), Property::ReadWrite);
    createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
    createProperty("sliderReleased", kvon::Dom(sliderPosition), Property::ReadWrite);
    createProperty("sliderDragged", kvon::Dom(sliderPosition), Property::ReadWrite);

    // The implementation lives as long as this control; so do these.
    kvon::LabeledSliderImpl* impl = getImpl();
    impl->sliderPositionChanged.connect([this](int position) { onSliderPositionChanged(position); });
    impl->sliderDragged.connect([this](int position) { onSliderDragged(position); });
    impl->sliderReleased.connect([this](int position) { onSliderReleased(position); });

    onSliderPositionChanged(impl->getSliderPosition());
    setName(name);
}

LabeledSlider::~LabeledSlider()
{
    kvon::LabeledSliderImpl* impl = getImpl();
    impl->sliderPositionChanged.disconnect_all(false);
    impl->sliderDragged.disconnect_all(false);
    impl->sliderReleased.disconnect_all(false);
}

widget::Widget* LabeledSlider::CreateSample()
{
    return new LabeledSlider("Number of petals", 3, 9, 4, "sample");
}

std::string LabeledSlider::getType() const
{
    return "LabeledSlider";
}

std::shared_ptr<LabeledSlider::Property> LabeledSlider::value() const
{
    return sliderPosition();
}

std::string LabeledSlider::getTitle() const
{
    return getPropertyValue("title").asString();
}

bool LabeledSlider::setTitle(const std::string& title)
{
    return setPropertyValue("title", kvon::Dom(title));
}

std::shared_ptr<LabeledSlider::Property> LabeledSlider::valueTip() const
{
    return getProperty("valueTip");
}

std::string LabeledSlider::getValueTip() const
{
    return getPropertyValue("valueTip").asString();
}

bool LabeledSlider::setValueTip(const std::string& text)
{
    return setPropertyValue("valueTip", kvon::Dom(text));
}

std::shared_ptr<LabeledSlider::Property> LabeledSlider::editable() const
{
    return getProperty("editable");
}

bool LabeledSlider::getEditable() const
{
    return getPropertyValue("editable").asBool(false);
}

bool LabeledSlider::setEditable(bool editable)
{
    return setPropertyValue("editable", kvon::Dom(editable));
}

std::shared_ptr<LabeledSlider::Property> LabeledSlider::enabled() const
{
    return getProperty("enabled");
}

bool LabeledSlider::getEnabled() const
{
    return getPropertyValue("enabled").asBool(false);
}

void LabeledSlider::setEnabled(bool enabled)
{
    setPropertyValue("enabled", kvon::Dom(enabled));
}

std::shared_ptr<LabeledSlider::Property> LabeledSlider::sliderPosition() const
{
    return getProperty("sliderPosition");
}

std::shared_ptr<LabeledSlider::Property> LabeledSlider::sliderDragged() const
{
    return getProperty("sliderDragged");
}

bool LabeledSlider::setSliderDragged(int position)
{
    return setPropertyValue("sliderDragged", kvon::Dom(position));
}

std::shared_ptr<LabeledSlider::Property> LabeledSlider::sliderReleased() const
{
    return getProperty("sliderReleased");
}

void LabeledSlider::setValueConverter(ValueConverter valueConverter)
{
    getImpl()->setValueConverter(std::move(valueConverter));
}

void LabeledSlider::onSliderPositionChanged(int position)
{
    if (!takeSliderPosition(position))
        return;
    const ValueConverter converter = getImpl()->valueConverter();
    getImpl()->setValueLabelText(converter ? converter(position) : std::to_string(position));
}

void LabeledSlider::onSliderDragged(int position)
{
    setPropertyValue("sliderDragged", kvon::Dom(position));
    setWidgetValue("sliderDragged", kvon::Dom(position));
}

void LabeledSlider::onSliderReleased(int position)
{
    setPropertyValue("sliderReleased", kvon::Dom(position));
    setWidgetValue("sliderReleased", kvon::Dom(position));
}

void LabeledSlider::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    kvon::LabeledSliderImpl* impl = getImpl();
    if (setRangeWidgetValue(name, value))
        return;
    if (name == "sliderPosition" || name == "sliderReleased" || name == "sliderDragged") {
        impl->setSliderPosition(value);
    } else if (name == "title") {
        impl->setTitle(value.asString());
    } else if (name == "valueTip") {
        impl->setValueTip(value.asString());
    } else if (name == "editable" || name == "enabled") {
        impl->setEnabled(value.asBool(false));
    } else if (!_setToolTipValue(name, value)) {
        propertyNotImplemented(name);
    }
}

} // namespace kvon::uiplatform::controls
