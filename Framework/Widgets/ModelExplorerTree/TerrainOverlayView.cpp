/*
 * Shows a model's terrain overlays as child rows of one fixed root item and turns clicks and drags
 * into calls on the TerrainOverlaySupport that setView creates. Rows hold no state of their own:
 * updateUI deletes them and builds new ones from the support, and m_rows maps each row to its
 * overlay. Changes made through the support come back in a callback that records an undo step and
 * regenerates the features concerned. A rebuild invalidates the pointers to all rows, so code that
 * keeps one across a call into the support has to look it up in m_rows again.
 */
#include "TerrainOverlayView.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Platform/Log.h>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMetaObject>
#include <QScrollBar>

#include <vector>

namespace kvon {

namespace {

constexpr int kOverlayViewIconColumnWidth = 22;

// Posted to the document's thread: the undo step and the notification
// reach widgets and the undo journal only there.
TerrainOverlaySupport::ChangeCallback overlayViewChangeCallback(KvonDocument* document, KvonModel* model)
{
    // Guarded pointers, since the callback may outlive both objects.
    QPointer<KvonDocument> doc = document;
    QPointer<KvonModel> mdl = model;
    return [doc, mdl](const std::vector<ClassFeatureID>& ids) {
        if (!doc)
            return;
        // Without ids there is still an undo step, marked UndoType_NoTileCache, but no
        // notification and no regeneration.
        const bool notify = !ids.empty();
        QMetaObject::invokeMethod(
            doc,
            [doc, mdl, notify] {
                // With doc as the context object, Qt drops the call once the document is gone, so
                // only the model needs a test here.
                doc->UndoCheckpoint(QStringLiteral("terrain overlay change"),
                                    notify ? UndoType_Default : UndoType_NoTileCache);
                if (notify && mdl)
                    mdl->dataSourceChanged.emit(true);
            },
            Qt::QueuedConnection);
        if (notify && mdl)
            mdl->Generate(ids, false);
    };
}

} // namespace

TerrainOverlayView::TerrainOverlayView(QWidget* parent)
    : QTreeWidget(parent),
      m_upIcon(QStringLiteral(":/Icons/Common/generic_up_arrow_32x32.png")),
      m_downIcon(QStringLiteral(":/Icons/Common/generic_down_arrow_32x32.png")),
      m_overlayIcon(QStringLiteral(":/Icons/Common/drape_16.png")),
      m_visibleIcon(QStringLiteral(":/Icons/MX/visibility_16.png")),
      m_hiddenIcon(QStringLiteral(":/Icons/MX/visibility_off_16.png")),
      m_unlockIcon(QStringLiteral(":/Icons/MX/select_unlock_16.png")),
      m_lockIcon(QStringLiteral(":/Icons/MX/select_lock_16.png")),
      m_rootIcon(QStringLiteral(":/Icons/Common/folder_32.png"))
{
    setObjectName(QStringLiteral("kvon::TerrainOverlayView"));
    m_root = new QTreeWidgetItem(this);
    m_root->setText(NameColumn, tr("Overlays"));
    m_root->setIcon(NameColumn, m_rootIcon);
    // The root cannot be dragged but still accepts drops, as it is the parent that receives rows
    // dropped between other rows.
    m_root->setFlags(m_root->flags() & ~Qt::ItemIsDragEnabled);
    updateUI();

    // The columns have to exist before their header sections can be given a resize mode. The name
    // takes whatever the five fixed columns of 22 pixels leave.
    setColumnCount(ColumnCount);
    header()->hide();
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (int column = VisibilityColumn; column < ColumnCount; ++column) {
        header()->setSectionResizeMode(column, QHeaderView::Fixed);
        header()->resizeSection(column, kOverlayViewIconColumnWidth);
    }
    setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 4px; }QTreeWidget::indicator { width: 16px; height: 16px; }"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(true);
    expandAll();
    connect(this, &QTreeWidget::itemClicked, this, &TerrainOverlayView::onItemClicked);
}

TerrainOverlayView::~TerrainOverlayView() = default;

