/*
 * Holds the model explorer's tree and carries its state to the open view. load() has the rows read
 * from the configuration and updateCity pushes their visibility, level of detail and selectability
 * to the graphics and the selection set. Later edits enter through setData, which stores a role on
 * the item in column 0, applies it and asks for a write with an undo checkpoint; EditScope folds
 * nested edits into one. Highlighting is kept apart, as a list of persistent indexes and as
 * drawing in the view, and load() finds its rows again by name.
 */
#include "ModelExplorerModel.h"

#include "AModelExplorerItem.h"
#include "ModelExplorerConfigFiles.h"
#include "ModelExplorerSerializerDeserializer.h"
#include "SubTypeItem.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/SelectionSet.h>
#include <Framework/Utils/ColorConversion.h>
#include <Framework/Widgets/Theming/ThemingModel.h>
#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_CoreAPI/ThemingItem.h>
#include <Oriv_CoreAPI/Themings.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <optional>
#include <QColor>
#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace kvon {

namespace {

using MEItem = AModelExplorerItem;

bool memIsFeature(int type)
{
    return type == MEItem::FeatureType;
}

// A bit test: a type counts when it has all bits of 1001. 1008 & 1001 is 992 and 1006 & 1001 is
// 1000, so neither a category nor a subset counts, while a type that adds further bits to 1001
// does.
bool memCountsAsFeature(int type)
{
    return (type & MEItem::FeatureType) == MEItem::FeatureType;
}

// The role whose state a check cell of column 1 to 4 shows.
int memRoleOfColumn(int column)
{
    switch (column) {
    case MEItem::VisibilityColumn: return MEItem::VisibleRole;
    case MEItem::LodColumn: return MEItem::LodRole;
    case MEItem::SelectabilityColumn: return MEItem::SelectableRole;
    case MEItem::HighlightColumn: return MEItem::HighlightedRole;
    default: return -1;
    }
}

// The inverse of memRoleOfColumn for the four state columns; -1 tells setData that a role has no
// cell, and the value is then just stored.
int memColumnOfRole(int role)
{
    switch (role) {
    case MEItem::VisibleRole: return MEItem::VisibilityColumn;
    case MEItem::LodRole: return MEItem::LodColumn;
    case MEItem::SelectableRole: return MEItem::SelectabilityColumn;
    case MEItem::HighlightedRole: return MEItem::HighlightColumn;
    default: return -1;
    }
}

fdo::Expression memParse(const QString& text)
{
    // An empty text gives the empty expression, which callers test with IsEmpty, and never reaches
    // the parser.
    if (text.isEmpty())
        return fdo::Expression();
    return fdo::Expression::FromFilterString(text.toStdWString(), nullptr, nullptr);
}

} // namespace

ModelExplorerModel::ModelExplorerModel(KvonView* view, QObject* parent)
    : QStandardItemModel(0, 1, parent)
{
    setColumnCount(MEItem::ColumnCount);
    // Loads the tree while the object is still being built, so nobody outside can yet be connected
    // to receive the first modelCreationFinished.
    setModel(view);
}

ModelExplorerModel::~ModelExplorerModel() = default;

// The precondition shared by the methods that edit or select: once it holds, they use the
// document, model and database without further checks.
bool ModelExplorerModel::hasModel() const
{
    return m_view && m_view->Document() && m_view->Model() && m_view->Db();
}

std::shared_ptr<SelectionSet> ModelExplorerModel::modelSelection() const
{
    return hasModel() ? m_view->Document()->GetSelectionSet() : nullptr;
}

KvonView* ModelExplorerModel::view() const
{
    return m_view;
}

// Rows removed since setActiveItems drop out, as their persistent indexes became invalid; the
// others follow their rows through sorting.
QList<QModelIndex> ModelExplorerModel::activeItems() const
{
    QList<QModelIndex> items;
    for (const QPersistentModelIndex& item : m_activeItems)
        if (item.isValid())
            items.append(item);
    return items;
}

void ModelExplorerModel::setActiveItems(const QList<QModelIndex>& items)
{
    m_activeItems.clear();
    for (const QModelIndex& item : items)
        m_activeItems.append(item);
}

void ModelExplorerModel::setModel(KvonView* view)
{
    // A view without a document leaves the model bound to what it had.
    if (!view || !view->Document())
        return;
    // The old document's signals go before the new ones are connected, so binding the same
    // document again leaves a single FileChanged connection and no double reload.
    if (m_document) {
        if (ProposalHandler* handler = m_document->GetProposalHandler())
            disconnect(handler, nullptr, this, nullptr);
        disconnect(m_document, nullptr, this, nullptr);
    }
    m_view = view;
    m_document = view->Document();
    connect(m_document.data(), &KvonDocument::FileChanged, this, &ModelExplorerModel::onFileChanged);
    // Read before write: on the first call the tree is still empty, and writing first would store
    // it that way.
    load();
    if (m_view->Model())
        ModelExplorerSerializer::Write(this, m_view->Model());
}

void ModelExplorerModel::load()
{
    if (!m_view || !m_view->Document())
        return;
    KvonDocument* doc = m_view->Document();
    // load() can run many times for one document, and UniqueConnection keeps one connection
    // however often it does. Without it, proposalChanged would run once for each load so far.
    if (ProposalHandler* handler = doc->GetProposalHandler())
        connect(handler, &ProposalHandler::ProposalChanged, this, &ModelExplorerModel::proposalChanged,
                Qt::UniqueConnection);
    // The files keep no highlighting: the rows highlighted before a reload
    // (an undo) stay highlighted where they still exist, and the drawing of
    // the others goes.
    struct Kept {
        QString category, className, path;
    };
    std::vector<Kept> kept;
    // Remembered by name, since an index need not outlive the reading of the tree. A category is
    // known by its shown text, a class by its class name with an empty path, and a subset by its
    // class name and id path.
    for (const QModelIndex& entry : highlightedItems()) {
        const auto* subset = dynamic_cast<const SubTypeItem*>(itemFromIndex(entry));
        if (entry.data(MEItem::ItemTypeRole).toInt() == MEItem::CategoryType)
            kept.push_back({entry.data().toString(), QString(), QString()});
        else
            kept.push_back({QString(), entry.data(MEItem::ClassNameRole).toString(),
                            subset ? subset->subsetPath() : QString()});
    }
    // The list and the drawing of the old tree are dropped together, so doHighlighting starts from
    // an empty list and fills it with new rows.
    m_highlighted.clear();
    if (const std::shared_ptr<api::HighlightingManager> manager = m_view->getHighlightingManager())
        manager->clearMxHighlighting();
    ModelExplorerDeserializer::Read(this, m_view->Model());
    // The rows' state reaches the view before the highlighting is drawn again and before
    // modelCreationFinished tells listeners that the tree is ready.
    updateCity();
    QList<QModelIndex> again;
    for (const Kept& entry : kept) {
        QModelIndex found;
        // A category entry has no class name, and the first top row with its text wins; an entry
        // with a class name skips this loop. Entries that match nothing are dropped.
        for (int row = 0; row < rowCount() && entry.className.isEmpty() && !found.isValid(); ++row)
            if (index(row, 0).data().toString() == entry.category)
                found = index(row, 0);
        if (!entry.className.isEmpty())
            found = getModelExplorerItemIndex(entry.className, entry.path);
        if (found.isValid())
            again.append(found);
    }
    if (!again.isEmpty())
        doHighlighting(again);
    Q_EMIT modelCreationFinished();
}

