#pragma once

#include <QString>

namespace kvon {

// The user's names of the nine watermark anchors, as the watermark drawing
// places them: 0 top left, 1 top centre, 2 top right, 3 left ... 8 bottom
// right (rows of three from the top).
class WatermarkInfoStrings {
public:
    WatermarkInfoStrings() = delete;

    // Empty for a value outside 0 to 8.
    static QString Translate(int anchor);
};

} // namespace kvon
