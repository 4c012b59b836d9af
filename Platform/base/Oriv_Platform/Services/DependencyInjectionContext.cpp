/*
 * Holds the single shared context, built on the first getContext call.
 */
#include "DependencyInjectionContext.h"

namespace kvon::dependency {

DependencyInjectionContext& DependencyInjectionContext::getContext()
{
    static DependencyInjectionContext context;
    return context;
}

} // namespace kvon::dependency