void ModelExplorerModel::save()
{
    if (m_view && m_view->Model())
        ModelExplorerSerializer::Write(this, m_view->Model());
}

// Counts open edit steps. While the count is above zero, writeWithCheckpoint just notes its text,
// and the scope that brings the count back to zero writes once. When a category passes a new value
// to three classes, each through its cell, 1 + 3 + 3 = 7 scopes open and close, but there is one
// write.
ModelExplorerModel::EditScope::EditScope(ModelExplorerModel* model) : m_model(model)
{
    if (m_model)
        ++m_model->m_editDepth;
}

ModelExplorerModel::EditScope::~EditScope()
{
    // The decrement runs for each scope that has a model. An inner scope stops at the count, and
    // the outermost one stops when no edit asked for a write.
    if (!m_model || --m_model->m_editDepth > 0 || m_model->m_pendingCheckpoint.isEmpty())
        return;
    const QString text = m_model->m_pendingCheckpoint;
    // Cleared before the write, so the text is used once. The count is zero by now, and
    // writeWithCheckpoint goes straight through to the files.
    m_model->m_pendingCheckpoint.clear();
    m_model->writeWithCheckpoint(text);
}

void ModelExplorerModel::writeWithCheckpoint(const QString& text)
{
    if (m_editDepth > 0) {
        // The first text names the whole step; later requests inside it are covered by the same
        // write.
        if (m_pendingCheckpoint.isEmpty())
            m_pendingCheckpoint = text;
        return;
    }
    if (!m_view || !m_view->Model() || !m_view->Document())
        return;
    // The files are written first and the checkpoint is taken after them; there is none when Write
    // returns false.
    if (ModelExplorerSerializer::Write(this, m_view->Model()))
        m_view->Document()->UndoCheckpoint(text, UndoType_NoTileCache);
}

void ModelExplorerModel::onFileChanged(const wchar_t* file)
{
    if (!file || !m_view || !m_view->Model())
        return;
    const std::wstring dataFolder = m_view->Model()->getUnverDataFolder();
    // The name is joined to the data folder before the test, and just a change below the
    // ModelExplorer folder reloads the tree; other files of the model pass without a reload.
    const std::wstring changed = File::ConcatPaths(dataFolder, file);
    if (File::IsRootFolderOf(ModelExplorerConfig::ConfigFolder(dataFolder), changed))
        load();
}

// ---- Layers and classes ----

int64_t ModelExplorerModel::getLayerID(const QModelIndex& index) const
{
    if (!m_view || !m_view->Model())
        return -1;
    const Database* db = m_view->Db();
    const QStandardItem* item = itemFromIndex(index.sibling(index.row(), 0));
    if (!db || !item)
        return -1;
    const int type = item->type();
    const bool layer = item->data(MEItem::LayerRole).toBool();
    // Two kinds of row have no layer of their own: a class inside a layer category, which goes by
    // the category's, and a plain category, which is just a heading. Callers take -1 as nothing to
    // apply.
    if ((memIsFeature(type) && layer) || (type == MEItem::CategoryType && !layer))
        return -1;
    // A layer category that is not a class layer stands for the ground layer of the database; the
    // first layer marked as ground is taken.
    if (type == MEItem::CategoryType && !item->data(MEItem::ClassLayerRole).toBool()) {
        for (const Layer& candidate : Layer::GetLayers(db))
            if (candidate.isGround())
                return candidate.getID();
        return -1;
    }
    // Classes, class layers and subsets are left. The layer is the one that contains the class, so
    // a subset answers the layer of its class.
    const ClassID classId = db->GetClassID(item->data(MEItem::ClassNameRole).toString().toStdWString());
    const std::optional<Layer> containing = Layer::FindContainingLayer(db, classId);
    return containing ? containing->getID() : -1;
}

// Gives an id for feature rows alone. Categories, class layers and subsets get -1, as does a call
// without a view or database.
short ModelExplorerModel::getClassID(const QModelIndex& index) const
{
    const QStandardItem* item = itemFromIndex(index.sibling(index.row(), 0));
    if (!m_view || !m_view->Db() || !item || !memIsFeature(item->type()))
        return -1;
    return static_cast<short>(m_view->Db()->GetClassID(item->data(MEItem::ClassNameRole).toString().toStdWString()));
}

// ---- Applying the state ----

void ModelExplorerModel::changeLOD(const QList<QModelIndex>& indexes)
{
    BrivoGraphicsContext* gc = m_view ? m_view->GetGC() : nullptr;
    if (!gc)
        return;
    for (const QModelIndex& index : indexes) {
        // The layer and the role are both looked up from column 0, so a cell of another column may
        // be passed; rows without a layer are passed over.
        const int64_t layer = getLayerID(index);
        if (layer != -1)
            gc->setLayerLODEnabled(layer, index.sibling(index.row(), 0).data(MEItem::LodRole).toBool());
    }
}

void ModelExplorerModel::changeVisibility(const QList<QModelIndex>& indexes)
{
    if (!hasModel())
        return;
    const Database* db = m_view->Db();
    BrivoGraphicsContext* gc = m_view->GetGC();
    for (const QModelIndex& index : indexes) {
        const QStandardItem* item = itemFromIndex(index.sibling(index.row(), 0));
        if (!item)
            continue;
        const int type = item->type();
        const bool layerFlag = item->data(MEItem::LayerRole).toBool();
        // The rows with a visibility state are a class outside a layer category, a layer category
        // and a class layer. A plain category and a subset are passed over.
        if (!((memIsFeature(type) && !layerFlag) || (type == MEItem::CategoryType && layerFlag)))
            continue;
        const bool visible = item->data(MEItem::VisibleRole).toBool();
        const int64_t layer = getLayerID(index);
        if (layer == -1 || !gc)
            continue;
        gc->setLayerVisible(layer, visible);
        // Sent after the change, so a listener finds the layer already in its new state.
        Q_EMIT visibilityChanged(layer, visible);
        setSubComponentLayersVisible(*item, visible);
        const std::shared_ptr<SelectionSet> selection = m_view->Document()->GetSelectionSet();
        if (!selection)
            continue;
        if (memIsFeature(type)) {
            // A hidden class can never be picked; showing it gives back its
            // own selectability.
            const ClassID classId = db->GetClassID(item->data(MEItem::ClassNameRole).toString().toStdWString());
            if (classId != -1)
                selection->setSelectableClassID(classId, visible && item->data(MEItem::SelectableRole).toBool());
        } else if (!item->data(MEItem::ClassLayerRole).toBool()) {
            for (int row = 0; row < item->rowCount(); ++row) {
                const QStandardItem* child = item->child(row, 0);
                const ClassID classId = db->GetClassID(child->data(MEItem::ClassNameRole).toString().toStdWString());
                if (classId == -1)
                    continue;
                // With the layer hidden, a class whose SelectableRole is true gets false in the
                // selection set, while the role on the item stays true. Showing the layer again
                // computes true && true and gives the class back.
                const bool selectable = visible && child->data(MEItem::SelectableRole).toBool();
                selection->setSelectableClassID(classId, selectable);
                setSelectableSubComponents(db->GetDBClassName(classId), *selection, selectable);
            }
        }
    }
}

