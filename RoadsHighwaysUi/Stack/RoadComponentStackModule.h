#pragma once

// The property stack of road components, one module per model session.
// Only the module's life in the model session is here; the stack's
// helpers and panels join it later.

#include <Framework/KvonModelSessionModule.h>

namespace kvon {

class RoadComponentStackModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "RoadsHighwaysUiPlugin::Stack::Component";

    RoadComponentStackModule();
    ~RoadComponentStackModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
