#pragma once

#include <Framework/KvonModelSessionModule.h>

namespace kvon {

// The model-session module that owns the design views of an open model.
class DesignViewModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "DesignViewModule";

    // The session-module factory.
    static DesignViewModule* Create();
    // The loaded module of the current model session, or null.
    static DesignViewModule* Get();

    ~DesignViewModule() override;

protected:
    DesignViewModule();

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