void ModelExplorerModel::changeSelectability(const QList<QModelIndex>& indexes)
{
    const std::shared_ptr<SelectionSet> selection = modelSelection();
    if (!selection)
        return;
    const Database* db = m_view->Db();
    for (const QModelIndex& index : indexes) {
        const QStandardItem* item = itemFromIndex(index.sibling(index.row(), 0));
        if (!item)
            continue;
        const std::wstring className = item->data(MEItem::ClassNameRole).toString().toStdWString();
        const bool selectable = item->data(MEItem::SelectableRole).toBool();
        selection->setSelectableClassID(db->GetClassID(className), selectable);
        // A bridge or tunnel class takes its component classes with it; for other classes this
        // call changes nothing.
        setSelectableSubComponents(className, *selection, selectable);
    }
}

std::vector<ClassID> ModelExplorerModel::subComponentClassIDs(const std::wstring& className) const
{
    std::vector<ClassID> out;
    if (!hasModel())
        return out;
    const Database* db = m_view->Db();
    // Classes other than bridges and tunnels have no parts here, and the empty list makes the
    // callers' loops do nothing.
    const ClassType type = db->GetClassType(className);
    if (type != Bridge::ClassTypeNumber && type != Tunnel::ClassTypeNumber)
        return out;
    std::vector<ClassType> types;
    Bridge::GetComponentClassTypes(types, true);
    // Adds the tunnel component types that occur in this database, each once, and not those the
    // bridge list already has. If the bridge call gives types A and B and the database has tunnel
    // classes of types B, C and C, the list ends as A, B, C.
    for (ClassID id : db->GetAllClassIDs()) {
        const ClassType t = db->GetClassType(id);
        if (Tunnel::IsComponentClassType(t, true) && std::find(types.begin(), types.end(), t) == types.end())
            types.push_back(t);
    }
    for (ClassType t : types) {
        // One class id stands for each type, the first the database lists; a type without a class
        // adds nothing.
        const std::vector<ClassID> ids = db->GetClassIDs(t);
        if (!ids.empty())
            out.push_back(ids.front());
    }
    return out;
}

void ModelExplorerModel::setSubComponentLayersVisible(const QStandardItem& item, bool visible) const
{
    BrivoGraphicsContext* gc = m_view ? m_view->GetGC() : nullptr;
    if (!gc || !hasModel())
        return;
    // The parts of bridges and tunnels are drawn in layers of their own: they
    // show and hide with their structures' row, or the category holding it.
    std::vector<std::wstring> names{item.data(MEItem::ClassNameRole).toString().toStdWString()};
    // Below a category these are its classes. Below a class they are subsets carrying the same
    // class name, so the same layers are set once more to the same value.
    for (int row = 0; row < item.rowCount(); ++row)
        if (const QStandardItem* child = item.child(row, 0))
            names.push_back(child->data(MEItem::ClassNameRole).toString().toStdWString());
    for (const std::wstring& name : names)
        for (const ClassID part : subComponentClassIDs(name))
            if (const std::optional<Layer> partLayer = Layer::FindContainingLayer(m_view->Db(), part))
                gc->setLayerVisible(partLayer->getID(), visible);
}

void ModelExplorerModel::setSelectableSubComponents(const std::wstring& className, api::SelectionSet& selection,
                                                    bool selectable)
{
    // The parts of bridges and tunnels lock and unlock together with them.
    for (const ClassID id : subComponentClassIDs(className))
        selection.setSelectableClassID(id, selectable);
}

// Pushes the stored state of the whole tree to the view after a load. A top row has visibility and
// level of detail to apply when it carries LayerRole; a class below it applies them itself unless
// it carries that role too.
void ModelExplorerModel::updateCity()
{
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex top = index(row, 0);
        const QStandardItem* item = itemFromIndex(top);
        if (item->data(MEItem::ClassLayerRole).toBool())
            changeSelectability({top});
        if (item->data(MEItem::LayerRole).toBool()) {
            changeVisibility({top});
            changeLOD({top});
        }
        for (int childRow = 0; childRow < item->rowCount(); ++childRow) {
            const QModelIndex child = index(childRow, 0, top);
            if (!child.data(MEItem::LayerRole).toBool()) {
                changeVisibility({child});
                changeLOD({child});
            }
            changeSelectability({child});
        }
    }
}

// Sets the layers again from the stored roles. Unlike updateCity it sends no visibilityChanged and
// leaves the selection set alone.
void ModelExplorerModel::resyncVisualizationSettings() const
{
    BrivoGraphicsContext* gc = m_view ? m_view->GetGC() : nullptr;
    if (!gc)
        return;
    auto apply = [&](const QModelIndex& index) {
        const int64_t layer = getLayerID(index);
        if (layer < 0)
            return;
        const bool visible = index.data(MEItem::VisibleRole).toBool();
        gc->setLayerVisible(layer, visible);
        gc->setLayerLODEnabled(layer, index.data(MEItem::LodRole).toBool());
        if (const QStandardItem* item = itemFromIndex(index.sibling(index.row(), 0)))
            setSubComponentLayersVisible(*item, visible);
    };
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex top = index(row, 0);
        // A layer category speaks for its classes, which have no layer to set, so its children are
        // skipped.
        if (top.data(MEItem::LayerRole).toBool()) {
            apply(top);
            continue;
        }
        for (int childRow = 0; childRow < rowCount(top); ++childRow)
            apply(index(childRow, 0, top));
    }
}

// ---- Tooltips, check states and changes ----

QVariant ModelExplorerModel::data(const QModelIndex& index, int role) const
{
    const int column = index.column();
    if (column < MEItem::VisibilityColumn || column > MEItem::SubsetColumn
        || (role != Qt::ToolTipRole && role != Qt::CheckStateRole))
        return QStandardItemModel::data(index, role);
    const QStandardItem* item = itemFromIndex(index.sibling(index.row(), 0));
    const QStandardItem* cell = itemFromIndex(index);
    if (!item || !cell)
        return QStandardItemModel::data(index, role);
    const int type = item->type();
    const bool layer = item->data(MEItem::LayerRole).toBool();
    if (role == Qt::CheckStateRole) {
        // The state comes from the item in column 0 and not from the cell, so a role set directly
        // on the item is seen here too. Column 2, for example, asks for LodRole, and false there
        // answers unchecked.
        const int stateRole = memRoleOfColumn(column);
        // A cell that is not checkable, such as an empty one or the selectability cell of a model
        // that may not be edited, keeps the base answer and gets no state from the item.
        if (stateRole == -1 || !(cell->flags() & Qt::ItemIsUserCheckable))
            return QStandardItemModel::data(index, role);
        return item->data(stateRole).toBool() ? Qt::Checked : Qt::Unchecked;
    }
    const bool checked = QStandardItemModel::data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    const bool visibilityRow = (memIsFeature(type) && !layer) || (type == MEItem::CategoryType && layer);
    switch (column) {
    case MEItem::VisibilityColumn:
        if (visibilityRow)
            return checked ? tr("Layer Visible") : tr("Layer Hidden");
        break;
    case MEItem::LodColumn:
        if (visibilityRow)
            return checked ? tr("Adaptive LOD") : tr("Maximum LOD");
        break;
    case MEItem::SelectabilityColumn:
        if (memIsFeature(type))
            return checked ? tr("Feature class unlocked for selection") : tr("Feature class locked for selection");
        break;
    case MEItem::HighlightColumn:
        if (type != MEItem::CategoryType)
            return checked ? tr("Clear Highlighting") : tr("Activate Highlighting");
        break;
    case MEItem::SubsetColumn:
        // The tooltip is offered only while the user may edit the model; otherwise the cell has
        // none.
        if (type != MEItem::CategoryType
            && IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>::Get().isTrue())
            return tr("Create Subset");
        break;
    default:
        break;
    }
    return QVariant();
}

