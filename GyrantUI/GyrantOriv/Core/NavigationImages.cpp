/*
 * Paints the navigation pictures with QPainter at call time: DrawNavigationImage turns a texture
 * number into an image, DrawNavigationCursor does the same for a cursor number, and
 * IsNavigationImage tells which texture numbers have a picture. The number picks a drawing
 * routine, which gets a transparent canvas from imagesCanvas, paints on it in pixel coordinates
 * and returns it by value. Light shapes go through imagesFillRimmed, which gives them a dark edge,
 * while the bar icons use the dark pen set by imagesInk. Nothing is cached between calls, and an
 * unknown number gives a null QImage. The text in some pictures uses the application font, so a
 * QGuiApplication must exist by then.
 */
#include "NavigationImages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Gyrant {

namespace {

// Used for angles in radians. Qt's own arc calls take other units: degrees in QPainterPath::arcTo
// and sixteenths of a degree in QPainter::drawArc.
constexpr double kImagesPi = 3.14159265358979323846;

// The wheels' slider and mark textures.
enum : int {
    // The values count up from 89 to 101, so their order fixes the texture numbers:
    // imagesHeightSlider is 95 and imagesRollDial is 101. A name inserted in the middle would
    // shift those after it, and one added at the end would collide with 102, the first shot
    // control.
    imagesBorderIdle = 89, imagesBorderActive, imagesBracketLit, imagesBracketShadow, imagesWalkIdle,
    imagesWalkActive, imagesHeightSlider, imagesHeightStart, imagesHeightHandle, imagesForwardSlider,
    imagesForwardHandle, imagesTimelineStrip, imagesRollDial
};
// The dark edge round light shapes; also used for tick marks and for the edge of a plain shot
// frame.
const QColor kImagesRim(40, 44, 52);
// The line and fill colour of the bar icons, and of the strip below the sequence buttons.
const QColor kImagesInk(64, 68, 76);

// The common start of the pictures here. The size is in real pixels and the result has an alpha
// channel, so whatever a routine leaves unpainted stays see-through.
QImage imagesCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the unpainted pixels would
    // show garbage.
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to one painter and start out mostly off, so each new painter whose edges
// should be smooth needs this call.
void imagesHints(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

// Takes the family from the application font but sets the size in pixels, so the glyphs fill the
// same share of a picture whatever the screen's resolution. The fraction is dropped: 51.2 becomes
// 51. The lower bound of 1 is there because Qt refuses a pixel size of zero or less.
QFont imagesFont(double pixelSize, bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, int(pixelSize)));
    font.setBold(bold);
    return font;
}

// A light shape with a dark rim: readable once tinted, on any ground.
void imagesFillRimmed(QPainter& painter, const QPainterPath& path, double rim, const QColor& fill = Qt::white)
{
    // The pen is centred on the outline, so half of the rim lies outside the path and half covers
    // the fill: a rim of 4 reaches 2 pixels beyond the shape, and shapes near the canvas edge must
    // leave that room. The pen and brush stay set afterwards, which later drawing on the same
    // painter has to reckon with.
    painter.setPen(QPen(kImagesRim, rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

// Returns the text as an outline, so it can be filled, rimmed or turned like other shapes. It is
// centred by the box round its ink and not by the font's line height, so capitals sit in the true
// middle of `box`.
QPainterPath imagesText(const QString& text, const QFont& font, const QRectF& box)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    path.translate(box.center() - r.center());
    return path;
}

// An arrow head at `tip` pointing along `angle` (radians, y down).
QPainterPath imagesArrowHead(const QPointF& tip, double angle, double length, double width)
{
    // `d` is the unit vector along the arrow and `n` the one across it. With the tip at (0, 0),
    // angle 0, length 7 and width 8, the back corners come out at (-7, 4) and (-7, -4).
    const QPointF d(std::cos(angle), std::sin(angle)), n(-d.y(), d.x());
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip - d * length + n * width / 2);
    path.lineTo(tip - d * length - n * width / 2);
    path.closeSubpath();
    return path;
}

// ---------------------------------------------------------------------------
// The cube

// Six 128-pixel cells stacked top to bottom: Top, Bottom, Right, Left,
// Back, Front.
constexpr int kImagesCell = 128;

// The face names in the atlas's cell order.
const char* const kImagesFaceLabels[6] = {"TOP", "BOTTOM", "RIGHT", "LEFT", "BACK", "FRONT"};

// The labels' font, fitted so the longest name keeps a margin on the face:
// the middle 0.63 of a cell (the face's half size over the side's), the
// rest lies on the bevels.
QFont imagesLabelFont()
{
    QFont font = imagesFont(30, true);
    const double widest = QFontMetricsF(font).horizontalAdvance(QStringLiteral("BOTTOM"));
    // The limit is 128 * 0.58, about 74 pixels. Text width grows nearly in step with font size, so
    // one proportion is enough: a name 100 pixels wide at size 30 gives 30 * 74.24 / 100, cut to
    // 22. The size does not go below 8, even if the name is then too wide.
    if (widest > kImagesCell * 0.58)
        font.setPixelSize(std::max(8, int(30 * kImagesCell * 0.58 / widest)));
    return font;
}

// Fills the six names without a rim, one per cell. The face map and the text-only strip both use
// it, so a name lies at the same place in either picture.
void imagesDrawFaceLabels(QPainter& painter, const QColor& colour)
{
    imagesHints(painter);
    const QFont font = imagesLabelFont();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Cell n starts at y = n * 128, so the last name, n = 5, is centred between 640 and 768.
    for (int n = 0; n < 6; ++n)
        painter.drawPath(imagesText(QString::fromLatin1(kImagesFaceLabels[n]), font,
                                    QRectF(0, n * kImagesCell, kImagesCell, kImagesCell)));
}

// The shaded faces with their names: the application draws no separate
// face texts, so the map carries them.
QImage imagesFaceMap()
{
    QImage image = imagesCanvas(kImagesCell, 6 * kImagesCell);
    QPainter painter(&image);
    for (int n = 0; n < 6; ++n) {
        // Gradients are given in the painter's coordinates, not relative to the filled rectangle,
        // so both are built anew from this cell's corners and centre.
        const QRectF cell(0, n * kImagesCell, kImagesCell, kImagesCell);
        QLinearGradient shade(cell.topLeft(), cell.bottomRight());
        shade.setColorAt(0.0, QColor(255, 255, 255));
        shade.setColorAt(1.0, QColor(222, 224, 228));
        painter.fillRect(cell, shade);
        // A soft rim shades the face towards its edges.
        QRadialGradient rim(cell.center(), kImagesCell * 0.75);
        // The radius is 96 pixels, so the darkening starts 57.6 pixels from the centre. The middle
        // of an edge, at 64, gets an alpha of about 7, and a corner, at about 90, gets about 34.
        rim.setColorAt(0.6, QColor(0, 0, 0, 0));
        rim.setColorAt(1.0, QColor(0, 0, 0, 40));
        painter.fillRect(cell, rim);
    }
    // Drawn after the shading of all cells, so the rim gradient does not darken the letters. This
    // call also switches on the smoothing hints, which the plain rectangles above do without.
    imagesDrawFaceLabels(painter, QColor(32, 36, 44));
    return image;
}

// The names alone, tinted by the cube where it draws face texts.
QImage imagesFaceText()
{
    // Same size and cell order as the face map, so the same texture coordinates fit both.
    QImage image = imagesCanvas(kImagesCell, 6 * kImagesCell);
    QPainter painter(&image);
    imagesDrawFaceLabels(painter, Qt::white);
    return image;
}

// Solid white throughout: when multiplied by a colour it gives just that colour.
QImage imagesOutline()
{
    QImage image = imagesCanvas(64, 4);
    image.fill(Qt::white);
    return image;
}

// A round white blob whose alpha falls from 255 in the centre to 0 at radius 64, which is where it
// meets the middle of each side. Past the last stop the gradient keeps that stop's colour, so the
// corners stay transparent and no square border shows.
QImage imagesShadow()
{
    QImage image = imagesCanvas(128, 128);
    QPainter painter(&image);
    QRadialGradient blob(QPointF(64, 64), 64);
    blob.setColorAt(0.0, QColor(255, 255, 255, 255));
    blob.setColorAt(0.55, QColor(255, 255, 255, 160));
    blob.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), blob);
    return image;
}

