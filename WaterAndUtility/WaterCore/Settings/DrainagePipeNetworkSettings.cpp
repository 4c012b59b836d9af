#include "DrainagePipeNetworkSettings.h"

#include <WaterAndUtility/WaterCore/WaterCoreConstants.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include <QString>

#include <mutex>

namespace kvon {

namespace {

const char kDpnsCategory[] = "InletOrAccessStructure";

// The cached rule record and its lock: the record is made, replaced and
// written back from any thread that asks.
std::mutex& dpnsRuleMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<WaterCore::PavementDrainageRuleInfo>& dpnsRuleInfo()
{
    static std::shared_ptr<WaterCore::PavementDrainageRuleInfo> info;
    return info;
}

} // namespace

DrainagePipeNetworkSettings::DrainagePipeNetworkSettings() = default;
DrainagePipeNetworkSettings::~DrainagePipeNetworkSettings() = default;

DrainagePipeNetworkSettings* DrainagePipeNetworkSettings::Instance()
{
    static std::once_flag once;
    static DrainagePipeNetworkSettings* instance = nullptr;
    std::call_once(once, [] { instance = new DrainagePipeNetworkSettings; });
    return instance;
}

std::shared_ptr<DrainagePipeNetworkSettings::RuleInfo> DrainagePipeNetworkSettings::getDrainageRuleInfoInstance(
    UnitCulture culture)
{
    std::lock_guard<std::mutex> lock(dpnsRuleMutex());
    std::shared_ptr<RuleInfo>& cached = dpnsRuleInfo();
    if (cached && cached->getUnitCulture() != culture)
        cached.reset();
    if (!cached) {
        // The record is named for the culture asked, not the application's:
        // otherwise a record of the other culture would be made again on
        // every request.
        auto made = std::make_shared<RuleInfo>();
        std::wstring standard;
        const bool served =
            WaterCore::PavementDrainageStandardsUtils::getPavementDrainageDesignStandard(standard, made->resourcePath);
        made->designStandard =
            culture == UC_Imperial ? PavementDrainageDesignStandard_Imperial : PavementDrainageDesignStandard_Metric;
        if (served)
            made->LoadClp();
        cached = made;
    }
    return cached;
}

std::shared_ptr<DrainagePipeNetworkSettings::RuleInfo> DrainagePipeNetworkSettings::getDrainageRuleInfo(
    UnitCulture culture)
{
    return getDrainageRuleInfoInstance(culture);
}

void DrainagePipeNetworkSettings::loadClp(UnitCulture culture)
{
    const std::shared_ptr<RuleInfo> info = getDrainageRuleInfoInstance(culture);
    std::lock_guard<std::mutex> lock(dpnsRuleMutex());
    info->LoadClp();
}

void DrainagePipeNetworkSettings::updateContentMgrInstance(api::CoreModel* model, UnitCulture culture)
{
    const Database* db = model ? model->Db() : nullptr;
    if (contentManager && (!db || !contentManager->validate(db, culture)))
        contentManager.reset();
    if (contentManager)
        return;
    if (db)
        contentManager = std::make_shared<DrainageContentManager>(db, culture);
}

void DrainagePipeNetworkSettings::readPart(const std::wstring& globalSize, const std::wstring& globalFamily,
                                           std::string& familyGuid, std::string& sizeGuid, std::wstring& familyName,
                                           std::wstring& sizeName)
{
    if (!contentManager)
        return;
    contentManager->getPartGuidsFromRuleProperty(kDpnsCategory, ToUtf8(globalSize), ToUtf8(globalFamily), sizeGuid,
                                                 familyGuid);
    std::string family, size;
    if (contentManager->getPartFamilyLocalNameAndSizeName(sizeGuid, familyGuid, kDpnsCategory, family, size)) {
        familyName = Utf8ToW(family);
        sizeName = Utf8ToW(size);
    }
}

void DrainagePipeNetworkSettings::writePart(const std::string& familyGuid, const std::string& sizeGuid,
                                            std::wstring& globalFamily, std::wstring& globalSize) const
{
    std::string family, size;
    if (contentManager
        && contentManager->getPartFamilyGlobalNameAndSizeName(sizeGuid, familyGuid, kDpnsCategory, family, size)) {
        globalFamily = Utf8ToW(family);
        globalSize = Utf8ToW(size);
    }
}

void DrainagePipeNetworkSettings::initialize(api::CoreModel* model, UnitCulture culture)
{
    ruleInfo = getDrainageRuleInfoInstance(culture);
    std::lock_guard<std::mutex> lock(dpnsRuleMutex());
    networkName = ruleInfo->defaultNetworkName;
    updateContentMgrInstance(model, culture);
    readPart(ruleInfo->inletGlobalSizeName, ruleInfo->inletGlobalFamilyName, inletFamilyGuid, inletSizeGuid,
             inletFamilyName, inletSizeName);
    inletDefaultSumpDepth = ruleInfo->inletSumpDepth;
    inletMaximumSpacing = ruleInfo->maxInletSpacing;
    readPart(ruleInfo->manholeGlobalSizeName, ruleInfo->manholeGlobalFamilyName, manholeFamilyGuid, manholeSizeGuid,
             manholeFamilyName, manholeSizeName);
    horizontalPlaceOffset = ruleInfo->horizontalOffset;
    longitudinalPlaceOffset = ruleInfo->longitudinalOffset;
    pipeStyle = ruleInfo->pipelineStyle;
    pipeMinimumCover = ruleInfo->minPipeCover;
    pipeDropAcrossStructure = ruleInfo->pipeDrop;
    pipeMaterial = ruleInfo->pipelineMaterial;
    holdOutfallInvert = ruleInfo->holdOutfallInvert;
    rainfall = ruleInfo->rainfall;
    returnPeriod = ruleInfo->returnPeriod;
}

void DrainagePipeNetworkSettings::reload(api::CoreModel* model, UnitCulture culture, bool dropContentManager)
{
    if (dropContentManager)
        contentManager.reset();
    initialize(model, culture);
}

void DrainagePipeNetworkSettings::saveToRuleInfo(api::CoreModel* model, UnitCulture culture)
{
    updateContentMgrInstance(model, culture);
    const std::shared_ptr<RuleInfo> info = getDrainageRuleInfoInstance(culture);
    std::lock_guard<std::mutex> lock(dpnsRuleMutex());
    info->defaultNetworkName = networkName;
    info->maxInletSpacing = inletMaximumSpacing;
    info->inletSumpDepth = inletDefaultSumpDepth;
    writePart(inletFamilyGuid, inletSizeGuid, info->inletGlobalFamilyName, info->inletGlobalSizeName);
    info->horizontalOffset = horizontalPlaceOffset;
    info->longitudinalOffset = longitudinalPlaceOffset;
    writePart(manholeFamilyGuid, manholeSizeGuid, info->manholeGlobalFamilyName, info->manholeGlobalSizeName);
    info->minPipeCover = pipeMinimumCover;
    info->pipeDrop = pipeDropAcrossStructure;
    info->pipelineStyle = pipeStyle;
    info->pipelineMaterial = pipeMaterial;
    info->holdOutfallInvert = holdOutfallInvert;
    info->rainfall = rainfall;
    info->returnPeriod = returnPeriod;
}

void DrainagePipeNetworkSettings::chooseSize(const std::string& newSizeGuid, const std::string& familyGuid,
                                             std::string& sizeGuid, std::wstring& sizeName)
{
    sizeGuid = newSizeGuid;
    for (const auto& size : getVailablePartSizes(familyGuid))
        if (size.first == newSizeGuid) {
            sizeName = Utf8ToW(size.second);
            return;
        }
}

void DrainagePipeNetworkSettings::chooseFamily(const std::wstring& displayName, std::string& familyGuid,
                                               std::string& sizeGuid, std::wstring& familyName, std::wstring& sizeName)
{
    if (!contentManager)
        return;
    // A name no family is shown as would leave an empty family behind the
    // names still shown: keep the choice as it was.
    const std::string found = contentManager->getPartFamilyGuidBasedOnPartFamilyLocalName(ToUtf8(displayName));
    if (found.empty()) {
        KVON_LOG(Log::Warning, "No part family is found for: " << QString::fromStdWString(displayName));
        return;
    }
    familyGuid = found;
    const std::vector<std::string> sizes = contentManager->getPartSizeIds(familyGuid, kDpnsCategory);
    if (!sizes.empty())
        chooseSize(sizes.front(), familyGuid, sizeGuid, sizeName);
    std::string family, size;
    if (contentManager->getPartFamilyLocalNameAndSizeName(sizeGuid, familyGuid, kDpnsCategory, family, size)) {
        familyName = Utf8ToW(family);
        sizeName = Utf8ToW(size);
    }
}

void DrainagePipeNetworkSettings::setInletFamilyName(const std::wstring& displayName)
{
    chooseFamily(displayName, inletFamilyGuid, inletSizeGuid, inletFamilyName, inletSizeName);
}

void DrainagePipeNetworkSettings::setInletSizeGuid(const std::string& sizeGuid)
{
    chooseSize(sizeGuid, inletFamilyGuid, inletSizeGuid, inletSizeName);
}

void DrainagePipeNetworkSettings::setManholeFamilyName(const std::wstring& displayName)
{
    chooseFamily(displayName, manholeFamilyGuid, manholeSizeGuid, manholeFamilyName, manholeSizeName);
}

void DrainagePipeNetworkSettings::setManholeSizeGuid(const std::string& sizeGuid)
{
    chooseSize(sizeGuid, manholeFamilyGuid, manholeSizeGuid, manholeSizeName);
}

bool DrainagePipeNetworkSettings::isPartFamilyInlet(const std::wstring& familyName, bool& isInlet) const
{
    const std::string familyGuid =
        contentManager ? contentManager->getPartFamilyGuidBasedOnPartFamilyLocalName(ToUtf8(familyName)) : std::string();
    if (!familyGuid.empty() && contentManager->hasPartFamily(familyGuid)) {
        isInlet = contentManager->isPartFamilyAnInlet(familyGuid);
        return true;
    }
    Log::Add(Log::Error, L"No part family is found for: " + familyName, "Settings\\DrainagePipeNetworkSettings", 0,
             "kvon::DrainagePipeNetworkSettings::isPartFamilyInlet");
    return false;
}

std::vector<std::pair<std::string, std::string>> DrainagePipeNetworkSettings::getVailablePartSizes(
    const std::string& familyGuid) const
{
    if (!contentManager)
        return {};
    return contentManager->getPartSizeIdsAndDisplayNames(familyGuid, kDpnsCategory);
}

double DrainagePipeNetworkSettings::getPipeMinimumSlope(double size) const
{
    if (!ruleInfo)
        return 0.0;
    std::lock_guard<std::mutex> lock(dpnsRuleMutex());
    return ruleInfo->getMinSlope(size);
}

} // namespace kvon