// Takes a state change from either side: as a check state on a cell, or as a state role on column
// 0. The cell side writes the role on the item and applies it to the view. The column 0 side
// passes the value to the row's cell or, for a category without one, to the children, and so ends
// in the same code. The write and its checkpoint come when the outermost call returns.
bool ModelExplorerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Without an open model nothing is changed, not even plain item data.
    if (!hasModel() || !index.isValid())
        return false;
    // A category's classes and a cell's row change in one step.
    const EditScope step(this);
    const int column = index.column();
    const QModelIndex nameIndex = index.sibling(index.row(), 0);
    QStandardItem* item = itemFromIndex(nameIndex);
    if (!item)
        return false;

    // Renaming a subset is handled apart because its name must not be empty and has to differ from
    // its siblings'; other rows take an edit as plain data.
    if (column == MEItem::NameColumn && role == Qt::EditRole && item->type() == MEItem::SubsetType) {
        const KvonApplication* app = KvonApplication::Instance();
        const bool dialogs = app && app->IsUseDialogsEnabled();
        QString name = value.toString();
        if (name.isEmpty()) {
            if (dialogs)
                QMessageBox::warning(QApplication::activeWindow(), tr("Rename Subset"),
                                     tr("You must specify a non-empty subset name."), QMessageBox::Ok);
            return false;
        }
        // An unchanged name skips the search, in which the subset's own text would count as taken.
        if (name != item->text() && item->parent()) {
            const QString free = uniqueChildName(*item->parent(), name);
            if (free != name) {
                if (dialogs
                    && QMessageBox::information(QApplication::activeWindow(), tr("Rename Subset"),
                                                tr("Rename \"%1\" to \"%2\"?\n\nThere is already a subset with "
                                                   "that name. Specify a different name.")
                                                    .arg(name, free),
                                                QMessageBox::Ok | QMessageBox::Cancel)
                           != QMessageBox::Ok)
                    return false;
                // Reached after OK, or at once when dialogs are off: the free name replaces the
                // wished one.
                name = free;
            }
        }
        const bool stored = QStandardItemModel::setData(index, name, role);
        // The scope above is still open, so this just notes the text; the write happens as the
        // method returns.
        if (stored)
            writeWithCheckpoint(tr("Rename subset"));
        return stored;
    }

    if (column >= MEItem::VisibilityColumn && column <= MEItem::SubsetColumn) {
        if (role != Qt::CheckStateRole)
            return QStandardItemModel::setData(index, value, role);
        const bool on = value.toInt() == Qt::Checked;
        const QList<QModelIndex> rows{nameIndex};
        switch (column) {
        case MEItem::VisibilityColumn:
            // This is the item's own setData, which does not come back into this method. The role
            // has to be set first because changeVisibility reads it from the item.
            item->setData(on, MEItem::VisibleRole);
            changeVisibility(rows);
            break;
        case MEItem::LodColumn:
            item->setData(on, MEItem::LodRole);
            changeLOD(rows);
            break;
        case MEItem::SelectabilityColumn:
            item->setData(on, MEItem::SelectableRole);
            changeSelectability(rows);
            break;
        case MEItem::HighlightColumn:
            item->setData(on, MEItem::HighlightedRole);
            // The false below keeps the highlighted subsets nested in this row: their colours are
            // drawn again after the row's own is taken away.
            if (on)
                doHighlighting(rows);
            else
                removeHighlighting(rows, false);
            break;
        default:
            break;
        }
    } else if (column == MEItem::NameColumn) {
        const int cellColumn = memColumnOfRole(role);
        if (cellColumn != -1) {
            const QModelIndex cellIndex = index.sibling(index.row(), cellColumn);
            const QStandardItem* cell = itemFromIndex(cellIndex);
            const bool wanted = value.toBool();
            // The row has a cell for this role, so the change goes through it as a check state,
            // and a value the cell already shows is not applied to the view again. True for
            // VisibleRole, for example, becomes Qt::Checked on column 1.
            if (cell && (cell->flags() & Qt::ItemIsUserCheckable)) {
                if ((cell->checkState() == Qt::Checked) != wanted)
                    setData(cellIndex, wanted ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            } else if (item->type() == MEItem::CategoryType) {
                // A category without such a cell passes the value down. SelectableRole false on a
                // plain category with three classes sets each of the three, after which the
                // category's aggregate answers false.
                for (int row = 0; row < item->rowCount(); ++row)
                    setData(this->index(row, 0, nameIndex), value, role);
            }
        }
    }

    // For a cell this stores the check state in the cell itself, which the comparison above and
    // the tooltips read; for column 0 it stores the value under its role.
    const bool stored = QStandardItemModel::setData(index, value, role);
    writeWithCheckpoint(tr("Edit model explorer model"));
    return stored;
}

// ---- Class lists, selection and links ----

namespace {

// Walks the tree depth first and appends the class names of the feature rows whose SelectableRole
// equals `selectable`. The list is not cleared, so names already in it stay.
void memCollectClasses(const QStandardItemModel& model, const QModelIndex& parent, bool selectable,
                       std::vector<std::string>& out)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QStandardItem* item = model.itemFromIndex(index);
        if (memCountsAsFeature(item->type()) && item->data(MEItem::SelectableRole).toBool() == selectable)
            out.push_back(item->data(MEItem::ClassNameRole).toString().toStdString());
        const QStandardItem* first = item->child(0, 0);
        // Subsets share the class of their parent, whose name was taken above, so a row whose
        // first child is a subset is not entered.
        if (first && first->type() == MEItem::SubsetType)
            continue;
        memCollectClasses(model, index, selectable, out);
    }
}

} // namespace

void ModelExplorerModel::getSelectableFeatures(std::vector<std::string>& classNames) const
{
    memCollectClasses(*this, QModelIndex(), true, classNames);
}

void ModelExplorerModel::getUnselectableFeatures(std::vector<std::string>& classNames) const
{
    memCollectClasses(*this, QModelIndex(), false, classNames);
}

