// A slider's handle dragged as a user drags it: pressed where it stands,
// moved in steps to where a value lies and let go, with mouse events on the
// slider. Inline, as E2eFlow.h.

#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace oriv::e2e {

inline QRect sliderRect(QSlider* slider, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.upsideDown = slider->invertedAppearance();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

// Where the handle's centre stands for the value, as QSlider maps a press.
inline QPoint sliderPointOf(QSlider* slider, int value)
{
    const QRect groove = sliderRect(slider, QStyle::SC_SliderGroove);
    const QRect handle = sliderRect(slider, QStyle::SC_SliderHandle);
    const int span = groove.width() - handle.width();
    return QPoint(groove.x() + handle.width() / 2
                      + QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), value, span),
                  handle.center().y());
}

inline void sliderMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The handle pressed; false when the slider did not take the press.
inline bool pressSliderHandle(QSlider* slider, QPoint& at)
{
    at = sliderRect(slider, QStyle::SC_SliderHandle).center();
    sliderMouse(slider, QEvent::MouseButtonPress, at, Qt::LeftButton);
    return slider->isSliderDown();
}

// The pressed handle moved from `from` to where `value` lies in steps,
// still held; `at` gets where it ends.
inline void moveSliderHandle(QSlider* slider, const QPoint& from, int value, QPoint& at, int steps = 8)
{
    at = sliderPointOf(slider, value);
    for (int i = 1; i <= steps; ++i)
        sliderMouse(slider, QEvent::MouseMove, from + (at - from) * i / steps, Qt::LeftButton);
}

inline void releaseSliderHandle(QSlider* slider, const QPoint& at)
{
    sliderMouse(slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace oriv::e2e