// The ring of the compass, 256 pixels square. The highlighted version differs by a pure white fill
// and a rim of 4 instead of 3.
QImage imagesCompass(bool hot)
{
    const int size = 256;
    QImage image = imagesCanvas(size, size);
    QPainter painter(&image);
    imagesHints(painter);
    const QPointF c(size / 2.0, size / 2.0);
    // Gives radii of 124 and 99.2. The 4 pixels kept free outside the ring leave room for the
    // outer half of the rim, at most 2 pixels wide.
    const double outer = size / 2.0 - 4, inner = outer * 0.8;
    // Two nested ellipses make a ring because QPainterPath fills by the odd-even rule unless told
    // otherwise: the inner area is inside both and so stays empty. The lock's shackle, the wheel
    // marks and the target glyph are built the same way.
    QPainterPath ring;
    ring.addEllipse(c, outer, outer);
    ring.addEllipse(c, inner, inner);
    imagesFillRimmed(painter, ring, hot ? 4 : 3, hot ? QColor(255, 255, 255) : QColor(236, 238, 242));
    // Ticks every 30 degrees, heavier on the four axes.
    for (int k = 0; k < 12; ++k) {
        // k * 30 degrees, so k % 3 == 0 picks 0, 90, 180 and 270. Ticks start at the inner circle
        // and cover 0.7 or 0.45 of the 24.8-pixel band, about 17 or 11 pixels.
        const double a = k * kImagesPi / 6;
        const QPointF d(std::cos(a), std::sin(a));
        painter.setPen(QPen(kImagesRim, k % 3 == 0 ? 4 : 2));
        painter.drawLine(c + d * inner, c + d * (inner + (outer - inner) * (k % 3 == 0 ? 0.7 : 0.45)));
    }
    return image;
}

QImage imagesCompassLetters()
{
    // Entries from the top; the compass turns them a quarter round, so they
    // land behind, in front of, left and right of the cube: south, north,
    // east and west in the application's frame.
    static const char* const letters[4] = {"S", "N", "E", "W"};
    const int cell = 64;
    QImage image = imagesCanvas(cell, 4 * cell);
    QPainter painter(&image);
    imagesHints(painter);
    const QFont font = imagesFont(cell * 0.8, true);
    // Upside down in the strip: so they read upright seen from the south,
    // as the application's views start.
    for (int n = 0; n < 4; ++n) {
        QPainterPath letter = imagesText(QString::fromLatin1(letters[n]), font, QRectF(0, n * cell, cell, cell));
        const QPointF centre(cell / 2.0, n * cell + cell / 2.0);
        // QTransform applies the step added last to a point first: the letter's centre goes to the
        // origin, is turned there, and then goes back. Without the two shifts the half turn would
        // be about the canvas corner and throw the letter out of the picture.
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(180);
        turn.translate(-centre.x(), -centre.y());
        imagesFillRimmed(painter, turn.map(letter), 5);
    }
    return image;
}

// A round-cornered plate behind a highlighted button.
void imagesHotPlate(QPainter& painter, int size)
{
    // The rectangle is inset by 1 and the pen is 2 wide, so the outer edge of the frame falls
    // exactly on the canvas border and is not cut off.
    painter.setPen(QPen(QColor(0, 97, 191), 2));
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
}

// A button's square picture, on its plate when highlighted.
QImage imagesButton(int size, bool hot, const std::function<void(QPainter&)>& draw)
{
    // `draw` is called once, before this returns, so a lambda may capture its caller's locals by
    // reference. It gets a painter with smoothing on and must keep to a square of `size` pixels,
    // as nothing is scaled for it.
    QImage image = imagesCanvas(size, size);
    QPainter painter(&image);
    imagesHints(painter);
    if (hot)
        imagesHotPlate(painter, size);
    // Runs after the plate so that the glyph lies on top. The plate leaves its own pen and brush
    // set, so `draw` has to choose its own.
    draw(painter);
    return image;
}

// One closed outline in a 64-pixel square. Between x = 37 and x = 27 it climbs to y = 41 and comes
// down again, which leaves the doorway open at the bottom.
void imagesDrawHome(QPainter& painter)
{
    QPainterPath house;
    house.moveTo(32, 8);
    house.lineTo(56, 30);
    house.lineTo(49, 30);
    house.lineTo(49, 55);
    house.lineTo(37, 55);
    house.lineTo(37, 41);
    house.lineTo(27, 41);
    house.lineTo(27, 55);
    house.lineTo(15, 55);
    house.lineTo(15, 30);
    house.lineTo(8, 30);
    house.closeSubpath();
    imagesFillRimmed(painter, house, 4);
}

// Laid out for a 64-pixel square. The body must come second: it starts at y = 28 and covers the
// shackle's lower end, which reaches down to y = 38.
void imagesDrawLock(QPainter& painter)
{
    QPainterPath shackle;
    shackle.addRoundedRect(QRectF(20, 8, 24, 30), 12, 12);
    shackle.addRoundedRect(QRectF(27, 15, 10, 22), 5, 5);
    imagesFillRimmed(painter, shackle, 3);
    QPainterPath body;
    body.addRoundedRect(QRectF(13, 28, 38, 28), 4, 4);
    imagesFillRimmed(painter, body, 4);
}

