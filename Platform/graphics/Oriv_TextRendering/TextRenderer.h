#pragma once

// What a canvas draws its texts with (ICanvas::getTextRenderer); the
// program's is a QtTextRenderer.

namespace kvon {

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
};

} // namespace kvon
