#pragma once

// The item model of the model-explorer tree of the document shown in one
// view. Bound to a view it fills itself from the explorer files, applies
// each row's visibility, level of detail and selectability to the view's
// graphics context and to the document's selection set, and turns check
// changes into view changes followed by a rewrite of the files and an undo
// checkpoint. Main thread only.

#include "AModelExplorerItem.h"

#include <Oriv_Platform/ClassFeatureID.h>

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>

class QColor;

namespace fdo {
class Expression;
}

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
    // Folds the edits made while it lives (a category's classes, several
    // selected rows) into one write of the files and one undo checkpoint,
    // taken when the outermost scope ends; nothing when nothing was edited.
    class EditScope {
    public:
        explicit EditScope(ModelExplorerModel* model);
        ~EditScope();
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;

    private:
        QPointer<ModelExplorerModel> m_model;
    };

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

    // Adds a subset under the feature item or subset at `parent`: the name
    // made free among the parent's children, the parent's class, icon and
    // colour, the next Id after the children's largest, a new Guid, then
    // `itemData` in ascending role order. With `checkpoint` the files are
    // written and "New subset" is taken after a successful write. The whole
    // tree is sorted; `newIndex` is the new row, selected when `selectNew`.
    // Nothing without a bound model or under a row without a class.
    void newSubset(QModelIndex& newIndex, const QModelIndex& parent, const QString& filter, const QString& name,
                   bool checkpoint, const QMap<AModelExplorerItem::UserData, QVariant>& itemData, bool selectNew);

    // Removes the subsets (with the subsets nested in them) and their files,
    // asking first whether the themes built on them go too. When their files
    // cannot be removed the rows stay, and the user is told.
    void removeSubset(const QList<QModelIndex>& indexes);

    // Gives the subset a new own filter (nested subsets follow), written
    // with "Edit subset"; a highlighted subset is drawn again with it.
    void editSubset(const QModelIndex& index, const QString& filter);
    // Appends a copy of the subset, its nested subsets included, after its
    // siblings as "<name> - Copy" (made free), written with "Copy subset".
    void copySubset(const QModelIndex& index);

    // Highlighting in the view: the listed rows switched on (a category
    // stands for its feature items) and drawn in their colours; switched off
    // with the other highlighted rows of their tree drawn again, except
    // within the listed rows' subtrees when `skipSubtrees` (they are about to
    // go). Neither writes the files.
    void doHighlighting(const QList<QModelIndex>& indexes);
    void removeHighlighting(const QList<QModelIndex>& indexes, bool skipSubtrees);
    // Draws every highlighted entry again.
    void updateHighlighting();
    // New colours for the rows, drawn again where highlighted, written with
    // "Edit highlighting color".
    void setHighlightingColor(const QList<QModelIndex>& indexes, const QColor& color);
    // The highlighted rows, in the order they were switched on.
    QList<QModelIndex> highlightedItems() const;

    // A subset under every feature item of each listed class (class name ->
    // filter), marked with a new identifier of the proposal; the files are
    // written and "New subset" taken once for the whole proposal.
    void addProposalItems(const QString& proposalName, const QMap<QString, QString>& filters);
    // Removes the proposal's subsets under the feature items of the
    // categories (nested ones go with them), as removeSubset does.
    void removeProposalItems(const QString& proposalName);
    // The proposal's name followed by the current time in whole seconds
    // since 1970, in decimal.
    static QString IdFromProposalName(const QString& proposalName);
    // Whether `id` was made for the proposal: at least 11 characters, and
    // without its last 10 (the time stamp) the proposal's name, ignoring case.
    static bool IdMatchesProposalName(const QString& id, const QString& proposalName);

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
    // The classes of a bridge's or tunnel's parts, for the class name of
    // bridges or tunnels; empty for any other.
    std::vector<ClassID> subComponentClassIDs(const std::wstring& className) const;
    // Shows or hides the layers of those parts for a row of bridges or
    // tunnels, or a category that holds one.
    void setSubComponentLayersVisible(const QStandardItem& item, bool visible) const;
    void updateCity();
    // Writes the files; the checkpoint only after a successful write.
    void writeWithCheckpoint(const QString& text);
    bool hasModel() const;
    // `name`, or a free variant of it when a child of `parent` shows it.
    QString uniqueChildName(const QStandardItem& parent, const QString& name) const;
    // The document's selection set; null without a model or a selection set.
    std::shared_ptr<SelectionSet> modelSelection() const;

    // The rows of a highlighting pass: by depth from the top, each depth
    // last listed first; a category stands for its children.
    QList<QModelIndex> highlightingPass(const QList<QModelIndex>& indexes) const;
    // Draws one row in the view (a feature item for its whole class, a
    // subset for the features that match `filter`).
    void drawHighlighting(const QString& className, const fdo::Expression& filter, bool add, int type,
                          const QColor& color) const;
    void pruneHighlighted();

    QPointer<KvonView> m_view;
    QPointer<KvonDocument> m_document;
    // Persistent: adding a subset sorts the tree, which moves the rows.
    QList<QPersistentModelIndex> m_activeItems;
    // Persistent so that sorting and removals elsewhere keep them right.
    QList<QPersistentModelIndex> m_highlighted;
    // Open edit scopes, and the first checkpoint text asked for meanwhile.
    int m_editDepth = 0;
    QString m_pendingCheckpoint;
};

} // namespace kvon
