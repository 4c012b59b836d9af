#pragma once

// The drawing surface of a graph panel: a Qwt plot. Its canvas (the plot
// with its curves) is attached by initializeCanvas; the keys "+", "-" and
// the arrows zoom and pan, the wheel zooms, a left or middle drag pans.

#include <QPointF>
#include <QRectF>
#include <QVector>
#include <QWidget>

#include <memory>

class QwtPlot;
class QwtPlotCurve;

namespace kvon::GraphFramework {

// What graphs draw on: named curves of one plot.
class GraphCanvas {
public:
    explicit GraphCanvas(QwtPlot* plot);
    ~GraphCanvas();
    GraphCanvas(const GraphCanvas&) = delete;
    GraphCanvas& operator=(const GraphCanvas&) = delete;

    // Replaces (or adds) the curve of that name.
    void setCurve(const QString& name, const QVector<QPointF>& points);
    QVector<QPointF> curvePoints(const QString& name) const;
    QStringList curveNames() const;
    // A road's vertical profile: station (distance along the line in plan)
    // against elevation, one point per vertex.
    void setProfile(const QString& name, const QVector<QPointF>& planXY, const QVector<double>& elevations);
    void clear();
    // Bounds of every curve; null without points.
    QRectF bounds() const;
    QwtPlot* plot() const { return m_plot; }

private:
    QwtPlotCurve* curve(const QString& name) const;

    QwtPlot* m_plot;
};

class GraphWidget : public QWidget {
    Q_OBJECT
public:
    explicit GraphWidget(QWidget* parent = nullptr);
    ~GraphWidget() override;

    void initializeCanvas();
    GraphCanvas* canvas() const { return m_canvas.get(); }
    // The plot's axes to the box; an empty box means every curve.
    void zoomToBox(const QRectF& box);
    QRectF visibleBox() const;
    void clearScene();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void scaleBy(double factor);
    void panBy(double dx, double dy);

    QwtPlot* m_plot = nullptr;
    std::unique_ptr<GraphCanvas> m_canvas;
    QPointF m_lastPosition;
};

} // namespace kvon::GraphFramework
