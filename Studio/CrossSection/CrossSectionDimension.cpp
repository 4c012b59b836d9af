#include "CrossSectionDimension.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

namespace kvon {

CrossSectionDimension::CrossSectionDimension(const DimensionData& data)
    : m_text(data.text), m_start(data.start), m_end(data.end), m_lineColor(data.lineColor),
      m_extLineColor(data.extLineColor), m_offset(data.offset), m_placement(data.placement)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    m_text.setRenderFlags(Qt::AlignHCenter);
}

CrossSectionDimension::~CrossSectionDimension() = default;

void CrossSectionDimension::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                 const QRectF& canvasRect) const
{
    auto* canvas = plot() ? qobject_cast<QwtPlotCanvas*>(plot()->canvas()) : nullptr;
    if (!canvas)
        return;
    const QPointF p1(xMap.transform(m_start.x()), yMap.transform(m_start.y()));
    const QPointF p2(xMap.transform(m_end.x()), yMap.transform(m_end.y()));
    const bool horizontal = m_placement == 0 || m_placement == 1;
    double at = 0;
    switch (m_placement) {
    case 0: at = canvasRect.top() + m_offset; break;
    case 1: at = canvasRect.bottom() - m_offset; break;
    case 2: at = canvasRect.left() + m_offset; break;
    default: at = canvasRect.right() - m_offset; break;
    }
    const double c = int(at);
    const QPointF q1 = horizontal ? QPointF(p1.x(), c) : QPointF(c, p1.y());
    const QPointF q2 = horizontal ? QPointF(p2.x(), c) : QPointF(c, p2.y());
    const QPointF middle =
        horizontal ? QPointF(0.5 * p1.x() + 0.5 * p2.x(), c) : QPointF(c, 0.5 * p1.y() + 0.5 * p2.y());

    const int s = m_text.font().pointSize() / 2;
    const QPointF shift = m_placement == 0   ? QPointF(0, -s)
                          : m_placement == 1 ? QPointF(0, s)
                          : m_placement == 2 ? QPointF(-s, 0)
                                             : QPointF(s, 0);
    const QLineF e1 = QLineF(p1, q1).translated(shift);
    const QLineF e2 = QLineF(p2, q2).translated(shift);
    const QLineF d(q1, q2);

    const double h = QFontMetricsF(QFont()).height();
    if (e1.length() <= 3 * h || e2.length() <= 3 * h)
        return;
    bool edgeSide = false;
    switch (m_placement) {
    case 0: edgeSide = p1.y() >= q1.y() && p2.y() >= q2.y(); break;
    case 1: edgeSide = p1.y() <= q1.y() && p2.y() <= q2.y(); break;
    case 2: edgeSide = p1.x() >= q1.x() && p2.x() >= q2.x(); break;
    default: edgeSide = p1.x() <= q1.x() && p2.x() <= q2.x(); break;
    }
    if (!edgeSide)
        return;

    painter->save();
    painter->setPen(QPen(m_extLineColor, 1));
    painter->drawLine(e1);
    painter->drawLine(e2);
    painter->setPen(QPen(m_lineColor, 1));
    painter->drawLine(d);
    const QSizeF size = m_text.textSize(m_text.font());
    if (d.length() > size.width() + size.height()) {
        painter->setFont(m_text.font());
        QRectF box(QPointF(), size);
        box.moveCenter(middle);
        QBrush background = canvas->palette().brush(canvas->backgroundRole());
        QColor fill = background.color();
        fill.setAlpha(255);
        background.setColor(fill);
        painter->setPen(Qt::NoPen);
        painter->setBrush(background);
        painter->drawRoundedRect(box, 2, 2, Qt::AbsoluteSize);
        painter->setPen(m_text.color());
        m_text.draw(painter, box);
    }
    painter->restore();
}

} // namespace kvon
