#include "CrossSectionCutFillAreaLabel.h"

#include <Oriv_GraphPlot/GraphPlot.h>

#include <QPainter>

#include <qwt_plot_canvas.h>

#include <algorithm>

namespace kvon {

CrossSectionCutFillAreaLabel::CrossSectionCutFillAreaLabel(CutFillAreaLabelData data)
    : QwtPlotCurve(QString()), m_data(std::move(data))
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
}

CrossSectionCutFillAreaLabel::~CrossSectionCutFillAreaLabel() = default;

void CrossSectionCutFillAreaLabel::draw(QPainter* painter, const QwtScaleMap&, const QwtScaleMap&,
                                        const QRectF& canvasRect) const
{
    auto* graph = dynamic_cast<GraphPlot*>(plot());
    if (!graph || !qobject_cast<QwtPlotCanvas*>(graph->canvas()))
        return;
    auto sizeOf = [](const QwtText& text) { return text.textSize(text.font()); };
    const double rowHeight = std::max(sizeOf(m_data.cutLabel).height(), sizeOf(m_data.fillLabel).height());
    const double captionWidth = std::max(sizeOf(m_data.cutLabel).width(), sizeOf(m_data.fillLabel).width());
    const double valueWidth = std::max(sizeOf(m_data.cutValue).width(), sizeOf(m_data.fillValue).width());

    QRectF swatch(0, m_data.top, 1.5 * rowHeight, rowHeight);
    QRectF caption(0, m_data.top, captionWidth, rowHeight);
    QRectF value(0, m_data.top, valueWidth, rowHeight);
    caption.moveRight(canvasRect.center().x());
    swatch.moveRight(caption.left());
    value.moveLeft(caption.right() + 14);
    swatch.setWidth(swatch.height());

    painter->save();
    auto drawRow = [&](const QColor& colour, const QwtText& label, const QwtText& number) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(colour, Qt::SolidPattern));
        painter->drawRect(swatch);
        painter->setPen(label.color());
        painter->setBrush(Qt::NoBrush);
        painter->setFont(label.font());
        painter->drawText(caption, Qt::AlignRight | Qt::AlignVCenter, label.text());
        painter->setPen(number.color());
        painter->setFont(number.font());
        painter->drawText(value, Qt::AlignRight | Qt::AlignVCenter, number.text());
    };
    drawRow(m_data.cutColor, m_data.cutLabel, m_data.cutValue);
    swatch.moveTop(swatch.bottom() + 0.25 * rowHeight);
    caption.moveTop(swatch.top());
    value.moveTop(swatch.top());
    drawRow(m_data.fillColor, m_data.fillLabel, m_data.fillValue);
    painter->restore();
}

} // namespace kvon
