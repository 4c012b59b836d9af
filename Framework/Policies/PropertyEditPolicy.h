#pragma once

// The process-wide property edit policies, one per feature class type; a
// class type without one of its own lets every column be edited.

#include <Framework/Policies/IPropertyEditPolicy.h>
#include <Framework/Policies/PolicySet.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {

class PropertyEditPolicy : public PolicySet<IPropertyEditPolicy> {
public:
    // Created on first use and kept until the process ends.
    static std::shared_ptr<PropertyEditPolicy> Instance();

    PropertyEditPolicy();
    ~PropertyEditPolicy() override;

    // The installed handlers stay: libraries install theirs as they load.
    // Runs the configuration callbacks again, in the order registered.
    void configure() override;
    // Keeps the callback for configure() and runs it at once: the
    // application configures its policies once at start-up, and callbacks
    // registered later (a plug-in's model-session module) would otherwise
    // wait for a configuration that never comes. Main thread.
    void registerConfigCb(const std::function<void()>& callback);

private:
    std::vector<std::function<void()>> m_configCallbacks;
};

} // namespace kvon
