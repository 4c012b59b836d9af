#pragma once

#include <Styles/parametric/ParametricContentDomainHelper.h>

namespace kvon::ParametricContent {

// The helper of the "BridgeStructure" content domain.
class ParametricContentBridgeHelper : public ParametricContentDomainHelper {
public:
    explicit ParametricContentBridgeHelper(const std::wstring& contentDomain = L"BridgeStructure");
    ~ParametricContentBridgeHelper() override;
};

} // namespace kvon::ParametricContent
