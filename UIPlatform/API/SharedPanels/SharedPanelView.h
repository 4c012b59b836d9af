#pragma once

// The view of a shared panel: the stack panel on screen, its title following
// the display name, its defaults from the stack configuration, and its rows
// replaced whenever the shared panel's rows change.

#include <UIPlatform/API/SharedPanels/IPanelView.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>

#include <signals.h>

#include <memory>

namespace kvon {

class StackFeature;

class SharedPanelView : public IPanelView {
public:
    static std::unique_ptr<IPanelView> Create(SharedPanel& panel, StackFeature& feature);

    SharedPanelView(SharedPanel& panel, StackFeature& feature);
    ~SharedPanelView() override;

    StackPanel& panel() override;
    const StackPanel& panel() const override;

private:
    void onRowsSet(const SharedPanel& panel, const SharedPanel::Rows& previousRows);

    std::shared_ptr<StackPanel> m_panel;
    signals::connection m_rowsConnection;
};

} // namespace kvon
