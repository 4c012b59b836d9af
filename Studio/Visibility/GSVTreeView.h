#pragma once

// The tree of the surface layers dialog: the groups with their sketched
// entries and data sources, the visibility column drawn as an eye, a
// context menu that shows or hides the contents of the selected entries,
// and the four moves of the dialog's move bar. Main thread only.

#include <QModelIndexList>
#include <QPointer>
#include <QTreeView>

class QMenu;

namespace kvon {

class GSVModel;

class GSVTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit GSVTreeView(QWidget* parent = nullptr);
    ~GSVTreeView() override;

    // Shows `model` (not owned; null: none) with a new selection model.
    void setGSVModel(GSVModel* model);
    GSVModel* gsvModel() const { return m_model; }
    // Reloads the model and reports TreeViewInitialized; the dialog calls it
    // each time it is shown.
    void initialize();

    QSize sizeHint() const override;

    // Sorts the indexes of child rows by the group of their parent, keeping
    // their order; group rows are left out.
    void extractDataSourcesByGroup(const QModelIndexList& rows, QModelIndexList& terrain, QModelIndexList& imagery,
                                   QModelIndexList& watersheds, QModelIndexList& roads) const;
    // Moves each listed child row by `delta` inside its group; a row whose
    // target lies outside the group stays.
    void moveRows(QModelIndexList rows, int delta);

Q_SIGNALS:
    void TreeViewInitialized();

public Q_SLOTS:
    // Uncheck / check the visibility of the selected entries (a selected
    // group stands for all of its entries). They act on the data, not on
    // the widget.
    void hide();
    void show();
    void moveBegin();
    void moveEnd();
    void moveUp();
    void moveDown();
    void onModelDataInitialized();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setSelectedVisibility(bool visible);
    // Leading sketched rows of the group, at most its row count minus one.
    int pinnedRows(const QModelIndex& group) const;
    void moveSingleRow(bool toEnd);

    QPointer<GSVModel> m_model;
    QMenu* m_contextMenu = nullptr;
};

} // namespace kvon
