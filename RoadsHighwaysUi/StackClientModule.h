#pragma once

// The roads plug-in's stack client of each model session (road selections, the road-creation panel).
// Only the module's life in the model session is here; the stack's
// helpers and panels join it later.

#include <Framework/KvonModelSessionModule.h>

#include <memory>

namespace kvon {

class RoadCreationStack;

class StackClientModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "RoadsHighwaysUiPlugin::Stack";

    StackClientModule();
    ~StackClientModule() override;

    void onLoad() override;
    void onUnload() override;

    const std::shared_ptr<RoadCreationStack>& roadCreationStack() const { return m_roadCreationStack; }

private:
    std::shared_ptr<RoadCreationStack> m_roadCreationStack;
};

} // namespace kvon
