#pragma once

// Draws a caption into an image for a canvas of a given size: the text in
// its colour on a transparent background, the font scaled with the canvas
// height, the image just large enough for the text.

#include <Oriv_Chronell/TimelineFrame.h>

#include <QImage>

namespace kvon {

class TextContentRenderer {
public:
    TextContentRenderer() = delete;

    // Null for an empty text or an empty canvas.
    static QImage Render(const TextContent& text, int canvasWidth, int canvasHeight);
};

} // namespace kvon
