#pragma once

#include <Styles/parametric/ParametricContentDomainHelper.h>

namespace kvon::ParametricContent {

// The helper of the "TunnelStructure" content domain.
class ParametricContentTunnelHelper : public ParametricContentDomainHelper {
public:
    explicit ParametricContentTunnelHelper(const std::wstring& contentDomain = L"TunnelStructure");
    ~ParametricContentTunnelHelper() override;
};

} // namespace kvon::ParametricContent
