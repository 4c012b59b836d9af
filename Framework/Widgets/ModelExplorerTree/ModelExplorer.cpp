#include "ModelExplorer.h"

#include <Framework/KvonModelSession.h>

namespace kvon {

ModelExplorer::ModelExplorer() = default;

// Destroying visibilityChangedSignal disconnects its targets, waiting for
// running calls.
ModelExplorer::~ModelExplorer() = default;

ModelExplorer* ModelExplorer::Create()
{
    return new ModelExplorer;
}

ModelExplorer* ModelExplorer::Get()
{
    const ISession* session = ISession::GetSession(KvonModelSession::SessionType);
    if (!session)
        return nullptr;
    for (ISessionModule* module : session->getModules())
        if (auto* explorer = dynamic_cast<ModelExplorer*>(module))
            return explorer->isLoaded() ? explorer : nullptr;
    return nullptr;
}

// The explorer's item model and tree widget join with the model and the
// document; until then a load has nothing to build.
void ModelExplorer::onLoad() {}

void ModelExplorer::onUnload() {}

} // namespace kvon
