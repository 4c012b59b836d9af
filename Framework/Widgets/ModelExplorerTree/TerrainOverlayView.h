#pragma once

// The "Overlays" list of the model explorer: one row per terrain overlay of
// the open model, topmost first, each with a visibility toggle, a selection
// lock and buttons that move it one up or down in the stacking order; rows
// can also be dragged between rows. The stacking order is the overlays'
// render priority. All overlay state lives in the model (through
// TerrainOverlaySupport); the list rebuilds when overlay features, the
// model's data sources or the overlay settings file change.
//
// Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <QIcon>
#include <QPointer>
#include <QTreeWidget>

#include <map>
#include <memory>

namespace kvon {

class KvonDocument;
class KvonView;
class TerrainOverlaySupport;

class TerrainOverlayView : public QTreeWidget {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, VisibilityColumn, LockColumn, UpColumn, DownColumn, EmptyColumn, ColumnCount };

    explicit TerrainOverlayView(QWidget* parent = nullptr);
    ~TerrainOverlayView() override;

    // The view whose document's overlays are listed; null empties the list.
    void setView(KvonView* view);
    QSize sizeHint() const override;

    QTreeWidgetItem* rootItem() const { return m_root; }
    // The overlay of a row; invalid for the root or an unknown item.
    ClassFeatureID overlayOf(QTreeWidgetItem* item) const;

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private Q_SLOTS:
    void updateUI();
    void onItemClicked(QTreeWidgetItem* item, int column);
    void onFeatureChanged(int classID);
    void onFileChanged(const wchar_t* fileName);

private:
    void updateSelectionLock(QTreeWidgetItem* item);
    void applyStackingOrder();
    void clearRows();
    bool dropAllowed(const QPoint& position) const;
    int rowsHeight(QTreeWidgetItem* item) const;

    QIcon m_upIcon, m_downIcon, m_overlayIcon, m_visibleIcon, m_hiddenIcon, m_unlockIcon, m_lockIcon, m_rootIcon;
    QTreeWidgetItem* m_root = nullptr;
    QPointer<KvonView> m_view;
    QPointer<KvonDocument> m_document;
    std::unique_ptr<TerrainOverlaySupport> m_support;
    std::map<QTreeWidgetItem*, ClassFeatureID> m_rows;
};

} // namespace kvon
