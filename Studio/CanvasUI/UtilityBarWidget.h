#pragma once

// An element of the utility bar: a hosted Qt widget with the properties
// "enabled", "toggled", "visible" and "clicked". Bound to a command, it shows
// the command's enabled and toggled states and triggers it when clicked.
//
// Main thread only.

#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <signals.h>

#include <memory>
#include <string>

class QWidget;

namespace kvon::uiplatform {

class UtilityBarWidget : public qt::QtHostWidget {
public:
    static constexpr const char* PROPERTY_ENABLED = "enabled";
    static constexpr const char* PROPERTY_TOGGLED = "toggled";
    static constexpr const char* PROPERTY_VISIBLE = "visible";
    static constexpr const char* PROPERTY_CLICKED = "clicked";

    explicit UtilityBarWidget(std::unique_ptr<QWidget> widget);
    // Lets go of the hosted widget; each kind decides whether it goes too.
    ~UtilityBarWidget() override;

    std::string getType() const override;
    bool bind(service::Command& command) override;
    bool unbind(service::Command& command) override;

    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> toggled() const;
    std::shared_ptr<Property> visible() const;
    // False when not set or not a bool.
    bool getEnabled() const;
    bool getToggled() const;
    void setEnabled(bool enabled);
    void setToggled(bool toggled);
    void setVisible(bool visible);

    // Each change of "clicked", with the inverse of "toggled" at that moment.
    signals::signal<void(bool)> clickedSignal;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
};

} // namespace kvon::uiplatform
