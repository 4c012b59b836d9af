/*
 * Splits the item into a property side, which callers use, and an impl side, which alone touches
 * the Qt widget. Values are set on the item by name, and its setWidgetValue override hands them to
 * the impl.
 */
#pragma once

// A primary hub item that shows a two-coloured ring for a fraction
// ("donutPercentage", 0 to 1), a title and value above the centre line and
// below it, and a busy animation while "isRunning".

#include <UIPlatform/API/impl/Stack/HubItem.h>
#include <UIPlatform/API/impl/Stack/HubItemImpl.h>

#include <memory>
#include <string>

namespace kvon {
// Only a pointer to the widget is named below, so this declaration is enough and users of the
// header need not include the widget's own.
class TwoElementsDonutHubItemQWidget;
}

namespace kvon::uiplatform::stack {

// The Qt half of the item. It keeps no copy of the values: what it is given goes straight to the
// hosted widget, or nowhere if there is none.
class TwoElementsDonutHubItemImpl : public HubButtonItemImpl {
public:
    explicit TwoElementsDonutHubItemImpl(const std::string& name);
    ~TwoElementsDonutHubItemImpl() override;

    // Each writes the widget's value; the item repaints.
    void setDonutPercentage(double value);
    void setTopTitle(const std::string& text);
    void setTopValue(const std::string& text);
    void setBottomTitle(const std::string& text);
    void setBottomValue(const std::string& text);
    // Starts or stops the busy animation.
    void setIsRunning(bool running);

private:
    // The hosted widget as its real type, or null; looked up anew on each call instead of being
    // stored.
    TwoElementsDonutHubItemQWidget* donut() const;
    void setText(const char* name, const std::string& text);
};

// The half that callers hold. For each value there is an accessor for the property object, a
// getter for its current value and a setter.
class TwoElementsDonutHubItem : public PrimaryHubItem {
public:
    explicit TwoElementsDonutHubItem(const std::string& name = std::string());
    ~TwoElementsDonutHubItem() override;

    std::string getType() const override;

    std::shared_ptr<Property> donutPercentage() const { return m_donutPercentage; }
    double getDonutPercentage() const;
    bool setDonutPercentage(double value);
    std::shared_ptr<Property> topTitle() const { return m_topTitle; }
    std::shared_ptr<Property> topValue() const { return m_topValue; }
    std::shared_ptr<Property> bottomTitle() const { return m_bottomTitle; }
    std::shared_ptr<Property> bottomValue() const { return m_bottomValue; }
    std::string getTopTitle() const;
    std::string getTopValue() const;
    std::string getBottomTitle() const;
    std::string getBottomValue() const;
    bool setTopTitle(const std::string& text);
    bool setTopValue(const std::string& text);
    bool setBottomTitle(const std::string& text);
    bool setBottomValue(const std::string& text);
    // Returns the property object, not the state: used as a condition it only tests the pointer,
    // which is set from construction on. Use getIsRunning for the state.
    std::shared_ptr<Property> isRunning() const { return m_isRunning; }
    bool getIsRunning() const;
    bool setIsRunning(bool running);

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    // Hides the base class's getImpl to give the impl its real type.
    TwoElementsDonutHubItemImpl* getImpl() const;

private:
    // These pointers serve the accessors above; the getters and setters go by property name
    // instead.
    std::shared_ptr<Property> m_donutPercentage;
    std::shared_ptr<Property> m_topTitle;
    std::shared_ptr<Property> m_topValue;
    std::shared_ptr<Property> m_bottomTitle;
    std::shared_ptr<Property> m_bottomValue;
    std::shared_ptr<Property> m_isRunning;
};

} // namespace kvon::uiplatform::stack
