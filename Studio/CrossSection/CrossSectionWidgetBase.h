#pragma once

// The base of every 2-D cross-section plot: one GraphPlot set up the same
// way for all of them, the display settings a subclass adjusts, drawing of
// lines, shapes and markers, and re-labelling when the display units change.
// What is drawn is the subclass's.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <QColor>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QVector>
#include <QWidget>

#include <qwt_plot_item.h>
#include <qwt_symbol.h>

namespace kvon {

class GraphPlot;

class CrossSectionWidgetBase : public QWidget {
    Q_OBJECT
    // No Qt properties here: a subclass publishes the pairs below as its
    // own, for its style sheets.

public:
    explicit CrossSectionWidgetBase(QWidget* parent = nullptr);
    ~CrossSectionWidgetBase() override;

    QSize sizeHint() const override { return QSize(480, 320); }
    QSize minimumSizeHint() const override { return QSize(240, 160); }

    // Rebuilds the section's plot; with true, zooms to its extents.
    virtual void updateCrossSectionView(bool zoomToExtents) = 0;
    virtual void setDisplayConfig(const int& index, bool refresh);
    virtual void setStationIncrementMeters(const double& increment) = 0;
    virtual void setStationIncrementFeet(const double& increment) = 0;

    double getAspectRatio() const { return m_aspectRatio; }
    // Rebuilds with the new ratio, keeping the view, once there is a plot.
    void setAspectRatio(double ratio);

    // Setters only store: the plot sees them at the next initCommonPlot,
    // the subclass when it builds its dimensions.
    bool showDimensions() const { return m_showDimensions; }
    void setShowDimensions(const bool& show) { m_showDimensions = show; }
    QColor dimensionLineColor() const { return m_dimensionLineColor; }
    void setDimensionLineColor(const QColor& colour) { m_dimensionLineColor = colour; }
    QColor dimensionExtLineColor() const { return m_dimensionExtLineColor; }
    void setDimensionExtLineColor(const QColor& colour) { m_dimensionExtLineColor = colour; }
    QColor dimensionLabelColor() const { return m_dimensionLabelColor; }
    void setDimensionLabelColor(const QColor& colour) { m_dimensionLabelColor = colour; }
    int dimensionLabelSize() const { return m_dimensionLabelSize; }
    void setDimensionLabelSize(const int& points) { m_dimensionLabelSize = points; }
    int dimensionTopMargin() const { return m_dimensionTopMargin; }
    void setDimensionTopMargin(const int& pixels) { m_dimensionTopMargin = pixels; }
    QString displayConfigTag() const { return m_displayConfigTag; }
    void setDisplayConfigTag(const QString& tag) { m_displayConfigTag = tag; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& colour) { m_backgroundColor = colour; }
    QColor toolbarBorderColor() const { return m_toolbarBorderColor; }
    void setToolbarBorderColor(const QColor& colour) { m_toolbarBorderColor = colour; }
    QColor gridLineColor() const { return m_gridLineColor; }
    void setGridLineColor(const QColor& colour) { m_gridLineColor = colour; }
    QColor gridLabelColor() const { return m_gridLabelColor; }
    void setGridLabelColor(const QColor& colour) { m_gridLabelColor = colour; }
    int gridLabelSize() const { return m_gridLabelSize; }
    void setGridLabelSize(const int& points) { m_gridLabelSize = points; }
    double stationIncrementMeters() const { return m_stationIncrementMeters; }
    double stationIncrementFeet() const { return m_stationIncrementFeet; }

    void zoomExtents() const;
    GraphPlot* graphPlot() const { return plot; }

protected:
    void resizeEvent(QResizeEvent* event) override = 0;
    // Creates the plot (by initCommonPlot) with the subclass's controls.
    virtual void initPlot() = 0;
    virtual void onStationIncrementChanged(double incrementInMeters) = 0;

    GraphPlot* initCommonPlot();
    void clearCrossSectionView();
    void drawPolyLines(QwtPlotItem::RenderHint hint, bool on, const QPen& pen, const QVector<QPointF>& points,
                       double z);
    void drawSegments(const QVector<QPointF>& points, QPen pen, double z);
    void drawShape(const QPolygonF& polygon, QPen pen, QBrush brush, double z);
    void drawPlotMarker(const QPen& pen, const QBrush& brush, QwtSymbol::Style style, int width, int height,
                        Vec<2, double>& position);
    // The increment of the display unit of stationing, in metres.
    double getIncrementInMeters() const;
    void onZoomToExtents();
    // The window between the corners (x1, y1) and (x2, y2).
    void onZoomToWindow(double x1, double y1, double x2, double y2);

    GraphPlot* plot = nullptr;
    Unit stationUnit = UOM_Meter;
    int displayConfig = 0;
    // Written by the subclass's setters.
    double m_stationIncrementMeters = 10.0;
    double m_stationIncrementFeet = 25.0;

protected Q_SLOTS:
    void onUserUnitChanged(kvon::UnitType unitType);

private:
    double m_aspectRatio = 2.0;
    bool m_showDimensions = true;
    QColor m_dimensionLineColor{"#000000"};
    QColor m_dimensionExtLineColor{"#000000"};
    QColor m_dimensionLabelColor{"#000000"};
    int m_dimensionLabelSize = 7;
    int m_dimensionTopMargin = 30;
    QString m_displayConfigTag;
    QColor m_backgroundColor{"#D6D6D6"};
    QColor m_toolbarBorderColor{"#000000"};
    QColor m_gridLineColor{"#000000"};
    QColor m_gridLabelColor{"#000000"};
    int m_gridLabelSize = 7;
};

} // namespace kvon
