/*
 * Forwards Qt's valueChanged to the sliderPositionChanged signal and passes the getters and
 * setters on to QSlider. Setters report as well: raising the minimum above the current value moves
 * the value, and that change is emitted like a drag by the user.
 */
#include "SliderQWidget.h"

namespace kvon::uiplatform::qt {

SliderQWidget::SliderQWidget(widget::UIObject*)
    : QSlider(Qt::Horizontal)
{
    QObject::connect(this, &QSlider::valueChanged, this, [this](int value) { sliderPositionChanged.emit(true, value); },
                     Qt::DirectConnection);
}

SliderQWidget::~SliderQWidget()
{
    sliderPositionChanged.disconnect_all(false);
}

int SliderQWidget::getMinimum() const
{
    return minimum();
}

int SliderQWidget::getMaximum() const
{
    return maximum();
}

int SliderQWidget::getSliderPosition() const
{
    return sliderPosition();
}

void SliderQWidget::setMinimum(int minimum)
{
    QSlider::setMinimum(minimum);
}

void SliderQWidget::setMaximum(int maximum)
{
    QSlider::setMaximum(maximum);
}

void SliderQWidget::setSliderPosition(int position)
{
    QSlider::setSliderPosition(position);
}

} // namespace kvon::uiplatform::qt
