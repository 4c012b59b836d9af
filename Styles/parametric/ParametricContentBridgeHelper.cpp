#include "ParametricContentBridgeHelper.h"

namespace kvon::ParametricContent {

ParametricContentBridgeHelper::ParametricContentBridgeHelper(const std::wstring& contentDomain)
    : ParametricContentDomainHelper(contentDomain)
{
}

ParametricContentBridgeHelper::~ParametricContentBridgeHelper() = default;

} // namespace kvon::ParametricContent
