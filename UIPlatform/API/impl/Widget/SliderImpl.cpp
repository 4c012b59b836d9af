#include <UIPlatform/API/impl/Widget/SliderImpl.h>

#include <UIPlatform/API/Qt/SliderQWidget.h>

namespace kvon {

SliderImpl::SliderImpl()
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::SliderQWidget>())
{
    setStyleSheetFileName(L"Slider.qss", std::wstring());
    if (uiplatform::qt::SliderQWidget* widget = sliderWidget())
        // The widget's signal ends with it, and it never outlives this object.
        widget->sliderPositionChanged.connect([this](int value) { sliderPositionChanged.emit(true, value); });
}

SliderImpl::~SliderImpl()
{
    sliderPositionChanged.disconnect_all(false);
}

uiplatform::qt::SliderQWidget* SliderImpl::sliderWidget() const
{
    return static_cast<uiplatform::qt::SliderQWidget*>(getHostedQWidget());
}

void SliderImpl::setMinimum(int minimum)
{
    if (auto* widget = sliderWidget())
        widget->setMinimum(minimum);
}

void SliderImpl::setMaximum(int maximum)
{
    if (auto* widget = sliderWidget())
        widget->setMaximum(maximum);
}

void SliderImpl::setSliderPosition(int position)
{
    if (auto* widget = sliderWidget())
        widget->setSliderPosition(position);
}

} // namespace kvon
