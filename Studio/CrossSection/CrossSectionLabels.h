#pragma once

// Texts set along segments of a cross-section (slopes, for example), turned
// parallel to each segment on a translucent rounded background.

#include <QPointF>
#include <QVector>

#include <qwt_plot_curve.h>
#include <qwt_text.h>

namespace kvon {

struct LabelData {
    QwtText text;
    QPointF start; // plot coordinates
    QPointF end;
    // Qt::AlignTop / AlignBottom: which side of the segment; AlignLeft /
    // AlignRight: which half along it; otherwise centred.
    int alignment = 0;
};

class CrossSectionLabels : public QwtPlotCurve {
public:
    explicit CrossSectionLabels(const QVector<LabelData>& labels);
    ~CrossSectionLabels() override;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    QVector<LabelData> m_labels;
};

} // namespace kvon