// Replaces the selection with the features of the given rows, narrowed by `filter`. Whole classes
// are gathered first, so that subsets of a class already taken whole add nothing. Subsets of one
// class are joined: S1 and S2 with filter F select (S1 Or S2) And F.
void ModelExplorerModel::select(const QList<QModelIndex>& indexes, const QString& filter)
{
    const std::shared_ptr<SelectionSet> selection = modelSelection();
    if (!selection)
        return;
    const Database* db = m_view->Db();
    const fdo::Expression filterExpression = memParse(filter);
    auto classOf = [db](const QStandardItem* item) {
        return db->GetClassID(item->data(MEItem::ClassNameRole).toString().toStdWString());
    };

    std::set<ClassID> classes;
    auto addClass = [&](const QStandardItem* item) {
        const ClassID id = classOf(item);
        // A class the database does not know has no valid id, and one locked for selection is left
        // out; the set drops a class that is given twice.
        if (id >= 0 && selection->isSelectableClassID(id))
            classes.insert(id);
    };
    for (const QModelIndex& index : indexes) {
        const QStandardItem* item = itemFromIndex(index.sibling(index.row(), 0));
        if (!item)
            continue;
        if (item->type() == MEItem::CategoryType) {
            // A category stands for its feature rows, whether or not they are listed themselves.
            for (int row = 0; row < item->rowCount(); ++row)
                if (memIsFeature(item->child(row, 0)->type()))
                    addClass(item->child(row, 0));
        } else if (memIsFeature(item->type())) {
            addClass(item);
        }
    }
    std::map<ClassID, std::vector<const SubTypeItem*>> subsets;
    for (const QModelIndex& index : indexes) {
        const auto* subset = dynamic_cast<const SubTypeItem*>(itemFromIndex(index.sibling(index.row(), 0)));
        if (!subset)
            continue;
        const ClassID id = classOf(subset);
        if (!classes.count(id))
            subsets[id].push_back(subset);
    }

    selection->clear(-1);
    for (ClassID id : classes)
        selection->combineFilter(api::SelectionSet::Add, id, filterExpression);
    for (const auto& entry : subsets) {
        fdo::Expression joined;
        bool any = false;
        for (const SubTypeItem* subset : entry.second) {
            const fdo::Expression path = subset->fdoFilterPath();
            if (path.IsEmpty() || !path.IsValid())
                continue;
            // The first usable path starts the expression, and `any` marks that, so no path is
            // joined to the empty expression.
            joined = any ? fdo::Expression::Or(joined, path) : path;
            any = true;
        }
        // With no usable path the class is left out. Going on would add it with `filter` alone,
        // which can take in more than the subsets hold.
        if (!any)
            continue;
        if (!filterExpression.IsEmpty())
            joined = fdo::Expression::And(joined, filterExpression);
        selection->combineFilter(api::SelectionSet::Add, entry.first, joined);
    }
}

void ModelExplorerModel::startAttributeFilter(const QList<QModelIndex>& indexes, const QString& filter)
{
    select(indexes, filter);
}

void ModelExplorerModel::setLink(const QList<QModelIndex>& indexes, const QString& link)
{
    if (!hasModel())
        return;
    // The role is set on the items and not through this class's setData, so the whole list makes
    // one write and one checkpoint, the one below.
    for (const QModelIndex& index : indexes)
        if (QStandardItem* item = itemFromIndex(index.sibling(index.row(), 0)))
            item->setData(link, MEItem::LinkRole);
    writeWithCheckpoint(tr("Edit link"));
}

// Finds a class among the children of the top rows and then follows `subsetPath` down by id. For
// "4/2" it looks for the child with IdRole 4 and, within that, the child with IdRole 2; an empty
// path gives the class row itself. Ids serve here and not row numbers, because sorting moves rows.
QModelIndex ModelExplorerModel::getModelExplorerItemIndex(const QString& className, const QString& subsetPath) const
{
    if (className.isEmpty() || rowCount() == 0)
        return {};
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex top = index(row, 0);
        for (int childRow = 0; childRow < rowCount(top); ++childRow) {
            QModelIndex current = index(childRow, 0, top);
            if (current.data(MEItem::ClassNameRole).toString() != className)
                continue;
            for (const QString& part : subsetPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                bool ok = false;
                const qulonglong id = part.toULongLong(&ok);
                QModelIndex found;
                for (int subRow = 0; ok && subRow < rowCount(current) && !found.isValid(); ++subRow) {
                    const QModelIndex candidate = index(subRow, current.column(), current);
                    if (candidate.data(MEItem::IdRole).toULongLong() == id)
                        found = candidate;
                }
                // An id that is no number or is not found ends the search with an invalid index,
                // not with the last row that did match.
                if (!found.isValid())
                    return {};
                current = found;
            }
            return current;
        }
    }
    return {};
}

// ---- Subsets ----

QString ModelExplorerModel::uniqueChildName(const QStandardItem& parent, const QString& name) const
{
    std::vector<std::wstring> names;
    names.reserve(size_t(parent.rowCount()));
    for (int row = 0; row < parent.rowCount(); ++row)
        if (const QStandardItem* child = parent.child(row, 0))
            names.push_back(child->text().toStdWString());
    std::wstring unique = name.toStdWString();
    // The name comes back in `unique`, changed when a sibling already has it; the rename in
    // setData notices that by comparing it with the wished name.
    StringUtils::IsNameUnique(names, unique, true);
    return QString::fromStdWString(unique);
}

// Adds a subset under a class or under another subset. It takes class name, colour and icon path
// from its parent, so it is drawn and looked up under the same class. `newIndex` is left as it was
// when nothing is added.
void ModelExplorerModel::newSubset(QModelIndex& newIndex, const QModelIndex& parent, const QString& filter,
                                   const QString& name, bool checkpoint,
                                   const QMap<AModelExplorerItem::UserData, QVariant>& itemData, bool selectNew)
{
    if (!hasModel() || !parent.isValid())
        return;
    auto* parentItem = dynamic_cast<AModelExplorerItem*>(itemFromIndex(parent.sibling(parent.row(), 0)));
    // A subset filters one class: a category has none to give it.
    if (!parentItem || parentItem->data(MEItem::ClassNameRole).toString().isEmpty())
        return;

    auto* subset = new SubTypeItem(uniqueChildName(*parentItem, name), filter, parentItem->iconPath());
    subset->setData(parentItem->data(MEItem::ClassNameRole), MEItem::ClassNameRole);
    subset->setData(parentItem->data(MEItem::ColorRole), MEItem::ColorRole);
    // Subset paths are followed by these ids, so two siblings must not share one.
    subset->setData(SubTypeItem::NextIdUnder(*parentItem), MEItem::IdRole);
    subset->setData(SubTypeItem::NewGuid(), MEItem::GuidRole);
    // Applied last, so a value from the caller replaces a default set above.
    for (auto it = itemData.constBegin(); it != itemData.constEnd(); ++it)
        subset->setData(it.value(), it.key());

    QList<QStandardItem*> row;
    subset->createRow(row);
    // The parent item owns the new row from here on.
    parentItem->appendRow(row);

    if (checkpoint)
        writeWithCheckpoint(tr("New subset"));
    // Sorting can move the new row, so its index is taken from the item afterwards; one taken
    // before the sort could point at another row.
    sort(MEItem::NameColumn, Qt::AscendingOrder);
    newIndex = indexFromItem(subset);
    if (selectNew)
        select({newIndex}, filter);
}

