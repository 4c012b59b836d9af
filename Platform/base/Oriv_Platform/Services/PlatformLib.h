#pragma once

// Start and end of the platform library within the application's life.
//
// StartupPlatformLib makes the platform's process-wide registries, so that
// they outlive everything the application makes afterwards. It is idempotent.
// ShutdownPlatformLib runs shutdown actions still registered, then shuts the
// task pool down: queued tasks finish, and Tasks::Run refuses from then on.
// The platform does not start again in the same process: StartupPlatformLib
// after ShutdownPlatformLib logs an error and answers false.

namespace kvon {

// True when the platform library is running.
bool StartupPlatformLib();
// Idempotent; may be called without StartupPlatformLib.
void ShutdownPlatformLib();

} // namespace kvon