// Laid out for a 32-pixel square, half the size of the home and lock pictures.
void imagesDrawMenu(QPainter& painter)
{
    QPainterPath triangle;
    triangle.moveTo(7, 11);
    triangle.lineTo(25, 11);
    triangle.lineTo(16, 23);
    triangle.closeSubpath();
    imagesFillRimmed(painter, triangle, 2.5);
}

// Both roll arrows side by side: counter-clockwise left, clockwise right.
QImage imagesRollArrows(int highlighted)
{
    // `highlighted` is 0 for neither arrow, 1 for the left and 2 for the right. It changes only
    // the fill; there is no plate behind these arrows.
    const int s = 64;
    QImage image = imagesCanvas(2 * s, s);
    QPainter painter(&image);
    imagesHints(painter);
    for (int k = 0; k < 2; ++k) {
        // The centre sits 8 pixels below the middle of its half, because only the upper part of
        // the circle is drawn. With a radius of 20.48 the arc's top is at about y = 19.5.
        const QPointF c(k * s + s / 2.0, s / 2.0 + 8);
        const double r = s * 0.32;
        // Qt measures arc angles in degrees counter-clockwise from the right. The left arc goes
        // from 40 over the top to 140, the right one from 140 back to 40, so each ends on its
        // outer side, where the head is put.
        const double from = k == 0 ? 40 : 140, span = k == 0 ? 100 : -100;
        QPainterPath arc;
        arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), from);
        arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), from, span);
        const QColor fill = highlighted == k + 1 ? QColor(255, 255, 255) : QColor(230, 232, 236);
        // An open arc has no area to fill, so its rim is made with two strokes: a dark one 10 wide
        // and a light one 5 wide on top, leaving 2.5 of dark on either side. In the opposite order
        // the dark stroke would hide the light one.
        painter.setPen(QPen(kImagesRim, 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arc);
        painter.setPen(QPen(fill, 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arc);
        // Arc angles have y pointing up but pixels have it pointing down, hence the minus before
        // the sine in the next line.
        const double end = (from + span) * kImagesPi / 180;
        const QPointF tip(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
        // The direction of travel at the arc's end, now with y down. The left arc ends at 140, so
        // 90 - 140 + 180 gives 130 degrees, down and to the left; the right one ends at 40 and
        // gives 50, down and to the right.
        const double heading = k == 0 ? kImagesPi / 2 - end + kImagesPi : -kImagesPi / 2 - end + kImagesPi;
        // The tip is pushed 6 pixels past the arc's end. As the head is 14 long, its back still
        // covers the round end of the stroke.
        imagesFillRimmed(painter, imagesArrowHead(tip + QPointF(std::cos(heading), std::sin(heading)) * 6, heading, 14, 16),
                         2.5, fill);
    }
    return image;
}

// ---------------------------------------------------------------------------
// The wheels' sliders and marks

QImage imagesFrame(bool active)
{
    QImage image = imagesCanvas(64, 64);
    QPainter painter(&image);
    imagesHints(painter);
    // The active frame is yellow, opaque and 4 wide; the idle one is translucent white and 2 wide.
    // The empty brush leaves the inside clear, so what lies beneath stays visible.
    painter.setPen(QPen(active ? QColor(255, 200, 40) : QColor(255, 255, 255, 200), active ? 4 : 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3, 3, 58, 58), 6, 6);
    return image;
}

// A bracket open to the right: the spine stands at x = 4 and the arms reach to x = 12. The shadow
// has the same shape in translucent black, so the two can be laid over each other with a small
// shift.
QImage imagesBracket(bool shadow)
{
    QImage image = imagesCanvas(16, 64);
    QPainter painter(&image);
    imagesHints(painter);
    painter.setPen(QPen(shadow ? QColor(0, 0, 0, 120) : QColor(255, 255, 255), 3));
    painter.drawLine(QPointF(12, 3), QPointF(4, 3));
    painter.drawLine(QPointF(4, 3), QPointF(4, 61));
    painter.drawLine(QPointF(4, 61), QPointF(12, 61));
    return image;
}

QImage imagesMark(bool active)
{
    QImage image = imagesCanvas(32, 32);
    QPainter painter(&image);
    imagesHints(painter);
    QPainterPath ring;
    ring.addEllipse(QPointF(16, 16), 12, 12);
    // The hole shrinks from radius 8 to 4 when active, so the band inside the outer radius of 12
    // grows from 4 to 8 pixels.
    ring.addEllipse(QPointF(16, 16), active ? 4 : 8, active ? 4 : 8);
    imagesFillRimmed(painter, ring, 2, active ? QColor(120, 200, 255) : Qt::white);
    return image;
}

QImage imagesSlider()
{
    QImage image = imagesCanvas(128, 128);
    QPainter painter(&image);
    imagesHints(painter);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(58, 6, 12, 116), 6, 6);
    imagesFillRimmed(painter, bar, 2, QColor(255, 255, 255, 200));
    painter.setPen(QPen(kImagesRim, 1.5));
    // Seven ticks divide the 116-pixel bar into eighths of 14.5 pixels, the first at y = 20.5. The
    // ends carry none. Each tick sticks out 4 pixels on both sides of the bar.
    for (int k = 1; k < 8; ++k)
        painter.drawLine(QPointF(54, 6 + k * 116 / 8.0), QPointF(74, 6 + k * 116 / 8.0));
    return image;
}

// A rimmed, round-ended bar on a canvas: slider handles, the timeline.
QImage imagesRoundedBar(int width, int height, const QRectF& bar, const QColor& fill)
{
    QImage image = imagesCanvas(width, height);
    QPainter painter(&image);
    imagesHints(painter);
    QPainterPath path;
    // Half the height as corner radius turns both ends into half circles: 6 for a bar 26 by 12.
    // This relies on the bar being at least as wide as it is high.
    path.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    imagesFillRimmed(painter, path, 2, fill);
    return image;
}

QImage imagesRollTicks()
{
    QImage image = imagesCanvas(128, 128);
    QPainter painter(&image);
    imagesHints(painter);
    const QPointF c(64, 64);
    // One tick every 10 degrees. Where k % 9 is 0, at the quarter turns, it is opaque and starts
    // at radius 48; the others are fainter and start at 54. They all end at 62, just inside the
    // 128-pixel canvas.
    for (int k = 0; k < 36; ++k) {
        const double a = k * kImagesPi / 18;
        const QPointF d(std::cos(a), std::sin(a));
        painter.setPen(QPen(k % 9 == 0 ? QColor(255, 255, 255) : QColor(255, 255, 255, 170), k % 9 == 0 ? 3 : 1.5));
        painter.drawLine(c + d * (k % 9 == 0 ? 48 : 54), c + d * 62);
    }
    return image;
}

// ---------------------------------------------------------------------------
// The navigation bar: dark glyphs on its light ground.

