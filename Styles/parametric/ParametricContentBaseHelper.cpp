#include "ParametricContentBaseHelper.h"

#include "ParametricContentBridgeHelper.h"
#include "ParametricContentDecorationHelper.h"
#include "ParametricContentTunnelHelper.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartsManager.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ParametricContent {

using ContentManagement::PartDefinition;

ParametricContentBaseHelper::ParametricContentBaseHelper(const std::wstring& contentDomain)
    : m_contentDomain(contentDomain)
{
}

ParametricContentBaseHelper::~ParametricContentBaseHelper() = default;

std::shared_ptr<ContentManagement::PartsManager> ParametricContentBaseHelper::partsManager()
{
    if (!m_partsManager) {
        const auto library = modelContentLibrary();
        if (!library)
            return nullptr;
        m_partsManager = std::make_shared<ContentManagement::PartsManager>(library, m_contentDomain);
    }
    return m_partsManager;
}

PartDefinition ParametricContentBaseHelper::findPartDefinition(const std::string& category,
                                                               const std::string& partFamilyId,
                                                               std::string& catalogName)
{
    const auto manager = partsManager();
    if (!manager)
        return PartDefinition();
    for (const std::string& name : manager->getCatalogNames()) {
        const ContentManagement::PartCatalog catalog = manager->getPartCatalogByName(Utf8ToW(name));
        if (!catalog.isValid())
            continue;
        for (const auto& part : catalog.getPartNamesAndIds(category)) {
            if (part.second != partFamilyId)
                continue;
            catalogName = name;
            return manager->getPartDefinition(Utf8ToW(category), Utf8ToW(partFamilyId));
        }
    }
    return PartDefinition();
}

bool ParametricContentBaseHelper::isValidPart(const std::string& category, const std::string& partFamilyId)
{
    std::string scratch;
    return findPartDefinition(category, partFamilyId, scratch).isValid();
}

bool ParametricContentBaseHelper::loadNewCatalog(const std::wstring&, const std::wstring&)
{
    return true;
}

bool ParametricContentBaseHelper::refreshCatalog(const std::string&, const std::string&)
{
    return true;
}

void ParametricContentBaseHelper::partReferencesWithName(const std::string& category, const std::string& partFamilyId,
                                                         std::string& name, const PartUriVisitor& visitor)
{
    std::string scratch;
    const PartDefinition definition = findPartDefinition(category, partFamilyId, scratch);
    const auto item = definition.isValid() ? definition.getContentItem() : nullptr;
    if (!item)
        return;
    visitor(Utf8ToW(item->uri()).c_str());
    name = item->name();
    const Dom& references = item->getReferences();
    if (!references.isArray())
        return;
    for (const Dom& reference : references.array()) {
        const std::wstring uri = Utf8ToW(reference["Uri"].asString());
        if (!uri.empty())
            visitor(uri.c_str());
    }
}

void ParametricContentBaseHelper::partReferences(const std::string& category, const std::string& partFamilyId,
                                                 const PartUriVisitor& visitor)
{
    std::string name;
    partReferencesWithName(category, partFamilyId, name, visitor);
}

bool ParametricContentBaseHelper::partDetails(const std::string& category, const std::string& partFamilyId,
                                              std::string& localName, std::string& contentDomain,
                                              std::wstring& previewImage)
{
    std::string scratch;
    PartDefinition definition = findPartDefinition(category, partFamilyId, scratch);
    if (!definition.isValid())
        return false;
    localName = definition["PartFamilyLocalName"].asString();
    contentDomain = definition["PartContentDomain"].asString();
    if (const auto details = definition.partDimensionDetails())
        previewImage = details->partPreviewImage();
    return true;
}

bool ParametricContentBaseHelper::partItemUri(const std::string& category, const std::string& partFamilyId,
                                              std::string& catalogName, std::wstring& itemUri)
{
    const PartDefinition definition = findPartDefinition(category, partFamilyId, catalogName);
    if (!definition.isValid())
        return false;
    const auto item = definition.getContentItem();
    if (!item)
        return false;
    itemUri = Utf8ToW(item->uri());
    return true;
}

std::shared_ptr<ParametricContentBaseHelper> createParametricContentHelper(const std::wstring& contentDomain)
{
    if (contentDomain == L"BridgeStructure")
        return std::make_shared<ParametricContentBridgeHelper>(contentDomain);
    if (contentDomain == L"DecorationStructure")
        return std::make_shared<ParametricContentDecorationHelper>(contentDomain);
    if (contentDomain == L"TunnelStructure")
        return std::make_shared<ParametricContentTunnelHelper>(contentDomain);
    return nullptr;
}

} // namespace kvon::ParametricContent
