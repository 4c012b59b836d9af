#pragma once

namespace kvon {

// Start-up of the shared widget library.
namespace UiComponents {

// Makes the library's resource set (the images its widgets show, under
// ":/UiComponents/") available. The application calls it once at start-up;
// calling it again does no harm.
void Initialize();

} // namespace UiComponents

} // namespace kvon
