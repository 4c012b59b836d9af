#pragma once

// The PVIs of the road profile view: a triangle each, the tangents of
// their vertical curves, and the rule by which dragged PVIs move (end PVIs
// on the alignment's ends move only up and down; PVIs near an end snap to it).

#include <Oriv_GraphPlot/GraphPlotSymbols.h>
#include <Oriv_ModelCore/VerticalCurveProperties.h>

#include <vector>

namespace kvon {

class RoadProfilePviSymbols : public GraphPlotSymbols {
public:
    RoadProfilePviSymbols();
    ~RoadProfilePviSymbols() override;

    // One curve per PVI in profile order; the samples become their PVIs.
    void setPvis(std::vector<ModelCore::VerticalCurveProperties> curves, double startStation, double endStation);
    const std::vector<ModelCore::VerticalCurveProperties>& curves() const { return m_curves; }

    bool moveSymbols(int index, const QPointF& pointer, QVector<std::pair<int, QPointF>>& moved) override;

protected:
    void drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                     const QRectF& canvasRect, int from, int to) const override;
    virtual void drawCurveTangents(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                   const QRectF& canvasRect, ModelCore::VerticalCurveProperties curve) const;
    virtual void drawEndStationMarker(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                      const QRectF& canvasRect, const QPointF& point) const;

private:
    bool firstOnStart() const;
    bool lastOnEnd() const;

    std::vector<ModelCore::VerticalCurveProperties> m_curves;
    double m_startStation = 0.0;
    double m_endStation = 0.0;
};

} // namespace kvon
