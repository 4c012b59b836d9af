#include "WaterCoreConstants.h"

#include "Culvert/CulvertUpdateHandler.h"
#include "PavementDrainage/DrainageUpdateHandler.h"

#include <memory>

namespace kvon {

const std::wstring RainfallItemExtension = L".PraxItem";
const std::wstring RainfallRuleFolder = L"/Rules/DrainageDesign/Rainfall/";
const std::wstring RainfallDataFolderSuffix = L".rainfall";

const std::wstring CrossDrainageDesignStandard_Metric = L"CrossDrainage_Metric";
const std::wstring CrossDrainageDesignStandard_Imperial = L"CrossDrainage_Imperial";
const std::wstring DefaultCulvertFamilyId = L"f0b4b0b2-325a-42fc-8aa2-9279841375ae";
const std::wstring PavementDrainageDesignStandard_Metric = L"PavementDrainage_Metric";
const std::wstring PavementDrainageDesignStandard_Imperial = L"PavementDrainage_Imperial";
const std::string DrainageStandardsSection = "Drainage";

const std::string EquationFormPrefix = "EquationForm: ";

} // namespace kvon

namespace kvon {
namespace {

// The updater keeps the handler for the life of the process.
[[maybe_unused]] const bool s_drainageUpdateHandlerRegistered =
    FeatureUpdate::FeatureUpdateHandlerManager::Instance()->registerFeatureUpdateHandler(
        DrainageUpdateHandler::Context, std::make_shared<DrainageUpdateHandler>());
[[maybe_unused]] const bool s_culvertUpdateHandlerRegistered =
    FeatureUpdate::FeatureUpdateHandlerManager::Instance()->registerFeatureUpdateHandler(
        WaterModelAPI::DrainageDesignUtils::CulvertUpdateHandler::Context,
        std::make_shared<WaterModelAPI::DrainageDesignUtils::CulvertUpdateHandler>());

} // namespace
} // namespace kvon
