#include "ParametricContentDecorationHelper.h"

namespace kvon::ParametricContent {

ParametricContentDecorationHelper::ParametricContentDecorationHelper(const std::wstring& contentDomain)
    : ParametricContentDomainHelper(contentDomain)
{
}

ParametricContentDecorationHelper::~ParametricContentDecorationHelper() = default;

} // namespace kvon::ParametricContent
