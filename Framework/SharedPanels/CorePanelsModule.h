#pragma once

#include <Framework/KvonModelSessionModule.h>

namespace kvon {

// Gives the framework's own property panels to the stack for the selected features of the open model.
class CorePanelsModule : public KvonModelSessionModule {
public:
    CorePanelsModule();
    ~CorePanelsModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
