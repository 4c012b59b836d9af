/*
 * Shows one drop-down per lane and keeps the stored direction codes in step with the boxes. New
 * values update the boxes silently or, when the lane count or the allowed mask has changed,
 * replace them all. A pick in a box is stored first and announced afterwards. The geometry follows
 * from the host scroll area's size: a host resize recomputes it and fixes this widget's size, and
 * the resize event that follows places the boxes.
 */
#include "TurnArrowList.h"

#include <Framework/KvonApplication.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace kvon::Stack::Intersection {

namespace {

// In this table code and needs are equal, so a combined arrow is offered only when all of its
// directions are allowed.
struct TalChoice {
    const char* picture;
    int code;
    int needs; // every bit must be allowed
};

const TalChoice kTalChoices[] = {
    {"Through.png", 1, 1},           {"Left.png", 64, 64},           {"Right.png", 4, 4},
    {"Through_Left.png", 65, 65},    {"Through_Right.png", 5, 5},    {"Left_Right.png", 68, 68},
    {"Through_Left_Right.png", 69, 69},
};

// Opens the choices as a list below the box, not over its current item.
class MyProxyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TurnArrowList::TurnArrowList(QWidget* parent) : QWidget(parent) {}

TurnArrowList::~TurnArrowList()
{
    arrowChanged.disconnect_all(true);
}

void TurnArrowList::setHostScrollArea(QAbstractScrollArea* host)
{
    m_host = host;
    if (host)
        host->installEventFilter(this);
}

void TurnArrowList::setAllowedArrows(int mask)
{
    if (mask == m_allowedArrows)
        return;
    m_allowedArrows = mask;
    // The boxes keep their old items until setValues finds this flag cleared, so set the mask
    // before the values.
    m_choicesBuilt = false;
}

void TurnArrowList::setSolidLineFirst(bool first)
{
    if (first == m_solidLineFirst)
        return;
    m_solidLineFirst = first;
    update();
}

int TurnArrowList::solidLine() const
{
    // With n lanes there are n + 1 separators, numbered 0 to n; n is the right edge.
    return m_solidLineFirst ? 0 : int(m_values.size());
}

void TurnArrowList::buildChoices()
{
    if (m_choicesBuilt)
        return;
    m_choicesBuilt = true;
    m_choiceIcons.clear();
    m_choiceCodes.clear();
    KvonApplication* app = KvonApplication::Instance();
    const QString folder =
        (app ? app->GetResourceDataPath() : QString()) + QStringLiteral("Visual_Assets/Icons/TurnArrows/");
    for (const TalChoice& choice : kTalChoices) {
        // Mask 5 passes Through, Right and Through_Right; Left needs 64, and 5 & 64 is 0.
        if ((m_allowedArrows & choice.needs) != choice.needs)
            continue;
        // Icons and codes grow together: one index means the same choice in both and the same item
        // in a box built from them.
        m_choiceIcons.emplace_back(folder + QLatin1String(choice.picture));
        m_choiceCodes.push_back(choice.code);
    }
}

QComboBox* TurnArrowList::makeTurnArrowCellWidget(QWidget* parent, int lane, DirectionCategory current)
{
    buildChoices();
    auto* cell = new QComboBox(parent);
    cell->setMouseTracking(false);
    // Owned by the cell; the application's style it wraps is left alone.
    auto* style = new MyProxyStyle(cell->style()->objectName());
    style->setParent(cell);
    cell->setStyle(style);
    cell->installEventFilter(this);
    for (std::size_t i = 0; i < m_choiceCodes.size(); ++i) {
        cell->addItem(m_choiceIcons[i], QString());
        // Each item carries its lane and code, so the one slot shared by the boxes can tell which
        // lane was changed.
        cell->setItemData(int(i), lane, Qt::UserRole);
        cell->setItemData(int(i), m_choiceCodes[i], Qt::UserRole + 1);
    }
    for (std::size_t i = 0; i < m_choiceCodes.size(); ++i)
        if (m_choiceCodes[i] == current) {
            cell->setCurrentIndex(int(i));
            break;
        }
    // Connected last: adding the first item and selecting the current one both change the index
    // and must not count as picks.
    connect(cell, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TurnArrowList::onCurrentIndexChanged);
    return cell;
}

void TurnArrowList::onCurrentIndexChanged(int index)
{
    auto* cell = qobject_cast<QComboBox*>(sender());
    // sender() is null when the slot is called directly, and the index is -1 when a box has no
    // current item.
    if (index < 0 || index >= int(m_choiceCodes.size()) || !cell)
        return;
    const int lane = cell->itemData(index, Qt::UserRole).toInt();
    const int code = cell->itemData(index, Qt::UserRole + 1).toInt();
    if (lane >= 0 && lane < int(m_values.size()))
        m_values[std::size_t(lane)] = code;
    arrowChanged.emit(true, lane, code);
}

void TurnArrowList::setValues(const std::vector<int>& values)
{
    // Compared before m_values is overwritten, since afterwards the counts would be equal. A
    // changed mask forces new boxes even for the same number of lanes.
    const bool rebuild = !m_choicesBuilt || values.size() != m_values.size();
    m_values = values;
    if (rebuild) {
        rebuildCells();
        return;
    }
    for (int lane = 0; lane < int(m_values.size()); ++lane)
        setCellValue(lane, m_values[std::size_t(lane)]);
}

void TurnArrowList::rebuildCells()
{
    // Deletion waits for the event loop, so a box whose own signal is still being handled is not
    // destroyed under it.
    for (QComboBox* cell : m_cells)
        cell->deleteLater();
    m_cells.clear();
    for (int lane = 0; lane < int(m_values.size()); ++lane)
        m_cells.append(makeTurnArrowCellWidget(this, lane, m_values[std::size_t(lane)]));
    if (m_host) {
        // A new lane count changes the layout without any host resize. The boxes are then placed
        // explicitly, because an unchanged widget size brings no resize event.
        onHostResized(m_host->width(), m_host->height());
        positionCells();
    }
    update();
}

void TurnArrowList::setCellValue(int lane, int value)
{
    if (lane < 0 || lane >= int(m_values.size()) || lane >= m_cells.size() || !m_cells[lane])
        return;
    QComboBox* cell = m_cells[lane];
    // setCurrentIndex would otherwise run onCurrentIndexChanged and announce a pick nobody made. A
    // code that no item carries leaves the selection as it was.
    const bool blocked = cell->blockSignals(true);
    for (int i = 0; i < cell->count(); ++i)
        if (cell->itemData(i, Qt::UserRole + 1).toInt() == value) {
            cell->setCurrentIndex(i);
            break;
        }
    cell->blockSignals(blocked);
}

void TurnArrowList::onHostResized(int width, int height)
{
    if (width < 5 || height < 5)
        return;
    const QScrollBar* bar = m_host ? m_host->horizontalScrollBar() : nullptr;
    const int s = bar ? bar->height() : 0;
    m_iconMargin = 16;
    m_cellGap = 0;
    m_lineWidth = 1;
    // Four lanes fit without scrolling: a width of 349 gives (349 - 5) / 4 = 86, and four lanes
    // need 87 * 4 + 1 = 349. A fifth makes 436 and turns scrolling on.
    m_cellWidth = (width - 5) / 4;
    m_cellHeight = height - s;
    m_lineHeight = height;
    const int n = int(m_values.size());
    m_contentWidth = (m_cellWidth + 1) * n + 1;
    m_needsScroll = m_contentWidth > width;
    if (m_needsScroll) {
        m_lineHeight = height - s;
        m_firstLineX = 0;
        m_cellsY = 0;
    } else {
        // Three lanes in a width of 349 need 262, so the first line stands at (349 - 262) >> 1 =
        // 43 and the row is centred.
        m_firstLineX = (width - m_contentWidth) >> 1;
        // The boxes are shorter than the lines by the bar's height; half of it above them centres
        // them.
        m_cellsY = s >> 1;
    }
    m_firstCellX = m_firstLineX + 1;
    m_linesY = 0;
    setFixedWidth(std::max(width, m_contentWidth));
    setFixedHeight(m_lineHeight);
}

void TurnArrowList::positionCells()
{
    int x = m_firstCellX;
    for (QComboBox* cell : m_cells) {
        // Children created after their parent is shown stay hidden until they are shown
        // explicitly.
        cell->setVisible(true);
        cell->setFixedSize(m_cellWidth, m_cellHeight);
        cell->setIconSize(QSize(m_cellWidth - m_iconMargin, m_cellHeight));
        cell->move(x, m_cellsY);
        x += m_lineWidth + m_cellGap + m_cellWidth;
    }
}

void TurnArrowList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    positionCells();
}

void TurnArrowList::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const int n = int(m_values.size());
    if (n < 1)
        return;
    QPainter painter(this);
    QPen solid(Qt::gray, 1);
    QPen dashed(Qt::lightGray, 1);
    dashed.setDashPattern({9, 9});
    int x = m_firstLineX;
    for (int line = 0; line <= n; ++line) {
        painter.setPen(line == solidLine() ? solid : dashed);
        painter.drawLine(x, m_linesY, x, m_linesY + m_lineHeight);
        // This step must equal the one in positionCells, where m_lineWidth is 1, or the lines
        // drift away from the box edges.
        x += m_cellGap + 1 + m_cellWidth;
    }
}

bool TurnArrowList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched)) {
        // The wheel scrolls the row; it never changes an arrow.
        if (m_host && m_needsScroll)
            QCoreApplication::sendEvent(m_host->horizontalScrollBar(), event);
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Resize && watched == m_host) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        onHostResized(size.width(), size.height());
        return QWidget::eventFilter(watched, event);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kvon::Stack::Intersection
