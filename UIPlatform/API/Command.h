#pragma once

#include <Oriv_Platform/Properties/PropertyList.h>
#include <signals.h>

#include <memory>
#include <string>

namespace kvon {
namespace uiplatform {
namespace service {

// A named action of a UI feature. Its enabled and toggled states are the
// properties "enabled" and "toggled", so buttons and menu entries can bind
// to them. Used on the GUI thread.
class Command : public kvon::Platform::Properties::PropertyList {
public:
    using Property = kvon::Platform::Properties::Property;

    explicit Command(const std::string& name);
    ~Command() override;

    const std::string& getName() const { return m_name; }

    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> toggled() const;
    // False also when the value is not a bool.
    bool isEnabled() const;
    bool isToggled() const;
    void setEnabled(bool enabled);
    void setToggled(bool toggled);

    bool getToggleOnTrigger() const { return m_toggleOnTrigger; }
    void setToggleOnTrigger(bool toggle) { m_toggleOnTrigger = toggle; }

    // Nothing while disabled. Otherwise flips "toggled" first when the
    // command toggles on trigger, then emits triggered.
    void trigger();

    signals::signal<void()> triggered;

protected:
    void initProperties();

private:
    std::string m_name;
    bool m_toggleOnTrigger = false;
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
