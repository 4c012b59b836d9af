/*
 * Keeps a caption's text, look and fade in the item's stored object and gathers text and look into
 * a TextContent for drawing. Limits are applied when the look is written and again when it is
 * read, so stored values from elsewhere are held to them too.
 */
#include "CaptionAnimation.h"

#include <algorithm>
#include <cmath>

namespace kvon {

void CaptionAnimation::setText(const std::string& text)
{
    store("text", text);
}

std::string CaptionAnimation::getText() const
{
    return data()["text"].asString();
}

// `color` must point to at least three floats. A part that is not finite becomes 1, and 1.5 is cut
// to 1.
void CaptionAnimation::setLook(int anchor, double offsetX, double offsetY, int fontPixels, const float color[3])
{
    store("anchor", std::clamp(anchor, 0, 8));
    store("offsetX", std::isfinite(offsetX) ? offsetX : 0.0);
    store("offsetY", std::isfinite(offsetY) ? offsetY : 0.0);
    store("fontPixels", std::max(1, fontPixels));
    Dom rgb = Dom::Array();
    for (int i = 0; i < 3; ++i)
        rgb.append(std::isfinite(color[i]) ? std::clamp(double(color[i]), 0.0, 1.0) : 1.0);
    store("color", rgb);
}

TextContent CaptionAnimation::getContent() const
{
    // The fresh TextContent supplies the fallbacks for anchor, font size and colour; a colour
    // array shorter than three leaves the remaining parts at them.
    TextContent content;
    content.key = getId();
    content.text = getText();
    content.anchor = std::clamp(int(data()["anchor"].asInt(content.anchor)), 0, 8);
    content.position[0] = number("offsetX");
    content.position[1] = number("offsetY");
    content.fontPixels = std::max(1, int(data()["fontPixels"].asInt(content.fontPixels)));
    const Dom& rgb = data()["color"];
    if (rgb.isArray())
        for (size_t i = 0; i < 3 && i < rgb.array().size(); ++i)
            content.color[i] = float(std::clamp(rgb.array()[i].asDouble(1.0), 0.0, 1.0));
    return content;
}

void CaptionAnimation::setFadeDuration(double seconds)
{
    store("fadeDuration", std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0);
}

double CaptionAnimation::getFadeDuration() const
{
    return number("fadeDuration");
}

} // namespace kvon