// Removes subsets in an order that can still stop: the question and the files come first, and
// until both are settled the tree stays as it is. After that the drawing, the chosen themes and
// the rows go, and one checkpoint is asked for at the end.
void ModelExplorerModel::removeSubset(const QList<QModelIndex>& indexes)
{
    if (!hasModel())
        return;
    // Persistent indexes stay right while other rows are removed and turn invalid with their own
    // row. Listed rows that are not subsets are ignored.
    QList<QPersistentModelIndex> subsets;
    for (const QModelIndex& index : indexes)
        if (dynamic_cast<const SubTypeItem*>(itemFromIndex(index.sibling(index.row(), 0))))
            subsets.append(index.sibling(index.row(), 0));
    if (subsets.isEmpty())
        return;

    // The themes built on a listed subset or on one nested in it.
    QStringList themeNames;
    if (const auto themings = m_view->getThemings())
        for (const auto& theme : themings->getThemes()) {
            if (!theme->isSubsetTheme())
                continue;
            const QString themeClass = QString::fromStdWString(theme->className());
            const QString themePath = QString::fromStdWString(theme->subsetPath());
            for (const QPersistentModelIndex& index : subsets) {
                const auto* subset = static_cast<const SubTypeItem*>(itemFromIndex(index));
                const QString path = subset->subsetPath();
                // The slash keeps ids whole: removing subset 1/2 concerns a theme on 1/2/5 but not
                // one on 1/25. The class has to match as well, since ids are unique among siblings
                // only.
                if (subset->data(MEItem::ClassNameRole).toString() == themeClass
                    && (themePath == path || themePath.startsWith(path + QLatin1Char('/')))) {
                    themeNames << QString::fromStdWString(theme->name());
                    break;
                }
            }
        }
    // Stays false when no dialog may be shown, so a run without dialogs keeps the themes.
    bool removeThemes = false;
    const KvonApplication* app = KvonApplication::Instance();
    if (!themeNames.isEmpty() && app && app->IsUseDialogsEnabled()) {
        QMessageBox box(QMessageBox::Warning, tr("Remove Subset(s)"),
                        tr("Themes exist for the subset(s) you are removing. What would you like to remove?"
                           "                     <br><br><i>%1</i>")
                            .arg(themeNames.join(QStringLiteral("<br>"))),
                        QMessageBox::NoButton, QApplication::activeWindow());
        QPushButton* all = box.addButton(tr("All"), QMessageBox::AcceptRole);
        QPushButton* only = box.addButton(tr("Subset(s) Only"), QMessageBox::NoRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(only);
        box.exec();
        // Cancelling and closing the box both end here, before anything has been changed.
        if (box.clickedButton() != all && box.clickedButton() != only)
            return;
        removeThemes = box.clickedButton() == all;
    }

    QList<QModelIndex> plain;
    for (const QPersistentModelIndex& index : subsets)
        plain.append(index);
    // Rows whose files stay would come back on the next open without them:
    // they stay, and the user learns why.
    if (!ModelExplorerSerializer::RemoveSubsets(this, m_view->Model(), plain)) {
        const QString text = tr("The files of the subset(s) could not be removed, so the subset(s) stay.");
        KVON_LOG(Log::Error, text.toStdString());
        if (app && app->IsUseDialogsEnabled())
            QMessageBox::warning(QApplication::activeWindow(), tr("Remove Subset(s)"), text);
        return;
    }
    // The highlighted rows that go, nested ones too: their drawing goes with them.
    QList<QModelIndex> highlighted;
    // For each highlighted row the search climbs through its parents; the row counts when it or a
    // row above it is listed for removal.
    for (const QModelIndex& entry : highlightedItems())
        for (QModelIndex up = entry; up.isValid(); up = up.parent())
            if (subsets.contains(QPersistentModelIndex(up))) {
                highlighted.append(entry);
                break;
            }
    // This has to happen while the rows still exist, because the filters to undraw are read from
    // them. True leaves each row's own subtree, which is about to go, out of what is drawn again.
    if (!highlighted.isEmpty())
        removeHighlighting(highlighted, true);
    if (removeThemes)
        if (ThemingModel* themes = m_view->Document()->GetThemingModel()) {
            AThemingModel::UndoLock lock(themes); // one step for the whole removal
            for (const QString& name : themeNames)
                themes->removeThemeByName(name);
        }

    // The outermost subsets go, bottom rows first, so no index goes stale.
    QList<QPersistentModelIndex> outer;
    for (const QPersistentModelIndex& index : subsets) {
        bool nested = false;
        // A subset below another listed one goes with it: of the listed subsets 1 and 1/2 of one
        // class, only 1 gets into `outer`.
        for (QModelIndex up = index.parent(); up.isValid() && !nested; up = up.parent())
            nested = subsets.contains(QPersistentModelIndex(up));
        if (!nested)
            outer.append(index);
    }
    std::sort(outer.begin(), outer.end(), [](const QPersistentModelIndex& a, const QPersistentModelIndex& b) {
        return QModelIndex(b) < QModelIndex(a);
    });
    // A row listed twice, through two of its cells, is removed once: its second index is invalid
    // by then.
    for (const QPersistentModelIndex& index : outer)
        if (index.isValid())
            removeRow(index.row(), index.parent());
    writeWithCheckpoint(QStringLiteral("Remove subset"));
}

// Marks a subset as the proposal's. "Road" gives, for example, "Road1234567890": the name followed
// by the current seconds, ten digits that IdMatchesProposalName cuts off again.
QString ModelExplorerModel::IdFromProposalName(const QString& proposalName)
{
    return proposalName + QString::number(QDateTime::currentSecsSinceEpoch());
}

// Cuts the last ten characters and compares the rest without regard to case, so "Road1234567890"
// matches "road", while the id "Road 21234567890" leaves "Road 2" and does not. An id of ten
// characters or fewer matches nothing, so a subset without the mark is not taken for a proposal's.
bool ModelExplorerModel::IdMatchesProposalName(const QString& id, const QString& proposalName)
{
    constexpr int stampLength = 10;
    return id.size() > stampLength && id.chopped(stampLength).compare(proposalName, Qt::CaseInsensitive) == 0;
}

void ModelExplorerModel::removeProposalItems(const QString& proposalName)
{
    // Only subsets directly below a class are looked at; what is nested in one goes with it. They
    // are gathered first and removed in one call, which makes at most one question and one
    // checkpoint.
    QList<QModelIndex> subsets;
    for (int row = 0; row < rowCount(); ++row) {
        const QStandardItem* category = item(row, 0);
        if (!category || category->type() != MEItem::CategoryType)
            continue;
        for (int featureRow = 0; featureRow < category->rowCount(); ++featureRow) {
            const QStandardItem* feature = category->child(featureRow, 0);
            if (!feature || feature->type() != MEItem::FeatureType)
                continue;
            for (int subsetRow = 0; subsetRow < feature->rowCount(); ++subsetRow) {
                const QStandardItem* subset = feature->child(subsetRow, 0);
                if (subset && subset->type() == MEItem::SubsetType
                    && IdMatchesProposalName(subset->data(MEItem::ProposalNameRole).toString(), proposalName))
                    subsets.append(indexFromItem(subset));
            }
        }
    }
    if (!subsets.isEmpty())
        removeSubset(subsets);
}

void ModelExplorerModel::addProposalItems(const QString& proposalName, const QMap<QString, QString>& filters)
{
    if (!hasModel())
        return;
    const QString name = QStringLiteral("\"%1\"%2").arg(proposalName, tr(" proposal filter"));
    for (auto entry = filters.constBegin(); entry != filters.constEnd(); ++entry) {
        // Each new subset sorts the tree: find the class's items first.
        QList<QPersistentModelIndex> classItems;
        for (int row = 0; row < rowCount(); ++row) {
            const QModelIndex top = index(row, 0);
            for (int childRow = 0; childRow < rowCount(top); ++childRow) {
                const QModelIndex child = index(childRow, 0, top);
                if (child.data(MEItem::ClassNameRole).toString() == entry.key())
                    classItems.append(child);
            }
        }
        for (const QPersistentModelIndex& classItem : classItems) {
            QModelIndex added;
            // The first false leaves the checkpoint to the single write at the end, and the last
            // one leaves the user's selection alone. removeProposalItems later finds the subset by
            // the mark in ProposalNameRole.
            newSubset(added, classItem, entry.value(), name, false,
                      {{MEItem::ProposalNameRole, IdFromProposalName(proposalName)}}, false);
        }
    }
    writeWithCheckpoint(tr("New subset"));
}

// ---- Editing and copying subsets ----

void ModelExplorerModel::editSubset(const QModelIndex& index, const QString& filter)
{
    if (!hasModel())
        return;
    const QModelIndex row = index.sibling(index.row(), 0);
    auto* subset = dynamic_cast<SubTypeItem*>(itemFromIndex(row));
    if (!subset)
        return;
    const bool highlighted = subset->data(MEItem::HighlightedRole).toBool();
    // The drawing is taken away while the item still has its old filter, since the ids to clear
    // come from it. With the new filter set first, features that match the old one alone would
    // stay coloured.
    if (highlighted)
        removeHighlighting({row}, false);
    subset->setFdoExpression(filter);
    writeWithCheckpoint(tr("Edit subset"));
    // removeHighlighting cleared the flag and the list entry; this sets both again and draws by
    // the new filter.
    if (highlighted)
        doHighlighting({row});
}

void ModelExplorerModel::copySubset(const QModelIndex& index)
{
    if (!hasModel())
        return;
    const auto* source = dynamic_cast<const SubTypeItem*>(itemFromIndex(index.sibling(index.row(), 0)));
    QStandardItem* parentItem = source ? source->parent() : nullptr;
    if (!parentItem)
        return;
    // The copy gets a text that is free among the siblings before it joins them, and the shared
    // parent owns it once its row is appended.
    SubTypeItem* copy = source->clone();
    copy->setText(uniqueChildName(*parentItem, QObject::tr("%1 - Copy").arg(source->text())));
    QList<QStandardItem*> row;
    copy->createRow(row);
    parentItem->appendRow(row);
    writeWithCheckpoint(tr("Copy subset"));
}

// ---- Highlighting ----

namespace {

// 0 for a top row, 1 for a class below it, 2 for a subset of that class and one more for each
// further nesting.
int memDepth(const QModelIndex& index)
{
    int depth = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++depth;
    return depth;
}

// Takes a colour stored as a QColor or as text such as "#ff0000"; a text that names no colour
// gives an invalid QColor.
QColor memColour(const QVariant& value)
{
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return QColor(value.toString());
}

// A subset's filter path, parsed; empty for every other row.
fdo::Expression memFilterPath(const QStandardItem* item)
{
    const auto* subset = dynamic_cast<const SubTypeItem*>(item);
    return subset ? subset->fdoFilterPath() : fdo::Expression();
}

} // namespace

QList<QModelIndex> ModelExplorerModel::highlightedItems() const
{
    QList<QModelIndex> items;
    for (const QPersistentModelIndex& item : m_highlighted)
        if (item.isValid())
            items.append(item);
    return items;
}

// An index turns invalid when its row is removed; dropping such entries keeps the list to rows
// that still exist.
void ModelExplorerModel::pruneHighlighted()
{
    m_highlighted.erase(std::remove_if(m_highlighted.begin(), m_highlighted.end(),
                                       [](const QPersistentModelIndex& index) { return !index.isValid(); }),
                        m_highlighted.end());
}

// Gives the rows to draw, in drawing order. A category has no features of its own to draw, so its
// children take its place, whether or not they are highlighted themselves.
QList<QModelIndex> ModelExplorerModel::highlightingPass(const QList<QModelIndex>& indexes) const
{
    QList<QModelIndex> rows;
    for (const QModelIndex& index : indexes) {
        const QModelIndex row = index.sibling(index.row(), 0);
        const QStandardItem* item = itemFromIndex(row);
        if (!item)
            continue;
        if (item->type() == MEItem::CategoryType) {
            for (int child = 0; child < rowCount(row); ++child)
                rows.append(this->index(child, 0, row));
        } else {
            rows.append(row);
        }
    }
    // Whole classes before their subsets, outer subsets before nested ones.
    std::reverse(rows.begin(), rows.end());
    // Given class A, its subset S and class B, the reversal makes B, S, A and the stable sort by
    // depth makes B, A, S. S is drawn after A and so keeps its colour.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QModelIndex& a, const QModelIndex& b) { return memDepth(a) < memDepth(b); });
    return rows;
}

void ModelExplorerModel::drawHighlighting(const QString& className, const fdo::Expression& filter, bool add,
                                          int type, const QColor& color) const
{
    if (!m_view || !m_view->Db())
        return;
    const std::shared_ptr<api::HighlightingManager> manager = m_view->getHighlightingManager();
    if (!manager)
        return;
    const Database* db = m_view->Db();
    const ClassID classId = db->GetClassID(className.toStdWString());
    if (classId == -1)
        return;
    Color colour;
    ColorConversion::QColor2Color4B(color, colour);
    // A class drawn again on a removed subset's features only: the whole
    // class would cover the other subsets' colours outside it.
    if (type == MEItem::FeatureType && filter.IsEmpty()) {
        if (add)
            manager->addMxHighlighting(classId, colour);
        else
            manager->removeMxHighlighting(classId);
        return;
    }
    // A subset whose filter is empty or does not parse draws nothing.
    if (filter.IsEmpty() || !filter.IsValid())
        return;
    // The filter is run here, and the manager gets the ids it finds, not the filter. The colour
    // plays no part in a removal.
    const std::vector<int64_t> ids = DatabaseTable(db, classId).queryIDs(filter);
    if (add)
        manager->addMxHighlighting(classId, ids, colour);
    else
        manager->removeMxHighlighting(classId, ids);
}

// Works in two passes: first the given rows are flagged and listed, then they are drawn. The flags
// have to be complete before the first drawing, since they decide which nested subsets a row
// leaves out.
void ModelExplorerModel::doHighlighting(const QList<QModelIndex>& indexes)
{
    pruneHighlighted();
    for (const QModelIndex& index : indexes) {
        const QModelIndex row = index.sibling(index.row(), 0);
        QStandardItem* item = itemFromIndex(row);
        // A row already in the list is not listed again but is still drawn below, which is how
        // updateHighlighting and setHighlightingColor refresh it.
        if (!item || m_highlighted.contains(QPersistentModelIndex(row)))
            continue;
        // Set on the item itself, so setData is not entered again and no checkpoint is made.
        if (!item->data(MEItem::HighlightedRole).toBool())
            item->setData(true, MEItem::HighlightedRole);
        m_highlighted.append(row);
    }
    for (const QModelIndex& x : highlightingPass(indexes)) {
        const QStandardItem* item = itemFromIndex(x);
        fdo::Expression filter;
        // The highlighted subsets nested in a class or subset keep their own
        // colour: drawn again, the class would cover them.
        {
            fdo::Expression nested;
            bool anyNested = false;
            // Goes through all levels, also below a subset that is not highlighted, because a
            // highlighted one may sit deeper.
            std::function<void(const QStandardItem*)> walk = [&](const QStandardItem* at) {
                for (int r = 0; r < at->rowCount(); ++r) {
                    const QStandardItem* child = at->child(r, 0);
                    if (child && child->type() == MEItem::SubsetType
                        && child->data(MEItem::HighlightedRole).toBool()) {
                        // One that does not parse draws nothing, so it excludes nothing.
                        const fdo::Expression path = memFilterPath(child);
                        if (path.IsValid() && !path.IsEmpty()) {
                            nested = anyNested ? fdo::Expression::Or(nested, path) : path;
                            anyNested = true;
                        }
                    }
                    if (child)
                        walk(child);
                }
            };
            walk(item);
            const fdo::Expression own = memFilterPath(item);
            filter = own;
            // A class with highlighted subsets S1 and S2 is drawn on Not (S1 Or S2), and a subset
            // A that holds them on A And Not (S1 Or S2). With none nested, the row's own filter is
            // used as it is.
            if (anyNested)
                filter = own.IsEmpty() ? fdo::Expression::Not(nested)
                                       : fdo::Expression::And(own, fdo::Expression::Not(nested));
        }
        const QStandardItem* parentItem = item->parent();
        // True for a class that got here through a highlighted category without being highlighted
        // itself. In a green category, a highlighted class with the colour red is drawn red, and a
        // class that is not highlighted is drawn green.
        const bool standsForParent = !item->data(MEItem::HighlightedRole).toBool() && parentItem
                                     && parentItem->data(MEItem::HighlightedRole).toBool();
        const QColor colour = memColour((standsForParent ? parentItem : item)->data(MEItem::ColorRole));
        drawHighlighting(item->data(MEItem::ClassNameRole).toString(), filter, true, item->type(), colour);
        const QModelIndex cell = x.sibling(x.row(), MEItem::HighlightColumn);
        // The delegate paints this cell with the state and colour kept in column 0, so the view
        // has to be told to paint it again.
        Q_EMIT dataChanged(cell, cell);
    }
}

// Takes the colour off the given rows and then puts back what other highlighted rows give the same
// features. With skipSubtrees, the row and all below it are left out of that second part, as is
// right for rows about to be removed.
void ModelExplorerModel::removeHighlighting(const QList<QModelIndex>& indexes, bool skipSubtrees)
{
    // The flags of all given rows go before the first drawing, so no row of this call is drawn
    // again on behalf of another.
    for (const QModelIndex& index : indexes) {
        const QModelIndex row = index.sibling(index.row(), 0);
        if (QStandardItem* item = itemFromIndex(row)) {
            if (item->data(MEItem::HighlightedRole).toBool())
                item->setData(false, MEItem::HighlightedRole);
            m_highlighted.removeAll(QPersistentModelIndex(row));
        }
    }
    pruneHighlighted();
    for (const QModelIndex& p : highlightingPass(indexes)) {
        const QStandardItem* item = itemFromIndex(p);
        const fdo::Expression e = memFilterPath(item);
        // Nested subsets lose their colour on these features as well, which is why they are among
        // the rows looked at below.
        drawHighlighting(item->data(MEItem::ClassNameRole).toString(), e, false, item->type(), QColor());

        // What the other highlighted rows of the same tree give those features.
        const QStandardItem* top = item;
        // Starting from the top row, the search below reaches outer subsets, the class and the
        // category as well as nested rows.
        while (top->parent())
            top = top->parent();
        std::vector<const QStandardItem*> gathered;
        std::function<void(const QStandardItem*)> gather = [&](const QStandardItem* at) {
            if (skipSubtrees && at == item)
                return;
            if (at->data(MEItem::HighlightedRole).toBool())
                gathered.push_back(at);
            // A row is noted before its children, so an outer subset is drawn again before a
            // nested one, whose colour then wins.
            for (int r = 0; r < at->rowCount(); ++r)
                if (const QStandardItem* child = at->child(r, 0))
                    gather(child);
        };
        gather(top);
        for (const QStandardItem* q : gathered) {
            if (q == item)
                continue;
            if (q->type() == MEItem::CategoryType) {
                // A highlighted category colours those of its classes that
                // are not highlighted themselves.
                for (int r = 0; r < q->rowCount(); ++r) {
                    const QStandardItem* child = q->child(r, 0);
                    if (child && !child->data(MEItem::HighlightedRole).toBool())
                        drawHighlighting(child->data(MEItem::ClassNameRole).toString(), e, true,
                                         child->type(), memColour(q->data(MEItem::ColorRole)));
                }
                continue;
            }
            const fdo::Expression f = memFilterPath(q);
            // Limits the drawing to the features that lost their colour. With e the removed filter
            // and f the other row's, a removed whole class (e empty) gives f, a highlighted class
            // around a removed subset (f empty) gives e, and two subsets give e And f, their
            // overlap.
            fdo::Expression filter = e.IsEmpty() ? f : f.IsEmpty() ? e : fdo::Expression::And(e, f);
            drawHighlighting(q->data(MEItem::ClassNameRole).toString(), filter, true, q->type(),
                             memColour(q->data(MEItem::ColorRole)));
        }
    }
}

void ModelExplorerModel::updateHighlighting()
{
    pruneHighlighted();
    if (m_highlighted.isEmpty() || !m_view)
        return;
    // Cleared first, so features that no longer match a filter lose their colour; doHighlighting
    // by itself only adds.
    if (const std::shared_ptr<api::HighlightingManager> manager = m_view->getHighlightingManager())
        manager->clearMxHighlighting();
    doHighlighting(highlightedItems());
}

void ModelExplorerModel::setHighlightingColor(const QList<QModelIndex>& indexes, const QColor& color)
{
    if (!hasModel())
        return;
    QList<QModelIndex> redraw;
    for (const QModelIndex& index : indexes) {
        const QModelIndex row = index.sibling(index.row(), 0);
        QStandardItem* item = itemFromIndex(row);
        if (!item)
            continue;
        item->setData(color, MEItem::ColorRole);
        const QModelIndex cell = row.sibling(row.row(), MEItem::HighlightColumn);
        Q_EMIT dataChanged(cell, cell);
        if (item->data(MEItem::HighlightedRole).toBool())
            redraw.append(row);
    }
    // All colours are stored before the first drawing. Rows that are not highlighted just keep the
    // new colour for the next time they are; the others are already flagged and listed, so this
    // call only draws them again.
    if (!redraw.isEmpty())
        doHighlighting(redraw);
    writeWithCheckpoint(tr("Edit highlighting color"));
}

} // namespace kvon
