#include "BrivoGraphicsContext.h"

namespace kvon {

const VisOptions& BrivoGraphicsContext::getVisOptions() const
{
    return m_visOptions;
}

void BrivoGraphicsContext::setVisOptions(const VisOptions& options)
{
    m_visOptions = options;
}

} // namespace kvon
