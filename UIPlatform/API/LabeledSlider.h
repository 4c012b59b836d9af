#pragma once

// A slider with a title, a value label that shows the position as text
// (through the caller's value-to-text function, else the decimal number),
// an optional value tip above the handle, and two properties that report
// where a drag is ("sliderDragged") and where the user let go
// ("sliderReleased"). Properties: "title", "minimum", "maximum",
// "sliderPosition" (the main value), "valueTip", "editable", "enabled",
// "sliderReleased", "sliderDragged". "editable" and "enabled" both enable
// the whole widget; the write that reached it last decides.
//
// Callers that follow a drag live watch "sliderDragged" or
// "sliderPosition"; callers that act once per gesture watch
// "sliderReleased". Main thread only.

#include <UIPlatform/API/SliderControlBase.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon {
class LabeledSliderImpl;
}

namespace kvon::uiplatform::controls {

class LabeledSlider : public SliderControlBase<kvon::LabeledSliderImpl> {
public:
    using ValueConverter = std::function<std::string(int)>;

    // An empty style sheet stands for "LabeledSlider.qss".
    explicit LabeledSlider(const std::string& title = std::string(), int minimum = 0, int maximum = 100,
                           int sliderPosition = 50, const std::string& name = std::string(),
                           ValueConverter valueConverter = ValueConverter(),
                           const std::wstring& styleSheet = std::wstring(),
                           const std::wstring& configStyleSheet = std::wstring());
    ~LabeledSlider() override;

    std::string getType() const override;
    // "sliderPosition".
    std::shared_ptr<Property> value() const override;

    std::string getTitle() const;
    bool setTitle(const std::string& title);

    std::shared_ptr<Property> valueTip() const;
    std::string getValueTip() const;
    bool setValueTip(const std::string& text);

    std::shared_ptr<Property> editable() const;
    bool getEditable() const;
    bool setEditable(bool editable);

    std::shared_ptr<Property> enabled() const;
    bool getEnabled() const;
    void setEnabled(bool enabled);

    std::shared_ptr<Property> sliderPosition() const;
    std::shared_ptr<Property> sliderDragged() const;
    bool setSliderDragged(int position);
    std::shared_ptr<Property> sliderReleased() const;

    // Replaces the value-to-text function; the label keeps its text until
    // the position next changes.
    void setValueConverter(ValueConverter valueConverter);

    // The demonstration instance of the control registry.
    static widget::Widget* CreateSample();

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    void onSliderPositionChanged(int position);
    void onSliderDragged(int position);
    void onSliderReleased(int position);
};

} // namespace kvon::uiplatform::controls
