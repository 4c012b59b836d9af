/*
 * Ties the table widget to its model, the document's selection and the model explorer. Each
 * selection change passes the selected cells to the model, which replaces the document's selection
 * by the features they name; the menu slots start from the same selected cells. Proposal signals
 * of a document lead to update(), which lists the explorer's active item again through the main
 * window. Table operations go through tableModel() and do nothing when it gives null.
 */
#include "DataTableView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/Utils/OverrideCursor.h>
#include <Framework/Widgets/DataTable/CsvExportVisitor.h>
#include <Framework/Widgets/DataTable/DataTableContextMenu.h>
#include <Framework/Widgets/DataTable/DataTableModel.h>
#include <Framework/Widgets/FileExtensionRegistry.h>
#include <Framework/Widgets/ModelExplorerTree/AModelExplorerItem.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>

#include <Oriv_Platform/Files/File.h>

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QVBoxLayout>

namespace kvon {

namespace {

const QString kDataTableCsvSeparator = QStringLiteral(";");

} // namespace

DataTableView::DataTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole rows are selected so that a click on any cell also selects the row's ID cell, the one
    // cell from which the model learns the feature.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setSortingEnabled(true);
    // No model is set yet, so this just puts the header's sort indicator on the first column.
    sortByColumn(0, Qt::AscendingOrder);
    setAlternatingRowColors(true);
    horizontalHeader()->setHighlightSections(false);
    m_contextMenu = new DataTableContextMenu(this);

    // The label lies on the viewport, over the area of the cells, and the layout fits it to the
    // viewport's width. It must exist before setModel() is called, because showModelError() uses
    // it unchecked.
    m_error = new QLabel(viewport());
    m_error->setObjectName(QStringLiteral("DataTableError"));
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->hide();
    auto* layout = new QVBoxLayout(viewport());
    layout->addWidget(m_error, 0, Qt::AlignTop);

    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &DataTableView::onActiveDocumentChanged);
        // The signal tells of later activations only; a document that is already active is picked
        // up here.
        initialize(app->ActiveDocumentView());
    }
}

DataTableView::~DataTableView() = default;

void DataTableView::setModel(QAbstractItemModel* model)
{
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (model) {
        // Both signals are needed: sort() and updateModel() run a new query, which may set or
        // clear the error, but announce it by a layout change without a reset.
        connect(model, &QAbstractItemModel::modelReset, this, &DataTableView::showModelError);
        connect(model, &QAbstractItemModel::layoutChanged, this, &DataTableView::showModelError);
    }
    showModelError();
}

DataTableModel* DataTableView::tableModel() const
{
    return qobject_cast<DataTableModel*>(model());
}

void DataTableView::showModelError()
{
    const DataTableModel* table = tableModel();
    const QString error = table ? table->errorString() : QString();
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

void DataTableView::initialize(KvonView* view)
{
    KvonDocument* doc = view ? view->Document() : nullptr;
    ProposalHandler* proposals = doc ? doc->GetProposalHandler() : nullptr;
    if (!proposals)
        return;
    // This runs again whenever a document is activated. Without Qt::UniqueConnection, a document
    // activated three times would have its table listed three times for one proposal signal.
    connect(proposals, &ProposalHandler::ProposalRemoved, this, &DataTableView::onProposalRemoved,
            Qt::UniqueConnection);
    connect(proposals, &ProposalHandler::ProposalChanged, this, &DataTableView::onProposalChanged,
            Qt::UniqueConnection);
    connect(proposals, &ProposalHandler::ProposalMerged, this, &DataTableView::onProposalMerged,
            Qt::UniqueConnection);
}

void DataTableView::onActiveDocumentChanged(KvonView* view)
{
    initialize(view);
}

void DataTableView::onProposalRemoved(const QString&)
{
    update();
}

void DataTableView::onProposalChanged(const QString&)
{
    update();
}

void DataTableView::onProposalMerged(const QString&)
{
    update();
}

// Hides QWidget::update(), which is not virtual: called on a DataTableView, this lists the data
// again instead of scheduling a repaint. With exactly one active explorer item that item is
// listed; with none, or with two or more, the table is emptied.
void DataTableView::update()
{
    ModelExplorer* explorer = ModelExplorer::Get();
    ModelExplorerModel* items = explorer ? explorer->model() : nullptr;
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    if (!items || !window)
        return;
    const QList<QModelIndex> active = items->activeItems();
    // The index is moved to column 0 of its row, so an active index in another column leads to the
    // same item.
    const auto* item = active.size() == 1
        ? dynamic_cast<const AModelExplorerItem*>(items->itemFromIndex(active.first().sibling(active.first().row(), 0)))
        : nullptr;
    if (item) {
        window->UpdateDataTable(item);
        return;
    }
    // The reset drops the table definition, so the table stays empty until a class is set again.
    // It also clears the display name, which is why the title is updated afterwards.
    if (DataTableModel* table = window->GetDataTableModel())
        table->resetModel();
    window->UpdateDataTableTitle();
}

void DataTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The selection model already holds the new state here, so onSelect() passes on the whole
    // selection and not just the difference in the two arguments.
    onSelect();
    QTableView::selectionChanged(selected, deselected);
}

void DataTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a row that is already selected need not change the selection; this still
    // restores the document's selection if it was changed elsewhere.
    onSelect();
    QTableView::mouseDoubleClickEvent(event);
}

void DataTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // An empty list replaces the document's selection by nothing. The rows stay highlighted in
        // the table, as its own selection is not touched.
        if (DataTableModel* table = tableModel())
            table->selectItems({});
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void DataTableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (indexAt(event->pos()).isValid())
        m_contextMenu->exec(event->globalPos());
}

void DataTableView::onSelect()
{
    // With 3 rows of 5 columns selected this passes 15 indexes, of which the model uses the 3 ID
    // cells. QTableView leaves hidden cells out of selectedIndexes(), so with the ID column hidden
    // no feature would be named.
    if (DataTableModel* table = tableModel())
        table->selectItems(selectedIndexes());
}

void DataTableView::onCreateSubset()
{
    if (DataTableModel* table = tableModel())
        table->createSubset(selectedIndexes());
}

void DataTableView::onDelete()
{
    DataTableModel* table = tableModel();
    // False also means that the user declined, and then the rows stay selected for another try.
    if (table && table->deleteData(selectedIndexes()))
        selectionModel()->clear();
}

void DataTableView::onZoom()
{
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr) {
        // Sets the document's selection to the table's rows first, since it may have changed
        // elsewhere after they were selected.
        onSelect();
        view->ZoomToSelection();
    }
}

void DataTableView::onProperties()
{
    KvonApplication* app = KvonApplication::Instance();
    if (KvonView* view = app ? app->ActiveDocumentView() : nullptr) {
        onSelect();
        view->ShowProperties(true);
    }
}

void DataTableView::onCsvCopy()
{
    csvCopy(true);
}

void DataTableView::onCsvCopySelected()
{
    csvCopy(false);
}

void DataTableView::csvCopy(bool allRows)
{
    DataTableModel* table = tableModel();
    if (!table)
        return;
    bool copied = false;
    {
        const OverrideCursor waitCursor;
        copied = allRows ? table->csvCopy(kDataTableCsvSeparator)
                         : table->csvCopy(selectionModel()->selectedRows(0), kDataTableCsvSeparator);
    }
    if (!copied)
        QMessageBox::warning(this, tr("Copy Failed"), tr("Copy operation failed!\n\tSee error log for details."),
                             QMessageBox::Ok);
}

void DataTableView::onCsvExport()
{
    csvExport(true);
}

void DataTableView::onCsvExportSelected()
{
    csvExport(false);
}

void DataTableView::csvExport(bool allRows)
{
    DataTableModel* table = tableModel();
    if (!table)
        return;
    // Asked before the wait cursor is set, as the user still has to act. An empty path ends the
    // export without a message.
    const QString path = CsvExportVisitor::askExportPath(this);
    if (path.isEmpty())
        return;

    bool exported = false;
    {
        const OverrideCursor waitCursor;
        exported = allRows ? table->csvExport(path, kDataTableCsvSeparator)
                           : table->csvExport(selectionModel()->selectedRows(0), path, kDataTableCsvSeparator);
    }
    if (exported) {
        // Only a completed export changes the remembered folder.
        CsvExportVisitor::rememberExportFolder(path);
    } else {
        QMessageBox::warning(this, tr("Export Failed"), tr("Export operation failed!\n\tSee error log for details."),
                             QMessageBox::Ok);
    }
}

} // namespace kvon
