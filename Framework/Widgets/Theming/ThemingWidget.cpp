/*
 * Runs the panel for one kind of theme: a filtered tree with buttons to create, edit, order,
 * import and export. Activating a document binds its model through a new ThemingFilterProxy, and
 * closing it unbinds both. A button handler reads the selection, maps it from proxy to model rows
 * and calls the model, whose signals then bring the class filter and the buttons up to date. Tree
 * indexes belong to the proxy and m_model takes source indexes, so the two must not be mixed.
 * Dialogs run their own event loop, so m_model is checked again after them.
 */
#include "ThemingWidget.h"

#include "AThemingModel.h"
#include "NewThemeDlg.h"
#include "TerrainShadingPropertiesDlg.h"
#include "ThemePropertiesDlg.h"
#include "ThemingFilterProxy.h"
#include "ThemingTreeView.h"
#include "PointCloudShadingModel.h"
#include "PointCloudShadingPropertiesDlg.h"
#include "TerrainShadingModel.h"
#include "ThemingModel.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>

#include <Oriv_CoreAPI/ATheme.h>
#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_Platform/Log.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>

namespace kvon {

namespace {

// The parent owns the button and the layout only places it. The text stays hidden while the button
// keeps Qt's default icon-only style.
QToolButton* themingButton(QWidget* parent, QLayout* row, const char* name, const QString& text, const QString& tip,
                           const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    row->addWidget(button);
    return button;
}

// False also when there is no application object. Deleting then goes ahead without a question,
// editing skips the range warning, and import and export do nothing.
bool themingDialogsAllowed()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app && app->IsUseDialogsEnabled();
}

QString themingUserDataFolder()
{
    const KvonApplication* app = KvonApplication::Instance();
    // An empty path leaves the choice of the starting folder to the file dialog.
    return app ? app->GetUserDataPath() : QString();
}

} // namespace

