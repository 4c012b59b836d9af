/*
 * Keeps an action's enabled and toggled states as properties, so that controls can be tied to
 * them, and announces each accepted trigger through a signal.
 */
#include "Command.h"

namespace kvon {
namespace uiplatform {
namespace service {
namespace {
const char* const kCommandEnabled = "enabled";
const char* const kCommandToggled = "toggled";
} // namespace

Command::Command(const std::string& name)
    : m_name(name)
{
    initProperties();
}

Command::~Command() = default;

void Command::initProperties()
{
    // A new command can be triggered at once and starts untoggled.
    addProperty(kCommandEnabled, kvon::Dom(true), Property::ReadWrite);
    addProperty(kCommandToggled, kvon::Dom(false), Property::ReadWrite);
}

std::shared_ptr<Command::Property> Command::enabled() const
{
    return getProperty(kCommandEnabled);
}

std::shared_ptr<Command::Property> Command::toggled() const
{
    return getProperty(kCommandToggled);
}

bool Command::isEnabled() const
{
    return getPropertyValue(kCommandEnabled).asBool(false);
}

bool Command::isToggled() const
{
    return getPropertyValue(kCommandToggled).asBool(false);
}

void Command::setEnabled(bool enabled)
{
    setPropertyValue(kCommandEnabled, kvon::Dom(enabled));
}

void Command::setToggled(bool toggled)
{
    setPropertyValue(kCommandToggled, kvon::Dom(toggled));
}

// A disabled command neither toggles nor emits. The toggle comes before the signal, so listeners
// read the new state: from false, isToggled already gives true when they run.
void Command::trigger()
{
    if (!isEnabled())
        return;
    if (m_toggleOnTrigger)
        setToggled(!isToggled());
    triggered.emit(true);
}

} // namespace service
} // namespace uiplatform
} // namespace kvon
