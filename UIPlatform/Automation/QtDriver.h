#pragma once

// The driver of the application's Qt widgets: walks the parentless widgets
// and hands each element action to the widget driver that built the element.

#include <UIPlatform/Automation/Driver.h>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace kvon::ui {

class QWidgetDriver;

class QtDriver : public Driver {
public:
    QtDriver();
    ~QtDriver() override;

    // Asked before every widget driver registered so far; once only.
    void registerWidgetDriver(const std::shared_ptr<QWidgetDriver>& driver);

    Dom getUIElements(bool visibleOnly) const override;
    // One widget with its subtree, through the first widget driver that takes it.
    Dom getUIElements(QWidget* widget, bool visibleOnly) const;

    bool clickElement(ElementPtr element, bool left, const char* position) const override;
    bool doubleClickElement(ElementPtr element, const char* position) const override;
    bool mouseOverElement(ElementPtr element, const char* position) const override;
    bool dragStartElement(ElementPtr element, const char* position) const override;
    bool dragMoveElement(ElementPtr element, const Vec<2, double>& delta) const override;
    bool dragEndElement(ElementPtr element) const override;
    bool resizeElement(ElementPtr element, int width, int height) const override;
    bool moveElement(ElementPtr element, int x, int y) const override;
    bool inputText(ElementPtr element, const std::string& text) const override;
    bool callFunction(ElementPtr element, const std::string& name, Dom& result) const override;
    bool setProperty(ElementPtr element, const std::string& name, const Dom& value) const override;
    std::string getID() const override;

    virtual bool mouseOutElement(ElementPtr element) const;
    // The identifier the widget drivers gave the widget; empty when never walked.
    virtual std::string getID(QWidget* widget);

private:
    QWidgetDriver* driverFor(const ElementPtr& element) const;
    // Web views exist only once the web library is loaded: its driver joins then.
    void addWebDriverIfLoaded() const;

    mutable std::vector<std::shared_ptr<QWidgetDriver>> m_widgetDrivers;
    // How many of m_widgetDrivers (at their end) are the driver's own.
    mutable size_t m_ownDrivers = 0;
    mutable bool m_webDriverAdded = false;
};

} // namespace kvon::ui