void TerrainOverlayView::setView(KvonView* view)
{
    // Drops the connections from the old document and model, the lambda included, since it has
    // this widget as context. Setting the same view twice would otherwise run each slot twice per
    // signal.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    if (m_document && m_document->Model())
        disconnect(m_document->Model(), nullptr, this, nullptr);
    m_view = view;
    m_document = view ? view->Document() : nullptr;
    KvonModel* model = m_document ? m_document->Model() : nullptr;
    if (model) {
        connect(m_document, &KvonDocument::FeaturesChanged, this, &TerrainOverlayView::onFeatureChanged);
        connect(m_document, &KvonDocument::FeatureChanged, this,
                [this](int classID, int64_t) { onFeatureChanged(classID); });
        connect(model, &KvonModel::DataSourceChanged, this, &TerrainOverlayView::updateUI);
        connect(m_document, &KvonDocument::FileChanged, this, &TerrainOverlayView::onFileChanged);
        m_support = std::make_unique<TerrainOverlaySupport>(model->Db(), overlayViewChangeCallback(m_document, model));
        updateUI();
    } else {
        // No row may outlive the support it refers to.
        m_support.reset();
        clearRows();
        m_rows.clear();
    }
}

ClassFeatureID TerrainOverlayView::overlayOf(QTreeWidgetItem* item) const
{
    const auto it = m_rows.find(item);
    return it == m_rows.end() ? ClassFeatureID() : it->second;
}

void TerrainOverlayView::clearRows()
{
    // takeChild only detaches a row, hence the delete. m_rows keeps the dead addresses as keys
    // until the caller clears it.
    while (m_root->childCount() > 0)
        delete m_root->takeChild(0);
}

void TerrainOverlayView::updateUI()
{
    // Kept as an overlay id because the current item is about to be deleted; the new row with the
    // same id becomes current at the end.
    const ClassFeatureID current = overlayOf(currentItem());
    QTreeWidgetItem* remembered = nullptr;
    clearRows();
    if (m_support) {
        m_rows.clear();
        const std::vector<ClassFeatureID> overlays = m_support->getOverlays(true);
        for (size_t i = 0; i < overlays.size(); ++i) {
            const ClassFeatureID& id = overlays[i];
            bool visible = true;
            int priority = 0;
            std::wstring name, description;
            m_support->getOverlayProperties(id, visible, priority, name, description);

            auto* row = new QTreeWidgetItem(m_root);
            m_rows[row] = id;
            row->setText(NameColumn, QStringLiteral(" ") + QString::fromStdWString(name));
            if (!description.empty())
                row->setToolTip(NameColumn, QString::fromStdWString(description));
            row->setIcon(NameColumn, m_overlayIcon);
            row->setFlags(row->flags() & ~Qt::ItemIsDropEnabled); // drops land between rows
            row->setIcon(VisibilityColumn, visible ? m_visibleIcon : m_hiddenIcon);
            row->setToolTip(VisibilityColumn, tr("Toggle visibility of this overlay."));
            updateSelectionLock(row);
            // With three overlays the first row gets only a down arrow, the last only an up arrow
            // and the middle one both; a single overlay gets neither.
            if (i > 0) {
                row->setIcon(UpColumn, m_upIcon);
                row->setToolTip(UpColumn, tr("Move overlay one up in stacking order."));
            }
            if (i + 1 < overlays.size()) {
                row->setIcon(DownColumn, m_downIcon);
                row->setToolTip(DownColumn, tr("Move overlay one down in stacking order."));
            }
            for (int column = VisibilityColumn; column <= DownColumn; ++column)
                row->setTextAlignment(column, Qt::AlignCenter);
            if (id == current)
                remembered = row;
        }
    }
    if (remembered)
        setCurrentItem(remembered);
}

void TerrainOverlayView::updateSelectionLock(QTreeWidgetItem* item)
{
    bool selectable = true;
    if (m_support)
        m_support->getSelectability(overlayOf(item), selectable);
    item->setIcon(LockColumn, selectable ? m_unlockIcon : m_lockIcon);
    item->setToolTip(LockColumn, selectable ? tr("Overlay unlocked for selection.") : tr("Overlay locked for selection."));
}

