#pragma once

// The rows of the surface layers dialog: for the document's model, the
// imported data sources of the four surface layer groups (terrain surfaces,
// ground imagery and coverages, watersheds and streams, roads and railways)
// in layer order, each group headed by one "Sketched" row per feature class
// that has features drawn without a data source. The user's reordering and
// check boxes stay in the item model (the model is dirty) until commit
// writes them as render priorities, visibility and the set of hidden
// sketched classes, in one undo step.
//
// Rows: column 0 the entry, column 1 its visibility check box (data-source
// and sketched rows), column 2 a filler. Main thread only.

#include <Oriv_Data/ClassTypes.h>

#include <QMetaObject>
#include <QPointer>
#include <QStandardItemModel>

#include <memory>
#include <unordered_set>
#include <vector>

namespace kvon {

class KvonModel;

namespace api {
class DataImportConfig;
}

class GSVModel : public QStandardItemModel {
    Q_OBJECT

public:
    enum Role : int {
        IdRole = Qt::UserRole + 1,  // group number, data-source id (64-bit) or class id
        VisibleRole = Qt::UserRole + 2,
        SketchedRole = Qt::UserRole + 3,
    };

    // Loads the rows of `model` (not owned; may be null: no rows).
    explicit GSVModel(KvonModel* model);
    ~GSVModel() override;

    // Shows `model` from now on and loads its rows.
    void initModel(KvonModel* model);
    // Reloads every row from the model; pending edits are dropped.
    void init();
    // Writes the pending edits; with `computeAreas`, data-source changes
    // also regenerate the areas whose look they change. True when there was
    // nothing to do or all was written; false (still dirty) without a
    // database.
    bool commit(bool computeAreas);
    // Drops the pending edits (a reload); nothing while clean.
    void discardChanges();
    // Moves a child row of `parent` to `targetRow`, keeping its items.
    void moveChildRow(const QModelIndex& parent, int sourceRow, int targetRow);
    // The top-level row of that group number; invalid when not shown.
    QModelIndex groupIndex(int group) const;

    bool isDirty() const { return m_dirty; }
    KvonModel* kvonModel() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void DirtyChanged(bool dirty);
    void ModelDataInitialized();

public Q_SLOTS:
    void onDataSourceChanged();
    void onVisibilityChanged(QStandardItem* visItem);
    void updateDirty(bool dirty);
    void updateDirty();

private:
    using Sources = std::vector<std::shared_ptr<api::DataImportConfig>>;
    void addGroup(int group, Sources sources, const std::vector<ClassType>& sketched,
                  const std::unordered_set<ClassID>& hidden);
    void connectDataSourceChanged();

    bool m_dirty = false;
    QPointer<KvonModel> m_model;
    QMetaObject::Connection m_dataSourceConnection;
};

} // namespace kvon
