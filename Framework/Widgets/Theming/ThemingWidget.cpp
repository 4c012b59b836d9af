#include "ThemingWidget.h"

#include "AThemingModel.h"
#include "PointCloudShadingModel.h"
#include "TerrainShadingModel.h"
#include "ThemingModel.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

namespace {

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

bool themingDialogsAllowed()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app && app->IsUseDialogsEnabled();
}

} // namespace

ThemingWidget::ThemingWidget(ThemingType kind, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_kind(kind)
{
    setObjectName(QStringLiteral("ThemingWidget"));
    setMinimumSize(300, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 7, 0, 7);

    auto* top = new QHBoxLayout;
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

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("ThemingTreeView"));
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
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
    for (QToolButton* b : {expand, collapse, import, m_export, m_updateAll})
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addLayout(bottom);

    auto* deleteAction = new QAction(this);
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteAction, &QAction::triggered, this, &ThemingWidget::deleteTheme);
    addAction(deleteAction);

    connect(m_delete, &QToolButton::clicked, deleteAction, &QAction::trigger);
    connect(m_updateSelected, &QToolButton::clicked, this, &ThemingWidget::updateSelected);
    connect(m_up, &QToolButton::clicked, this, &ThemingWidget::incPriority);
    connect(m_down, &QToolButton::clicked, this, &ThemingWidget::decPriority);
    connect(expand, &QToolButton::clicked, m_tree, &QTreeView::expandAll);
    connect(collapse, &QToolButton::clicked, m_tree, &QTreeView::collapseAll);
    connect(import, &QToolButton::clicked, this, &ThemingWidget::importThemes);
    connect(m_export, &QToolButton::clicked, this, &ThemingWidget::exportThemes);
    connect(m_updateAll, &QToolButton::clicked, this, &ThemingWidget::updateAll);

    if (KvonApplication* app = KvonApplication::Instance()) {
        connect(app, &KvonApplication::DocumentActivated, this, &ThemingWidget::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &ThemingWidget::onDocumentClosing);
    }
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

void ThemingWidget::dropModel()
{
    for (const QMetaObject::Connection& c : m_modelConnections)
        disconnect(c);
    m_modelConnections.clear();
    m_tree->setModel(nullptr);
    m_model = nullptr;
    m_document = nullptr;
    refreshButtonStates();
}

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
    if (model == m_model && document == m_document)
        return;
    // One set of connections at a time, however often the document changes.
    dropModel();
    m_document = document;
    m_model = model;
    if (!model)
        return;
    m_tree->setModel(model);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto refresh = [this] { refreshButtonStates(); };
    m_modelConnections.push_back(connect(model, &QAbstractItemModel::rowsInserted, this, refresh));
    m_modelConnections.push_back(connect(model, &QAbstractItemModel::rowsRemoved, this, refresh));
    m_modelConnections.push_back(connect(model, &QAbstractItemModel::modelReset, this, refresh));
    m_modelConnections.push_back(
        connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, refresh));
    refreshButtonStates();
}

void ThemingWidget::onDocumentActivated(KvonView* view)
{
    if (view)
        setModel(view->Document());
}

void ThemingWidget::onDocumentClosing(KvonDocument* document)
{
    if (document && document == m_document)
        dropModel();
}

QList<QModelIndex> ThemingWidget::selectedThemes() const
{
    QList<QModelIndex> themes;
    if (!m_model || !m_tree->selectionModel())
        return themes;
    for (const QModelIndex& index : m_tree->selectionModel()->selectedRows(0))
        if (!index.parent().isValid())
            themes.append(index);
    return themes;
}

void ThemingWidget::refreshButtonStates()
{
    const QList<QModelIndex> selected = selectedThemes();
    const int n = selected.size();
    const int rows = m_model ? m_model->rowCount() : 0;
    m_delete->setEnabled(n >= 1);
    m_export->setEnabled(n >= 1);
    m_updateSelected->setEnabled(n >= 1);
    m_up->setEnabled(n == 1 && selected.front().row() > 0);
    m_down->setEnabled(n == 1 && selected.front().row() < rows - 1);
    m_updateAll->setEnabled(rows > 0);
}

void ThemingWidget::deleteTheme()
{
    QList<QModelIndex> selected = selectedThemes();
    if (selected.isEmpty() || !m_model)
        return;
    if (themingDialogsAllowed()
        && QMessageBox::question(this, tr("Delete Theme(s)"), tr("Delete the selected theme(s)?"),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // Bottom rows first, so the rows above keep their numbers; one step for all.
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return b < a; });
    for (const QModelIndex& index : selected)
        m_model->removeTheme(index, false);
    m_model->commitUndoOp(QStringLiteral("Remove theme"));
}

void ThemingWidget::movePriority(int step)
{
    const QList<QModelIndex> selected = selectedThemes();
    if (selected.size() != 1 || !m_model)
        return;
    const QModelIndex other = m_model->index(selected.front().row() + step, 0);
    if (!other.isValid())
        return;
    m_model->swapPriority(selected.front(), other);
    m_model->save();
    m_model->commitUndoOp(QStringLiteral("Edit theme"));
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
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Theme(s)"), QString(),
                                                      tr("Theme files (*.json)"));
    if (path.isEmpty())
        return;
    if (!m_model->exportThemes(selected, path))
        QMessageBox::warning(this, tr("Export Theme(s)"), tr("The themes could not be written to %1.").arg(path));
}

void ThemingWidget::importThemes()
{
    if (!m_model || !themingDialogsAllowed())
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Import Theme(s)"), QString(),
                                                      tr("Theme files (*.json)"));
    if (path.isEmpty())
        return;
    if (!m_model->importThemes(path))
        QMessageBox::warning(this, tr("Import Theme(s)"), tr("No themes could be read from %1.").arg(path));
}

} // namespace kvon
