/*
 * Builds the panel, hands one model to both explorer trees and divides the height among the three
 * panes. A new model enters through setModel, which rewires the trees and the overlay view and
 * then emits modelHasChanged. The widget listens to that signal itself, to update its buttons and
 * pane sizes. Pane sizes are derived from the trees' size hints, so they are computed again when
 * the model, the expansion or the widget's height changes.
 */
#include "ModelExplorerTreeWidget.h"

#include "AModelExplorerItem.h"
#include "ModelExplorerModel.h"
#include "ModelExplorerProxyModel.h"
#include "ModelExplorerTreeView.h"
#include "TerrainOverlayView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSpacerItem>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvon {

namespace {

// The proxy is a child of the tree and is destroyed with it; the caller's pointer, filled through
// `proxy`, only borrows it. It is set here so that it is in place before the first setModel.
ModelExplorerTreeView* explorerTree(const char* name, int mode, ModelExplorerProxyModel*& proxy, QWidget* parent)
{
    auto* tree = new ModelExplorerTreeView(parent);
    tree->setObjectName(QLatin1String(name));
    proxy = new ModelExplorerProxyModel(mode, tree);
    tree->setProxyModel(proxy);
    return tree;
}

QToolButton* explorerButton(const char* name, const QString& icon, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setText(text);
    button->setToolTip(text);
    return button;
}

} // namespace

ModelExplorerTreeWidget::ModelExplorerTreeWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QStringLiteral("ModelExplorerTreeWidget"));
    // The dock keeps the trees wide enough for their check columns.
    setMinimumSize(300, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 7, 0, 7);
    m_splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(m_splitter);

    m_surfaceLayers = explorerTree("SurfaceLayers", ModelExplorerProxyModel::SurfaceLayers, m_surfaceProxy, this);
    m_modelAssets = explorerTree("ModelAssets", ModelExplorerProxyModel::ModelAssets, m_assetsProxy, this);
    m_overlays = new TerrainOverlayView(this);
    m_overlays->setObjectName(QStringLiteral("Overlays"));
    // The order of these calls fixes the pane indexes; setSizes in resizeSplitterSections must
    // list its values in the same order.
    m_splitter->addWidget(m_modelAssets);
    m_splitter->addWidget(m_overlays);
    m_splitter->addWidget(m_surfaceLayers);

    auto* buttons = new QHBoxLayout;
    m_expand = explorerButton("bttExpand", QStringLiteral(":/Icons/Common/expand_all_32.png"),
                              tr("Expand All"), this);
    m_collapse = explorerButton("bttCollapse", QStringLiteral(":/Icons/Common/collapse_all_32.png"),
                                tr("Collapse All"), this);
    buttons->addWidget(m_expand);
    buttons->addWidget(m_collapse);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);

    connect(m_collapse, &QToolButton::clicked, this, &ModelExplorerTreeWidget::onCollapsAll);
    connect(m_expand, &QToolButton::clicked, this, &ModelExplorerTreeWidget::onExpandAll);
    connect(this, &ModelExplorerTreeWidget::modelHasChanged, this, &ModelExplorerTreeWidget::onModelHasChanged);
}

ModelExplorerTreeWidget::~ModelExplorerTreeWidget() = default;

void ModelExplorerTreeWidget::setModel(ModelExplorerModel* model)
{
    // Null is let through even when m_model is already null: the QPointer clears itself when the
    // model is destroyed, and the trees and buttons still have to be updated then.
    if (model == m_model && model)
        return;
    // Without this, the previous model's modelCreationFinished would go on resizing the panes.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    for (ModelExplorerTreeView* tree : {m_surfaceLayers, m_modelAssets}) {
        tree->setModel(model);
        // The tree shows its proxy from the first model on; its selection
        // model is new then, and connected once.
        if (QItemSelectionModel* selection = tree->selectionModel())
            connect(selection, &QItemSelectionModel::selectionChanged, this,
                    &ModelExplorerTreeWidget::onSelectionChanged, Qt::UniqueConnection);
    }
    m_overlays->setView(model ? model->view() : nullptr);
    if (model)
        connect(model, &ModelExplorerModel::modelCreationFinished, this,
                &ModelExplorerTreeWidget::resizeSplitterSections);
    // Comes last, so that listeners find the trees and model() already switched. It is emitted for
    // null too, which disables the buttons.
    Q_EMIT modelHasChanged(model);
}

ModelExplorerModel* ModelExplorerTreeWidget::model() const
{
    return m_model;
}

void ModelExplorerTreeWidget::resizeEvent(QResizeEvent* event)
{
    // Any resize computes the split afresh, so a handle dragged by hand keeps its place only until
    // then.
    QWidget::resizeEvent(event);
    resizeSplitterSections();
}

void ModelExplorerTreeWidget::onModelHasChanged(ModelExplorerModel* model)
{
    resizeSplitterSections();
    m_collapse->setEnabled(model != nullptr);
    m_expand->setEnabled(model != nullptr);
}

void ModelExplorerTreeWidget::onExpandAll()
{
    m_surfaceLayers->expandAll();
    m_modelAssets->expandAll();
    m_overlays->expandAll();
    resizeSplitterSections();
}

void ModelExplorerTreeWidget::onCollapsAll()
{
    m_surfaceLayers->collapseAll();
    m_modelAssets->collapseAll();
    m_overlays->collapseAll();
}

void ModelExplorerTreeWidget::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Only a pure addition counts. Moving from one row to another in the same tree also reports
    // deselected rows and stops here.
    if (selected.isEmpty() || !deselected.isEmpty())
        return;
    const QModelIndexList first = selected.first().indexes();
    const bool layer = !first.isEmpty() && first.first().data(AModelExplorerItem::LayerRole).toBool();
    QTreeView* other = layer ? m_modelAssets : m_surfaceLayers;
    // reset() emits no signals, so clearing the other tree does not call back into this slot.
    if (other->selectionModel()->hasSelection())
        other->selectionModel()->reset();
}

void ModelExplorerTreeWidget::resizeSplitterSections()
{
    // Three panes have two handles between them.
    int available = height() - m_splitter->handleWidth() * 2;
    int surface = m_surfaceLayers->sizeHint().height();
    // With 600 available, a surface hint of 700 is cut to 200, leaving 400 for the other two; a
    // hint of 150 is kept and leaves 450.
    if (surface >= available)
        surface = available / 3;
    available -= surface;
    const int assetsHint = m_modelAssets->sizeHint().height();
    const int overlaysHint = m_overlays->sizeHint().height();
    int assets = available;
    int overlays = 0;
    if (assetsHint + overlaysHint <= available) {
        assets = assetsHint;
        overlays = overlaysHint;
    } else if (overlaysHint > 0) {
        // Shares the shortage in proportion to the hints: with 450 left and hints of 600 and 300,
        // assets get 300 and overlays 150. Overlays take the remainder, so rounding loses no
        // pixel. With an overlay hint of 0 this is skipped and assets keep everything.
        assets = int(double(available) * assetsHint / (assetsHint + overlaysHint));
        overlays = available - assets;
    }
    // QSplitter treats these as weights when their sum differs from its own height, so short trees
    // still fill the panel.
    m_splitter->setSizes({assets, overlays, surface});
}

} // namespace kvon