void TerrainOverlayView::onItemClicked(QTreeWidgetItem* item, int column)
{
    const ClassFeatureID id = overlayOf(item);
    if (!id.isValid() || !m_support)
        return;
    switch (column) {
    case VisibilityColumn: {
        bool visible = true;
        if (m_support->getVisibility(id, visible) && m_support->setVisibility(id, !visible)) {
            // The support's callback may have rebuilt the rows.
            if (QTreeWidgetItem* row = m_rows.count(item) ? item : nullptr)
                row->setIcon(VisibilityColumn, !visible ? m_visibleIcon : m_hiddenIcon);
        } else {
            Log::Add(Log::Error, L"Could not update visibility of overlay " + std::to_wstring(id.featureID) + L".",
                     __FILE__, 239, "kvon::TerrainOverlayView::onItemClicked");
        }
        break;
    }
    case LockColumn: {
        bool selectable = true;
        m_support->getSelectability(id, selectable);
        std::shared_ptr<SelectionSet> selection = m_document ? m_document->GetSelectionSet() : nullptr;
        m_support->setSelectability(id, !selectable, m_view ? m_view->canvas() : nullptr, selection.get());
        // The icon is set from the state read back from the support, so it shows what was stored
        // rather than what was asked for.
        if (m_rows.count(item))
            updateSelectionLock(item);
        break;
    }
    case UpColumn:
    case DownColumn: {
        const int index = m_root->indexOfChild(item);
        // An arrow cell without an icon still reports clicks: up on row 0 gives target -1 and is
        // ignored. When row 1 moves down, the old row 2 slides to 1, and inserting at 2 lands
        // behind it.
        const int target = column == UpColumn ? index - 1 : index + 1;
        if (index < 0 || target < 0 || target >= m_root->childCount())
            return;
        m_root->takeChild(index);
        m_root->insertChild(target, item);
        // Made current first, so updateUI can find its overlay and select the replacement row. The
        // item itself is deleted during applyStackingOrder and must not be used after it.
        setCurrentItem(item);
        applyStackingOrder();
        break;
    }
    default: break;
    }
}

void TerrainOverlayView::applyStackingOrder()
{
    if (!m_support)
        return;
    std::map<ClassFeatureID, int> priorities;
    const int count = m_root->childCount();
    for (int i = 0; i < count; ++i) {
        const ClassFeatureID id = overlayOf(m_root->child(i));
        // Three rows get 3, 2 and 1 from top to bottom, so the topmost has the highest priority
        // and none gets 0.
        if (id.isValid())
            priorities[id] = count - i;
    }
    m_support->applyRenderPriorities(priorities);
    updateUI();
}

bool TerrainOverlayView::dropAllowed(const QPoint& position) const
{
    // Only a direct child of the root qualifies, which rules out the root's own line and the empty
    // area below the list.
    QTreeWidgetItem* item = itemAt(position);
    return item && item->parent() == m_root && visualItemRect(item).contains(position);
}

void TerrainOverlayView::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropAllowed(event->pos()))
        QTreeWidget::dragMoveEvent(event);
    else
        event->ignore();
}

void TerrainOverlayView::dropEvent(QDropEvent* event)
{
    if (!dropAllowed(event->pos())) {
        event->ignore();
        return;
    }
    // Silences this widget's own signals during the move and the rebuild. The previous state is
    // put back at the end, in case a caller had blocked them already.
    const bool blocked = blockSignals(true);
    QTreeWidget::dropEvent(event);
    // An internal move keeps the same item objects, so m_rows still knows their overlays when the
    // new order is read.
    applyStackingOrder();
    // The moved item no longer exists after the rebuild, so the row now at the drop position is
    // taken instead.
    if (QTreeWidgetItem* item = itemAt(event->pos()))
        setCurrentItem(item);
    blockSignals(blocked);
}

void TerrainOverlayView::onFeatureChanged(int classID)
{
    if (m_support && m_view && classID == TerrainOverlaySupport::GetOverlayClassID(m_view->Db()))
        updateUI();
}

void TerrainOverlayView::onFileChanged(const wchar_t* fileName)
{
    if (fileName && TerrainOverlaySupport::GetSettingsFileName() == fileName)
        updateUI();
}

int TerrainOverlayView::rowsHeight(QTreeWidgetItem* item) const
{
    // With rows of 24 pixels, an expanded root holding three overlays gives 96, a collapsed one
    // 24.
    int height = visualItemRect(item).height();
    if (item->isExpanded())
        for (int i = 0; i < item->childCount(); ++i)
            height += rowsHeight(item->child(i));
    return height;
}

QSize TerrainOverlayView::sizeHint() const
{
    int height = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        height += rowsHeight(topLevelItem(i));
    // Only the width comes from the base class; the height is the sum of the rows, so it changes
    // with every rebuild that adds or removes one.
    return QSize(QAbstractScrollArea::sizeHint().width(), height);
}

} // namespace kvon
