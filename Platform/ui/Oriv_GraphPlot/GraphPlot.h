#pragma once

// A plot of a road's profile or cross-section over Qwt: station (or offset)
// along the bottom, elevation up the side, both in metres and labelled in
// the user's units. It keeps a vertical exaggeration, zooms with the wheel,
// pans with a drag on empty canvas, and lets the user hover, select and drag
// the symbols of its GraphPlotSymbols items. Items are attached and detached,
// never deleted, by it. Main thread only.

#include "GraphPlotSymbols.h"

#include <Oriv_Platform/Units/UnitTypes.h>

#include <QList>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <qwt_plot.h>

#include <utility>

class QwtPlotGrid;
class QwtPlotItem;

namespace kvon {

class GraphPlotCurve;
class GraphPlotScaleDraw;

// The symbols moved by one drag step: index and new point.
using GraphPlotMoves = QVector<std::pair<int, QPointF>>;

class GraphPlot : public QwtPlot {
    Q_OBJECT

public:
    explicit GraphPlot(QWidget* parent = nullptr);
    ~GraphPlot() override;

    // Frame lines along the canvas (black, 2 px).
    void setDrawSideBorder();
    void setDrawBottomBorder();
    // The frame lines in that pen from now on.
    void setDrawBottomBorder(const QPen& pen);
    void setGridLineStyle(const QPen& major, const QPen& minor);
    void setGridLabelColor(const QColor& colour);
    void setGridLabelSize(int points);
    void showGridLines(bool show);
    void showMinorGridLines(bool show);
    // Bottom labels as stations ("1+20.00") or plain numbers.
    void setGridXStationLabel(bool stations);
    void setWindowMargins(int left, int right, int top, int bottom);

    // True when the call attached (detached) the item; repeats are harmless
    // and answer false. Nothing is deleted.
    bool addCurve(GraphPlotCurve* curve);
    bool removeCurve(GraphPlotCurve* curve);
    bool addSymbols(GraphPlotSymbols* symbols);
    bool removeSymbols(GraphPlotSymbols* symbols);
    bool addQwtPlotItem(QwtPlotItem* item);
    bool removeQwtPlotItem(QwtPlotItem* item);
    QList<GraphPlotCurve*> getCurves() const { return m_curves; }
    QList<QwtPlotItem*> getQwtPlotItems() const { return m_items; }

    // The items' extents in view. By default the stations drawn fill the
    // width and the elevations follow the exaggeration about their middle
    // (a tall picture is cut); `whole` widens the stations instead, so that
    // every item shows.
    void zoomExtents(bool whole = false);
    // The window between two corners; with keepAspect the vertical range is
    // widened or narrowed about its centre to the exaggeration.
    void zoomWindow(double x1, double y1, double x2, double y2, bool keepAspect = true);
    void zoomWindow(const QPointF& corner1, const QPointF& corner2, bool keepAspect = true);
    bool getZoomWindow(QPointF& lowerLeft, QPointF& upperRight) const;
    // The bounds of what is drawn; false when nothing is.
    bool getExtents(QPointF& lowerLeft, QPointF& upperRight) const;
    void panToPoint(const QPointF& centre);
    // Vertical exaggeration: a metre up is drawn `ratio` times as long as a
    // metre along. Ratios outside (0, 100] are refused (false). The window
    // is fitted to it at once, keeping its stations: with `wanted` the
    // window last asked for, else the one in view.
    bool setAspectRatio(double ratio, bool wanted = true);
    double getAspectRatio() const { return m_aspectRatio; }
    // No dragging of symbols while read-only.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void onUserUnitChanged(UnitType type);

    // The symbol under a canvas pixel, over every attached symbols item.
    bool getSymbolAtScreenPoint(const QPoint& pixel, QPointF& plotPoint, int& index, GraphPlotSymbols*& item) const;
    // The selectable curve whose drawn line passes within a few pixels.
    bool getCurveAtScreenPoint(const QPoint& pixel, QPointF& plotPoint, GraphPlotCurve*& curve) const;
    bool selectSymbol(GraphPlotSymbols* item, int index);
    void clearSelectedSymbols();

Q_SIGNALS:
    // Types named in full: connections and spies look them up by name.
    void viewChanged(double firstStation, double lastStation);
    void symbolHovered(kvon::GraphPlotSymbols* item);
    void symbolUnhovered(kvon::GraphPlotSymbols* item);
    void symbolSelectionChanged(kvon::GraphPlotSymbols* item);
    void symbolsMoved(kvon::GraphPlotSymbols* item, kvon::GraphPlotMoves moved);
    void symbolMoveStart(kvon::GraphPlotSymbols* item);
    void symbolMoveCommit(kvon::GraphPlotSymbols* item);
    void symbolMoveAbort(kvon::GraphPlotSymbols* item);
    void contextMenuRequested(const QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Drag;
    class Border;

    bool attach(QwtPlotItem* item);
    bool detach(QwtPlotItem* item);
    // How a window meets the exaggeration: not at all, with all of it in
    // view (a taller one gets more stations), or with its stations kept.
    enum class Fit { None, Whole, Stations };
    QRectF fitToAspect(QRectF box, Fit fit) const;
    void setWindow(QRectF box, Fit fit);
    void hoverAt(const QPoint& pixel);
    // The hovered symbol is left: cleared, redrawn, told.
    void unhover();
    void endDrag(bool commit);

    QList<GraphPlotCurve*> m_curves;
    QList<GraphPlotSymbols*> m_symbols;
    QList<QwtPlotItem*> m_items;
    QwtPlotGrid* m_grid = nullptr;
    GraphPlotScaleDraw* m_xScale = nullptr;
    GraphPlotScaleDraw* m_yScale = nullptr;
    Border* m_border = nullptr;
    double m_aspectRatio = 1.0;
    // The last window asked for, before it was fitted to the exaggeration.
    QRectF m_wanted;
    Fit m_wantedFit = Fit::Whole;
    bool m_readOnly = false;
    GraphPlotSymbols* m_hovered = nullptr;
    Drag* m_drag = nullptr;
};

} // namespace kvon

Q_DECLARE_METATYPE(kvon::GraphPlotSymbols*)
Q_DECLARE_METATYPE(kvon::GraphPlotMoves)
