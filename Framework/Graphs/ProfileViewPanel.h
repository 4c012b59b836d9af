#pragma once

// The profile view: the graph panel on which a road's vertical profile is
// drawn, with its own UI-platform feature whose context is the root of the
// panel's UI objects. Registered with the graph registry when the framework
// library loads.

#include <Framework/Graphs/GraphPanel.h>

#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/UIPlatformFeature.h>

namespace kvon {

class ProfileViewContext;

class ProfileViewFeature : public uiplatform::service::UIPlatformFeature {
public:
    ProfileViewFeature();
    std::shared_ptr<uiplatform::widget::UIContext> getRoot() const override;

private:
    std::shared_ptr<ProfileViewContext> m_context;
};

class ProfileViewContext : public uiplatform::widget::UIContext {
public:
    ProfileViewContext(uiplatform::service::UIPlatformFeature* feature, const std::string& name);
    std::string getType() const override;

private:
    std::string m_type;
};

namespace Graphs {

class ProfileViewPanel : public GraphFramework::GraphPanel {
public:
    explicit ProfileViewPanel(std::shared_ptr<ProfileViewFeature> feature);
    ~ProfileViewPanel() override;

    void initialize() override;
    QString panelTitle() const override;
    QString settingsGroup() const override;

private:
    // Keeps the feature, and with it the parent context, alive as long as
    // the panel: a feature that the UI platform refused (one of that name
    // is registered) has no other owner.
    std::shared_ptr<ProfileViewFeature> m_feature;
};

} // namespace Graphs
} // namespace kvon