// Builds the widgets and connects them, but binds no model; that waits for a document to be
// activated. Until then the handlers meet a null m_model and m_proxy and must cope with it.
ThemingWidget::ThemingWidget(ThemingType kind, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_kind(kind)
{
    setObjectName(QStringLiteral("ThemingWidget"));
    setMinimumSize(300, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 7, 0, 7);

    auto* filterRow = new QHBoxLayout;
    filterRow->addSpacing(7);
    filterRow->addWidget(new QLabel(tr("View:"), this));
    m_view = new QComboBox(this);
    m_view->setObjectName(QStringLiteral("comboBoxView"));
    m_view->setToolTip(tr("Filter themes by asset type."));
    // Entry 0 stands for no class filter. updateClassFilter puts it first again on each rebuild,
    // and classFilterChanged relies on that position.
    m_view->addItem(tr("View All"));
    filterRow->addWidget(m_view);
    m_activeOnly = new QCheckBox(tr("Active Only"), this);
    m_activeOnly->setObjectName(QStringLiteral("checkBoxViewActiveOnly"));
    m_activeOnly->setToolTip(tr("Show active themes only."));
    filterRow->addWidget(m_activeOnly);
    filterRow->addStretch();
    layout->addLayout(filterRow);

    auto* top = new QHBoxLayout;
    m_new = themingButton(this, top, "bttNewTheme", tr("Add"), tr("Add a New Theme"), ":/Icons/Common/Add_32.png");
    m_edit = themingButton(this, top, "bttEditTheme", tr("Edit"), tr("Edit Selected Theme"),
                           ":/Icons/Common/edit_32.png");
    m_duplicate = themingButton(this, top, "bttDuplicate", tr("Duplicate"), tr("Duplicate Selected Theme"),
                                ":/Icons/Common/duplicate_32.png");
    m_delete = themingButton(this, top, "bttDelete", tr("Delete"), tr("Delete Selected Theme(s)"),
                             ":/Icons/Common/delete_32.png");
    m_updateSelected = themingButton(this, top, "bttUpdateSelected", tr("Update Selected"),
                                     tr("Refresh Selected Themes"), ":/Icons/Common/refresh_32.png");
    top->addStretch();
    m_up = themingButton(this, top, "bttUp", tr("Up"), tr("Move Selected Theme Up"),
                         ":/Icons/Common/generic_up_arrow_32x32.png");
    m_down = themingButton(this, top, "bttDown", tr("Down"), tr("Move Selected Theme Down"),
                           ":/Icons/Common/generic_down_arrow_32x32.png");
    layout->addLayout(top);

    m_tree = new ThemingTreeView(this);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double-click opens the theme editor or the colour dialog. Left alone, Qt would also fold
    // the row and start editing its name in place.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setEditTriggers(m_tree->editTriggers() & ~QAbstractItemView::DoubleClicked);
    layout->addWidget(m_tree, 10);

    auto* bottom = new QHBoxLayout;
    QToolButton* expand = themingButton(this, bottom, "bttExpandAll", tr("Expand All"), tr("Expand All"),
                                        ":/Icons/Common/expand_all_32.png");
    QToolButton* collapse = themingButton(this, bottom, "bttCollapseAll", tr("Collapse All"), tr("Collapse All"),
                                          ":/Icons/Common/collapse_all_32.png");
    QToolButton* import = themingButton(this, bottom, "bttImport", tr("Import"), tr("Import Theme(s)"),
                                        ":/Icons/Common/import_32.png");
    m_export = themingButton(this, bottom, "bttExport", tr("Export"), tr("Export Theme(s)"),
                             ":/Icons/Common/export_32.png");
    m_updateAll = themingButton(this, bottom, "bttUpdateAll", tr("Update All"), tr("Refresh All Themes"),
                                ":/Icons/Common/refresh_32.png");
    // These buttons show their text below the icon, unlike those in the upper row.
    for (QToolButton* b : {expand, collapse, import, m_export, m_updateAll})
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addLayout(bottom);

    auto* deleteAction = new QAction(this);
    deleteAction->setShortcut(QKeySequence::Delete);
    // The key works while the focus is in this widget or one of its children, so Delete pressed in
    // another panel does not remove themes.
    deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteAction, &QAction::triggered, this, &ThemingWidget::deleteTheme);
    addAction(deleteAction);

    connect(m_view, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ThemingWidget::classFilterChanged);
    connect(m_activeOnly, &QCheckBox::stateChanged, this, &ThemingWidget::showEnabledOnly);
    connect(m_new, &QToolButton::clicked, this, &ThemingWidget::addNewTheme);
    // The lambda drops the signal's checked flag. Called without an index, editTheme takes the
    // first selected theme.
    connect(m_edit, &QToolButton::clicked, this, [this] { editTheme(); });
    connect(m_duplicate, &QToolButton::clicked, this, &ThemingWidget::duplicateTheme);
    // The button triggers the action instead of calling deleteTheme, so the key and the button
    // take the same path.
    connect(m_delete, &QToolButton::clicked, deleteAction, &QAction::trigger);
    connect(m_updateSelected, &QToolButton::clicked, this, &ThemingWidget::updateSelected);
    connect(m_up, &QToolButton::clicked, this, &ThemingWidget::incPriority);
    connect(m_down, &QToolButton::clicked, this, &ThemingWidget::decPriority);
    connect(expand, &QToolButton::clicked, m_tree, &QTreeView::expandAll);
    connect(collapse, &QToolButton::clicked, m_tree, &QTreeView::collapseAll);
    connect(import, &QToolButton::clicked, this, &ThemingWidget::importThemes);
    connect(m_export, &QToolButton::clicked, this, &ThemingWidget::exportThemes);
    connect(m_updateAll, &QToolButton::clicked, this, &ThemingWidget::updateAll);
    // The tree handles this signal too, for the colour of a single bucket. The two do not collide,
    // since editTheme ignores a row whose item is not a ThemingModelItem.
    connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { editTheme(index); });

    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &ThemingWidget::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &ThemingWidget::onDocumentClosing);
    }
    // Nothing is bound yet, so this disables the buttons that need a theme or a model.
    refreshButtonStates();
}

ThemingWidget::~ThemingWidget() = default;

