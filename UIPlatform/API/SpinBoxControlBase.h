#pragma once

// What the four number controls share: the "editable", "prefix", "suffix",
// "minimum", "maximum", "value" (main value) and "singleStep" properties,
// their accessors, pushing them to the implementation, and storing a
// committed number that differs from "value". A titled control adds
// "enabled" and "title", a decimal one "decimals"; the implementation's
// setters say which it is. The controls neither clamp nor validate;
// validators on the properties do.

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace kvon::uiplatform::controls {

template <typename Impl, typename = void>
struct SpinBoxImplHasTitle : std::false_type {};
template <typename Impl>
struct SpinBoxImplHasTitle<Impl, std::void_t<decltype(std::declval<Impl&>().setTitle(std::string()))>>
    : std::true_type {};

template <typename Impl, typename = void>
struct SpinBoxImplHasDecimals : std::false_type {};
template <typename Impl>
struct SpinBoxImplHasDecimals<Impl, std::void_t<decltype(std::declval<Impl&>().setDecimals(0))>> : std::true_type {};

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
    static constexpr bool kTitled = SpinBoxImplHasTitle<Impl>::value;
    static constexpr bool kDecimal = SpinBoxImplHasDecimals<Impl>::value;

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

    // The constructors' common part: the properties in the order the
    // controls list them, the committed-number connection, the name. The
    // title and the decimals are used only where the control has them.
    void createNumberProperties(const std::string& title, T value, int decimals, T minimum, T maximum,
                                T singleStep, const std::string& name)
    {
        createProperty("editable", kvon::Dom(true), Property::ReadWrite);
        if constexpr (kTitled) {
            createProperty("enabled", kvon::Dom(true), Property::ReadWrite);
            createProperty("title", kvon::Dom(title), Property::ReadWrite);
        }
        createProperty("prefix", Property::ReadWrite);
        createProperty("suffix", Property::ReadWrite);
        if constexpr (kDecimal)
            createProperty("decimals", kvon::Dom(decimals), Property::ReadWrite);
        createProperty("minimum", kvon::Dom(minimum), Property::ReadWrite);
        createProperty("maximum", kvon::Dom(maximum), Property::ReadWrite);
        createProperty("value", kvon::Dom(value), Property::ReadWrite);
        createProperty("singleStep", kvon::Dom(singleStep), Property::ReadWrite);
        // After the properties exist, so that the initial pushes report nothing.
        getImpl()->valueCommitted.connect([this](T committed) { onValueCommitted(committed); });
        setName(name);
    }

    void setWidgetValue(const std::string& name, const kvon::Dom& value) override
    {
        Impl* impl = getImpl();
        if constexpr (kTitled) {
            if (name == "title")
                return impl->setTitle(value.asString());
            if (name == "enabled")
                return impl->setEnabled(value.asBool(false));
            if (name == "tag")
                return;
        }
        if constexpr (kDecimal) {
            if (name == "decimals")
                return impl->setDecimals(static_cast<int>(value.asInt(0)));
        }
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
        else if (!_setToolTipValue(name, value))
            propertyNotImplemented(name);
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

// The "title" and "enabled" accessors of the titled number controls.
template <typename Base>
class TitledSpinBoxControl : public Base {
public:
    std::shared_ptr<widget::Widget::Property> title() const { return this->getProperty("title"); }
    std::string getTitle() const { return this->getPropertyValue("title").asString(); }
    bool setTitle(const std::string& title) { return this->setPropertyValue("title", kvon::Dom(title)); }
    std::shared_ptr<widget::Widget::Property> enabled() const { return this->getProperty("enabled"); }
    bool getEnabled() const { return this->getPropertyValue("enabled").asBool(false); }
    void setEnabled(bool enabled) { this->setPropertyValue("enabled", kvon::Dom(enabled)); }

protected:
    using Base::Base;
};

// The "decimals" accessors of the decimal number controls.
template <typename Base>
class DecimalSpinBoxControl : public Base {
public:
    std::shared_ptr<widget::Widget::Property> decimals() const { return this->getProperty("decimals"); }
    int getDecimals() const { return static_cast<int>(this->getPropertyValue("decimals").asInt(0)); }
    bool setDecimals(int decimals) { return this->setPropertyValue("decimals", kvon::Dom(decimals)); }

protected:
    using Base::Base;
};

} // namespace kvon::uiplatform::controls
