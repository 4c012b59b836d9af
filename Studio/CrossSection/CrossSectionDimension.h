#pragma once

// One dimension on a cross-section: extension lines from the measured
// points to a dimension line kept at a distance from a canvas edge, and the
// measured text on an opaque rounded background.

#include <QColor>
#include <QPointF>

#include <qwt_plot_textlabel.h>
#include <qwt_text.h>

namespace kvon {

struct DimensionData {
    QwtText text;
    QPointF start; // plot coordinates
    QPointF end;
    QColor lineColor;
    QColor extLineColor;
    int offset = 0;    // pixels from the edge
    int placement = 0; // 0 top, 1 bottom, 2 left, 3 right
};

class CrossSectionDimension : public QwtPlotTextLabel {
public:
    explicit CrossSectionDimension(const DimensionData& data);
    ~CrossSectionDimension() override;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    QwtText m_text;
    QPointF m_start;
    QPointF m_end;
    QColor m_lineColor;
    QColor m_extLineColor;
    int m_offset;
    int m_placement;
};

} // namespace kvon
