#pragma once

// Implementation of LabeledSlider: hosts the labelled slider widget, passes
// the control's setters on to it, relays its three slider notifications and
// keeps the control's value-to-text function. Once Qt has destroyed the
// widget the setters do nothing and the position reads 0.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <functional>
#include <string>

namespace kvon {

namespace uiplatform::qt {
class LabeledSliderQWidget;
}

class LabeledSliderImpl : public QtHostWidgetImpl {
public:
    using ValueConverter = std::function<std::string(int)>;

    // An empty style sheet stands for "LabeledSlider.qss", an empty
    // configuration sheet for "GlobalConfig.qss".
    LabeledSliderImpl(ValueConverter valueConverter, const std::wstring& styleSheetFileName,
                      const std::wstring& configStyleSheetFileName);
    ~LabeledSliderImpl() override;

    void setTitle(const std::string& title);
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setSliderPosition(const kvon::Dom& position);
    void setValueTip(const std::string& text);
    void setEnabled(bool enabled);
    void setValueLabelText(const std::string& text);
    int getSliderPosition() const;

    ValueConverter valueConverter() const { return m_valueConverter; }
    void setValueConverter(ValueConverter valueConverter) { m_valueConverter = std::move(valueConverter); }

    uiplatform::qt::LabeledSliderQWidget* sliderWidget() const;

    signals::signal<void(int)> sliderPositionChanged;
    signals::signal<void(int)> sliderDragged;
    signals::signal<void(int)> sliderReleased;

private:
    ValueConverter m_valueConverter;
};

} // namespace kvon
