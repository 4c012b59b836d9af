#pragma once

// The cut and fill legend of a cross-section: two rows of a colour swatch,
// a caption ending at the canvas's centre and a value 14 pixels beyond it.

#include <QColor>

#include <qwt_plot_curve.h>
#include <qwt_text.h>

namespace kvon {

struct CutFillAreaLabelData {
    QwtText cutLabel;
    QwtText cutValue;
    QColor cutColor;
    QwtText fillLabel;
    QwtText fillValue;
    QColor fillColor;
    int top = 0; // first row, canvas pixels
};

class CrossSectionCutFillAreaLabel : public QwtPlotCurve {
public:
    explicit CrossSectionCutFillAreaLabel(CutFillAreaLabelData data);
    ~CrossSectionCutFillAreaLabel() override;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    CutFillAreaLabelData m_data;
};

} // namespace kvon
