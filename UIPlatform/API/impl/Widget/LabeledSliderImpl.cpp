#include <UIPlatform/API/impl/Widget/LabeledSliderImpl.h>

#include <UIPlatform/API/Qt/LabeledSliderQWidget.h>

namespace kvon {

LabeledSliderImpl::LabeledSliderImpl(ValueConverter valueConverter, const std::wstring& styleSheetFileName,
                                     const std::wstring& configStyleSheetFileName)
    : QtHostWidgetImpl(std::make_unique<uiplatform::qt::LabeledSliderQWidget>())
    , m_valueConverter(std::move(valueConverter))
{
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"LabeledSlider.qss") : styleSheetFileName,
                          configStyleSheetFileName);
    if (uiplatform::qt::LabeledSliderQWidget* widget = sliderWidget()) {
        // The widget's signals end with it, and it never outlives this object.
        widget->sliderPositionChanged.connect([this](int value) { sliderPositionChanged.emit(true, value); });
        widget->sliderDragged.connect([this](int value) { sliderDragged.emit(true, value); });
        widget->sliderReleased.connect([this](int value) { sliderReleased.emit(true, value); });
    }
}

LabeledSliderImpl::~LabeledSliderImpl()
{
    m_valueConverter = nullptr;
    sliderPositionChanged.disconnect_all(false);
    sliderDragged.disconnect_all(false);
    sliderReleased.disconnect_all(false);
}

uiplatform::qt::LabeledSliderQWidget* LabeledSliderImpl::sliderWidget() const
{
    return static_cast<uiplatform::qt::LabeledSliderQWidget*>(getHostedQWidget());
}

void LabeledSliderImpl::setTitle(const std::string& title)
{
    if (auto* widget = sliderWidget())
        widget->setTitle(title);
}

void LabeledSliderImpl::setMinimum(int minimum)
{
    if (auto* widget = sliderWidget())
        widget->setMinimum(minimum);
}

void LabeledSliderImpl::setMaximum(int maximum)
{
    if (auto* widget = sliderWidget())
        widget->setMaximum(maximum);
}

void LabeledSliderImpl::setSliderPosition(const kvon::Dom& position)
{
    if (auto* widget = sliderWidget())
        widget->setSliderPosition(position);
}

void LabeledSliderImpl::setValueTip(const std::string& text)
{
    if (auto* widget = sliderWidget())
        widget->setValueTip(text);
}

void LabeledSliderImpl::setEnabled(bool enabled)
{
    if (auto* widget = sliderWidget())
        widget->setEnabled(enabled);
}

void LabeledSliderImpl::setValueLabelText(const std::string& text)
{
    if (auto* widget = sliderWidget())
        widget->setValueLabelText(text);
}

int LabeledSliderImpl::getSliderPosition() const
{
    const auto* widget = sliderWidget();
    return widget ? widget->getSliderPosition() : 0;
}

} // namespace kvon
