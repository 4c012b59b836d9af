#pragma once

#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <string>

namespace kvon::ModelCore {

// What the water library and the model core ask of the running application
// for drainage work: the water-analysis switches of the user settings, the
// customised content folder and translated texts. Registered under this
// interface's type. Main thread only.
class IWaterUtilityServices : public IDynamicServiceObject {
public:
    ~IWaterUtilityServices() override;

    virtual bool isShapeTypesExtended() const = 0;
    virtual bool isEntranceTypesExtended() const = 0;
    virtual bool isCatalogContentEnabled() const = 0;
    virtual bool isDebugPavementDrainage() const = 0;
    virtual std::wstring translate(const char* context, const char* sourceText) const = 0;
    virtual bool isInletAnalysisEnabled() const = 0;
    virtual bool isPipeAnalysisEnabled() const = 0;
    virtual bool isOutfallsEnabled() const = 0;
    virtual bool isRainfallManagerEnabled() const = 0;
    virtual std::wstring customizedContentFolder() const = 0;
    virtual void setCustomizedContentFolder(const std::wstring& folder) = 0;
};

} // namespace kvon::ModelCore
