#pragma once

// What a graph draws on: the named items of one Qwt plot (lines, points
// and labels in graph coordinates) and the plot's visible range. The graph
// widget makes one per graph and initialises it with its plot; the widget's
// zoom and pan and the profile-view handlers all go through it. As a canvas
// it takes graph coordinates for world ones (x along, y up: a profile's
// station and elevation) and answers plot-area pixels; it has no terrain,
// overlays or labels API of the 3-D view. Initialised, it holds a text
// renderer with the in-canvas text styles. Main thread only.

#include <Oriv_Visualization/ICanvas.h>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QwtPlot;
class QwtPlotCurve;
class QwtPlotItem;
class QwtPlotMarker;
class QWidget;

namespace kvon {

class GraphCanvas : public ICanvas {
public:
    // What a mouse event on the plot is, in graph coordinates.
    struct MouseInput {
        enum Kind { Press, Move, Release };
        Kind kind = Press;
        QPointF point;
        // Pixels per graph unit on each axis, to measure pick tolerances.
        QPointF pixelsPerUnit;
        Qt::MouseButton button = Qt::NoButton;
        Qt::MouseButtons buttons = Qt::NoButton;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    // Answers true when it took the event (the widget then does not pan).
    using InputHook = std::function<bool(const MouseInput&)>;

    GraphCanvas();
    ~GraphCanvas() override;
    GraphCanvas(const GraphCanvas&) = delete;
    GraphCanvas& operator=(const GraphCanvas&) = delete;

    // Takes a text renderer reading "incanvas-styles-default.json" from
    // `resourcePath` (empty: no folder; the canvas initialises whether or
    // not the styles load), then attaches the plot (not owned) and sizes
    // it; false without a plot.
    virtual bool initialize(QwtPlot* plot, int width, int height, const std::wstring& resourcePath = std::wstring());

    // ICanvas: the plot area's size; while paused nothing is drawn again
    // until rendering resumes; a graph holds no terrain overlays.
    int width() const override;
    int height() const override;
    void pauseRendering() override { m_paused = true; }
    void resumeRendering() override;
    bool renderingPaused() const override { return m_paused; }
    void addTerrainOverlay(const ClassFeatureID&) override {}
    void removeTerrainOverlay(const ClassFeatureID&) override {}
    std::vector<ClassFeatureID> terrainOverlays() const override { return {}; }
    bool containsOverlay(const ClassFeatureID&) const override { return false; }
    void setTerrainOverlayOpacity(const ClassFeatureID&, float) override {}
    void setTerrainOverlayVisible(const ClassFeatureID&, bool) override {}
    // A graph point (x, y; z unused) to its plot-area pixel, z 0; behind
    // the eye (z -1) without a plot.
    Vec<3, double> world2Screen(const Vec<3, double>& point) const override;
    std::shared_ptr<TextRenderer> getTextRenderer() const override { return m_textRenderer; }
    void setTextRenderer(std::shared_ptr<TextRenderer> renderer) override { m_textRenderer = std::move(renderer); }
    bool isInitialized() const { return m_plot != nullptr; }
    QwtPlot* plot() const { return m_plot; }
    // The plot's drawing area, which mouse positions refer to.
    QWidget* plotArea() const;

    // Replaces (or adds) the line of that name; an invalid colour keeps the
    // plot's default pen.
    void setCurve(const QString& name, const QVector<QPointF>& points, const QColor& colour = QColor());
    QVector<QPointF> curvePoints(const QString& name) const;
    QColor curveColour(const QString& name) const;
    // The pen width of a line (pixels): wider while hovered or selected.
    void setCurveWidth(const QString& name, double width);
    double curveWidth(const QString& name) const;
    // Pixels from the graph point to the nearest segment of a line (infinity
    // without the line or a visible sample); `nearest` gets the graph point
    // there.
    double curveDistancePixels(const QString& name, const QPointF& point, QPointF* nearest = nullptr) const;
    QStringList curveNames() const;
    bool removeCurve(const QString& name);
    // A road's vertical profile: station (distance along the line in plan)
    // against elevation, one point per vertex.
    void setProfile(const QString& name, const QVector<QPointF>& planXY, const QVector<double>& elevations);

    // A point of that name drawn as a filled square, or (with a text) a
    // label centred above the point (or below it); replaced when the name
    // exists.
    void setPoint(const QString& name, const QPointF& at, const QColor& colour);
    void setLabel(const QString& name, const QPointF& at, const QString& text, bool below = false);
    bool removeMarker(const QString& name);
    QStringList markerNames() const;
    bool markerPosition(const QString& name, QPointF& at) const;
    QString markerText(const QString& name) const;
    // Where a label's text stands, in plot-area pixels; null without it.
    QRectF labelRect(const QString& name) const;
    void setItemVisible(const QString& name, bool visible);
    bool isItemVisible(const QString& name) const;
    // The visible marker (within `pixels` of its point) or else line (within
    // `pixels`) nearest to the plot-area pixel; false when none is near.
    // `at` gets the item's graph point there.
    bool pick(const QPointF& pixel, double pixels, QString& name, QPointF& at) const;

    // Every line and marker goes.
    void clear();
    // Bounds of every line and marker; null without any.
    QRectF bounds() const;

    // The axes to the box; an empty box means the bounds of everything.
    void zoomToBox(const QRectF& box);
    QRectF visibleBox() const;
    // Scales the visible box about its centre (0.8 zooms in).
    void scaleBy(double factor);
    void panBy(double dx, double dy);

    // Plot-area pixels to graph coordinates and back.
    QPointF toGraph(const QPointF& pixel) const;
    QPointF toPixel(const QPointF& point) const;

    // Mouse input on the plot reaches the hooks (higher priority first,
    // then in the order added) until one takes it. One hook per owner; an
    // owner removes its own.
    void addInputHook(const void* owner, InputHook hook, int priority = 0);
    void removeInputHook(const void* owner);
    bool offerMouse(MouseInput input);

private:
    QwtPlotItem* item(int rtti, const QString& name) const;
    QStringList itemNames(int rtti) const;
    bool removeItem(int rtti, const QString& name);
    QwtPlotCurve* curve(const QString& name) const;
    QwtPlotMarker* marker(const QString& name) const;
    QwtPlotMarker* makeMarker(const QString& name);
    void replot();
    bool hasItems() const;

    QwtPlot* m_plot = nullptr;
    std::shared_ptr<TextRenderer> m_textRenderer;
    bool m_paused = false;
    struct Hook {
        const void* owner;
        InputHook call;
        int priority;
    };
    std::vector<Hook> m_hooks;
};

namespace GraphFramework {
using kvon::GraphCanvas;
}

} // namespace kvon
