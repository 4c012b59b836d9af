#pragma once

#include <Oriv_ModelCore/IWaterUtilityServices.h>

namespace kvon {

// The framework's water-utility service. Stateless: the switches are read
// from the application's user settings at every call (defaults when there
// are none yet).
class WaterUtilityServicesImpl : public ModelCore::IWaterUtilityServices {
public:
    bool isShapeTypesExtended() const override;
    bool isEntranceTypesExtended() const override;
    bool isCatalogContentEnabled() const override;
    bool isDebugPavementDrainage() const override;
    std::wstring translate(const char* context, const char* sourceText) const override;
    bool isInletAnalysisEnabled() const override;
    bool isPipeAnalysisEnabled() const override;
    bool isOutfallsEnabled() const override;
    bool isRainfallManagerEnabled() const override;
    std::wstring customizedContentFolder() const override;
    void setCustomizedContentFolder(const std::wstring& folder) override;
};

} // namespace kvon
