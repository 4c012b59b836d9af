/*
 * Shows the model explorer's tree in a QTreeView and turns menu choices, button clicks and the
 * Delete key into calls on the source model. Two kinds of index meet here: with a proxy set, the
 * view works in proxy indexes while the source model's calls take its own, so p2m and m2p stand at
 * the crossings. Commands start from getSelectedModelIndexes, which already returns source
 * indexes. Context menus are built for each request from the selected rows, with their actions
 * connected to the view's slots. A filled model, whether handed over in that state or announced by
 * modelCreationFinished, leads to the column layout and the filter buttons. Selection changes also
 * update the model's active items and, if it is visible, the data table.
 */
#include "ModelExplorerTreeView.h"

#include "AModelExplorerItem.h"
#include "MXFilterButton.h"
#include "ModelExplorerDelegate.h"
#include "ModelExplorerModel.h"
#include "ModelExplorerProxyModel.h"
#include "SubTypeItem.h"

#include <Framework/Analytics/ContextMenuLogger.h>
#include <Framework/ExpressionEditor/KVONExpressionEditor.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Widgets/DataTable/DataTableModel.h>
#include <Framework/Widgets/ToolTipEditor.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_UiComponents/LinkEditor.h>

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMessageBox>

#include <memory>
#include <set>
#include <vector>

namespace kvon {

namespace {

using METItem = AModelExplorerItem;

// Also false without an application instance, so that case is treated like a run without dialogs.
bool metDialogsEnabled()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app && app->IsUseDialogsEnabled();
}

// Null without an application; callers test the result before they touch the data table.
KvonMainWindow* metMainWindow()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->MainWindow() : nullptr;
}

// The shared check that decides whether the view offers a context menu and filter buttons. The
// constructor follows its changes, addFilterButton asks for its current state.
ModelCanBeEditedByUser& metEditing()
{
    return IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>::Get();
}

// The expression editor over the tables of the selected rows' selectable
// classes; `expression` becomes the accepted text. False when there was no
// class to offer or the user cancelled.
bool showExpressionEditor(QWidget* view, const QList<QModelIndex>& indexes, const QString& title,
                          QString& expression)
{
    Analytics::LogUsage(43);
    KvonApplication* app = KvonApplication::Instance();
    Database* db = app ? app->GetActiveModelDb() : nullptr;
    if (!db)
        return false;
    // A category stands for its selectable direct children, any other row for itself if
    // selectable. Children are read through the index's own model, so source and proxy indexes
    // both work.
    QStringList classNames;
    for (const QModelIndex& index : indexes) {
        if (index.data(METItem::ItemTypeRole).toInt() == METItem::CategoryType) {
            const QAbstractItemModel* model = index.model();
            for (int row = 0; row < model->rowCount(index); ++row) {
                const QModelIndex child = model->index(row, 0, index);
                if (child.data(METItem::SelectableRole).toBool())
                    classNames << child.data(METItem::ClassNameRole).toString();
            }
        } else if (index.data(METItem::SelectableRole).toBool()) {
            classNames << index.data(METItem::ClassNameRole).toString();
        }
    }
    // The editor gets raw pointers, so `kept` holds the definitions alive. It is declared before
    // the editor and thus destroyed after it.
    std::vector<std::shared_ptr<const fdo::TableDef>> kept;
    std::vector<const fdo::TableDef*> tables;
    std::set<std::wstring> seen;
    for (const QString& name : classNames) {
        // An id of -1 means the database does not know the class; such a name is skipped instead
        // of ending the whole command.
        const ClassID id = db->GetClassID(name.toStdWString());
        std::shared_ptr<const fdo::TableDef> def = id == -1 ? nullptr : db->GetTableDef(id);
        // Several selected rows can name the same class. The insert fails for a table already
        // seen, so the names A, B, A offer two tables.
        if (!def || !seen.insert(def->Name()).second)
            continue;
        tables.push_back(def.get());
        kept.push_back(std::move(def));
    }
    // A run without dialogs (a script) cannot answer one.
    if (tables.empty() || !metDialogsEnabled())
        return false;
    KVONExpressionEditor::Config config;
    config.expressionMode = false;
    config.spatialFunctions = true;
    config.title = title;
    config.expression = expression;
    QWidget* parent = metMainWindow();
    KVONExpressionEditor editor(parent ? parent : view, config, db, tables);
    if (editor.exec() != QDialog::Accepted)
        return false;
    // Written only on acceptance: after a cancel the caller's text is what it was before.
    expression = editor.expression();
    return true;
}

} // namespace

// ---- Menus ----

template <typename Slot>
QAction* ModelExplorerTreeView::CategoryContextMenu::addMenuAction(const char* objectName, const QString& text,
                                                                  bool checkable, Slot slot, QAction* before)
{
    // The menu is the parent, so the action is deleted with it, even if it has been removed from
    // the menu's entries by then.
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(objectName));
    action->setIconVisibleInMenu(false);
    action->setCheckable(checkable);
    // A null `before` appends; otherwise the action lands directly in front of it, so repeated
    // calls with the same `before` keep their order.
    if (before)
        insertAction(before, action);
    else
        addAction(action);
    // Without a tree view as parent the action stays unconnected. Slots that take a bool receive
    // the new check state from triggered; the others ignore it.
    if (auto* view = qobject_cast<ModelExplorerTreeView*>(parentWidget()))
        connect(action, &QAction::triggered, view, slot);
    return action;
}

