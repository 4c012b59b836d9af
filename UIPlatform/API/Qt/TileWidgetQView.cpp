#include "TileWidgetQView.h"

#include <QFrame>
#include <QScrollBar>

#include <algorithm>

namespace kvon::uiplatform::qt {

TileWidgetQView::TileWidgetQView(QWidget* parent, const QSize& tileSize, int spacing, Justification justification)
    : QAbstractScrollArea(parent)
    , m_tileSize(tileSize)
    , m_spacing(spacing)
    , m_justification(justification)
{
    m_contents = new QFrame(viewport());
}

TileWidgetQView::~TileWidgetQView() = default;

void TileWidgetQView::setTileDelegate(TileDelegate delegate)
{
    m_delegate = std::move(delegate);
}

void TileWidgetQView::setTileSize(const QSize& size)
{
    m_tileSize = size;
    updateGeometries();
}

void TileWidgetQView::setSpacing(int spacing)
{
    m_spacing = spacing;
    updateGeometries();
}

void TileWidgetQView::setJustification(Justification justification)
{
    m_justification = justification;
    updateGeometries();
}

QWidget* TileWidgetQView::getContentsQWidget() const
{
    return m_contents;
}

int TileWidgetQView::viewColumns() const
{
    return columnPitch() > 0 ? viewport()->width() / columnPitch() : 0;
}

int TileWidgetQView::viewRows() const
{
    const int pitch = rowPitch();
    return pitch > 0 ? (viewport()->height() + pitch - 1) / pitch : 0;
}

int TileWidgetQView::totalRows() const
{
    const int columns = std::max(1, std::min(viewColumns(), m_tileCount));
    return (m_tileCount + columns - 1) / columns;
}

int TileWidgetQView::firstVisibleRow() const
{
    return rowPitch() > 0 ? verticalScrollBar()->value() / rowPitch() : 0;
}

int TileWidgetQView::topLeftIndex() const
{
    return firstVisibleRow() * viewColumns();
}

int TileWidgetQView::contentHeight() const
{
    return totalRows() * rowPitch() - m_spacing;
}

int TileWidgetQView::tilesNeeded() const
{
    return std::min(viewColumns() * (viewRows() + 1), m_tileCount);
}

int TileWidgetQView::innerSpacing() const
{
    const int columns = viewColumns();
    const int free = viewport()->width() - columns * m_tileSize.width();
    int divisor = m_justification == SpreadSpacingEvenly ? columns : (columns < 2 ? 1 : columns - 1);
    if (divisor <= 0)
        divisor = 1;
    return free / divisor;
}

void TileWidgetQView::dataChanged(int newNumberOfRows)
{
    if (newNumberOfRows != m_tileCount) {
        m_tileCount = newNumberOfRows;
        verticalScrollBar()->setValue(0);
    }
    updateGeometries();
    viewport()->update();
}

void TileWidgetQView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGeometries();
}

void TileWidgetQView::updateGeometries()
{
    const QSize view = viewport()->size();
    if (view.isEmpty() || m_tileSize.isEmpty() || rowPitch() <= 0 || columnPitch() <= 0)
        return;
    horizontalScrollBar()->setRange(0, 0);
    m_contents->setFixedWidth(view.width());
    m_contents->setFixedHeight(rowPitch() * (viewRows() + 1));
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(view.height());
    bar->setSingleStep(rowPitch());
    // Setting the range or the value may scroll, which rebuilds the tiles
    // on its own; the explicit rebuild below makes sure it happens once.
    bar->setRange(0, std::max(0, contentHeight() - view.height()));
    const int value = std::min(bar->maximum(), bar->value());
    updateTiles(value);
    bar->setValue(value);
}

void TileWidgetQView::updateTiles(int scrollValue)
{
    for (QWidget* child : m_contents->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    if (!m_delegate || rowPitch() <= 0)
        return;
    const int columns = std::max(1, viewColumns());
    const int first = (scrollValue / rowPitch()) * viewColumns();
    const int gap = innerSpacing();
    const int count = tilesNeeded();
    for (int i = 0; i < count && first + i < m_tileCount; ++i) {
        QWidget* tile = m_delegate(first + i, i, count);
        if (!tile)
            continue;
        int x = (i % columns) * (m_tileSize.width() + gap);
        if (m_justification == SpreadSpacingEvenly)
            x += gap / 2;
        const int y = (i / columns) * rowPitch();
        tile->setGeometry(x, y, m_tileSize.width(), m_tileSize.height());
        tile->show();
    }
}

void TileWidgetQView::scrollContentsBy(int dx, int dy)
{
    const int pitch = rowPitch();
    if (pitch <= 0)
        return;
    const int value = verticalScrollBar()->value();
    const int offset = value % pitch;
    const int current = m_contents->y();
    if (current + dy <= -pitch || current + dy > 0)
        updateTiles(value);
    viewport()->scroll(dx, -offset - current);
}

} // namespace kvon::uiplatform::qt
