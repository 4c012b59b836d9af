#pragma once

// How one presentation property is shown by a UI component.

#include <Oriv_Visualization/AnnoAPI.h>

#include <string>

namespace kvon {

struct BoundPropertyUiOptions {
    bool readOnly = false;
    bool lockable = false;
    // The property's location and path are neither read nor followed.
    bool ignoreLocation = false;
    bool useCustomName = false;
    std::wstring customName;
    // An annotation style of the canvas (AnnoConfig::style).
    AnnoStyleID annoStyle = 0;
    // Handed to a path annotation of at most two points.
    bool shortPathAnnoFlag = false;
    // The text's distance from a path annotation's path.
    double annoOffset = 0.0;
};

} // namespace kvon
