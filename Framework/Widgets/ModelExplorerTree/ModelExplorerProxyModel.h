#pragma once

// One of the explorer's two trees over the same model: mode 0 passes the
// surface layers (items whose LayerRole is true), mode 1 the model assets.

#include <QSortFilterProxyModel>

namespace kvon {

class ModelExplorerProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    enum Mode { SurfaceLayers = 0, ModelAssets = 1 };

    ModelExplorerProxyModel(int mode, QObject* parent);
    ~ModelExplorerProxyModel() override;

    int mode() const { return m_mode; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_mode;
};

} // namespace kvon
