#pragma once

// The shown labels of a label layer laid out for one camera: all their
// pictures in one atlas image, and for each label the atlas rectangle that
// holds its picture (atlas pixels) and the view rectangle it goes to
// (logical view pixels), in painting order.

#include <QImage>
#include <QRect>

#include <vector>

namespace kvon {

struct LabelSprites {
    struct Sprite {
        QRect source;
        QRect target;
    };
    // Its cacheKey stays while no picture changes, so it is uploaded once.
    QImage atlas;
    std::vector<Sprite> sprites;
};

} // namespace kvon