// Searches the menu's child objects, not its visible entries. It therefore finds named separators
// and actions taken out by removeAction, but not actions that were inserted while another object
// owns them.
QAction* ModelExplorerTreeView::CategoryContextMenu::findAction(const char* objectName) const
{
    return findChild<QAction*>(QLatin1String(objectName));
}

// Entries common to all three menus. The derived constructors run after this one, so their entries
// follow below. A parent that is no widget leaves the menu without a parent.
ModelExplorerTreeView::CategoryContextMenu::CategoryContextMenu(QObject* parent)
    : QMenu(qobject_cast<QWidget*>(parent))
{
    setObjectName(QStringLiteral("ModelExplorer.CategoryContextMenu"));
    // Hides the inherited tr to name the translation context explicitly; each of the three menus
    // uses its own context.
    auto tr = [](const char* text) {
        return QCoreApplication::translate("kvon::ModelExplorerTreeView::CategoryContextMenu", text);
    };
    using View = ModelExplorerTreeView;
    addMenuAction("SELECT.FEATURES", tr("Select All"), false, &View::onSelect);
    addMenuAction("SELECT.ATTRIBUTEFILTER", tr("Filter Select"), false, &View::onStartAttributeFilter);
    addSeparator();
    // The check marks of these three are set in createContextMenu, which knows the selection.
    addMenuAction("VISIBILITY", tr("Visible"), true, &View::onVisibilityChanged);
    addMenuAction("LOD", tr("LOD"), true, &View::onLODChanged);
    addMenuAction("SELECTABILITY", tr("Selectable"), true, &View::onSelectabilityChanged);
}

ModelExplorerTreeView::CategoryContextMenu::~CategoryContextMenu() = default;

// Adds highlighting, data table, subset, tooltip and link entries to the common ones.
// SubTypeContextMenu builds on this and relies on the object names given here.
ModelExplorerTreeView::FeatureContextMenu::FeatureContextMenu(QObject* parent) : CategoryContextMenu(parent)
{
    setObjectName(QStringLiteral("ModelExplorer.FeatureContextMenu"));
    auto tr = [](const char* text) {
        return QCoreApplication::translate("kvon::ModelExplorerTreeView::FeatureContextMenu", text);
    };
    using View = ModelExplorerTreeView;
    addSeparator();
    addMenuAction("HIGHLIGHT", tr("Highlight"), true, &View::onToggleHighlighting)->setChecked(false);
    addMenuAction("HIGHLIGHTINGCOLOR", tr("Set Highlighting Color..."), false, &View::onSetHighlightingColor);
    addSeparator();
    addMenuAction("VIEWDATAINTABLE", tr("View In Data Table"), false, &View::onViewDataTable);
    // The two named separators enclose the subset commands; the second is the anchor before which
    // SubTypeContextMenu inserts its own.
    addSeparator()->setObjectName(QStringLiteral("SUBSET.SEPARATOR.BEGIN"));
    addMenuAction("SUBSET.NEW", tr("Create Subset..."), false, &View::onNewSubset);
    addSeparator()->setObjectName(QStringLiteral("SUBSET.SEPARATOR.END"));
    addSeparator();
    addMenuAction("TOOLTIP", tr("Set Default Tooltip..."), false, &View::onSetToolTip);
    addMenuAction("LINK", tr("Set Default Link..."), false, &View::onSetLink);
}

ModelExplorerTreeView::FeatureContextMenu::~FeatureContextMenu() = default;

// Starts as a complete class menu, then adds the commands for an existing subset and takes out the
// entries that are not offered for one.
ModelExplorerTreeView::SubTypeContextMenu::SubTypeContextMenu(QObject* parent) : FeatureContextMenu(parent)
{
    setObjectName(QStringLiteral("ModelExplorer.SubTypeContextMenu"));
    auto tr = [](const char* text) {
        return QCoreApplication::translate("kvon::ModelExplorerTreeView::SubTypeContextMenu", text);
    };
    using View = ModelExplorerTreeView;
    // Everything goes directly before this separator, so the block reads New, Rename, Edit, Copy,
    // Remove.
    QAction* end = findAction("SUBSET.SEPARATOR.END");
    addMenuAction("SUBSET.RENAME", tr("Rename Subset..."), false, &View::onRenameSubset, end);
    addMenuAction("SUBSET.EDIT", tr("Edit Subset..."), false, &View::onEditSubset, end);
    addMenuAction("SUBSET.COPY", tr("Copy Subset"), false, &View::onCopySubset, end);
    // The view's own action, with its Delete key.
    if (QWidget* view = parentWidget())
        if (QAction* remove = view->findChild<QAction*>(QStringLiteral("SUBSET.DELETE")))
            insertAction(end, remove);
    // removeAction only takes the entry off the menu; the object remains a child and goes when the
    // menu is deleted.
    for (const char* name : {"SELECTABILITY", "TOOLTIP", "LINK", "VISIBILITY", "LOD"})
        if (QAction* action = findAction(name))
            removeAction(action);
}

