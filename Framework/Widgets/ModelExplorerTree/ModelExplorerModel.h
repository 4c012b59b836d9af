#pragma once

// The item model of the model-explorer tree of the document shown in one
// view. Bound to a view it fills itself from the explorer files, applies
// each row's visibility, level of detail and selectability to the view's
// graphics context and to the document's selection set, and turns check
// changes into view changes followed by a rewrite of the files and an undo
// checkpoint. Main thread only.

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class KvonDocument;
class KvonView;
class SelectionSet;

namespace api {
class SelectionSet;
}

class ModelExplorerModel : public QStandardItemModel {
    Q_OBJECT

public:
    explicit ModelExplorerModel(KvonView* view, QObject* parent = nullptr);
    ~ModelExplorerModel() override;

    // Binds to the view's document and loads; nothing for a view without one.
    void setModel(KvonView* view);
    void load();
    // Writes the files; no undo checkpoint.
    void save();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The class id of a feature item; -1 for other rows or without a database.
    short getClassID(const QModelIndex& index) const;
    // Applies every row's visibility and level of detail to the view again.
    void resyncVisualizationSettings() const;
    // Appends the class names (UTF-8) of the feature items that are, or are
    // not, selectable.
    void getSelectableFeatures(std::vector<std::string>& classNames) const;
    void getUnselectableFeatures(std::vector<std::string>& classNames) const;

    // Replaces the document's selection with the features of the listed
    // categories, feature items and subsets, narrowed by `filter` when given.
    void select(const QList<QModelIndex>& indexes, const QString& filter);
    void startAttributeFilter(const QList<QModelIndex>& indexes, const QString& filter);
    void setLink(const QList<QModelIndex>& indexes, const QString& link);

    // The feature item of the class (empty path), or the subset with that
    // path ("/3/1") under it; invalid when not found. The first category
    // that holds the class answers.
    QModelIndex getModelExplorerItemIndex(const QString& className, const QString& subsetPath) const;

    QList<QModelIndex> activeItems() const;
    void setActiveItems(const QList<QModelIndex>& items);
    KvonView* view() const;

Q_SIGNALS:
    void proposalChanged(const QString& proposalName);
    void visibilityChanged(qint64 LayerID, bool visible);
    void modelCreationFinished();

public Q_SLOTS:
    void onFileChanged(const wchar_t* file);

private:
    int64_t getLayerID(const QModelIndex& index) const;
    void changeVisibility(const QList<QModelIndex>& indexes);
    void changeLOD(const QList<QModelIndex>& indexes);
    void changeSelectability(const QList<QModelIndex>& indexes);
    void setSelectableSubComponents(const std::wstring& className, api::SelectionSet& selection, bool selectable);
    void updateCity();
    // Writes the files; the checkpoint only after a successful write.
    void writeWithCheckpoint(const QString& text);
    bool hasModel() const;
    // The document's selection set; null without a model or a selection set.
    std::shared_ptr<SelectionSet> modelSelection() const;

    QPointer<KvonView> m_view;
    QPointer<KvonDocument> m_document;
    QList<QModelIndex> m_activeItems;
};

} // namespace kvon
