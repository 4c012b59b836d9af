#include "IIntersectionUpdater.h"

#include <atomic>

namespace kvon::ModelCore {

namespace {

std::atomic<IIntersectionUpdater*> registeredIntersectionUpdater{nullptr};

} // namespace

IIntersectionUpdater::~IIntersectionUpdater() = default;

IIntersectionUpdater* IIntersectionUpdater::Instance()
{
    return registeredIntersectionUpdater.load();
}

void IIntersectionUpdater::SetInstance(IIntersectionUpdater* updater)
{
    registeredIntersectionUpdater.store(updater);
}

} // namespace kvon::ModelCore
