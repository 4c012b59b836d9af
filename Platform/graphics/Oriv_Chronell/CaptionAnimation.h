#pragma once

// Text shown over the view while the item plays, faded in at its start and
// out at its end. A title is a caption of its own type (12), laid out the
// same way.

#include <Oriv_Chronell/StoryboardItem.h>

#include <string>

namespace kvon {

class CaptionAnimation : public StoryboardItem {
public:
    // UTF-8; lines separated by '\n'.
    void setText(const std::string& text);
    std::string getText() const;
    // As a watermark's: anchor 0 top left ... 8 bottom right; the offset from
    // it in fractions of the canvas; the font at a canvas 1080 pixels high;
    // the colour's parts from 0 to 1.
    void setLook(int anchor, double offsetX, double offsetY, int fontPixels, const float color[3]);
    // The look of the frame's caption record, its text and key included.
    TextContent getContent() const;
    // Seconds over which it fades in and out; negative or not finite: 0.
    void setFadeDuration(double seconds);
    double getFadeDuration() const;

private:
    friend class StoryboardItem;
    using StoryboardItem::StoryboardItem;
};

} // namespace kvon
