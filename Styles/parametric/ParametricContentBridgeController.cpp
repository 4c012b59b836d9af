#include "ParametricContentBridgeController.h"

#include "CatalogManager.h"
#include "EmbeddedData.h"
#include "PartCatalog.h"
#include "PartDefinition.h"
#include "PraxItem.h"

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <initializer_list>

namespace kvon::ParametricContent {

using ModelCore::IModelCoreServices;
using ParametricPartCatalog::CatalogManager;

ParametricContentBridgeController::ParametricContentBridgeController()
    : ParametricContentDomainController(Domain{"BridgeStructure", "Bridge",
                                               {{UnassignedStr, UnassignedStr},
                                                {"Abutment", "Abutment"},
                                                {"Deck", "Deck"},
                                                {"Foundation", "Foundation"},
                                                {"Girder", "Girder"},
                                                {"Pier", "Pier"}},
                                               false,
                                               std::string(),
                                               false})
{
}

std::shared_ptr<ContentManagement::ContentLibrary> ParametricContentBridgeController::modelContentLibrary()
{
    const auto core = DynamicServiceManager::getService<IModelCoreServices>();
    return core ? core->contentLibrary() : nullptr;
}

std::shared_ptr<ParametricInstanceManager> ParametricContentBridgeController::parametricInstanceManager()
{
    const auto core = DynamicServiceManager::getService<IModelCoreServices>();
    return core ? core->parametricInstanceManager() : nullptr;
}

void ParametricContentBridgeController::tryFindDomainDetails(std::string& name, std::string& contentDomain,
                                                             std::string& familyClassName, std::string& partCategory)
{
    if (!m_xmlDetails)
        return;
    const auto hasAll = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (!m_xmlDetails->params.count(n))
                return false;
        return true;
    };
    const char* className = nullptr;
    if (hasAll({"CLBearingToBBW", "SeatWidth", "SeatDepth", "SeatOffset", "LeftWidth"}))
        className = "Abutment";
    else if (hasAll({"DeckThickness", "EdgeOfDeckThickness"}))
        className = "Deck";
    else if (hasAll({"PierHeight", "PiercapLeftWidth", "PiercapRightWidth"}))
        className = "Pier";
    if (className)
        assignDomain(name, contentDomain, familyClassName, partCategory, className, translate(className));
    else
        ParametricContentBaseController::tryFindDomainDetails(name, contentDomain, familyClassName, partCategory);
}

void ParametricContentBridgeController::getDefinedAdditionalProperties(const std::string& familyClassName,
                                                                       std::map<std::string, Dom>& properties)
{
    properties.clear();
    if (familyClassName == "Girder") {
        properties["ADrolmSectionID"] = Dom(0);
        properties["MinLateralSpacing"] = Dom(0.0);
        properties["MaxLateralSpacing"] = Dom(0.0);
    }
}

bool ParametricContentBridgeController::isBridgeGirder() const
{
    return m_praxItem && m_praxItem->contentDomain() == "BridgeStructure"
        && m_praxItem->embeddedData()->partFamilyClassName() == "Girder";
}

ParametricContentBaseController::NamePairs
ParametricContentBridgeController::supportedSubfamilyTypes(std::string& caption) const
{
    if (!isBridgeGirder()) {
        caption.clear();
        return NamePairs();
    }
    caption = translate("Girder type");
    return {{"PT_Beam", translate("Precast concrete")},
            {"PO_Beam", translate("CIP / Insitu concrete")},
            {"SC_Beam", translate("Structural steel")}};
}

std::string ParametricContentBridgeController::getSubfamilyType() const
{
    if (!isBridgeGirder())
        return std::string();
    const std::string& type = m_praxItem->embeddedData()->subfamilyType();
    return type.empty() ? "PT_Beam" : type;
}

void ParametricContentBridgeController::setSubfamilyType(const std::string& type)
{
    if (!m_praxItem)
        return;
    m_dirty = true;
    m_praxItem->embeddedData()->setSubfamilyType(type);
}

bool ParametricContentBridgeController::save()
{
    if (m_praxItem && m_praxItem->embeddedData()->partFamilyClassName() != "Girder")
        m_praxItem->embeddedData()->setSubfamilyType(std::string());
    return ParametricContentDomainController::save();
}

bool ParametricContentBridgeController::existingCatalogName(std::string& catalogName)
{
    const auto core = DynamicServiceManager::getService<IModelCoreServices>();
    const auto manager = core ? core->catalogManager(Utf8ToW(domain().contentDomain)) : nullptr;
    if (!manager)
        return false;
    const auto data = m_praxItem->embeddedData();
    const auto definition = manager->FindPartDefinition(
        CatalogManager::StringToCatalogType(Utf8ToW(data->partFamilyClassName())), data->partFamilyId());
    if (!definition || !definition->catalog())
        return false;
    catalogName = ToUtf8(definition->catalog()->Name());
    return true;
}

} // namespace kvon::ParametricContent