AThemingModel* ThemingWidget::model() const
{
    return m_model.data();
}

QTreeView* ThemingWidget::treeView() const
{
    return m_tree;
}

ThemingFilterProxy* ThemingWidget::proxy() const
{
    return m_proxy;
}

// Undoes setModel in reverse. The connections are cut first, so no slot runs on a half-released
// state; the tree lets go of the proxy before it is deleted. Clearing the pointers before the last
// two calls makes them reset the class filter to its first entry and disable the buttons. It also
// works when nothing is bound.
void ThemingWidget::dropModel()
{
    for (const QMetaObject::Connection& c : m_modelConnections)
        disconnect(c);
    m_modelConnections.clear();
    m_tree->setModel(nullptr);
    delete m_proxy;
    m_proxy = nullptr;
    m_model = nullptr;
    m_document = nullptr;
    updateClassFilter();
    refreshButtonStates();
}

// Binds the model of this widget's kind. A null document leaves the present binding as it is.
void ThemingWidget::setModel(KvonDocument* document)
{
    if (!document)
        return;
    AThemingModel* model = nullptr;
    switch (m_kind) {
    case ThemingType_Feature:
        model = document->GetThemingModel();
        break;
    case ThemingType_Terrain:
        model = document->GetTerrainShadingModel();
        break;
    case ThemingType_PointCloud:
        model = document->GetPointCloudShadingModel();
        break;
    }
    // Activating the same document again stops here, which keeps the selection, the scroll
    // position and the expanded rows.
    if (model == m_model && document == m_document)
        return;
    // One proxy and one set of connections at a time, however often the
    // document changes.
    dropModel();
    m_document = document;
    m_model = model;
    // The document is remembered even when it has no model of this kind; the tree then stays
    // empty.
    if (!model)
        return;
    m_proxy = new ThemingFilterProxy(m_tree);
    m_proxy->setSourceModel(model);
    // The proxy is new, so it has to be given the state of the check box. The class filter reaches
    // it through updateClassFilter at the end.
    m_proxy->setEnabledOnly(m_activeOnly->isChecked());
    m_tree->setModel(m_proxy);
    // The header has sections only once the tree has a model, so this has to follow setModel.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto refresh = [this] { refreshButtonStates(); };
    auto rowsChanged = [this] {
        updateClassFilter();
        refreshButtonStates();
    };
    // The tree spans the rows present when it gets its model; a theme added later is spanned here.
    // The signal gives a source row while the tree counts proxy rows: a theme at source row 3 that
    // is sorted to the top must be spanned as row 0. The proxy connected to the model earlier, in
    // setSourceModel, so it already knows the new row.
    m_modelConnections.push_back(connect(model, &QAbstractItemModel::rowsInserted, this,
                                         [this, rowsChanged](const QModelIndex& parent, int first, int last) {
                                             if (!parent.isValid() && first == last && m_proxy)
                                                 m_tree->setFirstColumnSpanned(
                                                     m_proxy->mapFromSource(m_model->index(first, 0)).row(),
                                                     QModelIndex(), true);
                                             rowsChanged();
                                         }));
    // Removing a theme can take away the last one of its type, so the filter list is rebuilt as
    // well.
    m_modelConnections.push_back(connect(model, &QAbstractItemModel::rowsRemoved, this, rowsChanged));
    m_modelConnections.push_back(connect(model, &QAbstractItemModel::modelReset, this, rowsChanged));
    m_modelConnections.push_back(connect(model, &QAbstractItemModel::dataChanged, this, refresh));
    // A theme's check state or name changed: filter and order again.
    m_modelConnections.push_back(connect(model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item && dynamic_cast<ThemingModelItem*>(item) && m_proxy)
            m_proxy->invalidate();
    }));
    // The tree gets a new selection model whenever its model is set, so this connection has to be
    // made again for each binding.
    m_modelConnections.push_back(
        connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, refresh));
    m_modelConnections.push_back(
        connect(document, &KvonDocument::FeaturesChanged, this, &ThemingWidget::onFeaturesChanged));
    m_modelConnections.push_back(
        connect(document, &KvonDocument::FeatureChanged, this, &ThemingWidget::onFeaturesChanged));
    updateClassFilter();
    refreshButtonStates();
}

