#pragma once

// The drawing surface of a graph panel: a Qwt plot. Its canvas (the plot
// with its items) is attached by initializeCanvas; the keys "+", "-" and
// the arrows zoom and pan, the wheel zooms, a left or middle drag pans
// unless an input hook of the canvas takes the press.

#include <Framework/Graphs/GraphCanvas.h>

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>

class QwtPlot;

namespace kvon::GraphFramework {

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
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool offerToCanvas(GraphCanvas::MouseInput::Kind kind, QMouseEvent* event);

    QwtPlot* m_plot = nullptr;
    std::unique_ptr<GraphCanvas> m_canvas;
    QPointF m_lastPosition;
    // The press went to a hook: its drag and release do too.
    bool m_hookTookPress = false;
};

} // namespace kvon::GraphFramework
