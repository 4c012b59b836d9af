#pragma once

#include <Framework/KvonModelSessionModule.h>

#include <signals.h>

#include <QMetaObject>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class ModelExplorerModel;

// The model-session module that owns the model explorer of one open model,
// and the one way the rest of the system reaches it (Get).
class ModelExplorer : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "ModelExplorer";

    // The session-module factory.
    static ModelExplorer* Create();
    // The loaded explorer of the current model session, or null.
    static ModelExplorer* Get();

    ~ModelExplorer() override;

    void onLoad() override;
    void onUnload() override;

    // The explorer's item model of the session's view; null before the
    // first load. It stays after an unload until the next load replaces it.
    ModelExplorerModel* model() const;

    // Repeats the explorer model's visibilityChanged (layer id, visible).
    signals::signal<void(int64_t, bool)> visibilityChangedSignal;

    // Class name -> filter expression, both UTF-8.
    using ProposalFilters = std::map<std::string, std::string>;
    // A proposal item with the per-class filters of its features; a second
    // call for the same proposal replaces its filters.
    void onProposalAdded(const std::string& proposal, const ProposalFilters& filters);
    void onProposalRemoved(const std::string& proposal);
    // The proposal items, by proposal name (UTF-8).
    const std::map<std::string, ProposalFilters>& proposalItems() const;

private:
    ModelExplorer();

    std::map<std::string, ProposalFilters> m_proposalItems;
    std::unique_ptr<ModelExplorerModel> m_model;
    signals::connections m_connections;
    std::vector<QMetaObject::Connection> m_qtConnections;
};

} // namespace kvon
