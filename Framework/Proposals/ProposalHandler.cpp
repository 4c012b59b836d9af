#include "ProposalHandler.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Git/DiffStat.h>
#include <Oriv_Git/GitCommitId.h>
#include <Oriv_Git/GitRepo.h>
#include <Oriv_Git/GitRepoUndo.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_TileCache/ITileCache.h>

#include <QGuiApplication>

namespace kvon {

namespace {

const QString kProposalMaster = QStringLiteral("master");
const std::wstring kProposalStyleItemExtension = L".PraxItem";
// Class type whose change regenerates the whole model.
constexpr ClassType kProposalWholeModelClassType = 3;

// Shows the busy cursor while it lives.
class ProposalBusyCursor {
public:
    explicit ProposalBusyCursor(bool show) : m_shown(show && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~ProposalBusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    ProposalBusyCursor(const ProposalBusyCursor&) = delete;
    ProposalBusyCursor& operator=(const ProposalBusyCursor&) = delete;

private:
    bool m_shown;
};

} // namespace

ProposalHandler::ProposalHandler(KvonModel* model) : QObject(nullptr), m_model(model) {}

ProposalHandler::~ProposalHandler() = default;

KvonModel* ProposalHandler::model() const
{
    return m_model;
}

bool ProposalHandler::GetProposals(QStringList& proposals, QString& active) const
{
    proposals.clear();
    active = GetActiveProposal();
    std::vector<std::wstring> branches;
    std::wstring current;
    const auto* repo = m_model ? dynamic_cast<const GitRepoUndo*>(m_model->FeatureRepo()) : nullptr;
    if (repo && repo->ListBranches(branches, current)) {
        for (const std::wstring& branch : branches)
            proposals << QString::fromStdWString(branch);
        if (!current.empty())
            active = QString::fromStdWString(current);
    }
    if (proposals.isEmpty())
        proposals << active;
    return true;
}

QString ProposalHandler::GetActiveProposal() const
{
    const std::wstring active = m_model ? m_model->ActiveProposal() : std::wstring();
    return active.empty() ? kProposalMaster : QString::fromStdWString(active);
}

QString ProposalHandler::GetMasterProposal() const
{
    return kProposalMaster;
}

bool ProposalHandler::FillRegionMap(const DiffStat& diff, const KvonModel& model, RegionMap& regions)
{
    const Database* db = model.Db();
    for (const std::wstring& className : diff.classNames) {
        if (db && db->GetClassType(className) == kProposalWholeModelClassType) {
            regions.clear();
            return true;
        }
        regions[db ? db->GetClassID(className) : ClassID(-1)].push_back(diff.extent);
    }
    return false;
}

std::set<std::wstring> ProposalHandler::ChangedStyles(const DiffStat& diff)
{
    const std::wstring prefix = CONTENT_STYLES_PATH;
    std::set<std::wstring> styles;
    for (const std::wstring& path : diff.files) {
        if (path.size() > prefix.size() + kProposalStyleItemExtension.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path.compare(path.size() - kProposalStyleItemExtension.size(), kProposalStyleItemExtension.size(), kProposalStyleItemExtension) == 0)
            styles.insert(path.substr(prefix.size(), path.size() - prefix.size() - kProposalStyleItemExtension.size()));
    }
    return styles;
}

void ProposalHandler::RefreshAffectedArea(const DiffStat* diff, bool full, bool withProgress)
{
    const DiffStat none;
    const DiffStat& changes = diff ? *diff : none;
    RegionMap regions;
    bool whole = full;
    if (m_model && FillRegionMap(changes, *m_model, regions))
        whole = true;
    const std::set<std::wstring> styles = ChangedStyles(changes);
    if (!whole && changes.extent.isEmpty() && regions.empty() && styles.empty())
        return;

    KvonApplication* app = KvonApplication::Instance();
    KvonModel* active = app ? app->GetActiveModel() : nullptr;
    if (!active) {
        KVON_LOG(Log::Warning, "No active model to generate the changed areas of.");
        return;
    }
    if (const Database* db = active->Db()) {
        const ClassID markup = db->GetClassID(L"Markup");
        if (markup != -1)
            regions[markup].push_back(changes.extent);
    }

    const ProposalBusyCursor busy(withProgress);
    if (!whole)
        if (MarrowUIWrapper* wrapper = active->GetStyleUIWrapper())
            wrapper->regenFeaturesForChangedStyles(styles);
    active->Generate(whole ? nullptr : &regions, true, false, false, false);
}

bool ProposalHandler::GetTileCacheDiff(ITileCache* cache, DiffStat&, KvonModel* model)
{
    if (!cache)
        return true;
    const std::wstring revision = cache->transactionId();
    if (revision.empty())
        return true;
    GitCommitId head;
    GitRepo* repo = model ? model->FeatureRepo() : nullptr;
    if (repo && repo->LastCommitId(head, nullptr) && revision == QString::fromUtf8(head.id).toStdWString())
        return true;
    // The store keeps no history between two commits, so what changed since
    // the cache was generated cannot be told apart: the caller regenerates all.
    KVON_LOG(Log::Info, "The tile cache was generated from another model state; it is generated again.");
    return false;
}

} // namespace kvon