void ThemingWidget::onDocumentActivated(KvonView* view)
{
    // Activation without a view keeps the last document bound.
    if (view)
        setModel(view->Document());
}

void ThemingWidget::onDocumentClosing(KvonDocument* document)
{
    // Another document closing does not concern this widget. For the bound one, the model must be
    // released before it goes away with its document.
    if (document && document == m_document)
        dropModel();
}

void ThemingWidget::onFeaturesChanged()
{
    // Edits to the data can make the first theme possible or rule out new ones: a first feature in
    // an empty class enables the button. The other buttons depend on themes and the selection, so
    // they are left alone.
    m_new->setEnabled(m_model && m_model->themingPossible());
}

// Gives the selected themes as source indexes in column 0, each once and in selection order.
// Selecting a theme across two columns along with one of its buckets yields three or more indexes
// but a single entry here. Callers that need row order must sort the list.
QList<QModelIndex> ThemingWidget::selectedThemes() const
{
    QList<QModelIndex> themes;
    if (!m_model || !m_proxy || !m_tree->selectionModel())
        return themes;
    for (const QModelIndex& index : m_tree->selectionModel()->selectedIndexes()) {
        QModelIndex source = m_proxy->mapToSource(index);
        // A bucket row stands for its theme.
        if (source.parent().isValid())
            source = source.parent();
        // The theme's item sits in column 0, while a selected row also reports its other columns.
        source = source.sibling(source.row(), 0);
        if (dynamic_cast<ThemingModelItem*>(m_model->itemFromIndex(source)) && !themes.contains(source))
            themes.append(source);
    }
    return themes;
}

void ThemingWidget::refreshButtonStates()
{
    const QList<QModelIndex> selected = selectedThemes();
    const int n = selected.size();
    const int rows = m_proxy ? m_proxy->rowCount() : 0;
    // The position is the one shown, after filtering and sorting, because Up and Down move a theme
    // among the visible rows.
    const int row = n == 1 && m_proxy ? m_proxy->mapFromSource(selected.front()).row() : -1;
    m_edit->setEnabled(n == 1);
    m_duplicate->setEnabled(n == 1);
    m_delete->setEnabled(n >= 1);
    m_export->setEnabled(n >= 1);
    m_updateSelected->setEnabled(n >= 1);
    m_up->setEnabled(n == 1 && row > 0);
    // With three themes shown, row 0 can only go down and row 2 only up, since 2 < 2 fails. A
    // theme hidden by the filter has row -1 and can do neither.
    m_down->setEnabled(n == 1 && row >= 0 && row < rows - 1);
    m_updateAll->setEnabled(m_model && m_model->rowCount() > 0);
    m_new->setEnabled(m_model && m_model->themingPossible());
}

// Picks the dialog by the model's kind. The result may be null. The caller owns it and deletes it
// through a unique_ptr; Qt takes a deleted child off its parent, so the parent does not delete it
// again.
NewThemeDlg* ThemingWidget::createThemeDlg()
{
    if (!m_model)
        return nullptr;
    switch (m_model->themingType()) {
    case ThemingType_Feature: {
        ModelExplorer* explorer = ModelExplorer::Get();
        return new ThemePropertiesDlg(m_document, m_model, explorer ? explorer->model() : nullptr, this);
    }
    case ThemingType_Terrain:
        return new TerrainShadingPropertiesDlg(m_document, m_model, this);
    case ThemingType_PointCloud:
        return new PointCloudShadingPropertiesDlg(m_document, m_model, this);
    default:
        return nullptr;
    }
}

// Takes a source index and brings its row into view. A row hidden by the filter has no proxy
// index, and the call then does nothing.
void ThemingWidget::showRow(const QModelIndex& modelIndex, bool select)
{
    if (!m_proxy)
        return;
    const QModelIndex row = m_proxy->mapFromSource(modelIndex);
    if (!row.isValid())
        return;
    if (select)
        m_tree->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current
                                                  | QItemSelectionModel::Rows);
    m_tree->setCurrentIndex(row);
    m_tree->scrollTo(row, QAbstractItemView::EnsureVisible);
}