ModelExplorerTreeView::SubTypeContextMenu::~SubTypeContextMenu() = default;

// ---- The view ----

ModelExplorerTreeView::ModelExplorerTreeView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("kvon::ModelExplorerTreeView"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new ModelExplorerDelegate(this));

    // The check may change on another thread; the policy follows on ours.
    m_subscriptions += metEditing().stateChanged.connect([this](IFeatureOpCheck* check) {
        // The state is read on the signalling thread and copied into the call. With the view as
        // context object, a call still queued when the view is destroyed is dropped.
        const bool editable = check->isTrue();
        QMetaObject::invokeMethod(this, [this, editable] { applyEditability(editable); });
    });
    // The subscription reports later changes only, so the present state is applied once here. No
    // model is set yet, so this affects just the menu policy.
    applyEditability(metEditing().isTrue());

    setMinimumWidth(200);
    setStyleSheet(QStringLiteral("QTreeView::indicator { width: 16px; height: 16px; }"
                                 "QTreeView::item { color: palette(Text); padding: %1px; }")
                      .arg(4));

    // Owned by the view rather than by a menu, so the Delete key works with no menu open.
    // SubTypeContextMenu looks it up by this object name.
    auto* remove = new QAction(tr("Remove Subset"), this);
    remove->setObjectName(QStringLiteral("SUBSET.DELETE"));
    remove->setIconVisibleInMenu(false);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    // Limits the key to times when the view or one of its children has the focus; Delete elsewhere
    // in the window is left alone.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QAction::triggered, this, &ModelExplorerTreeView::onRemoveSubset);
    addAction(remove);
}

// The subscribed callback captures this view, so the connections must end with it.
ModelExplorerTreeView::~ModelExplorerTreeView()
{
    signals::disconnect_all(m_subscriptions);
}

// With NoContextMenu Qt leaves the request to the parent widget, and contextMenuEvent is not
// called here.
void ModelExplorerTreeView::applyEditability(bool editable)
{
    setContextMenuPolicy(editable ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    // A model that becomes editable after it was shown gets its buttons now.
    const ModelExplorerModel* explorer = explorerModel();
    if (!editable || !explorer || !model())
        return;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        // Starting at the categories is enough, since addFilterButton descends to their children
        // by itself. The item lookup needs a source index, hence p2m.
        if (index.data(METItem::ItemTypeRole).toInt() == METItem::CategoryType)
            addFilterButton(dynamic_cast<const METItem*>(explorer->itemFromIndex(p2m(index))));
    }
}

// The source model, not what model() returns, which is the proxy once one is set. Null while no
// source is set.
ModelExplorerModel* ModelExplorerTreeView::explorerModel() const
{
    return qobject_cast<ModelExplorerModel*>(m_sourceModel.data());
}

// Takes a ModelExplorerModel, or null to clear the view; any other model is ignored and the
// present one stays. With a proxy set, only the proxy's source is exchanged.
void ModelExplorerTreeView::setModel(QAbstractItemModel* model)
{
    auto* explorer = qobject_cast<ModelExplorerModel*>(model);
    if (!explorer && model)
        return;
    // Must come before m_sourceModel is overwritten, or the old model's signals would still reach
    // this view. The same model given again keeps its connections.
    if (m_sourceModel && m_sourceModel != explorer)
        disconnect(m_sourceModel, nullptr, this, nullptr);
    if (!explorer) {
        m_sourceModel = nullptr;
        // The proxy stays attached to the view and merely becomes empty, ready for the next
        // source.
        if (m_proxy)
            m_proxy->setSourceModel(nullptr);
        else
            QTreeView::setModel(nullptr);
        return;
    }
    m_sourceModel = explorer;
    if (m_proxy) {
        m_proxy->setSourceModel(explorer);
        QTreeView::setModel(m_proxy);
    } else {
        QTreeView::setModel(explorer);
    }
    // Once per model: a panel given the same model again must not act twice.
    connect(explorer, &ModelExplorerModel::proposalChanged, this, &ModelExplorerTreeView::onProposalChanged,
            Qt::UniqueConnection);
    connect(explorer, &ModelExplorerModel::modelCreationFinished, this,
            &ModelExplorerTreeView::onModelCreationFinished, Qt::UniqueConnection);
    // A model filled before it got here has already sent its signal, so the layout is done
    // directly.
    if (explorer->hasChildren())
        onModelCreationFinished();
}

// May be called before or after setModel: with a source present the proxy is wired here, otherwise
// setModel does it later.
void ModelExplorerTreeView::setProxyModel(ModelExplorerProxyModel* proxy)
{
    m_proxy = proxy;
    if (!proxy)
        return;
    KvonApplication* app = KvonApplication::Instance();
    KvonModel* active = app ? app->GetActiveModel() : nullptr;
    // The proposal name is given before the source is attached, so the proxy knows it when it
    // first sees the rows. Without an active model the name is empty.
    proxy->setProposalName(active ? QString::fromStdWString(active->ActiveProposal()) : QString());
    if (m_sourceModel) {
        proxy->setSourceModel(m_sourceModel);
        QTreeView::setModel(proxy);
    }
}

