#pragma once

#include <Framework/KvonModelSessionModule.h>

#include <signals.h>

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class ModelExplorerModel;
class ModelExplorerTreeWidget;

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
    // The panel that shows the model, made without a parent: the shell
    // docks it. Null before the first load; after an unload it shows nothing.
    ModelExplorerTreeWidget* widget() const;

    // Repeats the explorer model's visibilityChanged (layer id, visible).
    signals::signal<void(int64_t, bool)> visibilityChangedSignal;

    // Class name -> filter expression, both UTF-8.
    using ProposalFilters = std::map<std::string, std::string>;
    // What follows reaches the explorer model only while the module's
    // session is active; otherwise each does nothing.
    // The proposal's subsets under the feature items of its classes.
    void onProposalAdded(const std::string& proposal, const ProposalFilters& filters);
    // Removes the proposal's subsets.
    void onProposalRemoved(const std::string& proposal);
    // The class names (UTF-8) the explorer marks selectable, or unselectable.
    void getFeatureClassesBySelectability(std::vector<std::string>& classNames, bool selectable) const;
    void resyncVisualizationSettings() const;

private:
    ModelExplorer();
    ModelExplorerModel* activeModel() const;

    std::unique_ptr<ModelExplorerModel> m_model;
    // Owned, though a dock may hold it as its child and delete it first.
    QPointer<ModelExplorerTreeWidget> m_widget;
    signals::connections m_connections;
    std::vector<QMetaObject::Connection> m_qtConnections;
};

} // namespace kvon
