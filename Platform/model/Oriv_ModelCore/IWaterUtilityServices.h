#pragma once

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <set>
#include <string>
#include <vector>

namespace kvon::ModelCore {

// What the water library and the model core ask of the running application
// for drainage work: the water-analysis switches of the user settings, the
// customised content folder, translated texts and change notifications to
// the open document. Registered under this interface's type. Main thread
// only.
class IWaterUtilityServices : public IDynamicServiceObject {
public:
    ~IWaterUtilityServices() override;

    // The value in the display unit of `type`, as UTF-8 text.
    virtual std::string formatValue(const double& value, UnitType type, bool withSuffix, bool minimumPrecision,
                                    int precision) const = 0;
    virtual bool isShapeTypesExtended() const = 0;
    virtual bool isEntranceTypesExtended() const = 0;
    virtual bool isCatalogContentEnabled() const = 0;
    virtual bool isDebugPavementDrainage() const = 0;
    // Change notifications to the active document: per class in ascending
    // order, per feature in list order; nothing without a document.
    virtual void signalClassesChanged(const std::set<ClassID>& classes) = 0;
    virtual void signalFeaturesChanged(const std::vector<ClassFeatureID>& features) = 0;
    virtual std::wstring translate(const char* context, const char* sourceText) const = 0;
    virtual bool isInletAnalysisEnabled() const = 0;
    virtual bool isPipeAnalysisEnabled() const = 0;
    virtual bool isOutfallsEnabled() const = 0;
    virtual bool isRainfallManagerEnabled() const = 0;
    virtual std::wstring customizedContentFolder() const = 0;
    virtual void setCustomizedContentFolder(const std::wstring& folder) = 0;
};

} // namespace kvon::ModelCore