void ThemingWidget::addNewTheme()
{
    std::unique_ptr<NewThemeDlg> dialog(createThemeDlg());
    // The document can close while the dialog is open, and dropModel then clears m_model.
    if (!dialog || dialog->exec() != QDialog::Accepted || !m_model)
        return;
    const AThemingModel::Theme theme = dialog->createTheme();
    if (!theme)
        return;
    // Set before the theme is added, so that the redraw made by addTheme already finds it enabled.
    theme->setEnabled(true);
    m_updateAll->setEnabled(true);
    showRow(m_model->addTheme(theme, true, true), false);
}

// Edits the theme at a tree index, or the first selected theme when the index is invalid. The
// theme is refreshed and checked against the data, its settings go through the dialog, and the
// result is written back to the same theme object, so the row keeps its place in the model.
void ThemingWidget::editTheme(const QModelIndex& index)
{
    if (!m_model || !m_proxy)
        return;
    QModelIndex modelIndex;
    if (index.isValid()) {
        modelIndex = m_proxy->mapToSource(index);
        // The click may have landed in another column, but the theme's item is in column 0.
        modelIndex = modelIndex.sibling(modelIndex.row(), 0);
    } else if (const QList<QModelIndex> selected = selectedThemes(); !selected.isEmpty())
        modelIndex = selected.front();
    auto* item = dynamic_cast<ThemingModelItem*>(m_model->itemFromIndex(modelIndex));
    if (!item)
        return;
    const AThemingModel::Theme theme = item->theme();
    // The range is judged on the data as it is now.
    AThemingModel::refreshTheme(theme, tr("Updating theme"));
    item->updateRows();
    // Read after the refresh, so numBuckets reflects the present data. The copy also keeps the id,
    // priority and enabled state that are put back after the dialog.
    const api::ThemingConfig config = item->config();
    uint32_t buckets = 0;
    if (theme->checkRange(buckets) && themingDialogsAllowed()) {
        KvonApplication* app = KvonApplication::Instance();
        // With buckets left, the user may continue and accept the smaller range. With none there
        // is nothing to edit, so the method ends whether or not the theme is removed.
        if (config.numBuckets > 0) {
            if (QMessageBox::warning(this, tr("Edit Theme"),
                                     tr("This theme uses a larger range than currently exists.\nIf you edit the "
                                        "theme, %1 will reduce the range to match existing data.\nContinue?")
                                         .arg(app->GetApplicationName()),
                                     QMessageBox::Ok | QMessageBox::Cancel)
                != QMessageBox::Ok)
                return;
        } else {
            QMessageBox box(QMessageBox::Warning, tr("Edit Theme"),
                            tr("The data this theme was based on no longer exists.<br>") + QString(31, ' ')
                                + tr("Would you like to remove this theme?"),
                            QMessageBox::Ok | QMessageBox::Cancel);
            box.button(QMessageBox::Ok)->setText(tr("Remove"));
            if (box.exec() == QMessageBox::Ok)
                deleteTheme();
            return;
        }
    }
    std::unique_ptr<NewThemeDlg> dialog(createThemeDlg());
    if (!dialog)
        return;
    // A dialog that cannot take the settings is not shown; the theme is left unedited and the log
    // notes it.
    if (!dialog->setConfig(config)) {
        KVON_LOG(Log::Debug, L"could not init theme editor from given theme cfg (name: " << config.name << L")");
        return;
    }
    if (dialog->exec() != QDialog::Accepted || !m_model)
        return;
    api::ThemingConfig edited;
    dialog->getConfig(edited);
    // The row may have moved while the dialog was open.
    const QModelIndex row = m_model->indexFromTheme(theme);
    if (!row.isValid())
        return;
    // The theme keeps its identity, priority and enabled state; one
    // computation, one file, one step.
    edited.id = config.id;
    edited.priority = config.priority;
    edited.enabled = config.enabled;
    theme->configure(edited);
    // The new text makes the proxy filter and sort again. That moves proxy rows only, so the
    // source index in row still names this theme for the update below.
    item->setText(QString::fromStdWString(edited.name));
    // The enabled state is passed as the redraw flag, since a disabled theme paints nothing that
    // would need new tiles.
    m_model->updateTheme(row, theme->enabled(), true, true);
}