// Source index to view index. An index that already belongs to the proxy passes unchanged, as does
// every index without a proxy. A row the proxy hides gives an invalid index, so callers check
// isValid.
QModelIndex ModelExplorerTreeView::m2p(const QModelIndex& index) const
{
    return m_proxy && index.model() != m_proxy ? m_proxy->mapFromSource(index) : index;
}

// The reverse of m2p. Source indexes pass unchanged, and so does an invalid index, because its
// model is null.
QModelIndex ModelExplorerTreeView::p2m(const QModelIndex& index) const
{
    return m_proxy && index.model() == m_proxy ? m_proxy->mapToSource(index) : index;
}

// Appends one source index per selected row: whole rows are selected, so each column would
// otherwise add an entry. The indexes are plain ones, good only until the model changes; code that
// runs a dialog or a sort in between keeps a QPersistentModelIndex.
void ModelExplorerTreeView::getSelectedModelIndexes(QList<QModelIndex>& indexes) const
{
    if (!selectionModel())
        return;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (index.column() == 0)
            indexes.append(p2m(index));
}

// Lays out the columns and sets up the buttons for a filled model. It can run again for the same
// model, as addFilterButton skips cells that already have a button.
void ModelExplorerTreeView::onModelCreationFinished()
{
    if (!m_sourceModel || !model())
        return;
    // Rows in closed branches do not count when a column is measured, so all are opened for it and
    // closed again afterwards.
    expandAll();
    resizeColumnToContents(0);
    collapseAll();
    // Column 0 takes the width that the fixed columns leave. With five columns in a header 300
    // pixels wide that is 300 - 4 * 22 = 212.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < m_sourceModel->columnCount(); ++column) {
        header()->setSectionResizeMode(column, QHeaderView::Fixed);
        header()->resizeSection(column, 22);
    }
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (index.data(METItem::ItemTypeRole).toInt() != METItem::CategoryType)
            continue;
        const ModelExplorerModel* explorer = explorerModel();
        addFilterButton(dynamic_cast<const METItem*>(explorer->itemFromIndex(p2m(index))));
        // After collapseAll only the categories are reopened, so the classes show and the subsets
        // below them stay folded.
        expand(index);
    }
    updateDataTable();
}

// Gives the item and everything below it a filter button, where the row is a class or a subset and
// currently shown. Does nothing while editing is not allowed; applyEditability calls it again once
// that changes.
void ModelExplorerTreeView::addFilterButton(const AModelExplorerItem* item)
{
    const ModelExplorerModel* explorer = explorerModel();
    if (!item || !explorer || !metEditing().isTrue())
        return;
    const QModelIndex source = explorer->indexFromItem(item);
    const QModelIndex index = m2p(source);
    const int type = item->type();
    if (index.isValid() && (type == METItem::FeatureType || type == METItem::SubsetType)) {
        const QModelIndex cell = index.sibling(index.row(), METItem::SubsetColumn);
        // Makes repeated calls harmless: applyEditability, rowsInserted and onProposalChanged may
        // all reach a row that has its button.
        if (!indexWidget(cell)) {
            auto* button = new MXFilterButton(item, this);
            connect(button, &MXFilterButton::bttClicked, this, &ModelExplorerTreeView::onFilterBttnClicked);
            // The view takes ownership of the button and drops it with the row, so a row that is
            // filtered out and returns needs a new one.
            setIndexWidget(cell, button);
        }
    }
    // Walks the source items, not the view's rows, so children are reached even if this row is
    // hidden by the proxy.
    for (int row = 0; row < item->rowCount(); ++row)
        addFilterButton(dynamic_cast<const METItem*>(item->child(row, 0)));
}

// Reacts to single new rows, such as a subset just created. The base call comes first, since the
// view must know the row before it can expand, edit or scroll to it.
void ModelExplorerTreeView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTreeView::rowsInserted(parent, start, end);
    // Several rows at once are treated as a bulk change: no editor opens and the current row
    // stays.
    if (start != end || !model())
        return;
    const QModelIndex index = model()->index(start, 0, parent);
    if (index.flags() & Qt::ItemIsEditable) {
        expand(index);
        setCurrentIndex(index);
        // The name editor opens at once only for a row without a proposal name; other editable
        // rows are just made current and scrolled into view.
        if (index.data(METItem::ProposalNameRole).toString().isEmpty())
            edit(index);
        scrollTo(index, QAbstractItemView::EnsureVisible);
    }
    if (index.data(METItem::ItemTypeRole).toInt() == METItem::SubsetType
        && !indexWidget(index.sibling(index.row(), METItem::SubsetColumn)))
        if (const ModelExplorerModel* explorer = explorerModel())
            addFilterButton(dynamic_cast<const METItem*>(explorer->itemFromIndex(p2m(index))));
}

