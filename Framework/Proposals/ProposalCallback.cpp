#include "ProposalCallback.h"

#include <Oriv_Git/DbVersions.h>
#include <Oriv_Git/GitRepo.h>

namespace kvon {

ProposalCallback::ProposalCallback(DbVersions* store, UTMSelector* selector)
    : ModifiedFeatureCollector(store ? store->GetSchemaInfoCallback() : nullptr, nullptr), m_store(store),
      m_selector(selector)
{
}

void ProposalCallback::Compute()
{
    GitCommitId base;
    if (!m_store || !m_store->MergeBase(base, L"head", GitRepo::MasterBranch))
        return;
    // What the store answers is evaluated when it calls EndDiff.
    m_store->Diff(QString::fromUtf8(base.id).toStdWString(), L"head", std::wstring(), this);
}

} // namespace kvon
