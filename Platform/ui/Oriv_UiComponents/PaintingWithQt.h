#pragma once

// Painting helpers of item delegates.

#include <QString>

class QColor;
class QPainter;
class QStyleOptionViewItem;

namespace kvon {

class PaintingWithQt {
public:
    // Draws the image at `iconPath` centred in the cell of `option`, scaled
    // down (never up) to fit it. With `drawBackground` the cell's background
    // and selection are painted first, as the view's style paints them; with
    // `disabled` the image is drawn in the style's disabled look. An image
    // that cannot be read leaves the cell as it is.
    static void DrawIcon(QPainter* painter, const QStyleOptionViewItem& option, const QString& iconPath,
                         bool drawBackground, bool disabled);

    // Covers the cell's check box with a square of `color`, ticked when
    // `checked`, so that the box shows a colour and a state at once. An
    // invalid colour leaves the cell as it is.
    static void DrawColor(QPainter* painter, const QStyleOptionViewItem& option, const QColor& color, bool checked);

    PaintingWithQt() = delete;
};

} // namespace kvon
