#pragma once

// One of the explorer's two trees over the same model: mode 0 passes the
// surface layers (items whose LayerRole is true), mode 1 the model assets.
// With a proposal name set, subsets made for other proposals are hidden.

#include <QSortFilterProxyModel>

namespace kvon {

class ModelExplorerProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    enum Mode { SurfaceLayers = 0, ModelAssets = 1 };

    ModelExplorerProxyModel(int mode, QObject* parent);
    ~ModelExplorerProxyModel() override;

    int mode() const { return m_mode; }
    // Filters again.
    void setProposalName(const QString& proposalName);
    QString proposalName() const { return m_proposalName; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_mode;
    QString m_proposalName;
};

} // namespace kvon
