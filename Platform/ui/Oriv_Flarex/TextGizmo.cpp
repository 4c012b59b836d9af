/*
 * Measures a line of text and paints it into a view's overlay. bounds() turns the dock code, text,
 * margin and scale into a rectangle for the given overlay size, and paint() draws inside it; both
 * take the same font and margin sum, which must stay in step. No layout is cached: the setters
 * only store values, and the next paint measures again.
 */
#include "TextGizmo.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace kvon {

namespace {

constexpr int kTextGizmoLeft = 1;
constexpr int kTextGizmoRight = 2;
constexpr int kTextGizmoTop = 4;
constexpr int kTextGizmoBottom = 8;

} // namespace

TextGizmo::TextGizmo(ICanvas* canvas, const std::string& text, int margin, HAlignment hAlign, VAlignment vAlign,
                     bool shadow)
    : m_canvas(canvas)
    , m_text(text)
    , m_margin(margin < 0 ? 0 : margin)
    , m_hAlign(hAlign)
    , m_vAlign(vAlign)
    , m_shadow(shadow)
{
}

TextGizmo::~TextGizmo() = default;

void TextGizmo::SetText(const std::string& text)
{
    m_text = text;
}

void TextGizmo::SetDisplayScale(float scale)
{
    // A scale outside the range is ignored, not clamped: 10 leaves the old scale in place, and so
    // does NaN, which fails both comparisons.
    if (scale >= 0.25f && scale <= 8.0f)
        m_scale = scale;
}

void TextGizmo::SetPointSize(double points)
{
    m_pointSize = points > 0.0 ? points : 0.0;
}

void TextGizmo::SetDock(int dock)
{
    m_dock = dock;
}

void TextGizmo::OnGeomChanged() {}

bool TextGizmo::IsGUI() const
{
    return true;
}

QFont TextGizmo::font() const
{
    QFont font;
    // A point size wins when set; otherwise scale 1.5 gives an 18-pixel font.
    if (m_pointSize > 0.0)
        font.setPointSizeF(m_pointSize * m_scale);
    else
        font.setPixelSize(qRound(12 * m_scale));
    return font;
}

QRect TextGizmo::bounds(int width, int height) const
{
    const QFontMetrics metrics(font());
    // Two pixels are added before scaling: margin 3 at scale 2 gives 10 on each side.
    const int margin = qRound((m_margin + 2) * m_scale);
    const int lineHeight = metrics.height() + 2 * margin;
    const int textWidth = metrics.horizontalAdvance(QString::fromStdString(m_text)) + 2 * margin;
    const bool left = m_dock & kTextGizmoLeft, right = m_dock & kTextGizmoRight;
    const bool top = m_dock & kTextGizmoTop, bottom = m_dock & kTextGizmoBottom;
    const int y = bottom ? height - lineHeight : 0;
    // One edge alone: a strip along it.
    if ((top || bottom) && !left && !right)
        return QRect(0, y, width, lineHeight);
    if ((left || right) && !top && !bottom)
        return QRect(left ? 0 : width - textWidth, 0, textWidth, height);
    // Tested after the strips, which keep their full box and background even without text.
    if (m_text.empty())
        return QRect();
    if (m_dock == 0) {
        const Vec3f& at = Position();
        return QRect(qRound(at[0]), qRound(at[1]), textWidth, lineHeight);
    }
    // Dock 10 in an 800 by 600 overlay with a 100 by 20 box gives x = 700, y = 580.
    return QRect(right ? width - textWidth : 0, y, textWidth, lineHeight);
}

void TextGizmo::paint(QPainter& painter, int width, int height) const
{
    const QRect area = bounds(width, height);
    if (area.isEmpty())
        return;
    painter.save();
    const bool strip = area.width() == width || area.height() == height;
    if (strip)
        painter.fillRect(area, QColor(38, 42, 48, 230));
    const int margin = qRound((m_margin + 2) * m_scale);
    const QRect inner = area.adjusted(margin, 0, -margin, 0);
    int flags = Qt::TextSingleLine;
    flags |= m_hAlign == HRight ? Qt::AlignRight : m_hAlign == HCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    // Docked, the line box fits the text: the vertical alignment only moves
    // a free text.
    if (m_dock != 0)
        flags |= Qt::AlignVCenter;
    else
        flags |= m_vAlign == VTop ? Qt::AlignTop : m_vAlign == VMiddle ? Qt::AlignVCenter : Qt::AlignBottom;
    painter.setFont(font());
    const QString text = QString::fromStdString(m_text);
    // The shadow is the same text drawn one pixel right and down; it goes first so that the main
    // text covers it.
    if (m_shadow) {
        painter.setPen(QColor(0, 0, 0, 200));
        painter.drawText(inner.translated(1, 1), flags, text);
    }
    painter.setPen(QColor(220, 224, 228));
    painter.drawText(inner, flags, text);
    painter.restore();
}

} // namespace kvon
