#pragma once

// Run-time kinds of a running shot that change how the camera operations
// treat projection and rotation.

namespace Gyrant {

class Shot;

bool IsRotatingShot(const Shot* shot); // crane, look, orbit
bool IsViewAlignShot(const Shot* shot);
bool IsProjectionTransitionShot(const Shot* shot);

} // namespace Gyrant