QPainter& imagesInk(QPainter& painter, double width)
{
    // Sets up line drawing with no fill, so an icon that wants a solid part has to set a brush
    // itself. The round cap matters for drawPoint too: a single point becomes a round dot as wide
    // as the pen.
    imagesHints(painter);
    painter.setPen(QPen(kImagesInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    return painter;
}

void imagesDrawCube(QPainter& painter, const QRectF& box)
{
    const double s = box.width();
    const QPointF o = box.topLeft();
    // Corners run top, right, centre, left. The two side faces below reuse three of them, so the
    // faces share exact edges and meet at the box's middle. The box is taken as square, since only
    // its width is read; the edges use whatever pen the caller has set.
    const QPointF top[4] = {o + QPointF(0.5 * s, 0.1 * s), o + QPointF(0.9 * s, 0.3 * s), o + QPointF(0.5 * s, 0.5 * s),
                            o + QPointF(0.1 * s, 0.3 * s)};
    painter.setBrush(QColor(235, 237, 240));
    painter.drawPolygon(top, 4);
    const QPointF left[4] = {top[3], top[2], o + QPointF(0.5 * s, 0.9 * s), o + QPointF(0.1 * s, 0.7 * s)};
    painter.setBrush(QColor(200, 204, 210));
    painter.drawPolygon(left, 4);
    const QPointF right[4] = {top[2], top[1], o + QPointF(0.9 * s, 0.7 * s), o + QPointF(0.5 * s, 0.9 * s)};
    painter.setBrush(QColor(170, 176, 184));
    painter.drawPolygon(right, 4);
}

void imagesDrawWheel(QPainter& painter, const QRectF& box, int wedges, bool mini)
{
    const QPointF c = box.center();
    // For a 32-pixel icon the radius is 14.08, or 9.6 for the mini wheel, with a hub of 0.4 times
    // that.
    const double r = box.width() * (mini ? 0.3 : 0.44), hub = r * 0.4;
    painter.setBrush(QColor(230, 232, 236));
    painter.drawEllipse(c, r, r);
    for (int k = 0; k < wedges; ++k) {
        // The half-wedge offset puts spokes between the axes and not on them. With four wedges
        // they lie at 45, 135, 225 and 315 degrees, so the wedges themselves face right, down,
        // left and up.
        const double a = k * 2 * kImagesPi / wedges + kImagesPi / wedges;
        const QPointF d(std::cos(a), std::sin(a));
        painter.drawLine(c + d * hub, c + d * r);
    }
    painter.setBrush(QColor(190, 196, 204));
    painter.drawEllipse(c, hub, hub);
}

void imagesDrawMagnifier(QPainter& painter, double s)
{
    painter.drawEllipse(QPointF(0.42 * s, 0.42 * s), 0.24 * s, 0.24 * s);
    // Makes the handle 1.6 times as thick as the lens: 2.2 becomes 3.52. The thicker pen remains
    // set on return, so a caller adding fine detail to the lens must set a pen of its own.
    QPen pen = painter.pen();
    pen.setWidthF(pen.widthF() * 1.6);
    painter.setPen(pen);
    painter.drawLine(QPointF(0.6 * s, 0.6 * s), QPointF(0.86 * s, 0.86 * s));
}

void imagesDrawCircleArrow(QPainter& painter, double s)
{
    const QRectF r(0.18 * s, 0.18 * s, 0.64 * s, 0.64 * s);
    // Start and span are in sixteenths of a degree. The arc runs counter-clockwise from 100 to 390
    // degrees, the same as 30, which leaves a gap of 70 at the upper right for the arrow head.
    painter.drawArc(r, 100 * 16, 290 * 16);
    const double a = (100 + 290) * kImagesPi / 180;
    const QPointF tip(r.center().x() + r.width() / 2 * std::cos(a), r.center().y() - r.height() / 2 * std::sin(a));
    painter.setBrush(kImagesInk);
    // The head points along about -119 degrees with y down, close to the arc's own direction at
    // its end, -120. The small shift moves it forward into the gap.
    painter.drawPath(imagesArrowHead(tip + QPointF(-0.05 * s, -0.08 * s), -kImagesPi / 2 - 0.5, 0.16 * s, 0.2 * s));
    painter.setBrush(Qt::NoBrush);
}

void imagesDrawFourArrows(QPainter& painter, double s)
{
    const QPointF c(s / 2, s / 2);
    painter.drawLine(QPointF(0.15 * s, s / 2), QPointF(0.85 * s, s / 2));
    painter.drawLine(QPointF(s / 2, 0.15 * s), QPointF(s / 2, 0.85 * s));
    painter.setBrush(kImagesInk);
    for (int k = 0; k < 4; ++k) {
        const double a = k * kImagesPi / 2;
        // The tips lie at 0.42 s from the centre and the heads are 0.16 s long, so their backs, at
        // 0.26 s, cover the ends of the two lines, which stop at 0.35 s.
        painter.drawPath(imagesArrowHead(c + QPointF(std::cos(a), std::sin(a)) * 0.42 * s, a, 0.16 * s, 0.2 * s));
    }
    painter.setBrush(Qt::NoBrush);
}

// Corner pieces of the bar's rounded frame: a quarter disc of the bar's
// ground (or of its close segment) towards the bar's inside.
QImage imagesBarCorner(int corner, bool segment)
{
    QImage image = imagesCanvas(8, 8);
    QPainter painter(&image);
    imagesHints(painter);
    // The disc's centre is a corner of the 8-pixel image, so just a quarter of it falls inside.
    // Corner 0 has it at (8, 8) and so gives the frame's top left; 1 is top right, 2 bottom left
    // and 3 bottom right. Radius 7.5 plus half the 1-pixel pen reaches exactly 8.
    const QPointF centre(corner % 2 == 0 ? 8 : 0, corner < 2 ? 8 : 0);
    painter.setPen(QPen(QColor(0, 0, 0, 128), 1));
    painter.setBrush(segment ? QColor(187, 187, 187) : QColor(225, 225, 225, 166));
    painter.drawEllipse(centre, 7.5, 7.5);
    return image;
}

QImage imagesBarIcon(int texture)
{
    switch (texture) {
    // These eight return early because they have their own 8-pixel canvas. Subtracting the first
    // number of each group gives the corner index 0 to 3.
    case 179: case 180: case 181: case 182: return imagesBarCorner(texture - 179, false);
    case 183: case 184: case 185: case 186: return imagesBarCorner(texture - 183, true);
    default: break;
    }
    // Textures 155 to 161 are 16 pixels square and the rest 32. The small icons below use plain
    // pixel positions for that size, while most of the large ones are laid out in fractions of
    // `s`.
    const bool small = texture == 155 || texture == 156 || texture == 157 || (texture >= 158 && texture <= 161);
    const double s = small ? 16 : 32;
    QImage image = imagesCanvas(int(s), int(s));
    QPainter painter(&image);
    imagesInk(painter, small ? 1.6 : 2.2);
    switch (texture) {
    case 155: // close
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case 156: // customise
    case 157: { // fly-out arrow
        QPainterPath t;
        t.moveTo(3, 6);
        t.lineTo(13, 6);
        t.lineTo(8, 12);
        t.closeSubpath();
        painter.setBrush(kImagesInk);
        painter.drawPath(t);
        if (texture == 156)
            painter.drawLine(QPointF(3, 3), QPointF(13, 3));
        break;
    }
    case 158: // grips
    case 159:
        for (int k = 0; k < 4; ++k) {
            // Four dots at 2, 6, 10 and 14, in a row for 158 and in a column for 159.
            const QPointF p = texture == 158 ? QPointF(2 + 4 * k, 8) : QPointF(8, 2 + 4 * k);
            painter.drawPoint(p);
        }
        break;
    case 160: // more, horizontal bar: a chevron pointing right
        painter.drawPolyline(QPolygonF({QPointF(5, 3), QPointF(10, 8), QPointF(5, 13)}));
        break;
    case 161:
        painter.drawPolyline(QPolygonF({QPointF(3, 5), QPointF(8, 10), QPointF(13, 5)}));
        break;
    case 162: case 190: // cube, object
        painter.setPen(QPen(kImagesInk, 1.4));
        imagesDrawCube(painter, QRectF(0, 0, s, s));
        break;
    case 163: imagesDrawWheel(painter, QRectF(0, 0, s, s), 8, false); break;
    case 164: imagesDrawWheel(painter, QRectF(0, 0, s, s), 8, true); break;
    // In this line and the next the lower number of the pair is the mini wheel and the higher the
    // full-sized one, all with four wedges.
    case 165: case 167: imagesDrawWheel(painter, QRectF(0, 0, s, s), 4, texture == 165); break;
    case 166: case 168: imagesDrawWheel(painter, QRectF(0, 0, s, s), 4, texture == 166); break;
    case 169: case 187: imagesDrawWheel(painter, QRectF(0, 0, s, s), 3, false); break;
    case 170: { // look at: an eye
        QPainterPath eye;
        eye.moveTo(0.1 * s, 0.5 * s);
        // A quadratic curve passes halfway between its ends' height and its control point: with
        // ends at 0.5 s and the control at 0.1 s the upper lid peaks at 0.3 s, and the lower one
        // mirrors it at 0.7 s.
        eye.quadTo(0.5 * s, 0.1 * s, 0.9 * s, 0.5 * s);
        eye.quadTo(0.5 * s, 0.9 * s, 0.1 * s, 0.5 * s);
        painter.drawPath(eye);
        painter.setBrush(kImagesInk);
        painter.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.12 * s, 0.12 * s);
        break;
    }
    case 171: imagesDrawCircleArrow(painter, s); break;
    case 172:
        imagesDrawCircleArrow(painter, s);
        painter.setBrush(kImagesInk);
        painter.drawEllipse(QPointF(s / 2, s / 2), 0.07 * s, 0.07 * s);
        break;
    case 173: imagesDrawFourArrows(painter, s); break;
    case 174: imagesDrawMagnifier(painter, s); break;
    case 175:
        imagesDrawMagnifier(painter, s);
        painter.setPen(QPen(kImagesInk, 1.2, Qt::DashLine));
        painter.drawRect(QRectF(0.3 * s, 0.3 * s, 0.24 * s, 0.24 * s));
        break;
    case 176:
        imagesDrawMagnifier(painter, s);
        painter.setBrush(kImagesInk);
        painter.drawRect(QRectF(0.34 * s, 0.34 * s, 0.16 * s, 0.16 * s));
        break;
    case 177:
        imagesDrawMagnifier(painter, s);
        painter.setPen(QPen(kImagesInk, 1.2));
        painter.drawRect(QRectF(0.06 * s, 0.06 * s, 0.88 * s, 0.88 * s));
        break;
    case 178: // shots: a film strip
        painter.drawRect(QRectF(0.15 * s, 0.25 * s, 0.7 * s, 0.5 * s));
        for (int k = 0; k < 4; ++k) {
            painter.drawPoint(QPointF(0.25 * s + k * 0.17 * s, 0.32 * s));
            painter.drawPoint(QPointF(0.25 * s + k * 0.17 * s, 0.68 * s));
        }
        break;
    case 188: // centre: a cross-hair
        painter.drawEllipse(QPointF(s / 2, s / 2), 0.25 * s, 0.25 * s);
        painter.drawLine(QPointF(s / 2, 0.1 * s), QPointF(s / 2, 0.9 * s));
        painter.drawLine(QPointF(0.1 * s, s / 2), QPointF(0.9 * s, s / 2));
        break;
    case 189: { // fly: an arrow forward
        QPainterPath dart;
        dart.moveTo(0.5 * s, 0.1 * s);
        dart.lineTo(0.8 * s, 0.85 * s);
        dart.lineTo(0.5 * s, 0.65 * s);
        dart.lineTo(0.2 * s, 0.85 * s);
        dart.closeSubpath();
        painter.setBrush(QColor(230, 232, 236));
        painter.drawPath(dart);
        break;
    }
    case 191: // walk: a figure
        painter.drawEllipse(QPointF(0.5 * s, 0.18 * s), 0.08 * s, 0.08 * s);
        painter.drawLine(QPointF(0.5 * s, 0.28 * s), QPointF(0.5 * s, 0.58 * s));
        painter.drawLine(QPointF(0.5 * s, 0.58 * s), QPointF(0.35 * s, 0.88 * s));
        painter.drawLine(QPointF(0.5 * s, 0.58 * s), QPointF(0.65 * s, 0.88 * s));
        painter.drawLine(QPointF(0.3 * s, 0.45 * s), QPointF(0.7 * s, 0.38 * s));
        break;
    default: break;
    }
    return image;
}

// ---------------------------------------------------------------------------
// Cursors

// Walk cursors 7 to 22: direction index 0 forward, then back, right, left,
// forward-right, forward-left, back-right, back-left; angles with y down.
double imagesWalkAngle(int direction)
{
    // `direction` must be 0 to 7, as it is not checked here. With y down, -90 points up the
    // screen, so direction 0 gives an upward arrow.
    static const double degrees[8] = {-90, 90, 0, 180, -45, -135, 45, 135};
    return degrees[direction] * kImagesPi / 180;
}

QPainterPath imagesPointer(const QPointF& tip, double scale)
{
    QPainterPath arrow;
    const QPointF pts[7] = {{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}};
    // The points are offsets from the tip, the first being (0, 0), so `scale` changes the arrow's
    // size while its point stays exactly at `tip`.
    arrow.moveTo(tip + pts[0] * scale);
    for (int k = 1; k < 7; ++k)
        arrow.lineTo(tip + pts[k] * scale);
    arrow.closeSubpath();
    return arrow;
}


// ---------------------------------------------------------------------------
// The shot controls (102 to 154)

// Slides and overlay items: a rounded frame, light when hovered, blue and
// heavier when selected; the "new" ones carry a plus.
QImage imagesShotFrame(int width, int height, bool lit, bool selected, bool plus)
{
    QImage image = imagesCanvas(width, height);
    QPainter painter(&image);
    imagesHints(painter);
    // Being selected decides the edge colour before being hovered does. The hover still shows in
    // the brighter fill, so a frame that is both looks different from either alone.
    const QColor edge = selected ? QColor(0, 97, 191) : lit ? QColor(129, 191, 254) : kImagesRim;
    painter.setPen(QPen(edge, selected ? 4 : 2));
    painter.setBrush(lit ? QColor(255, 255, 255, 110) : QColor(255, 255, 255, 50));
    painter.drawRoundedRect(QRectF(2, 2, width - 4, height - 4), 6, 6);
    if (plus) {
        const QPointF c(width / 2.0, height / 2.0);
        // Sized by the shorter side: a 128 by 96 frame gives arms of 21.1 and a half thickness of
        // 5.9. The lower bound of 2 keeps the bars from getting too thin on small frames.
        const double arm = std::min(width, height) * 0.22, half = std::max(2.0, arm * 0.28);
        QPainterPath cross;
        cross.addRect(QRectF(c.x() - arm, c.y() - half, 2 * arm, 2 * half));
        cross.addRect(QRectF(c.x() - half, c.y() - arm, 2 * half, 2 * arm));
        // The two bars overlap in the middle. simplified() merges them into one outline; without
        // it the odd-even rule would leave the crossing empty and the rim would run across it.
        imagesFillRimmed(painter, cross.simplified(), 2.5, lit ? QColor(255, 255, 255) : QColor(230, 232, 236));
    }
    return image;
}

// Title bars, the open sequence's ground and the shot and set bars: a dark
// translucent rounded band.
QImage imagesShotBand(int width, int height, int alpha)
{
    QImage image = imagesCanvas(width, height);
    QPainter painter(&image);
    imagesHints(painter);
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0.0, QColor(78, 82, 90, alpha));
    shade.setColorAt(1.0, QColor(40, 44, 52, alpha));
    painter.setPen(QPen(QColor(0, 0, 0, alpha / 2), 1));
    painter.setBrush(shade);
    // The corner radius is 6 for bands 18 pixels high or more and a third of the height below
    // that. The half-pixel inset in the next step centres the 1-pixel pen on the outermost pixels,
    // so the edge is crisp.
    const double r = std::min(6.0, height / 3.0);
    painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), r, r);
    return image;
}

