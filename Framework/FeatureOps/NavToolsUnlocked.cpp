/*
 * Mirrors the navigation lock as a check state: initImpl reads the lock once and subscribes to its
 * changes, and each change reads it anew.
 */
#include "NavToolsUnlocked.h"

#include <UIPlatform/API/service/UILock.h>

namespace kvon {

using uiplatform::service::UILock;

NavToolsUnlocked::~NavToolsUnlocked()
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

void NavToolsUnlocked::initImpl()
{
    // The signal reports changes only, so the state at creation has to be read here.
    setState(UILock::IsActionLocked(UILock::Navigation) ? CheckState::Failing : CheckState::Passing, true);
    // The signal's value is not used: the lock is asked again.
    m_connections.push_back(UILock::GetStateChangedSignal(UILock::Navigation).connect([this](bool) { update(); }));
}

void NavToolsUnlocked::update()
{
    setState(UILock::IsActionLocked(UILock::Navigation) ? CheckState::Failing : CheckState::Passing, false);
}

} // namespace kvon