// Copies the first selected theme under a new name and opens that name for editing. The copy
// starts disabled, so the view looks the same until the user turns it on.
void ThemingWidget::duplicateTheme()
{
    const QList<QModelIndex> selected = selectedThemes();
    if (selected.isEmpty() || !m_model || !m_document || !m_document->Model())
        return;
    auto* item = dynamic_cast<ThemingModelItem*>(m_model->itemFromIndex(selected.front()));
    if (!item)
        return;
    api::ThemingConfig config = item->config();
    std::wstring name = QCoreApplication::translate("QObject", "%1 - Copy")
                            .arg(QString::fromStdWString(config.name))
                            .toStdWString();
    // A theme called Roads gives "Roads - Copy"; the model may change that further if the name is
    // taken.
    m_model->ensureUniqueName(name);
    config.name = name;
    config.priority = 0;
    config.enabled = false;
    // Emptied so that the copy does not carry the id of the theme it came from, by which the
    // collection removes and swaps themes.
    config.id.clear();
    const AThemingModel::Theme theme = api::ThemingFactory::Instance().Create(m_document->Model()->Db(), config);
    if (!theme) {
        KVON_LOG(Log::Warning, L"Cloned theme is invalid: " << name);
        return;
    }
    const QModelIndex row = m_proxy ? m_proxy->mapFromSource(m_model->addTheme(theme, true, true)) : QModelIndex();
    // The copy is disabled, so with Active Only ticked the proxy hides it. It has been added all
    // the same, but there is no row to select or rename.
    if (!row.isValid())
        return;
    showRow(m_proxy->mapToSource(row), true);
    // Named at once, in place.
    m_tree->edit(row);
}

// Removes the selected themes after one question, or without it when dialogs are turned off.
void ThemingWidget::deleteTheme()
{
    QList<QModelIndex> selected = selectedThemes();
    if (selected.isEmpty() || !m_model)
        return;
    if (themingDialogsAllowed()
        && QMessageBox::question(this, tr("Delete Themes"), tr("Delete all selected themes?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
               == QMessageBox::No)
        return;
    if (selected.size() == 1) {
        // A single removal records its own undo step.
        m_model->removeTheme(selected.front(), true);
        return;
    }
    // Bottom rows first, so the rows above keep their numbers; one step for all.
    std::sort(selected.begin(), selected.end());
    // With rows 1 and 3 selected, 3 goes first and 1 still fits. The other way round, the theme
    // from row 3 would have moved to row 2 and the stored index would miss it.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_model->removeTheme(*it, false);
    m_model->commitUndoOp(QStringLiteral("Remove themes"));
}

// Swaps the theme with the row shown step places away, -1 for up and 1 for down. The neighbour is
// looked up in the proxy, so hidden themes are passed over: if the filter shows just source rows 0
// and 4, moving 4 up swaps it with 0.
void ThemingWidget::movePriority(int step)
{
    if (!m_model || !m_proxy)
        return;
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    const QModelIndex current = rows.front();
    const QModelIndex neighbour = m_proxy->index(current.row() + step, 0, current.parent());
    // Past the first or last row the proxy returns an invalid index, and nothing is swapped or
    // saved.
    if (!neighbour.isValid())
        return;
    // Taken before the sort below, after which the proxy index may name a different theme. The
    // source index still finds the moved one, so it can be selected again.
    const QModelIndex moved = m_proxy->mapToSource(current);
    m_model->swapPriority(moved, m_proxy->mapToSource(neighbour));
    m_model->save();
    m_model->commitUndoOp(QStringLiteral("Edit theme"));
    // Swapping priorities leaves the model's rows where they are; the new order appears once the
    // proxy sorts.
    m_proxy->sort(0, Qt::AscendingOrder);
    showRow(moved, true);
    refreshButtonStates();
}

void ThemingWidget::incPriority()
{
    movePriority(-1);
}

void ThemingWidget::decPriority()
{
    movePriority(1);
}

void ThemingWidget::updateSelected()
{
    if (!m_model)
        return;
    // The list is taken once, so selection changes caused by the updates do not affect the loop.
    const QList<QModelIndex> selected = selectedThemes();
    for (const QModelIndex& index : selected)
        m_model->updateTheme(index, true, true, true);
}

void ThemingWidget::updateAll()
{
    if (m_model)
        m_model->updateAllThemes();
}

void ThemingWidget::exportThemes()
{
    const QList<QModelIndex> selected = selectedThemes();
    if (selected.isEmpty() || !m_model || !themingDialogsAllowed())
        return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Export selected themes"), themingUserDataFolder(),
                                                      tr("Json Files (*.json)"));
    // A cancelled dialog returns an empty path.
    if (path.isEmpty())
        return;
    if (!m_model->exportThemes(selected, path))
        QMessageBox::critical(this, tr("Export Failed"),
                              tr("The selected themes could not be exported. Please view the log for more "
                                 "information."),
                              QMessageBox::Ok);
}

void ThemingWidget::importThemes()
{
    if (!m_model || !themingDialogsAllowed())
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Import Themes"), themingUserDataFolder(),
                                                      tr("Json Files (*.json);;All Files (*.*)"));
    if (path.isEmpty())
        return;
    // Failure can be partial: some themes may have been added even though the message appears.
    if (!m_model->importThemes(path))
        QMessageBox::critical(this, tr("Import Failed"),
                              tr("Not all themes could be imported successfully. Please view the log for more "
                                 "information."),
                              QMessageBox::Ok);
}

