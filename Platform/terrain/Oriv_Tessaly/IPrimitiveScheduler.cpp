#include "IPrimitiveScheduler.h"

namespace kvon {

IPrimitiveScheduler::~IPrimitiveScheduler() = default;

void IPrimitiveScheduler::FlushModelPrimitives(IPrimitiveTracker*) {}

void RecreateAllModelPrimitives(int) {}

} // namespace kvon
