#pragma once

#include <Framework/KvonModelSessionModule.h>

#include <signals.h>

#include <QMetaObject>

#include <memory>
#include <vector>

namespace kvon {

class StackFeature;
class StackLogger;

// Brings the property stack into a model session: registers the stack
// feature for the active view, keeps the navigation widgets clear of the
// docked stack and makes stack configuration changes undoable.
class StackModule : public KvonModelSessionModule {
public:
    StackModule();
    ~StackModule() override;

    void onLoad() override;
    void onUnload() override;

    // Moves the active view's navigation widgets beside the stack.
    void updateOffsets();
    // A user's change of the stack configuration: one undo step.
    void onConfigurationChanged();
    // Undo, redo or a sync may have changed the configuration files.
    void reloadConfiguration();

    bool hasLogger() const { return m_logger != nullptr; }

private:
    void dropConnections();

    std::unique_ptr<StackLogger> m_logger;
    std::weak_ptr<StackFeature> m_feature;
    bool m_reloading = false;
    signals::connections m_connections;
    std::vector<QMetaObject::Connection> m_qtConnections;
};

} // namespace kvon
