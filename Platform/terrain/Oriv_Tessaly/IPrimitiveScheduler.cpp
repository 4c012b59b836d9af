#include "IPrimitiveScheduler.h"

namespace kvon {

void IPrimitiveScheduler::FlushModelPrimitives(IPrimitiveTracker*) {}

void RecreateAllModelPrimitives(int) {}

} // namespace kvon
