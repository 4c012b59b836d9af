#include "ServiceAbort.h"

namespace fdo {

namespace {
thread_local const std::atomic<bool>* tServiceAbort = nullptr;
}

ServiceAbortScope::ServiceAbortScope(const std::atomic<bool>& abort) : m_before(tServiceAbort)
{
    tServiceAbort = &abort;
}

ServiceAbortScope::~ServiceAbortScope()
{
    tServiceAbort = m_before;
}

const std::atomic<bool>* ServiceAbortScope::Current()
{
    return tServiceAbort;
}

} // namespace fdo
