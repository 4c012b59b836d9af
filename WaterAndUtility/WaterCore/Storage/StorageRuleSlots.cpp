#include "StorageRuleSlots.h"

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon::storage::core::detail {

namespace {

std::shared_ptr<ModelCore::IModelCoreServices> storageServices()
{
    return DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
}

// The platform unit a slot's unit text names; false for one we do not know.
bool slotLengthUnit(const std::string& text, Unit& unit)
{
    if (text == "mm")
        unit = UOM_Millimeter;
    else if (text == "m")
        unit = UOM_Meter;
    else if (text == "in")
        unit = UOM_Inch;
    else if (text == "ft")
        unit = UOM_Foot;
    else
        return false;
    return true;
}

} // namespace

std::unique_ptr<SiteDesignStandards> openStorageStandards(const std::wstring& name, const char* category)
{
    const auto services = storageServices();
    if (!services)
        return nullptr;
    bool ok = false;
    auto standards = std::make_unique<SiteDesignStandards>(name, services->resourceDataPath(), category, ok);
    return ok ? std::move(standards) : nullptr;
}

bool isImperialModel()
{
    const auto services = storageServices();
    return services && services->unitCulture() != UC_Metric;
}

bool readSlot(const SiteDesignStandards& standards, int slot, SlotUnit unit, double& value)
{
    double read = 0.0;
    std::string text;
    if (!standards.evaluate(slot, read, &text)) {
        KVON_LOG(Log::Warning, "Storage design value " << slot << " is missing or not a number.");
        return false;
    }
    bool converts = false;
    switch (unit) {
    case SlotUnit::Ratio:
        converts = text.empty();
        break;
    case SlotUnit::Minutes:
        converts = text.empty() || text == "min";
        break;
    case SlotUnit::Millimetres:
    case SlotUnit::Metres: {
        Unit from = UOM_Meter;
        converts = slotLengthUnit(text, from);
        if (converts)
            read = UnitConverter::UnitToUnit(from, unit == SlotUnit::Metres ? UOM_Meter : UOM_Millimeter, read);
        break;
    }
    }
    if (!converts) {
        KVON_LOG(Log::Warning, "Storage design value " << slot << " is in a unit that does not convert: \""
                                                       << text << "\".");
        return false;
    }
    value = read;
    return true;
}

bool readSlot(const SiteDesignStandards& standards, int slot, std::wstring& value)
{
    if (standards.evaluate(slot, value))
        return true;
    KVON_LOG(Log::Warning, "Storage design value " << slot << " is missing or not a text.");
    return false;
}

} // namespace kvon::storage::core::detail