// The selection model already holds the new selection when this is called, so updateDataTable
// reads the right rows even before the base call.
void ModelExplorerTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    updateDataTable();
    QTreeView::selectionChanged(selected, deselected);
}

void ModelExplorerTreeView::updateDataTable()
{
    ModelExplorerModel* explorer = explorerModel();
    if (!explorer)
        return;
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    // Done before the early return below, so the model learns the active rows even when the data
    // table is hidden.
    explorer->setActiveItems(indexes);
    KvonMainWindow* window = metMainWindow();
    // With two or more rows selected the table keeps its content. One class or subset is shown; a
    // category or an empty selection clears the table.
    if (!window || !window->IsDataTableVisible() || indexes.size() > 1)
        return;
    const QModelIndex first = indexes.isEmpty() ? QModelIndex() : indexes.first().sibling(indexes.first().row(), 0);
    if (first.isValid() && first.data(METItem::ItemTypeRole).toInt() != METItem::CategoryType) {
        showInDataTable(first);
        return;
    }
    if (DataTableModel* table = window->GetDataTableModel())
        table->resetModel();
    window->UpdateDataTableTitle();
}

// Expects a source index, because the item is looked up in the source model without mapping.
void ModelExplorerTreeView::showInDataTable(const QModelIndex& index)
{
    const ModelExplorerModel* explorer = explorerModel();
    KvonMainWindow* window = metMainWindow();
    if (!explorer || !window)
        return;
    window->UpdateDataTable(dynamic_cast<const METItem*>(explorer->itemFromIndex(index.sibling(index.row(), 0))));
    if (DataTableModel* table = window->GetDataTableModel())
        table->setDisplayName(index.data(Qt::DisplayRole).toString());
    window->UpdateDataTableTitle();
}

// Runs after each inline edit, whatever the end hint. Since a new name can change the row's place,
// the tree is sorted again and the edited row selected at its new position.
void ModelExplorerTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    resizeColumnToContents(0);
    // Persistent, because the sort below can move rows. If A and C are sorted by name and A
    // becomes D, the row goes from position 0 to 1 and is still found.
    const QPersistentModelIndex renamed(p2m(currentIndex()));
    KvonMainWindow* window = metMainWindow();
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    if (window && window->IsDataTableVisible() && window->GetDataTableModel() && indexes.size() == 1) {
        window->GetDataTableModel()->setDisplayName(indexes.first().data(Qt::DisplayRole).toString());
        window->UpdateDataTableTitle();
    }
    if (model())
        model()->sort(0, Qt::AscendingOrder);
    if (renamed.isValid())
        selectSourceRow(renamed);
}

