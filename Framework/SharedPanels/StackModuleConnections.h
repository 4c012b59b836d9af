#pragma once

// What a stack session module hears from the selection-set helper: every
// selection change, and a units change after which it rebuilds its layouts.

#include <signals.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {

class ISelectionSetHelper;
class StackClient;

// A module's client leaves the stack: its panels released, the client
// unregistered, then the module's connections to the helper dropped.
void LeaveStack(const std::shared_ptr<StackClient>& client, const std::vector<signals::connection>& connections);

// `selected` runs on each selection change; `rebuild` runs from the event
// loop after a units change, since the notification runs inside a
// connection that the rebuild drops. Both must check that what they act on
// still exists.
std::vector<signals::connection> ConnectStackModule(ISelectionSetHelper& helper, std::function<void()> selected,
                                                    std::function<void()> rebuild);

// The same for a module's data: `selected` runs on it while it lives, and
// `rebuild` only while it is still the module's data (`current`), not after
// an unload or another rebuild.
template <class Data, class Current>
std::vector<signals::connection> ConnectStackModule(ISelectionSetHelper& helper, const std::shared_ptr<Data>& data,
                                                    void (Data::*selected)(), Current current,
                                                    std::function<void()> rebuild)
{
    const std::weak_ptr<Data> weak = data;
    return ConnectStackModule(
        helper,
        [weak, selected] {
            if (const std::shared_ptr<Data> alive = weak.lock())
                ((*alive).*selected)();
        },
        [weak, current = std::move(current), rebuild = std::move(rebuild)] {
            std::shared_ptr<Data> alive = weak.lock();
            if (!alive || alive != current())
                return;
            alive.reset(); // the rebuild releases it
            rebuild();
        });
}

} // namespace kvon
