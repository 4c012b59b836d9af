#include "ColorTablePreview.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvon {

ColorTablePreview::ColorTablePreview(QWidget* parent, const std::vector<Color>& colors)
    : QWidget(parent), m_colors(colors)
{
}

ColorTablePreview::~ColorTablePreview() = default;

void ColorTablePreview::setColors(const std::vector<Color>& colors, uint16_t transparency)
{
    m_colors = colors;
    m_transparency = transparency;
    update();
}

void ColorTablePreview::setColor(const Color& color, uint16_t transparency)
{
    setColors({color}, transparency);
}

void ColorTablePreview::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    drawPreview(&painter, QRect(0, 0, width(), height()));
}

void ColorTablePreview::drawPreview(QPainter* painter, const QRect& rect) const
{
    painter->save();
    const double w = rect.width();
    const double h = rect.height();
    const int n = int(m_colors.size());
    int cells = std::max(n, 1);
    double cellWidth = w / cells;
    // Narrow cells: one per pixel column, sampling the list evenly.
    if (cellWidth < 5.0) {
        cellWidth = 1.0;
        cells = int(w);
    }
    painter->translate(rect.topLeft());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setPen(Qt::NoPen);

    const bool seeThrough = m_transparency != 0 || m_colors.empty()
                            || std::any_of(m_colors.begin(), m_colors.end(), [](const Color& c) { return c.a < 255; });
    if (seeThrough) {
        painter->fillRect(QRect(0, 0, int(w), int(h)), QColor(255, 255, 255));
        const QColor grey(150, 150, 150);
        int row = 0;
        for (int y = 0; y <= h; y += 5, ++row)
            for (int x = (row % 2) ? 5 : 0; x <= w; x += 10) {
                const int sw = std::min(5, int(w) - x);
                const int sh = std::min(5, int(h) - y);
                if (sw > 0 && sh > 0)
                    painter->fillRect(QRect(x, y, sw, sh), grey);
            }
    }
    if (!m_colors.empty() && w > 0) {
        const double step = cells == n ? 1.0 : (cells > 1 ? double(n - 1) / double(cells - 1) : 0.0);
        double position = 0.0;
        for (int i = 0; i < cells; ++i) {
            const size_t index = std::min(size_t(std::floor(i * step + 0.5)), m_colors.size() - 1);
            const Color& c = m_colors[index];
            int alpha = c.a;
            if (m_transparency != 0)
                alpha = int(float(100 - std::min<int>(m_transparency, 100)) * float(alpha) * 0.01f);
            const int left = int(std::floor(position + 0.5));
            position += cellWidth;
            const int cw = int(std::floor(position - left + 0.5));
            painter->fillRect(QRect(left, 0, cw, int(h)), QColor(c.r, c.g, c.b, alpha));
            if (position >= w)
                break;
        }
    }
    painter->restore();
}

} // namespace kvon
