#pragma once

// The panel of the model explorer: the model assets, the terrain overlays
// and the surface layers one under another in a splitter, with "Expand All"
// and "Collapse All" below. The two explorer trees show one model, split by
// their proxies; a selection in one clears the other's.

#include <QPointer>
#include <QWidget>

class QItemSelection;
class QSplitter;
class QToolButton;

namespace kvon {

class ModelExplorerModel;
class ModelExplorerProxyModel;
class ModelExplorerTreeView;
class TerrainOverlayView;

class ModelExplorerTreeWidget : public QWidget {
    Q_OBJECT

public:
    explicit ModelExplorerTreeWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ModelExplorerTreeWidget() override;

    // May be null; the same model again changes nothing.
    void setModel(ModelExplorerModel* model);
    ModelExplorerModel* model() const;

    ModelExplorerTreeView* modelAssetsTree() const { return m_modelAssets; }
    ModelExplorerTreeView* surfaceLayersTree() const { return m_surfaceLayers; }
    TerrainOverlayView* overlaysTree() const { return m_overlays; }

Q_SIGNALS:
    void modelHasChanged(ModelExplorerModel* model);

protected:
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void onModelHasChanged(ModelExplorerModel* model);
    void onExpandAll();
    void onCollapsAll();
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
    void resizeSplitterSections();

    QPointer<ModelExplorerModel> m_model;
    QSplitter* m_splitter = nullptr;
    ModelExplorerTreeView* m_surfaceLayers = nullptr;
    ModelExplorerTreeView* m_modelAssets = nullptr;
    TerrainOverlayView* m_overlays = nullptr;
    ModelExplorerProxyModel* m_surfaceProxy = nullptr;
    ModelExplorerProxyModel* m_assetsProxy = nullptr;
    QToolButton* m_expand = nullptr;
    QToolButton* m_collapse = nullptr;
};

} // namespace kvon
