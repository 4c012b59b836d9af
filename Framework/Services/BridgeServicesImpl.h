#pragma once

#include <Oriv_ModelCore/IBridgeServices.h>

namespace kvon {

// The framework's bridge service. Stateless.
class BridgeServicesImpl : public ModelCore::IBridgeServices {
public:
    std::wstring girderLineAnalysisName() const override;
};

} // namespace kvon
