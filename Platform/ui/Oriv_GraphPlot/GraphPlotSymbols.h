#pragma once

// Points that the user picks and drags on a profile plot (PVIs, grips):
// drawn as symbols of one style and colour, with a selection, a hovered
// symbol and a highlighted one (the one being dragged) drawn apart.

#include "GraphPlotCurve.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QVector>

#include <qwt_symbol.h>

#include <utility>

namespace kvon {

class GraphPlotSymbols : public GraphPlotCurve {
public:
    GraphPlotSymbols(QwtSymbol::Style style, const QColor& colour, const QString& title = QString());
    ~GraphPlotSymbols() override;

    QwtSymbol::Style symbolStyle() const { return m_style; }
    QColor color() const { return m_colour; }
    void setColor(const QColor& colour, bool refresh = true);

    // Each answers whether it changed anything.
    bool selectSymbol(int index, bool select = true);
    bool setHoveredSymbol(int index);
    bool clearHoveredSymbol();
    bool clearSelectedSymbols();
    bool setHighlightedSymbol(int index);
    bool clearHighlightedSymbol();

    bool isSymbolSelected(int index) const { return m_selected.contains(index); }
    // An anchored symbol is picked and selected but never moved.
    virtual bool isSymbolAnchored(int index) const;
    int getHoveredSymbol() const { return m_hovered; }
    int getHighlightedSymbol() const { return m_highlighted; }
    // In index order.
    QList<int> getSelectedSymbols() const;
    // The selection without the anchored symbols.
    QList<int> getSelectedSymbolsForEdit() const;

    bool getPointAtIndex(int index, QPointF& point) const;
    // The symbol drawn under a plot point, within half the symbol size plus
    // `tolerance` pixels (the nearest when several are); false without a
    // plot or when none is.
    bool getIndexAtPoint(const QPointF& point, int& index, double tolerance = 2) const;

    // While dragging symbol `index` to `pointer`: moves the symbols selected
    // for edit by the same step and lists their new points; false when
    // nothing moved.
    virtual bool moveSymbols(int index, const QPointF& pointer, QVector<std::pair<int, QPointF>>& moved);

protected:
    void drawSymbols(QPainter* painter, const QwtSymbol& symbol, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                     const QRectF& canvasRect, int from, int to) const override;
    // The station and elevation of each selected symbol beside it.
    virtual void drawSelectedSymbolLabels(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;

private:
    void updateSymbol();

    QwtSymbol::Style m_style;
    QColor m_colour;
    QSet<int> m_selected;
    int m_hovered = -1;
    int m_highlighted = -1;
};

} // namespace kvon