// shotStop has no case of its own in imagesDrawShotGlyph but is drawn by the default branch, so a
// glyph added here without a case would appear as a stop sign.
enum ImagesShotGlyph { shotTarget, shotPause, shotEdit, shotPlay, shotRecord, shotImport, shotClose, shotLoop,
                       shotNoLoop, shotStop };

// A glyph in a 32-pixel square.
void imagesDrawShotGlyph(QPainter& painter, int glyph, const QColor& fill)
{
    // Most cases just collect their shape in `path` and leave the rimming to the last line. Record
    // and the two loop glyphs need other colours or strokes, so they paint themselves and return.
    QPainterPath path;
    switch (glyph) {
    case shotTarget:
        path.addEllipse(QPointF(16, 16), 11, 11);
        path.addEllipse(QPointF(16, 16), 7, 7);
        path.addEllipse(QPointF(16, 16), 3, 3);
        break;
    case shotPause:
        path.addRoundedRect(QRectF(9, 8, 5, 16), 1.5, 1.5);
        path.addRoundedRect(QRectF(18, 8, 5, 16), 1.5, 1.5);
        break;
    case shotEdit: { // a pencil
        QPainterPath pencil;
        pencil.moveTo(6, 26);
        pencil.lineTo(8, 19);
        pencil.lineTo(21, 6);
        pencil.lineTo(26, 11);
        pencil.lineTo(13, 24);
        pencil.closeSubpath();
        path = pencil;
        break;
    }
    case shotPlay:
        path.moveTo(10, 7);
        path.lineTo(25, 16);
        path.lineTo(10, 25);
        path.closeSubpath();
        break;
    case shotRecord:
        // Record keeps its red in every state and reads `fill` only as a signal: white, passed for
        // highlighted and pressed buttons, selects the brighter red, and the plain grey the duller
        // one.
        imagesFillRimmed(painter, [] { QPainterPath disc; disc.addEllipse(QPointF(16, 16), 9, 9); return disc; }(),
                         2.5, fill == Qt::white ? QColor(240, 70, 60) : QColor(208, 52, 44));
        return;
    case shotImport: // an arrow down into a tray
        path.moveTo(13, 4);
        path.lineTo(19, 4);
        path.lineTo(19, 12);
        path.lineTo(24, 12);
        path.lineTo(16, 20);
        path.lineTo(8, 12);
        path.lineTo(13, 12);
        path.closeSubpath();
        path.addRect(QRectF(5, 23, 22, 4));
        break;
    case shotClose: {
        QPainterPath bar;
        // The bar is centred on the origin, so each copy turns about its own middle before it is
        // moved to (16, 16). simplified() then merges the two, which keeps the crossing filled.
        bar.addRoundedRect(QRectF(-11, -2.5, 22, 5), 2, 2);
        for (double angle : {45.0, -45.0}) {
            QTransform turn;
            turn.translate(16, 16);
            turn.rotate(angle);
            path.addPath(turn.map(bar));
        }
        path = path.simplified();
        break;
    }
    case shotLoop:
    case shotNoLoop: {
        const double from = glyph == shotLoop ? 120 : 200;
        const double span = glyph == shotLoop ? 280 : 0;
        // Lines cannot be filled, so the rim is a 6-wide dark stroke under a 3-wide light one. The
        // looping arc leaves a gap at the top from 40 to 120 degrees, where its head lies; the
        // other glyph is a straight arrow to the right.
        painter.setPen(QPen(kImagesRim, 6, Qt::SolidLine, Qt::RoundCap));
        if (glyph == shotLoop) {
            painter.drawArc(QRectF(7, 7, 18, 18), int(from * 16), int(span * 16));
            painter.setPen(QPen(fill, 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawArc(QRectF(7, 7, 18, 18), int(from * 16), int(span * 16));
            imagesFillRimmed(painter, imagesArrowHead(QPointF(12, 6), kImagesPi * 0.95, 7, 9), 1.5, fill);
        } else {
            painter.drawLine(QPointF(5, 16), QPointF(21, 16));
            painter.setPen(QPen(fill, 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(5, 16), QPointF(21, 16));
            imagesFillRimmed(painter, imagesArrowHead(QPointF(28, 16), 0.0, 9, 11), 1.5, fill);
        }
        return;
    }
    default: // stop
        path.addRoundedRect(QRectF(9, 9, 14, 14), 2, 2);
        break;
    }
    imagesFillRimmed(painter, path, 2.5, fill);
}

// A 32-pixel button: 0 plain, 1 highlighted (on the hover plate), 2 pressed
// (on a darker plate); the sequence's buttons carry a film strip below.
QImage imagesShotButton(int glyph, int state, bool sequence = false)
{
    // The hover plate comes from imagesButton, but the pressed plate is painted inside the
    // callback, before the glyph, so that the glyph stays on top. The two plates cannot occur
    // together, as `state` has one value.
    return imagesButton(32, state == 1, [&](QPainter& painter) {
        if (state == 2) {
            painter.setPen(QPen(QColor(0, 97, 191), 2));
            painter.setBrush(QColor(0, 97, 191, 110));
            painter.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
        }
        if (sequence) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kImagesInk);
            painter.drawRect(QRectF(4, 28, 24, 3));
        }
        // Plain buttons get a light grey glyph, the other two states pure white. The record glyph
        // compares against that white, so changing it here would change its red as well.
        imagesDrawShotGlyph(painter, glyph, state == 0 ? QColor(230, 232, 236) : QColor(Qt::white));
    });
}

QImage imagesShotControl(int texture)
{
    // Slides 102-105: plain, highlighted, selected, both; 106-107 the new
    // slide, plain and highlighted.
    if (texture >= 102 && texture <= 105)
        return imagesShotFrame(128, 96, (texture - 102) % 2 == 1, texture >= 104, false);
    switch (texture) {
    case 106: case 107: return imagesShotFrame(128, 96, texture == 107, false, true);
    case 108: case 109: case 110: case 111: // overlay items
        return imagesShotFrame(64, 64, texture == 109 || texture == 111, texture >= 110, false);
    case 112: case 113: return imagesShotFrame(64, 48, texture == 113, false, true);
    case 114: return imagesShotBand(256, 32, 220);
    case 115: return imagesShotBand(256, 20, 220);
    case 116: return imagesShotBand(256, 64, 170);
    // In this and the following button rows the difference to the group's first number is the
    // state: 118 - 117 is 1, highlighted. Groups of three also have a pressed picture, as with 145
    // - 143 = 2.
    case 117: case 118: return imagesShotButton(shotTarget, texture - 117);
    case 119: case 120: return imagesShotButton(shotPause, texture - 119);
    case 121: case 122: return imagesShotButton(shotEdit, texture - 121);
    case 123: case 124: return imagesShotButton(shotPlay, texture - 123);
    // Textures 125 to 132 repeat the target, pause, play and record glyphs with the strip below
    // them.
    case 125: case 126: return imagesShotButton(shotTarget, texture - 125, true);
    case 127: case 128: return imagesShotButton(shotPause, texture - 127, true);
    case 129: case 130: return imagesShotButton(shotPlay, texture - 129, true);
    case 131: case 132: return imagesShotButton(shotRecord, texture - 131, true);
    case 133: case 134: return imagesShotButton(shotRecord, texture - 133);
    case 135: case 136: return imagesShotButton(shotImport, texture - 135);
    case 137: case 138: case 139: return imagesShotButton(shotClose, texture - 137);
    case 140: case 141: case 142: return imagesShotButton(shotPause, texture - 140);
    case 143: case 144: case 145: return imagesShotButton(shotPlay, texture - 143);
    case 146: case 147: return imagesShotButton(shotLoop, texture - 146);
    case 148: case 149: return imagesShotButton(shotNoLoop, texture - 148);
    case 150: case 151: case 152: return imagesShotButton(shotStop, texture - 150);
    case 153: case 154: return imagesShotBand(256, 48, 190); // the shot bar, the set bar
    default: return QImage();
    }
}

} // namespace

