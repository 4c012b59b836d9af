#include "DesignViewModule.h"

#include <Framework/DesignViews/Components/DesignViewConfigModel.h>
#include <Framework/KvonModelSession.h>

namespace kvon {

DesignViewModule::DesignViewModule()
    : m_configModel(std::make_unique<DesignViewConfigModel>())
{
}

DesignViewModule::~DesignViewModule() = default;

DesignViewConfigModel* DesignViewModule::configModel() const
{
    return m_configModel.get();
}

DesignViewModule* DesignViewModule::Create()
{
    return new DesignViewModule;
}

DesignViewModule* DesignViewModule::Get()
{
    const ISession* session = ISession::GetSession(KvonModelSession::SessionType);
    if (!session)
        return nullptr;
    for (ISessionModule* module : session->getModules())
        if (auto* designViews = dynamic_cast<DesignViewModule*>(module))
            return designViews->isLoaded() ? designViews : nullptr;
    return nullptr;
}

// The design views, their files and the view-settings model join with the
// 3-D view; until then a load has nothing to build.
void DesignViewModule::onLoad() {}

void DesignViewModule::onUnload() {}

} // namespace kvon
