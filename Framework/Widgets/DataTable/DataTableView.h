#pragma once

// The attribute table: shows the main window's table model, mirrors its row
// selection into the document's selection and offers the row operations
// (subset, CSV export and copy, zoom, properties, delete) in its context
// menu. It follows the active document and re-points the table whenever the
// document's proposals change. The view never makes a model of its own.

#include <QString>
#include <QTableView>

class QLabel;

namespace kvon {

class DataTableContextMenu;
class DataTableModel;
class KvonView;

class DataTableView : public QTableView {
    Q_OBJECT

public:
    explicit DataTableView(QWidget* parent = nullptr);
    ~DataTableView() override;

    void setModel(QAbstractItemModel* model) override;

    // Points the main window's table at the model explorer's single active
    // item, or empties it when there is not exactly one.
    void update();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

    void initialize(KvonView* view);

protected Q_SLOTS:
    void onSelect();
    void onCreateSubset();
    void onCsvExport();
    void onCsvCopy();
    void onCsvExportSelected();
    void onCsvCopySelected();
    void onZoom();
    void onProperties();
    void onDelete();
    void onProposalRemoved(const QString& name);
    void onProposalChanged(const QString& name);
    void onProposalMerged(const QString& name);
    void onActiveDocumentChanged(KvonView* view);

private:
    friend class DataTableContextMenu;

    DataTableModel* tableModel() const;
    void csvExport(bool allRows);
    void csvCopy(bool allRows);
    // Shows the model's reason when it cannot list its class.
    void showModelError();

    DataTableContextMenu* m_contextMenu = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace kvon