// Must agree with the numbers handled by DrawNavigationImage: 0 to 15 and 89 to 191 each yield a
// picture there, while 16 to 88 do not. A number added in one place has to be added in the other.
bool IsNavigationImage(TextureID texture)
{
    return (texture >= 0 && texture <= 15) || (texture >= 89 && texture <= 191);
}

// Draws the picture anew on each call, so a caller that needs it repeatedly should keep the
// result. Sizes differ by texture, from 8 by 8 for a bar corner to 128 by 768 for the cube faces.
// A null image means the number is not one of these.
QImage DrawNavigationImage(TextureID id)
{
    // Held as a plain int so that the switch can mix bare numbers with this file's own constants
    // and the helpers can subtract from it.
    const int texture = id;
    switch (texture) {
    case 0: return imagesFaceMap();
    case 1: return imagesFaceText();
    case 2: return imagesOutline();
    case 3: return imagesShadow();
    case 4: return imagesCompass(false);
    case 5: return imagesCompass(true);
    case 6: return imagesCompassLetters();
    // In this and the next two rows the second number is the highlighted button. The sizes match
    // the squares the callbacks are laid out for: 64 for home and lock, 32 for the menu.
    case 7: case 8: return imagesButton(64, texture == 8, imagesDrawHome);
    case 9: case 10: return imagesButton(64, texture == 10, imagesDrawLock);
    case 11: case 12: return imagesButton(32, texture == 12, imagesDrawMenu);
    // The difference is the arrow to highlight: 13 gives 0 for neither, 14 gives the left one and
    // 15 the right one.
    case 13: case 14: case 15: return imagesRollArrows(texture - 13);
    case imagesBorderIdle: case imagesBorderActive: return imagesFrame(texture == imagesBorderActive);
    case imagesBracketLit: case imagesBracketShadow: return imagesBracket(texture == imagesBracketShadow);
    case imagesWalkIdle: case imagesWalkActive: return imagesMark(texture == imagesWalkActive);
    case imagesHeightSlider: case imagesForwardSlider: return imagesSlider();
    // Same shape as the two handles below, told apart by its grey fill.
    case imagesHeightStart: return imagesRoundedBar(32, 32, QRectF(3, 10, 26, 12), QColor(200, 204, 210));
    case imagesHeightHandle:
    case imagesForwardHandle: return imagesRoundedBar(32, 32, QRectF(3, 10, 26, 12), Qt::white);
    case imagesTimelineStrip: return imagesRoundedBar(256, 32, QRectF(2, 8, 252, 16), QColor(255, 255, 255, 170));
    case imagesRollDial: return imagesRollTicks();
    default: break;
    }
    if (texture >= 102 && texture <= 154)
        return imagesShotControl(texture);
    if (texture >= 155 && texture <= 191)
        return imagesBarIcon(texture);
    return QImage();
}

