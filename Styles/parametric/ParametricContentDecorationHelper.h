#pragma once

#include <Styles/parametric/ParametricContentDomainHelper.h>

namespace kvon::ParametricContent {

// The helper of the "DecorationStructure" content domain.
class ParametricContentDecorationHelper : public ParametricContentDomainHelper {
public:
    explicit ParametricContentDecorationHelper(const std::wstring& contentDomain = L"DecorationStructure");
    ~ParametricContentDecorationHelper() override;
};

} // namespace kvon::ParametricContent
