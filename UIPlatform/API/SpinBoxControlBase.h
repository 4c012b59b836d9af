#pragma once

// What the four number controls share: the "editable", "prefix", "suffix",
// "minimum", "maximum", "value" (main value) and "singleStep" properties,
// their accessors, pushing them to the implementation, and storing a
// committed number that differs from "value". The controls neither clamp
// nor validate; validators on the properties do.

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>
#include <type_traits>

namespace kvon::uiplatform::controls {

template <typename Impl, typename T>
class SpinBoxControlBase : public widget::Widget {
public:
    ~SpinBoxControlBase() override { getImpl()->valueCommitted.disconnect_all(false); }

    std::shared_ptr<Property> value() const override { return getProperty("value"); }

    std::shared_ptr<Property> editable() const { return getProperty("editable"); }
    bool getEditable() const { return getPropertyValue("editable").asBool(false); }
    bool setEditable(bool editable) { return setPropertyValue("editable", kvon::Dom(editable)); }
    std::shared_ptr<Property> prefix() const { return getProperty("prefix"); }
    std::string getPrefix() const { return getPropertyValue("prefix").asString(); }
    bool setPrefix(const std::string& text) { return setPropertyValue("prefix", kvon::Dom(text)); }
    std::shared_ptr<Property> suffix() const { return getProperty("suffix"); }
    std::string getSuffix() const { return getPropertyValue("suffix").asString(); }
    bool setSuffix(const std::string& text) { return setPropertyValue("suffix", kvon::Dom(text)); }
    std::shared_ptr<Property> minimum() const { return getProperty("minimum"); }
    T getMinimum() const { return number(getPropertyValue("minimum")); }
    bool setMinimum(T value) { return setPropertyValue("minimum", kvon::Dom(value)); }
    std::shared_ptr<Property> maximum() const { return getProperty("maximum"); }
    T getMaximum() const { return number(getPropertyValue("maximum")); }
    bool setMaximum(T value) { return setPropertyValue("maximum", kvon::Dom(value)); }
    T getValue() const { return number(getPropertyValue("value")); }
    bool setValue(T value) { return setPropertyValue("value", kvon::Dom(value)); }
    std::shared_ptr<Property> singleStep() const { return getProperty("singleStep"); }
    T getSingleStep() const { return number(getPropertyValue("singleStep")); }
    bool setSingleStep(T value) { return setPropertyValue("singleStep", kvon::Dom(value)); }

protected:
    explicit SpinBoxControlBase(std::unique_ptr<Impl> impl)
        : Widget(std::move(impl))
    {
    }

    Impl* getImpl() const { return static_cast<Impl*>(Widget::getImpl()); }

    static T number(const kvon::Dom& value)
    {
        if constexpr (std::is_same_v<T, int>)
            return static_cast<int>(value.asInt(0));
        else
            return value.asDouble(0.0);
    }

    // After the properties exist, so that the initial pushes report nothing.
    void connectCommits()
    {
        getImpl()->valueCommitted.connect([this](T committed) { onValueCommitted(committed); });
    }

    // The names every number control knows; false for any other.
    bool setCommonWidgetValue(const std::string& name, const kvon::Dom& value)
    {
        Impl* impl = getImpl();
        if (name == "editable")
            impl->setEditable(value.asBool(false));
        else if (name == "prefix")
            impl->setPrefix(value.asString());
        else if (name == "suffix")
            impl->setSuffix(value.asString());
        else if (name == "value")
            impl->setValue(number(value));
        else if (name == "minimum" || name == "maximum") {
            if (name == "minimum")
                impl->setMinimum(number(value));
            else
                impl->setMaximum(number(value));
            // The box shows the stored value again, within the new range.
            impl->setValue(getValue());
        } else if (name == "singleStep")
            impl->setSingleStep(number(value));
        else
            return false;
        return true;
    }

private:
    void onValueCommitted(T committed)
    {
        const T stored = getValue();
        // For decimals a NaN on either side is "not different" too.
        if (!(committed < stored) && !(committed > stored))
            return;
        onWidgetValueChanged("value", kvon::Dom(committed));
    }
};

} // namespace kvon::uiplatform::controls