// Returns a 32-pixel cursor picture for 1 to 24 and a null image for other numbers. Numbers
// without a case of their own, 7 to 22, reach the default branch, which works out direction and
// speed from the number; the range check is what keeps stray values out of it.
QImage DrawNavigationCursor(int cursor)
{
    if (cursor < 1 || cursor > 24)
        return QImage();
    QImage image = imagesCanvas(32, 32);
    QPainter painter(&image);
    imagesHints(painter);
    const QPointF c(15.5, 15.5);
    switch (cursor) {
    case 1: { // orbit: a ring of arrows round the pivot
        // The ring must be drawn before the arrow heads: a new painter has no brush, but
        // imagesFillRimmed leaves a white one, which would fill the ellipse. The two strokes, 5
        // and 2.5 wide, leave a dark rim of 1.25 on each side.
        painter.setPen(QPen(kImagesRim, 5));
        painter.drawEllipse(c, 10, 7);
        painter.setPen(QPen(Qt::white, 2.5));
        painter.drawEllipse(c, 10, 7);
        imagesFillRimmed(painter, imagesArrowHead(QPointF(26, 12), -kImagesPi / 2, 7, 8), 1.5);
        imagesFillRimmed(painter, imagesArrowHead(QPointF(5, 19), kImagesPi / 2, 7, 8), 1.5);
        QPainterPath dot;
        dot.addEllipse(c, 2.5, 2.5);
        imagesFillRimmed(painter, dot, 1.5);
        break;
    }
    case 2: { // zoom: a lens round the hot spot (14, 11)
        QPainterPath lens;
        lens.addEllipse(QPointF(14, 11), 8, 8);
        lens.addEllipse(QPointF(14, 11), 5, 5);
        imagesFillRimmed(painter, lens, 1.5);
        QPainterPath handle;
        handle.moveTo(19, 16);
        handle.lineTo(28, 25);
        handle.lineTo(25, 28);
        handle.lineTo(16, 19);
        handle.closeSubpath();
        imagesFillRimmed(painter, handle, 1.5);
        break;
    }
    case 3: { // pan: four arrows
        for (int k = 0; k < 4; ++k) {
            const double a = k * kImagesPi / 2;
            // The heads reach from radius 14 back to 7 and the cross bars extend to 8, so the
            // bars, drawn afterwards, overlap the heads by a pixel and leave no gap.
            imagesFillRimmed(painter, imagesArrowHead(c + QPointF(std::cos(a), std::sin(a)) * 14, a, 7, 10), 1.5);
        }
        QPainterPath cross;
        cross.addRect(QRectF(c.x() - 8, c.y() - 1.5, 16, 3));
        cross.addRect(QRectF(c.x() - 1.5, c.y() - 8, 3, 16));
        // With the winding rule the square shared by both bars counts as filled, and simplified()
        // then turns the pair into one outline, so no rim crosses the middle.
        cross.setFillRule(Qt::WindingFill);
        imagesFillRimmed(painter, cross.simplified(), 1.5);
        break;
    }
    case 4: { // look: an eye above the hot spot (15, 21)
        QPainterPath eye;
        eye.moveTo(3, 21);
        // The control points at y = 9 and y = 33 put the lids' extremes at 15 and 27, halfway back
        // to the corners at y = 21.
        eye.quadTo(15.5, 9, 28, 21);
        eye.quadTo(15.5, 33, 3, 21);
        imagesFillRimmed(painter, eye, 1.5);
        painter.setBrush(kImagesRim);
        painter.drawEllipse(QPointF(15.5, 21), 3.5, 3.5);
        break;
    }
    case 5: case 24: { // look at a surface, the cube's pointer: an arrow tipped at (6, 4)
        imagesFillRimmed(painter, imagesPointer(QPointF(6, 4), 1.0), 1.5);
        if (cursor == 24) {
            // imagesDrawCube outlines with the painter's current pen, which is still the pointer's
            // 1.5-wide rim; a finer one suits a cube of 12 pixels.
            painter.setPen(QPen(kImagesRim, 1));
            imagesDrawCube(painter, QRectF(18, 18, 12, 12));
        } else {
            QPainterPath eye;
            eye.moveTo(17, 26);
            eye.quadTo(23.5, 19, 30, 26);
            eye.quadTo(23.5, 33, 17, 26);
            imagesFillRimmed(painter, eye, 1.2);
        }
        break;
    }
    case 6: { // walk: a figure
        painter.setPen(QPen(kImagesRim, 5, Qt::SolidLine, Qt::RoundCap));
        // The first pass draws all limbs with the wide dark pen, the second repeats them in
        // narrower white, as the pen is changed at the end of the loop body. Finishing the dark
        // pass first keeps rims from cutting across the white where limbs join.
        for (int pass = 0; pass < 2; ++pass) {
            painter.drawLine(QPointF(15.5, 11), QPointF(15.5, 20));
            painter.drawLine(QPointF(15.5, 20), QPointF(11, 28));
            painter.drawLine(QPointF(15.5, 20), QPointF(20, 28));
            painter.drawLine(QPointF(10, 15), QPointF(21, 14));
            painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        }
        QPainterPath head;
        head.addEllipse(QPointF(15.5, 6), 3.5, 3.5);
        imagesFillRimmed(painter, head, 1.5);
        break;
    }
    case 23: { // not here: a barred circle
        painter.setPen(QPen(kImagesRim, 6));
        painter.drawEllipse(c, 10, 10);
        // The point (7, 7) is about 9.9 from the centre, so the bar ends on the circle of radius
        // 10. As with the orbit ring, the circle stays open because no brush has been set yet.
        painter.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
        painter.setPen(QPen(QColor(220, 40, 40), 3));
        painter.drawEllipse(c, 10, 10);
        painter.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
        break;
    }
    default: { // walking in a direction, one or two heads for the faster ones
        const bool fast = cursor >= 15;
        // Numbers 7 to 14 are the slow directions and 15 to 22 the same eight for fast. Cursor 19
        // gives 19 - 15 = 4, which imagesWalkAngle maps to -45 degrees, up and to the right.
        const double a = imagesWalkAngle((cursor - (fast ? 15 : 7)) % 8);
        const QPointF d(std::cos(a), std::sin(a));
        QPainterPath dot;
        dot.addEllipse(c, 3, 3);
        imagesFillRimmed(painter, dot, 1.5);
        // The outer head runs from radius 13 back to 5, just clear of the dot of radius 3. The
        // second head of the fast cursors has its tip at 7 and its back at the centre, so it is
        // drawn over the dot.
        imagesFillRimmed(painter, imagesArrowHead(c + d * 13, a, 8, 11), 1.5);
        if (fast)
            imagesFillRimmed(painter, imagesArrowHead(c + d * 7, a, 7, 10), 1.5);
        break;
    }
    }
    return image;
}

} // namespace Gyrant
