#pragma once

// What a hit test on a canvas looks for, passed as a plain number: -1 all
// that is drawn, 1 the world point under the pixel (the scene's surface),
// 2 the object under the pixel.

namespace kvon {

using HitTestFilter = int;

} // namespace kvon
