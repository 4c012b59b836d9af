#pragma once

// The roads plug-in's stack clients of each model session: the property
// stack of a selected road and the road-creation panel.

#include <Framework/KvonModelSessionModule.h>

#include <memory>

namespace kvon {

class RoadCreationStack;
class RoadSelectionSetHelper;

class StackClientModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "RoadsHighwaysUiPlugin::Stack";

    StackClientModule();
    ~StackClientModule() override;

    void onLoad() override;
    void onUnload() override;

    const std::shared_ptr<RoadCreationStack>& roadCreationStack() const { return m_roadCreationStack; }
    const std::shared_ptr<RoadSelectionSetHelper>& roadSelectionSetHelper() const { return m_roadSelectionSetHelper; }

private:
    std::shared_ptr<RoadSelectionSetHelper> m_roadSelectionSetHelper;
    std::shared_ptr<RoadCreationStack> m_roadCreationStack;
};

} // namespace kvon
