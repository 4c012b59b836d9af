#pragma once

#include <Framework/KvonModelSessionModule.h>

#include <memory>

namespace kvon {

class DesignViewConfigModel;

// The model-session module that owns the design views of an open model.
class DesignViewModule : public KvonModelSessionModule {
public:
    static constexpr const char* ModuleName = "DesignViewModule";

    // The session-module factory.
    static DesignViewModule* Create();
    // The loaded module of the current model session, or null.
    static DesignViewModule* Get();

    ~DesignViewModule() override;

    // The view settings of the session's view; lives as long as the module.
    DesignViewConfigModel* configModel() const;

protected:
    DesignViewModule();

    void onLoad() override;
    void onUnload() override;

private:
    std::unique_ptr<DesignViewConfigModel> m_configModel;
};

} // namespace kvon