// Rebuilds the list of types from the themes in the model and keeps the user's choice by its text.
// If that type has no theme left, the choice falls back to the first entry.
void ThemingWidget::updateClassFilter()
{
    const QString current = m_view->currentText();
    // Rebuilt without a signal per item; the filter is set once below.
    {
        const QSignalBlocker block(m_view);
        m_view->clear();
        m_view->addItem(tr("View All"));
        std::map<QString, QVariantList> types;
        if (m_model)
            for (int row = 0; row < m_model->rowCount(); ++row) {
                const QModelIndex index = m_model->index(row, 0);
                // Classes shown under the same text share one entry. Themes on classes 12 and 15,
                // both shown as Road, and one on 20, shown as Pipe, give Pipe with 20 and Road
                // with 12 and 15, sorted by text. Two themes on one class put its id in the list
                // twice.
                types[index.data(ThemingRole_TypeText).toString()].append(
                    QVariant::fromValue<qulonglong>(index.data(ThemingRole_ClassId).toULongLong()));
            }
        for (const auto& [text, ids] : types)
            m_view->addItem(text, ids);
        const int found = m_view->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
        m_view->setCurrentIndex(found >= 0 ? found : 0);
        m_view->setMinimumContentsLength(10);
    }
    // Called directly because the signals were blocked. It is needed even if the choice is the
    // same, since the proxy may be new or the ids behind the entry may have changed.
    classFilterChanged(m_view->currentIndex());
}

void ThemingWidget::classFilterChanged(int index)
{
    // A combo box without a current entry reports -1, and the filter is then left as it was.
    if (index < 0)
        return;
    QList<uint64_t> ids;
    // Entry 0 leaves the list of ids empty, which the proxy receives as no restriction by class.
    if (index > 0)
        for (const QVariant& id : m_view->itemData(index).toList())
            ids.append(id.toULongLong());
    if (m_proxy)
        m_proxy->setClassFilter(ids);
    refreshButtonStates();
}

void ThemingWidget::showEnabledOnly(int state)
{
    // With no proxy the box just keeps its state, and setModel hands it to the next one.
    if (m_proxy)
        m_proxy->setEnabledOnly(state != Qt::Unchecked);
    refreshButtonStates();
}

} // namespace kvon
