#pragma once

// One turn-arrow drop-down per lane of an approach, side by side with
// dashed separator lines (one solid), inside a horizontal scroll area.
// Picking an arrow stores it and announces (lane, code); values set from
// the model announce nothing. Codes are direction bit sets: 1 through,
// 4 right, 64 left.

#include <signals.h>

#include <QIcon>
#include <QWidget>

#include <vector>

class QAbstractScrollArea;
class QComboBox;

namespace kvon::Stack::Intersection {

class TurnArrowList : public QWidget {
    Q_OBJECT

public:
    using DirectionCategory = int;

    explicit TurnArrowList(QWidget* parent = nullptr);
    ~TurnArrowList() override;

    void setHostScrollArea(QAbstractScrollArea* host);
    void setAllowedArrows(int mask);
    int allowedArrows() const { return m_allowedArrows; }
    void setSolidLineFirst(bool first);
    void setValues(const std::vector<int>& values);
    const std::vector<int>& values() const { return m_values; }
    const QList<QComboBox*>& cells() const { return m_cells; }
    QComboBox* makeTurnArrowCellWidget(QWidget* parent, int lane, DirectionCategory current);

    // Layout results, for the row and its tests.
    int cellWidth() const { return m_cellWidth; }
    int contentWidth() const { return m_contentWidth; }
    bool needsScroll() const { return m_needsScroll; }
    int firstLineX() const { return m_firstLineX; }
    int cellsY() const { return m_cellsY; }
    // The separator drawn solid: 0 or the number of lanes.
    int solidLine() const;

    signals::signal<void(int, int)> arrowChanged;

public Q_SLOTS:
    void onCurrentIndexChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildChoices();
    void rebuildCells();
    void setCellValue(int lane, int value);
    void onHostResized(int width, int height);
    void positionCells();

    QList<QComboBox*> m_cells;
    QAbstractScrollArea* m_host = nullptr;
    int m_allowedArrows = 69;
    bool m_needsScroll = true;
    int m_contentWidth = 285;
    int m_iconMargin = 16;
    int m_cellGap = 4;
    int m_cellWidth = 32;
    int m_cellHeight = 40;
    int m_firstCellX = 0;
    int m_cellsY = 0;
    int m_lineWidth = 1;
    int m_lineHeight = 40;
    int m_firstLineX = 0;
    int m_linesY = 0;
    bool m_solidLineFirst = true;
    std::vector<int> m_values;
    bool m_choicesBuilt = false;
    std::vector<QIcon> m_choiceIcons;
    std::vector<int> m_choiceCodes;
};

} // namespace kvon::Stack::Intersection
