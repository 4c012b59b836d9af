#include "ModelExplorerProxyModel.h"

#include "AModelExplorerItem.h"

namespace kvon {

ModelExplorerProxyModel::ModelExplorerProxyModel(int mode, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_mode(mode)
{
}

ModelExplorerProxyModel::~ModelExplorerProxyModel() = default;

bool ModelExplorerProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Only the top rows split; what is under a row goes with it.
    if (sourceParent.isValid())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const bool layer = index.data(AModelExplorerItem::LayerRole).toBool();
    return layer == (m_mode == SurfaceLayers);
}

} // namespace kvon
