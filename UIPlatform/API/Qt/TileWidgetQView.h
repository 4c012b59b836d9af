#pragma once

// A vertically scrolling grid of equally sized tiles. It keeps no tiles
// itself: on every refresh it hides the children of its contents widget and
// asks the delegate for the widgets of the tiles in view (the delegate may
// hand back the same widgets). Main thread only.

#include <QAbstractScrollArea>
#include <QSize>

#include <functional>

class QFrame;

namespace kvon::uiplatform::qt {

class TileWidgetQView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QSize tileSize READ tileSize WRITE setTileSize)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(Justification justification READ justification WRITE setJustification)

public:
    enum Justification { SpreadSpacingEvenly = 0, FlushTilesToBorders = 1 };
    Q_ENUM(Justification)

    // (tile index, place among the tiles in view, number of tiles in view);
    // returns the tile's widget, a child of getContentsQWidget, or null.
    using TileDelegate = std::function<QWidget*(int, int, int)>;

    explicit TileWidgetQView(QWidget* parent = nullptr, const QSize& tileSize = QSize(88, 88), int spacing = 8,
                             Justification justification = SpreadSpacingEvenly);
    ~TileWidgetQView() override;

    void setTileDelegate(TileDelegate delegate);
    QSize tileSize() const { return m_tileSize; }
    void setTileSize(const QSize& size);
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    Justification justification() const { return m_justification; }
    void setJustification(Justification justification);
    int tileCount() const { return m_tileCount; }

    QWidget* getContentsQWidget() const;
    int viewColumns() const;
    int viewRows() const;
    int totalRows() const;
    int firstVisibleRow() const;
    int topLeftIndex() const;

public Q_SLOTS:
    // The new tile count: a changed count scrolls back to the top.
    void dataChanged(int newNumberOfRows);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowPitch() const { return m_tileSize.height() + m_spacing; }
    int columnPitch() const { return m_tileSize.width() + m_spacing; }
    int contentHeight() const;
    int tilesNeeded() const;
    int innerSpacing() const;
    void updateGeometries();
    void updateTiles(int scrollValue);

    TileDelegate m_delegate;
    QSize m_tileSize;
    int m_spacing;
    Justification m_justification;
    int m_tileCount = 0;
    QFrame* m_contents = nullptr;
};

} // namespace kvon::uiplatform::qt
