/*
 * Forwards the content domain to the shared domain helper; the tunnel class adds no state or
 * behaviour here.
 */
#include "ParametricContentTunnelHelper.h"

namespace kvon::ParametricContent {

ParametricContentTunnelHelper::ParametricContentTunnelHelper(const std::wstring& contentDomain)
    : ParametricContentDomainHelper(contentDomain)
{
}

ParametricContentTunnelHelper::~ParametricContentTunnelHelper() = default;

} // namespace kvon::ParametricContent
