/*
 * Decides row by row what one of the two trees shows: setProposalName stores the name and
 * refilters, after which filterAcceptsRow tests subsets against that name and top rows against the
 * mode.
 */
#include "ModelExplorerProxyModel.h"

#include "AModelExplorerItem.h"
#include "ModelExplorerModel.h"

namespace kvon {

ModelExplorerProxyModel::ModelExplorerProxyModel(int mode, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_mode(mode)
{
}

ModelExplorerProxyModel::~ModelExplorerProxyModel() = default;

void ModelExplorerProxyModel::setProposalName(const QString& proposalName)
{
    m_proposalName = proposalName;
    invalidateFilter();
}

bool ModelExplorerProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (index.data(AModelExplorerItem::ItemTypeRole).toInt() == AModelExplorerItem::SubsetType) {
        const QString proposal = index.data(AModelExplorerItem::ProposalNameRole).toString();
        // With the proposal "Park" set, the id "Park1700000000" passes, since "Park" remains
        // without its last ten characters; a subset without a proposal passes too.
        return m_proposalName.isEmpty() || proposal.isEmpty()
               || ModelExplorerModel::IdMatchesProposalName(proposal, m_proposalName);
    }
    // Only the top rows split; what is under a row goes with it.
    if (sourceParent.isValid())
        return true;
    const bool layer = index.data(AModelExplorerItem::LayerRole).toBool();
    return layer == (m_mode == SurfaceLayers);
}

} // namespace kvon
