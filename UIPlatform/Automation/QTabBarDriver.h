/*
 * Declares the tab bar driver, which builds elements for tabs and resolves them by the bar's id
 * and the tab's index.
 */
#pragma once

#include <UIPlatform/Automation/QWidgetDriver.h>

class QTabBar;

namespace kvon::ui {

// Tab bars: each tab becomes an element ("QTabBarHandle") below the bar.
class QTabBarDriver : public QWidgetDriver {
public:
    explicit QTabBarDriver(const QtDriver* owner);

    bool setProperty(ElementPtr element, const std::string& name, const Dom& value) const override;
    const char* className() const override;
    Dom getUIElements(QWidget* widget, bool visibleOnly) const override;
    using QWidgetDriver::getUIElements;

protected:
    QWidget* getWidgetAndPos(ElementPtr element, QPoint& pos, const char* position) const override;

private:
    // Fills in one tab; barId must be the id of the bar's element, because tabBar looks it up
    // again.
    void tabElement(Dom& element, int index, const std::string& barId, QTabBar* bar) const;
    QTabBar* tabBar(const ElementPtr& element) const;
};

} // namespace kvon::ui
