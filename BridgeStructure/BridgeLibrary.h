#pragma once

// What the bridge library makes known to the rest of the program: the
// tables of its extension database, the JSON classes they hold, and the
// feature-update handlers that keep bridges and tunnels in step with
// their roads, and the property stack's panels of a selected bridge.
// Start-up calls it once before the first model opens; calling it again
// changes nothing.

namespace kvon {

void registerBridgeLibrary();

} // namespace kvon
