#pragma once

// Where other roads cross the alignment: a circle with a line 90 pixels up.

#include <Oriv_GraphPlot/GraphPlotSymbols.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <QPointF>

#include <vector>

namespace kvon {

struct ProfileCrossing {
    ClassFeatureID feature;
    QPointF point; // station, elevation in metres
};

class RoadProfileCrossingSymbols : public GraphPlotSymbols {
public:
    // Crossings of roads (class 205) are drawn magenta.
    explicit RoadProfileCrossingSymbols(int featureClass);
    ~RoadProfileCrossingSymbols() override;

    void setCrossings(std::vector<ProfileCrossing> crossings);
    const std::vector<ProfileCrossing>& crossings() const { return m_crossings; }
    int featureClass() const { return m_featureClass; }

protected:
    void drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                     const QRectF& canvasRect, int from, int to) const override;
    virtual void drawCrossingLine(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                  const QRectF& canvasRect, ProfileCrossing crossing) const;

private:
    int m_featureClass;
    std::vector<ProfileCrossing> m_crossings;
};

} // namespace kvon
