#include "ServiceFoundation.h"

#include <atomic>

namespace kvon {

namespace {
std::atomic<bool> g_serviceFoundationMade{false};
}

ServiceFoundation::ServiceFoundation() = default;
ServiceFoundation::~ServiceFoundation() = default;

ServiceFoundation* ServiceFoundation::Instance(bool create)
{
    if (!create && !g_serviceFoundationMade.load())
        return nullptr;
    static ServiceFoundation foundation;
    g_serviceFoundationMade.store(true);
    return &foundation;
}

bool ServiceFoundation::IsLoginValid() const
{
    return false;
}

std::wstring ServiceFoundation::GetQuasilId() const
{
    return {};
}

} // namespace kvon
