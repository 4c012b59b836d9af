#pragma once

// Start-up and shut-down of the studio library, for the host program.

namespace kvon {

// Registers the library's compiled resources (icons, branding images).
// Once, before the application shows a window.
void StartupStudioLib();

// Nothing to undo: the resources stay registered until the library unloads.
void ShutdownStudioLib();

} // namespace kvon
