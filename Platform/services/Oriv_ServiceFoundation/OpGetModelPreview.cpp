#include "OpGetModelPreview.h"

#include <Oriv_Platform/Log.h>

namespace kvon {

OpGetModelPreview::OpGetModelPreview(QObject* parent)
    : HttpOperationBase(parent)
{
}

OpGetModelPreview::~OpGetModelPreview() = default;

void OpGetModelPreview::Initialize(const AccessInfo& access, bool synchronous, const ModelInfo& info)
{
    m_access = access;
    m_synchronous = synchronous;
    m_info = info;
    m_image.clear();
}

bool OpGetModelPreview::Execute()
{
    m_image.clear();
    KVON_LOG(Log::Info, "The preview of model " << m_info.modelId
                                                << " is not available: the cloud service cannot be reached.");
    return false;
}

} // namespace kvon
