#pragma once

// The property stack of roundabouts, one module per model session: while
// the stack feature is enabled, the roundabout selection-set helper of the
// session's document, with its stack client of priority 1500.

#include <Framework/KvonModelSessionModule.h>

#include <memory>

namespace kvon {

class RoundaboutSelectionSetHelper;

class RoundaboutPanelsModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "RoadsHighwaysUiPlugin::Stack::Roundabout";

    RoundaboutPanelsModule();
    ~RoundaboutPanelsModule() override;

    void onLoad() override;
    void onUnload() override;

    const std::shared_ptr<RoundaboutSelectionSetHelper>& selectionSetHelper() const { return m_selectionSetHelper; }

private:
    std::shared_ptr<RoundaboutSelectionSetHelper> m_selectionSetHelper;
};

} // namespace kvon
