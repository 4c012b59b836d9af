#pragma once

// Whether the internet and the cloud service can be reached. This build has
// no cloud client and talks to no network, so both answers are false and
// the state never changes; callers take their offline paths.

#include <signals.h>

namespace kvon {

class NetworkHandler {
public:
    NetworkHandler() = default;
    NetworkHandler(const NetworkHandler&) = delete;
    NetworkHandler& operator=(const NetworkHandler&) = delete;

    // `check` asks for a fresh probe instead of the last known state;
    // offline there is nothing to probe: false either way.
    bool canConnectToInternet(bool check) const;
    bool canConnectToUlvarService(bool check) const;

    // (internet reachable, service reachable) after a change; never raised
    // here, since the state never changes.
    signals::signal<void(bool, bool)> stateChanged;
};

} // namespace kvon
