#pragma once

// One text style of the canvas: how its texts are painted.

#include <QColor>
#include <QFont>

namespace kvon {

struct TextSettings {
    QColor textColor{255, 255, 255};
    QColor outlineColor{0, 0, 0};
    QFont font = defaultFont();
    float outlineThickness = 1.0f; // pixels around each glyph

    static QFont defaultFont()
    {
        QFont font;
        font.setPointSize(9);
        return font;
    }
    bool operator==(const TextSettings& other) const
    {
        return textColor == other.textColor && outlineColor == other.outlineColor && font == other.font
            && outlineThickness == other.outlineThickness;
    }
    bool operator!=(const TextSettings& other) const { return !(*this == other); }
};

} // namespace kvon
