#pragma once

#include <Framework/FeatureOps/IFeatureOpCheckSingleton.h>

#include <signals.h>

#include <vector>

namespace kvon {

// Passes while no UI lock holds the navigation tools (UI lock action 2).
class NavToolsUnlocked : public IFeatureOpCheckSingleton<NavToolsUnlocked, IFeatureOpCheck> {
protected:
    NavToolsUnlocked() = default;
    ~NavToolsUnlocked() override;

private:
    friend class IFeatureOpCheckSingleton<NavToolsUnlocked, IFeatureOpCheck>;
    NavToolsUnlocked(const NavToolsUnlocked&) = delete;
    NavToolsUnlocked(NavToolsUnlocked&&) = delete;

    void initImpl() override;
    void update();

    std::vector<signals::connection> m_connections;
};

} // namespace kvon
