#include <Oriv_Data/ITopologyUpdater.h>

#include <mutex>

namespace kvon {

namespace {

std::mutex& topologyFactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

ITopologyUpdater::Factory& topologyFactory()
{
    static ITopologyUpdater::Factory factory;
    return factory;
}

} // namespace

ITopologyUpdater::~ITopologyUpdater() = default;

std::shared_ptr<ITopologyUpdater> ITopologyUpdater::Create(Database* db, const BBox2d& extent)
{
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(topologyFactoryMutex());
        factory = topologyFactory();
    }
    return db && factory ? factory(db, extent) : nullptr;
}

void ITopologyUpdater::SetFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(topologyFactoryMutex());
    topologyFactory() = std::move(factory);
}

} // namespace kvon
