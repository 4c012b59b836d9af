#include <Oriv_Data/ITopologyUpdater.h>

namespace kvon {

ITopologyUpdater::~ITopologyUpdater() = default;

std::shared_ptr<ITopologyUpdater> ITopologyUpdater::Create(Database* /*db*/, const BBox2d& /*extent*/)
{
    return nullptr;
}

} // namespace kvon
