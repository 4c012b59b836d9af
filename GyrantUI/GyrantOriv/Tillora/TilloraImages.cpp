/*
 * Paints the wheels and the first-contact balloon in code, one image per texture id.
 * DrawTilloraImage finds which wheel or balloon page an id belongs to; for a wheel, shapeOf
 * derives the geometry from the layout rows and partPath turns each part into an outline. Region
 * map, picture and captions all use that outline, and the balloon's map and pictures share one
 * list of areas, so a change of shape reaches what is seen and what the pointer hits together.
 * Nothing is kept between calls: each one rebuilds its shape and image.
 */
#include "TilloraImages.h"

#include <GyrantUI/GyrantOriv/Tillora/TilloraLayout.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace Gyrant {

namespace {

// One wheel's geometry: where each distinct key colour lies.
struct WheelShape {
    enum Kind { Button, Centre, Wedge };
    // The kind decides which fields count: a Button uses only buttonCentre, a Centre only outer,
    // and a Wedge uses inner, outer, from and span.
    struct Part {
        QColor key;
        int kind;
        double inner, outer; // radii, fractions of the disc's radius
        double from, span;   // degrees, counter-clockwise from the top
        QPointF buttonCentre; // fractions of the image
        QString caption;
        int word; // string id of the caption's word, -1 for none
    };
    int size = 256;
    double discRadius = 108;
    bool mini = false;
    // Stays invalid when the layout has no Marker row, and drawRegionMap then draws no borders.
    QColor marker;
    std::vector<Part> parts;
};

// Components must lie in 0 to 1. Rows and parts both pass through this conversion, so equal layout
// colours compare equal as QColor.
QColor keyColour(const double* c)
{
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

// A wedge's English caption and the string id of the mini-wheel label that
// names the same tool (-1: none).
struct CaptionOf {
    QString english;
    int word = -1;
};

CaptionOf captionOf(int listener)
{
    switch (listener) {
    case TilloraLayoutRow::Rewind: return {QStringLiteral("REWIND"), 65};
    case TilloraLayoutRow::Forward: return {QStringLiteral("FORWARD"), 60};
    case TilloraLayoutRow::Look: case TilloraLayoutRow::LookMove: return {QStringLiteral("LOOK"), 62};
    case TilloraLayoutRow::Orbit: return {QStringLiteral("ORBIT"), 63};
    case TilloraLayoutRow::Zoom: return {QStringLiteral("ZOOM"), 67};
    case TilloraLayoutRow::Pan: return {QStringLiteral("PAN"), 64};
    case TilloraLayoutRow::Walk: return {QStringLiteral("WALK"), 66};
    case TilloraLayoutRow::Height: return {QStringLiteral("UP/DOWN"), 61};
    case TilloraLayoutRow::Center: return {QStringLiteral("CENTER"), 59};
    default: return {};
    }
}

// The caption in the words' language, where the font has every character
// of it (a missing glyph would draw as a box); else the English one.
QString captionIn(const WheelShape::Part& part, const TilloraWords& words, const QFont& font)
{
    if (!words || part.word < 0)
        return part.caption;
    // Upper case comes first, because the glyph test must see the characters that will be drawn.
    const QString word = words(part.word).toUpper();
    if (word.isEmpty())
        return part.caption;
    const QFontMetrics metrics(font);
    // Works on whole code points, so a character stored as a surrogate pair is tested once. A
    // single missing glyph sends the entire caption back to English.
    for (const uint c : word.toUcs4()) {
        if (!QChar::isSpace(c) && !metrics.inFontUcs4(c))
            return part.caption;
    }
    return word;
}

// Makes one part per distinct key colour, in row order. Where several rows share a colour, the
// first decides kind and caption. Wedge angles come in a second pass, since they depend on how
// many wedges there are and on whether a centre exists.
WheelShape shapeOf(int type, const TilloraLayout& layout)
{
    WheelShape shape;
    shape.mini = type >= 4;
    if (shape.mini) {
        shape.size = 128;
        shape.discRadius = 60;
    }
    std::vector<const TilloraLayoutRow*> wedges;
    std::vector<QColor> seen;
    for (int i = 0; i < layout.rowCount; ++i) {
        const TilloraLayoutRow& row = layout.rows[i];
        const QColor key = keyColour(row.colour);
        if (row.listener == TilloraLayoutRow::Marker) {
            shape.marker = key;
            continue;
        }
        bool duplicate = false;
        for (const QColor& s : seen)
            duplicate = duplicate || s == key;
        if (duplicate)
            continue;
        seen.push_back(key);
        const CaptionOf caption = captionOf(row.listener);
        WheelShape::Part part{key, WheelShape::Wedge, 0, 0, 0, 0, QPointF(), caption.english, caption.word};
        if (row.listener == TilloraLayoutRow::Close || row.listener == TilloraLayoutRow::Menu) {
            part.kind = WheelShape::Button;
            part.buttonCentre = row.listener == TilloraLayoutRow::Close ? QPointF(0.87, 0.13) : QPointF(0.87, 0.87);
            part.caption = row.listener == TilloraLayoutRow::Close ? QStringLiteral("x") : QStringLiteral("=");
            part.word = -1;
            shape.parts.push_back(part);
        } else if (row.listener == TilloraLayoutRow::Center) {
            part.kind = WheelShape::Centre;
            part.outer = 0.3;
            shape.parts.push_back(part);
        } else {
            wedges.push_back(&row);
            shape.parts.push_back(part);
        }
    }
    bool hasCentre = false;
    for (const auto& part : shape.parts)
        hasCentre = hasCentre || part.kind == WheelShape::Centre;
    // Up to four wedges in one ring; more share two rings.
    const int count = int(wedges.size());
    // An odd wedge goes to the outer ring: five wedges give three outside and two inside, while
    // four or fewer stay in one ring.
    const int outerCount = count > 4 ? (count + 1) / 2 : count;
    const double innerEdge = hasCentre ? 0.3 : 0.0;
    int index = 0;
    for (auto& part : shape.parts) {
        if (part.kind != WheelShape::Wedge)
            continue;
        const bool outer = index < outerCount;
        // Cannot be zero: only a wedge gets here, and an index past outerCount occurs only when
        // the inner ring has wedges.
        const int ringCount = outer ? outerCount : count - outerCount;
        const int slot = outer ? index : index - outerCount;
        part.span = 360.0 / ringCount;
        // Half a span back centres slot 0 on the top. Four wedges start at -45, 45, 135 and 225
        // degrees, and slot 1 lies on the right, so the slots run clockwise on the image.
        part.from = slot * part.span - part.span / 2.0;
        part.inner = count > 4 ? (outer ? 0.65 : innerEdge) : innerEdge;
        part.outer = count > 4 ? (outer ? 1.0 : 0.65) : 1.0;
        ++index;
    }
    return shape;
}

QPainterPath partPath(const WheelShape& shape, const WheelShape::Part& part)
{
    const double c = shape.size / 2.0;
    const double r = shape.discRadius;
    QPainterPath path;
    if (part.kind == WheelShape::Button) {
        // On a 256 image the radius is about 23 and the close button's centre is (222.7, 33.3),
        // some 134 from the middle, which clears the disc of radius 108.
        const double br = shape.size * 0.09;
        path.addEllipse(QPointF(part.buttonCentre.x() * shape.size, part.buttonCentre.y() * shape.size), br, br);
        return path;
    }
    const QRectF outerBox(c - part.outer * r, c - part.outer * r, 2 * part.outer * r, 2 * part.outer * r);
    if (part.kind == WheelShape::Centre) {
        path.addEllipse(outerBox);
        return path;
    }
    // QPainter's angles run counter-clockwise from three o'clock.
    const double start = 90.0 - part.from - part.span;
    // For the top one of four wedges, from -45 and span 90 give a start of 45, and the arc sweeps
    // to 135. Without the move, arcTo would first draw a line from the path's origin.
    path.arcMoveTo(outerBox, start);
    path.arcTo(outerBox, start, part.span);
    if (part.inner > 0.0) {
        const QRectF innerBox(c - part.inner * r, c - part.inner * r, 2 * part.inner * r, 2 * part.inner * r);
        // Runs back along the inner edge. arcTo joins the two arcs with one straight side, and
        // closing the path adds the other.
        path.arcTo(innerBox, start + part.span, -part.span);
    } else {
        path.lineTo(c, c);
    }
    path.closeSubpath();
    return path;
}

QImage blankImage(int size)
{
    // A new QImage has undefined pixels, so it must be filled before anything is painted on it.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage drawRegionMap(const WheelShape& shape)
{
    QImage image = blankImage(shape.size);
    QPainter painter(&image);
    // No antialiasing: every wedge pixel is exactly its key colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const auto& part : shape.parts) {
        painter.setBrush(part.key);
        painter.drawPath(partPath(shape, part));
    }
    // Borders come after all the fills, or a neighbouring wedge would paint over them.
    if (shape.marker.isValid()) {
        // Thin borders between the wedges of a small wheel.
        painter.setPen(QPen(shape.marker, 1));
        painter.setBrush(Qt::NoBrush);
        for (const auto& part : shape.parts) {
            if (part.kind == WheelShape::Wedge && shape.parts.size() > 1)
                painter.drawPath(partPath(shape, part));
        }
    }
    return image;
}

// The wheel with the part of `lit` highlighted (none for -1).
QImage drawWheel(const WheelShape& shape, int lit)
{
    QImage image = blankImage(shape.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(20, 24, 28, 230), 1.5));
    for (int i = 0; i < int(shape.parts.size()); ++i) {
        const auto& part = shape.parts[size_t(i)];
        painter.setBrush(i == lit ? QColor(70, 150, 220, 240) : QColor(48, 54, 60, 220));
        painter.drawPath(partPath(shape, part));
    }
    return image;
}

QImage drawCaptions(const WheelShape& shape, const TilloraWords& words)
{
    QImage image = blankImage(shape.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = painter.font();
    font.setPixelSize(shape.mini ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (const auto& part : shape.parts) {
        const QRectF box = partPath(shape, part).boundingRect();
        QPointF at = box.center();
        if (part.kind == WheelShape::Wedge) {
            // The middle of the angle and of the ring, as a wedge's bounding box can be centred
            // elsewhere. The right one of four wedges without a centre part has angle 90 and
            // radius 54 on a big wheel, so its text is centred at (182, 128).
            const double mid = (part.from + part.span / 2.0) * 3.14159265358979 / 180.0;
            const double radius = (part.inner + part.outer) / 2.0 * shape.discRadius;
            at = QPointF(shape.size / 2.0 + std::sin(mid) * radius, shape.size / 2.0 - std::cos(mid) * radius);
        }
        // A longer word than the English one gets a smaller size to fit.
        const QString caption = captionIn(part, words, font);
        QFont fitted = font;
        // 78 leaves a pixel free on each side of the 80-wide text box. Shrinking stops at 6 pixels
        // even if the caption is still wider.
        while (fitted.pixelSize() > 6 && QFontMetrics(fitted).horizontalAdvance(caption) > 78)
            fitted.setPixelSize(fitted.pixelSize() - 1);
        painter.setFont(fitted);
        painter.drawText(QRectF(at.x() - 40, at.y() - 8, 80, 16), Qt::AlignCenter, caption);
    }
    return image;
}

// The part index of a row's colour.
int partOfRow(const WheelShape& shape, const TilloraLayoutRow& row)
{
    // Rows that share a colour find the same part and so highlight the same wedge. A colour
    // without a part gives -1, which drawWheel shows as the plain wheel.
    const QColor key = keyColour(row.colour);
    for (int i = 0; i < int(shape.parts.size()); ++i) {
        if (shape.parts[size_t(i)].key == key)
            return i;
    }
    return -1;
}

// First-contact balloon: the hot icon at the lower left, a title bar, two
// tabs and the offers of the page.
constexpr int balloonSize = 512;

struct BalloonArea {
    QRect box;
    QColor key;
    QString text;
};

// The order matters twice: the map paints later areas over the body at index 0, and drawBalloon
// counts on the title at 1, the tabs at 2 and 3 and the offers from 4.
std::vector<BalloonArea> balloonAreas(bool familiar)
{
    auto key = [](double r, double g, double b) { return QColor::fromRgbF(r, g, b); };
    std::vector<BalloonArea> areas = {
        {QRect(0, 100, 512, 332), key(0, 1, 1), QString()},
        {QRect(0, 40, 512, 60), key(0, 0, 0.5), QStringLiteral("Choose a navigation wheel")},
        {QRect(0, 100, 256, 50), key(0.5, 0, 0), QStringLiteral("Familiar with 3D")},
        {QRect(256, 100, 256, 50), key(0, 0.5, 0), QStringLiteral("New to 3D")},
    };
    // The offers' order is tied to the texture ids: 79 lights the first, 80 the second.
    // FirstContactClick pairs those ids with wheels, so reordering here means changing its table
    // too.
    if (familiar) {
        areas.push_back({QRect(16, 166, 232, 120), key(1, 1, 0), QStringLiteral("Mini View Object Wheel")});
        areas.push_back({QRect(264, 166, 232, 120), key(0, 1, 0), QStringLiteral("Mini Tour Building Wheel")});
        areas.push_back({QRect(16, 298, 232, 120), key(1, 0, 1), QStringLiteral("Mini Full Navigation Wheel")});
        areas.push_back({QRect(264, 298, 232, 120), key(0, 0, 1), QStringLiteral("Full Navigation Wheel")});
    } else {
        areas.push_back({QRect(16, 166, 232, 252), key(0.5, 0.5, 0), QStringLiteral("View Object Wheel")});
        areas.push_back({QRect(264, 166, 232, 252), key(0.5, 0, 0.5), QStringLiteral("Tour Building Wheel")});
    }
    return areas;
}

const QRect balloonHotArea(8, 440, 64, 64);

// Holds the whole page even while the collapsed picture is up; it is FirstContactHover's expanded
// flag that keeps the offers from reacting then.
QImage drawBalloonMap(bool familiar)
{
    QImage image = blankImage(balloonSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const BalloonArea& area : balloonAreas(familiar))
        painter.fillRect(area.box, area.key);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(balloonHotArea);
    return image;
}

// collapsed: only the icon; otherwise the page with offer `lit` (-1 none).
QImage drawBalloon(bool familiar, bool collapsed, int lit)
{
    QImage image = blankImage(balloonSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(20, 24, 28), 2));
    painter.setBrush(QColor(70, 150, 220));
    painter.drawEllipse(balloonHotArea);
    if (collapsed)
        return image;
    const std::vector<BalloonArea> areas = balloonAreas(familiar);
    painter.setBrush(QColor(40, 44, 50, 235));
    // One panel behind title and body: 60 plus 332 rows make 392, ending at 432, eight rows above
    // the icon.
    painter.drawRoundedRect(QRect(0, 40, 512, 392), 8, 8);
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    for (int i = 1; i < int(areas.size()); ++i) {
        const BalloonArea& area = areas[size_t(i)];
        const bool tabOn = (i == 2 && familiar) || (i == 3 && !familiar);
        const bool offerOn = i - 4 == lit;
        if (i >= 2) {
            painter.setPen(QPen(QColor(90, 96, 104), 1));
            painter.setBrush(offerOn || tabOn ? QColor(70, 150, 220) : QColor(56, 62, 70));
            // The drawn box is inset by two pixels, but the map fills the full area, so the gap
            // around a button still counts as that button.
            painter.drawRoundedRect(area.box.adjusted(2, 2, -2, -2), 6, 6);
        }
        painter.setPen(Qt::white);
        painter.drawText(area.box, Qt::AlignCenter | Qt::TextWordWrap, area.text);
    }
    return image;
}

QImage drawChooserImage(int texture)
{
    switch (texture) {
    case 77: return drawBalloon(true, true, -1);
    case 78: return drawBalloon(true, false, -1);
    // 81 gives 2, the Mini Full Navigation Wheel, which a click on that picture opens as wheel 6.
    case 79: case 80: case 81: case 82: return drawBalloon(true, false, texture - 79);
    case 83: return drawBalloonMap(true);
    case 84: return drawBalloon(false, true, -1);
    case 85: return drawBalloon(false, false, -1);
    case 86: case 87: return drawBalloon(false, false, texture - 86);
    case 88: return drawBalloonMap(false);
    default: return QImage();
    }
}

} // namespace

bool IsTilloraImage(TextureID texture)
{
    // A range test only: an id inside it that no layout uses still gets a null image from
    // DrawTilloraImage.
    return texture >= 16 && texture <= 88;
}

QImage DrawTilloraImage(TextureID texture, const TilloraWords& words)
{
    if (texture >= 77 && texture <= 88)
        return drawChooserImage(texture);
    // The first match wins, so if rows share an image, the earliest one decides which part is lit.
    // GetTilloraLayout must return a layout for all seven types, as the result is dereferenced at
    // once.
    for (int type = 0; type < 7; ++type) {
        const TilloraLayout* layout = GetTilloraLayout(type);
        const WheelShape shape = shapeOf(type, *layout);
        if (texture == layout->regionMap)
            return drawRegionMap(shape);
        if (texture == layout->background)
            return drawWheel(shape, -1);
        if (texture == layout->overlay)
            return drawCaptions(shape, words);
        for (int i = 0; i < layout->rowCount; ++i) {
            if (layout->rows[i].image == texture)
                return drawWheel(shape, partOfRow(shape, layout->rows[i]));
        }
    }
    return QImage();
}

} // namespace Gyrant
