/*
 * Shows a GSVModel as a tree with eye icons and turns the selection into row moves and visibility
 * changes. initialize reloads the model, whose ModelDataInitialized signal brings control to
 * onModelDataInitialized for columns, expansion and size. The move methods go through moveRows to
 * the model's moveChildRow and then restore the selection from item pointers, because a move takes
 * rows out and drops their selection. Showing and hiding set check boxes, which the model picks up
 * through its own signals. The edits stay in the model until its commit.
 */
#include <Studio/Visibility/GSVTreeView.h>

#include <Oriv_UiComponents/PaintingWithQt.h>
#include <Studio/Visibility/GSVModel.h>

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace kvon {

namespace {

const char* const kGsvVisibleIcon = ":/Icons/MX/visibility_16.png";
const char* const kGsvHiddenIcon = ":/Icons/MX/visibility_off_16.png";

// Draws the check boxes of the visibility column as an open or crossed eye;
// toggling them stays the base delegate's.
class CheckBoxAsIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Group rows have a filler in this column, so they go to the base painting.
        if (index.parent().isValid() && index.column() == 1) {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            PaintingWithQt::DrawIcon(painter, option,
                                     QString::fromLatin1(checked ? kGsvVisibleIcon : kGsvHiddenIcon), true, false);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// Re-selects moved rows through their items, which moving keeps.
void gsvRestoreSelection(QItemSelectionModel* selection, const std::vector<QStandardItem*>& items,
                         QStandardItem* current)
{
    QItemSelection restored;
    for (QStandardItem* item : items) {
        const QModelIndex index = item->index();
        if (index.isValid())
            restored.select(index, index);
    }
    // Select adds to what is selected now, and Rows widens it to full rows. The current index is
    // set with Current alone, which moves the focus without altering the selection.
    selection->select(restored, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (current && current->index().isValid())
        selection->setCurrentIndex(current->index(), QItemSelectionModel::Current);
}

// The items of the selection and the current item, which survive a row move.
struct GSVSelectedItems {
    QStandardItem* current = nullptr;
    std::vector<QStandardItem*> items;
};

GSVSelectedItems gsvSelectedItems(const QTreeView& view, const QStandardItemModel& model)
{
    // Has to run before the move, while the indexes still point at the selected rows.
    GSVSelectedItems selected;
    if (view.currentIndex().isValid())
        selected.current = model.itemFromIndex(view.currentIndex());
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
        selected.items.push_back(model.itemFromIndex(index));
    return selected;
}

} // namespace

GSVTreeView::GSVTreeView(QWidget* parent)
    : QTreeView(parent)
{
    setMinimumSize(0, 0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    resize(0, 0);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    m_contextMenu = new QMenu(this);
    QAction* showAction = m_contextMenu->addAction(QIcon(QString::fromLatin1(kGsvVisibleIcon)),
                                                   tr("Show contents of selected data sources"));
    connect(showAction, &QAction::triggered, this, &GSVTreeView::show);
    QAction* hideAction = m_contextMenu->addAction(QIcon(QString::fromLatin1(kGsvHiddenIcon)),
                                                   tr("Hide contents of selected data sources"));
    connect(hideAction, &QAction::triggered, this, &GSVTreeView::hide);

    setStyleSheet(QStringLiteral("QTreeView::indicator{            width: 16px;            height: 16px;        }"
                                 "        QTreeView::item {            color: palette(Text);            padding: "
                                 "%1px;        }")
                      .arg(4));
}

GSVTreeView::~GSVTreeView() = default;

void GSVTreeView::setGSVModel(GSVModel* model)
{
    if (model == m_model)
        return;
    // QTreeView::setModel installs a new selection model and doesn't delete the old one, so that
    // is fetched beforehand and deleted afterwards. Rows are not loaded here; that is left to
    // initialize.
    QItemSelectionModel* oldSelection = selectionModel();
    if (m_model)
        disconnect(m_model.data(), &GSVModel::ModelDataInitialized, this, &GSVTreeView::onModelDataInitialized);
    QTreeView::setModel(model);
    m_model = model;
    if (oldSelection) {
        disconnect(oldSelection, nullptr, this, nullptr);
        disconnect(this, nullptr, oldSelection, nullptr);
        delete oldSelection;
    }
    if (model)
        connect(model, &GSVModel::ModelDataInitialized, this, &GSVTreeView::onModelDataInitialized);
}

void GSVTreeView::initialize()
{
    header()->hide();
    // sizeHint doesn't go below the current size, so without shrinking first a reload with fewer
    // rows would keep the old height.
    resize(0, 0);
    if (!m_model)
        return;
    // The layout in onModelDataInitialized runs inside this call, so it is done by the time
    // TreeViewInitialized goes out.
    m_model->init();
    Q_EMIT TreeViewInitialized();
}

void GSVTreeView::onModelDataInitialized()
{
    // After the model's clear() an empty tree has no header sections, and the calls below need
    // sections 0 and 1.
    if (!m_model || m_model->rowCount() == 0)
        return;
    // Installed once. The view doesn't take ownership of a column delegate, so the parent passed
    // here is what deletes it.
    if (!itemDelegateForColumn(1))
        setItemDelegateForColumn(1, new CheckBoxAsIconDelegate(this));
    QHeaderView* head = header();
    head->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    head->setSectionResizeMode(1, QHeaderView::Fixed);
    head->resizeSection(1, 16);
    head->setStretchLastSection(true);
    // Has to come before adjustSize, because sizeHint counts child rows just where the parent is
    // expanded.
    expandAll();
    head->resizeSection(head->count() - 1, 0);
    adjustSize();
}

QSize GSVTreeView::sizeHint() const
{
    if (!m_model)
        return QSize(0, 0);

    // Column hints of 100, 16 and 0 give 4 + 104 + 20 = 128; a column without a positive hint adds
    // nothing.
    int width = 4;
    const QHeaderView* head = header();
    for (int c = 0; c < head->count(); ++c) {
        if (head->isSectionHidden(c))
            continue;
        const int hint = sizeHintForColumn(c);
        if (hint > 0)
            width += hint + 4;
    }
    width = std::max(width, this->width());

    int height = 4;
    // Walks the expanded part of the tree with a stack; the visiting order doesn't matter for a
    // sum. One expanded group with 3 children and rows 20 high gives 4 + 4 * 24 = 100.
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        const QModelIndex parent = pending.back();
        pending.pop_back();
        for (int r = 0; r < m_model->rowCount(parent); ++r) {
            const QModelIndex row = m_model->index(r, 0, parent);
            height += rowHeight(row) + 4;
            if (isExpanded(row))
                pending.push_back(row);
        }
    }
    height = std::max(height, this->height());

    // Taken once: the dialog must not outgrow the screen it starts on.
    static QSize s_cap;
    // A default QSize is invalid, so the first call fills the cap and later calls, from other
    // views too, reuse it. A 1920 x 1080 screen gives 1536 x 864.
    if (!s_cap.isValid()) {
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect geometry = shown ? shown->geometry() : QRect(0, 0, 1024, 768);
        s_cap = QSize(geometry.width() * 8 / 10, geometry.height() * 8 / 10);
    }
    return QSize(std::min(width, s_cap.width()), std::min(height, s_cap.height()));
}

void GSVTreeView::extractDataSourcesByGroup(const QModelIndexList& rows, QModelIndexList& terrain,
                                            QModelIndexList& imagery, QModelIndexList& watersheds,
                                            QModelIndexList& roads) const
{
    // Rows without a parent are group headings and are left out. Within a list the rows keep the
    // order in which they came.
    for (const QModelIndex& row : rows) {
        const QModelIndex parent = row.parent();
        if (!parent.isValid())
            continue;
        switch (parent.data(GSVModel::IdRole).toInt()) {
        case 1: terrain.append(row); break;
        case 2: imagery.append(row); break;
        case 4: watersheds.append(row); break;
        case 5: roads.append(row); break;
        default: break;
        }
    }
}

void GSVTreeView::moveRows(QModelIndexList rows, int delta)
{
    if (delta == 0 || !m_model || rows.isEmpty())
        return;
    // A block moves without overtaking itself: the leading row goes first.
    std::sort(rows.begin(), rows.end(), [delta](const QModelIndex& a, const QModelIndex& b) {
        return delta < 0 ? a.row() < b.row() : a.row() > b.row();
    });
    // With delta -1 and rows 2 and 3, 2 goes to 1 and then 3 goes to 2. A move reshuffles just the
    // rows from source to target, and the rows still to come lie beyond that span, so their plain
    // indexes stay right.
    for (const QModelIndex& index : rows) {
        const QModelIndex parent = index.parent();
        if (!parent.isValid())
            continue;
        const int target = index.row() + delta;
        if (target >= 0 && target < m_model->rowCount(parent))
            m_model->moveChildRow(parent, index.row(), target);
    }
}

int GSVTreeView::pinnedRows(const QModelIndex& group) const
{
    // Two sketched rows above three sources give 2, the first row a source can take. The limit of
    // count - 1 keeps the result a valid row: three sketched rows and nothing else give 2, not 3.
    // An empty group gives 0.
    const int count = m_model->rowCount(group);
    int pinned = 0;
    while (pinned < count - 1 && m_model->index(pinned, 0, group).data(GSVModel::SketchedRole).toBool())
        ++pinned;
    return pinned;
}

void GSVTreeView::moveSingleRow(bool toEnd)
{
    if (!m_model)
        return;
    const QModelIndexList selected = selectionModel()->selectedRows(0);
    if (selected.size() != 1)
        return;
    const QModelIndex index = selected.first();
    const QModelIndex group = index.parent();
    // Rows of the roads group are not moved here, and moveUp and moveDown leave their roads list
    // aside too.
    if (!group.isValid() || group.data(GSVModel::IdRole).toInt() == 5)
        return;
    const int count = m_model->rowCount(group);
    const int row = index.row();
    const int pinned = pinnedRows(group);
    // Sketched rows keep their place at the top.
    if (row < pinned || (toEnd ? row == count - 1 : row == 0))
        return;

    QStandardItem* moved = m_model->itemFromIndex(index);
    QStandardItem* current = currentIndex().isValid() ? m_model->itemFromIndex(currentIndex()) : nullptr;
    // With 2 pinned rows out of 5, row 4 sent to the start moves by 2 - 4 = -2 to row 2, and row 2
    // sent to the end moves by 5 - 2 - 1 = 2 to row 4. A row already just below the pinned ones
    // gives 0, which moveRows ignores.
    moveRows({index}, toEnd ? count - row - 1 : pinned - row);
    gsvRestoreSelection(selectionModel(), {moved}, current);
}

void GSVTreeView::moveBegin()
{
    moveSingleRow(false);
}

void GSVTreeView::moveEnd()
{
    moveSingleRow(true);
}

void GSVTreeView::moveUp()
{
    if (!m_model)
        return;
    const GSVSelectedItems selected = gsvSelectedItems(*this, *m_model);
    QModelIndexList terrain, imagery, watersheds, roads;
    extractDataSourcesByGroup(selectionModel()->selectedRows(0), terrain, imagery, watersheds, roads);
    bool moved = false;
    for (QModelIndexList* list : {&terrain, &imagery, &watersheds}) {
        // Decided per group: a list whose first entry is at row 0 stays put as a whole, while the
        // other groups still move.
        if (list->isEmpty() || list->first().row() < 1)
            continue;
        moveRows(*list, -1);
        moved = true;
    }
    if (moved)
        gsvRestoreSelection(selectionModel(), selected.items, selected.current);
}

void GSVTreeView::moveDown()
{
    if (!m_model)
        return;
    const GSVSelectedItems selected = gsvSelectedItems(*this, *m_model);
    QModelIndexList terrain, imagery, watersheds, roads;
    extractDataSourcesByGroup(selectionModel()->selectedRows(0), terrain, imagery, watersheds, roads);
    bool moved = false;
    // The group number goes along with the list because the limit here is that group's row count:
    // with 4 rows, a list whose last entry is at row 3 stays put.
    const std::pair<QModelIndexList*, int> lists[] = {{&terrain, 1}, {&imagery, 2}, {&watersheds, 4}};
    for (const auto& entry : lists) {
        QModelIndexList& list = *entry.first;
        if (list.isEmpty() || list.last().row() >= m_model->rowCount(m_model->groupIndex(entry.second)) - 1)
            continue;
        moveRows(list, 1);
        moved = true;
    }
    if (moved)
        gsvRestoreSelection(selectionModel(), selected.items, selected.current);
}

void GSVTreeView::show()
{
    // This name hides QWidget::show, so a call through a GSVTreeView pointer changes check boxes
    // and not the widget's own visibility. The same goes for hide.
    setSelectedVisibility(true);
}

void GSVTreeView::hide()
{
    setSelectedVisibility(false);
}

void GSVTreeView::setSelectedVisibility(bool visible)
{
    if (!m_model)
        return;
    std::vector<QStandardItem*> targets;
    // A child can turn up twice, once selected itself and once through its selected group; the set
    // keeps it to one entry.
    QSet<QStandardItem*> seen;
    auto add = [&](QStandardItem* item) {
        if (item && !seen.contains(item)) {
            seen.insert(item);
            targets.push_back(item);
        }
    };
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (index.parent().isValid()) {
            add(m_model->itemFromIndex(index));
            continue;
        }
        // A selected group stands for its children, whose check boxes sit in column 1.
        const QModelIndex group = index.sibling(index.row(), 0);
        for (int r = 0; r < m_model->rowCount(group); ++r)
            add(m_model->itemFromIndex(m_model->index(r, 1, group)));
    }
    // The targets can include column 0 items of selected rows, which are dropped here. Setting the
    // state emits itemChanged, and the model's onVisibilityChanged copies it to VisibleRole.
    for (QStandardItem* item : targets)
        if (item->column() == 1 && item->parent() && item->isCheckable())
            item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
}

void GSVTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once; the chosen action then arrives through the connections made in the
    // constructor.
    if (m_model && selectionModel() && !selectionModel()->selectedRows(0).isEmpty())
        m_contextMenu->popup(event->globalPos());
}

} // namespace kvon
