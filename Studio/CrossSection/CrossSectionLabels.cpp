#include "CrossSectionLabels.h"

#include <Oriv_GraphPlot/GraphPlot.h>

#include <QLineF>
#include <QPainter>

#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

namespace kvon {

CrossSectionLabels::CrossSectionLabels(const QVector<LabelData>& labels) : QwtPlotCurve(QString()), m_labels(labels)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
}

CrossSectionLabels::~CrossSectionLabels() = default;

void CrossSectionLabels::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    auto* graph = dynamic_cast<GraphPlot*>(plot());
    auto* canvas = graph ? qobject_cast<QwtPlotCanvas*>(graph->canvas()) : nullptr;
    if (m_labels.isEmpty() || !canvas)
        return;
    QBrush background = canvas->palette().brush(canvas->backgroundRole());
    QColor fill = background.color();
    fill.setAlpha(180);
    background.setColor(fill);

    painter->save();
    for (const LabelData& label : m_labels) {
        painter->translate(xMap.transform(0.5 * label.start.x() + 0.5 * label.end.x()),
                           yMap.transform(0.5 * label.start.y() + 0.5 * label.end.y()));
        const QLineF segment(QPointF(xMap.transform(label.start.x()), yMap.transform(label.start.y())),
                             QPointF(xMap.transform(label.end.x()), yMap.transform(label.end.y())));
        painter->rotate(-segment.angle());
        const QSizeF size = label.text.textSize(label.text.font());
        const double w = size.width();
        const double h = size.height();
        if (segment.length() > w + h) {
            QRectF box(-(w + 2) / 2, -0.625 * h, w + 2, 1.25 * h);
            if (label.alignment & Qt::AlignTop)
                box.translate(0, 0.625 * h);
            else if (label.alignment & Qt::AlignBottom)
                box.translate(0, -0.625 * h);
            if (label.alignment & Qt::AlignLeft)
                box.translate(-(w + 2) / 2, 0);
            else if (label.alignment & Qt::AlignRight)
                box.translate((w + 2) / 2, 0);
            QRectF back(0, 0, box.width(), 1.1 * h);
            back.moveCenter(box.center());
            painter->setPen(Qt::NoPen);
            painter->setBrush(background);
            painter->drawRoundedRect(back, 2, 2, Qt::AbsoluteSize);
            painter->setPen(label.text.color());
            painter->setFont(label.text.font());
            painter->drawText(box, Qt::AlignCenter, label.text.text());
        }
        painter->resetTransform();
    }
    painter->restore();
}

} // namespace kvon