// Replaces the selection by this one row. If the proxy hides the row, the selection stays as it
// was. The current index is not moved.
void ModelExplorerTreeView::selectSourceRow(const QModelIndex& index)
{
    const QModelIndex viewIndex = m2p(index);
    if (viewIndex.isValid() && selectionModel())
        selectionModel()->select(viewIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Asks for enough height to show all rows that are expanded now; the width is the scroll area's
// usual hint.
QSize ModelExplorerTreeView::sizeHint() const
{
    if (!model())
        return QSize(0, 0);
    int height = 0;
    for (int row = 0; row < model()->rowCount(); ++row)
        calculatedBranchHeight(model()->index(row, 0), height);
    return QSize(QAbstractScrollArea::sizeHint().width(), height);
}

// Adds to `height` the row and, if it is open, its whole branch. An open category with three
// closed classes, each row 20 high, adds 4 * (20 + 4) = 96.
void ModelExplorerTreeView::calculatedBranchHeight(const QModelIndex& index, int& height) const
{
    height += rowHeight(index) + 4;
    if (!isExpanded(index))
        return;
    for (int row = 0; row < model()->rowCount(index); ++row)
        calculatedBranchHeight(model()->index(row, 0, index), height);
}

// ---- Commands ----

void ModelExplorerTreeView::onSelect()
{
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    if (ModelExplorerModel* explorer = explorerModel())
        explorer->select(indexes, QString());
}

void ModelExplorerTreeView::onStartAttributeFilter()
{
    ModelExplorerModel* explorer = explorerModel();
    if (!explorer)
        return;
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    QString expression;
    // Accepting an empty expression counts as doing nothing, just like a cancel.
    if (showExpressionEditor(this, indexes, tr("Create Attribute Filter"), expression) && !expression.isEmpty())
        explorer->startAttributeFilter(indexes, expression);
}

// Common path of the three checkable entries; `state` goes to all selected rows, whatever each
// held before.
void ModelExplorerTreeView::setRoleOnSelection(int role, bool state)
{
    ModelExplorerModel* explorer = explorerModel();
    if (!explorer)
        return;
    // Pending events are handled first. The selection is read only afterwards, as those events may
    // change it.
    QCoreApplication::processEvents();
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    const ModelExplorerModel::EditScope step(explorer); // one undo step for all rows
    for (const QModelIndex& index : indexes)
        explorer->setData(index, state, role);
}

// `state` is the check mark after the click. With one visible and one hidden class the entry is
// shown unchecked, so the first click sends true and makes both visible; the next one hides both.
void ModelExplorerTreeView::onVisibilityChanged(bool state)
{
    setRoleOnSelection(METItem::VisibleRole, state);
}

void ModelExplorerTreeView::onLODChanged(bool state)
{
    setRoleOnSelection(METItem::LodRole, state);
}

void ModelExplorerTreeView::onSelectabilityChanged(bool state)
{
    setRoleOnSelection(METItem::SelectableRole, state);
}

// The entry is checked only if all selected rows are highlighted, so a click on a mixed selection
// highlights all of them.
void ModelExplorerTreeView::onToggleHighlighting(bool active)
{
    ModelExplorerModel* explorer = explorerModel();
    if (!explorer)
        return;
    QCoreApplication::processEvents();
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    if (active)
        explorer->doHighlighting(indexes);
    else
        explorer->removeHighlighting(indexes, false);
}

void ModelExplorerTreeView::onSetHighlightingColor()
{
    ModelExplorerModel* explorer = explorerModel();
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    if (!explorer || indexes.isEmpty())
        return;
    // The dialog opens with the colour the rows share. If they differ, it takes the document's
    // primary selection colour, or the first row's colour when no document is active.
    QColor start = indexes.first().data(METItem::ColorRole).value<QColor>();
    for (const QModelIndex& index : indexes)
        if (index.data(METItem::ColorRole).value<QColor>() != start) {
            KvonApplication* app = KvonApplication::Instance();
            if (KvonDocument* doc = app ? app->ActiveDocument() : nullptr)
                start = doc->HighlightingColor(KvonDocument::HighlightSelectionPrimary);
            break;
        }
    QColorDialog dialog(this);
    // The option first: a colour set before it loses its alpha.
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    dialog.setCurrentColor(start);
    if (dialog.exec() == QDialog::Accepted)
        explorer->setHighlightingColor(indexes, dialog.selectedColor());
}

void ModelExplorerTreeView::onViewDataTable()
{
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    KvonMainWindow* window = metMainWindow();
    if (!explorerModel() || !window || indexes.isEmpty())
        return;
    // The selection does not change here, so updateDataTable is not triggered and the table has to
    // be filled explicitly. With several rows the first one is shown.
    window->SetDataTableVisible(true);
    showInDataTable(indexes.first());
}

void ModelExplorerTreeView::onViewReport()
{
}

void ModelExplorerTreeView::onRenameSubset()
{
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    // edit() works on view indexes, hence m2p. When the editor ends, closeEditor sorts the tree
    // and selects the row again.
    if (explorerModel() && !indexes.isEmpty())
        edit(m2p(indexes.first()));
}

// The first selected row becomes the parent, so a subset can be created under a class or under
// another subset. Also the target of the filter buttons, through onFilterBttnClicked.
void ModelExplorerTreeView::onNewSubset()
{
    ModelExplorerModel* explorer = explorerModel();
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    if (!explorer || indexes.isEmpty())
        return;
    QString expression;
    if (!showExpressionEditor(this, indexes, tr("Create New Subset"), expression) || expression.isEmpty())
        return;
    QModelIndex added;
    // The default name is translated in the model's context, not the view's. `added` receives the
    // new row and stays invalid if there is none; the selection is then left alone.
    explorer->newSubset(added, indexes.first(), expression, ModelExplorerModel::tr("Subset"), true, {}, true);
    if (added.isValid())
        selectSourceRow(added);
}

void ModelExplorerTreeView::onEditSubset()
{
    ModelExplorerModel* explorer = explorerModel();
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    if (!explorer || indexes.isEmpty())
        return;
    // The dialog runs an event loop in which the tree can change. The persistent index follows its
    // row and turns invalid if the row goes, which is tested before the edit is applied.
    const QPersistentModelIndex index(indexes.first());
    const auto* subset = dynamic_cast<const SubTypeItem*>(explorer->itemFromIndex(index));
    if (!subset)
        return;
    // The editor starts with the subset's present expression. An empty result leaves the subset as
    // it is.
    QString expression = subset->fdoExpression();
    if (!showExpressionEditor(this, indexes, tr("Edit Subset Expression"), expression) || expression.isEmpty()
        || !index.isValid())
        return;
    explorer->editSubset(index, expression);
    KvonMainWindow* window = metMainWindow();
    // The edited row was selected all along, so no selection change refreshes the table; it is
    // done here.
    if (window && window->IsDataTableVisible())
        showInDataTable(index);
}

void ModelExplorerTreeView::onCopySubset()
{
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    if (ModelExplorerModel* explorer = explorerModel(); explorer && !indexes.isEmpty())
        explorer->copySubset(indexes.first());
}

// The Delete key leads here with any selection, not just from the subset menu. One category or
// class among the rows cancels the whole command, so nothing is removed in part.
void ModelExplorerTreeView::onRemoveSubset()
{
    ModelExplorerModel* explorer = explorerModel();
    if (!explorer)
        return;
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    for (const QModelIndex& index : indexes)
        if (index.data(METItem::ItemTypeRole).toInt() != METItem::SubsetType)
            return;
    // A run without dialogs goes on without the question. Escape counts as No.
    if (metDialogsEnabled()
        && QMessageBox::question(this, tr("Delete Subsets"), tr("Delete all selected subsets?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::No)
        return;
    explorer->removeSubset(indexes);
}

void ModelExplorerTreeView::onSetToolTip()
{
    ModelExplorerModel* explorer = explorerModel();
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    KvonView* view = explorer ? explorer->view() : nullptr;
    KvonDocument* doc = view ? view->Document() : nullptr;
    KvonModel* model = doc ? doc->Model() : nullptr;
    ToolTipProcessor* tooltips = model && model->Db() ? model->Db()->GetToolTipProcessor() : nullptr;
    if (!tooltips || indexes.isEmpty())
        return;
    // A negative id means there is no class that could hold a tooltip, so the command ends before
    // the editor opens.
    const short classId = explorer->getClassID(indexes.first());
    if (classId < 0)
        return;
    QStringList names;
    QStringList displayNames;
    // The editor offers the columns of the selected row's class.
    model->ColumnIntersection({indexes.first().data(METItem::ClassNameRole).toString()}, names, displayNames);
    ToolTipEditor editor(names, displayNames, this, false, static_cast<Unit>(49));
    editor.setText(QString::fromStdWString(tooltips->getClassToolTip(classId)));
    // Leaves on cancel and also when the save reports success. Only an accepted text that could
    // not be saved gets to the message below.
    if (editor.exec() != QDialog::Accepted || tooltips->setClassToolTip(classId, editor.getText().toStdWString()))
        return;
    const QString text = tr("The default tooltip could not be saved.");
    KVON_LOG(Log::Error, text.toStdString());
    QMessageBox::warning(this, tr("Set Default Tooltip"), text);
}

// Column names and the initial text come from the first row, while the accepted link goes to all
// selected rows. The menu enables this entry for a single class.
void ModelExplorerTreeView::onSetLink()
{
    ModelExplorerModel* explorer = explorerModel();
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    KvonModel* model = doc ? doc->Model() : nullptr;
    if (!explorer || !model || indexes.isEmpty())
        return;
    QStringList names;
    QStringList displayNames;
    model->ColumnIntersection({indexes.first().data(METItem::ClassNameRole).toString()}, names, displayNames);
    LinkEditor editor(names, displayNames, this);
    editor.setText(indexes.first().data(METItem::LinkRole).toString());
    if (editor.exec() == QDialog::Accepted)
        explorer->setLink(indexes, editor.getText());
}

// onNewSubset takes its parent from the selection, so the button's row has to be selected first.
void ModelExplorerTreeView::onFilterBttnClicked(const AModelExplorerItem* item)
{
    const ModelExplorerModel* explorer = explorerModel();
    if (!explorer || !item)
        return;
    selectSourceRow(explorer->indexFromItem(item));
    onNewSubset();
}

void ModelExplorerTreeView::onProposalChanged(const QString& proposalName)
{
    // The proxy gets the new name first, so the walk below sees the rows as shown for that
    // proposal.
    if (m_proxy)
        m_proxy->setProposalName(proposalName);
    const ModelExplorerModel* explorer = explorerModel();
    if (!explorer || !model())
        return;
    // Rows that return to the view have lost their button. Visiting a row that still has one
    // changes nothing.
    auto visit = [&](const QModelIndex& index) {
        if (ModelExplorerModel::IdMatchesProposalName(index.data(METItem::ProposalNameRole).toString(), proposalName))
            addFilterButton(dynamic_cast<const METItem*>(explorer->itemFromIndex(p2m(index))));
    };
    QAbstractItemModel* shown = model();
    // Visits three levels: top rows, their children and the subsets directly below. Deeper subsets
    // are reached by addFilterButton's own descent from a matching row.
    for (int top = 0; top < shown->rowCount(); ++top) {
        const QModelIndex topIndex = shown->index(top, 0);
        visit(topIndex);
        for (int child = 0; child < shown->rowCount(topIndex); ++child) {
            const QModelIndex childIndex = shown->index(child, 0, topIndex);
            visit(childIndex);
            for (int sub = 0; sub < shown->rowCount(childIndex); ++sub)
                visit(shown->index(sub, 0, childIndex));
        }
    }
}

// ---- Context menu ----

void ModelExplorerTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu(event->pos());
    if (!menu)
        return;
    {
        // The inner block ends the logger's life before the menu it was given is deleted.
        const Analytics::ContextMenuLogger logger(menu);
        menu->exec(event->globalPos());
    }
    // Deletes the menu with the actions it owns. Actions inserted from elsewhere, such as the
    // view's Remove Subset, are not its children and live on.
    delete menu;
}

// Builds the menu for the whole selection, not just the row under the pointer. The caller owns the
// result; null means there is nothing to offer at this point.
QMenu* ModelExplorerTreeView::createContextMenu(const QPoint& pos)
{
    if (!m_sourceModel)
        return nullptr;
    QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return nullptr;
    // A click in one of the narrow columns is treated as a click on the row's first column, which
    // also becomes the current index.
    if (index.column() > 0) {
        index = index.sibling(index.row(), 0);
        setCurrentIndex(index);
    }
    if (!(index.flags() & Qt::ItemIsEnabled))
        return nullptr;
    QList<QModelIndex> indexes;
    getSelectedModelIndexes(indexes);
    if (indexes.isEmpty())
        return nullptr;

    // The `any` flags start false and collect with or, the `all` flags start true and collect with
    // and. For rows visible, hidden, visible, anyVisible is true and allVisible false: Select All
    // can be enabled while Visible is unchecked.
    bool anyCategory = false, anyFeature = false, anySubset = false, anyLayerFeature = false;
    bool anySelectable = false, anyVisible = false, allHighlighted = true;
    bool allSelectable = true, allVisible = true, allLod = true;
    for (const QModelIndex& selected : indexes) {
        const int type = selected.data(METItem::ItemTypeRole).toInt();
        const bool layer = selected.data(METItem::LayerRole).toBool();
        anyCategory |= type == METItem::CategoryType;
        anyFeature |= type == METItem::FeatureType;
        anySubset |= type == METItem::SubsetType;
        const bool layerFeature = type == METItem::FeatureType && layer;
        anyLayerFeature |= layerFeature;
        anySelectable |= selected.data(METItem::SelectableRole).toBool();
        // For a class in a layer the parent row's visibility counts here, in line with the Visible
        // entry being removed for such classes further down.
        const bool visible = layerFeature ? selected.parent().data(METItem::VisibleRole).toBool()
                                          : selected.data(METItem::VisibleRole).toBool();
        anyVisible |= visible;
        allHighlighted &= selected.data(METItem::HighlightedRole).toBool();
        // Subsets have no say in these three marks, as their menu lacks the entries. In a mixed
        // selection the categories and classes alone decide.
        if (type != METItem::SubsetType) {
            allSelectable &= selected.data(METItem::SelectableRole).toBool();
            allVisible &= selected.data(METItem::VisibleRole).toBool();
            allLod &= selected.data(METItem::LodRole).toBool();
        }
    }

    // The broadest kind selected picks the menu: a category with classes gets only the common
    // entries, and subsets get their own menu only when nothing else is selected. The cast gives
    // both branches of the conditional one type.
    QMenu* menu = anyCategory  ? new CategoryContextMenu(this)
                  : anyFeature ? static_cast<QMenu*>(new FeatureContextMenu(this))
                               : new SubTypeContextMenu(this);
    // The result is used without a null check, so a name may be asked for only where the chosen
    // menu class creates it. Removed entries are still found.
    auto act = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
    const bool single = indexes.size() == 1;
    act("SELECT.FEATURES")->setEnabled(anySelectable && anyVisible);
    act("SELECT.ATTRIBUTEFILTER")->setEnabled(anySelectable && anyVisible);

    if (!anyCategory) {
        act("VIEWDATAINTABLE")->setEnabled(anySelectable && single);
        act("SUBSET.NEW")->setEnabled(anySelectable && single);
        act("HIGHLIGHT")->setChecked(allHighlighted);
        if (anyFeature) {
            act("TOOLTIP")->setEnabled(!anySubset && single);
            act("LINK")->setEnabled(!anySubset && single);
        } else {
            for (const char* name : {"SUBSET.RENAME", "SUBSET.EDIT", "SUBSET.COPY"})
                act(name)->setEnabled(single);
            // The subset menu ends here: the check marks set further down belong to entries it has
            // removed.
            return menu;
        }
    } else if (single && indexes.first().data(METItem::LayerRole).toBool()) {
        // For a single row of this kind Visible is the one command left, so its state is set here
        // and the common part below is skipped.
        if (indexes.first().data(METItem::ClassLayerRole).toBool()) {
            for (const char* name : {"SELECT.FEATURES", "SELECT.ATTRIBUTEFILTER", "LOD", "SELECTABILITY"})
                menu->removeAction(act(name));
            act("VISIBILITY")->setEnabled(true);
            act("VISIBILITY")->setChecked(allVisible);
            return menu;
        }
        KvonMainWindow* window = metMainWindow();
        if (QAction* baseLayers = window ? window->BaseLayerManagerAction() : nullptr) {
            // The separator goes before the old first entry and the action before the separator,
            // giving the action, a line, then the usual entries. The action is only inserted, so
            // deleting the menu does not delete it.
            QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
            QAction* separator = menu->insertSeparator(first);
            menu->insertAction(separator, baseLayers);
        }
    }

    act("SELECTABILITY")->setChecked(allSelectable);
    // One class inside a layer is enough to drop both entries for the whole selection, since a
    // click would apply to every selected row.
    if (anyLayerFeature) {
        menu->removeAction(act("VISIBILITY"));
        menu->removeAction(act("LOD"));
    } else {
        act("VISIBILITY")->setChecked(allVisible);
        act("LOD")->setChecked(allLod);
    }
    return menu;
}

} // namespace kvon
