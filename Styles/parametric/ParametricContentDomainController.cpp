#include "ParametricContentDomainController.h"

#include "CatalogManager.h"
#include "EmbeddedData.h"
#include "ParametricContentBaseHelper.h"
#include "ParametricContentStyle.h"
#include "PraxItem.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <cstdlib>

namespace kvon::ParametricContent {

using ParametricPartCatalog::CatalogManager;

ParametricContentDomainController::ParametricContentDomainController(Domain domain)
    : m_domain(std::move(domain)),
      m_helper(m_domain.helperBacked ? createParametricContentHelper(Utf8ToW(m_domain.contentDomain)) : nullptr)
{
}

ParametricContentDomainController::~ParametricContentDomainController() = default;

std::shared_ptr<ContentManagement::ContentLibrary> ParametricContentDomainController::modelContentLibrary()
{
    return m_helper ? m_helper->modelContentLibrary() : nullptr;
}

std::shared_ptr<ParametricInstanceManager> ParametricContentDomainController::parametricInstanceManager()
{
    return m_helper ? m_helper->parametricInstanceManager() : nullptr;
}

ParametricContentBaseController::NamePairs ParametricContentDomainController::supportedPartFamilyClassNames()
{
    NamePairs names;
    for (const auto& [id, caption] : m_domain.classes)
        names.emplace_back(id, translate(caption));
    return names;
}

void ParametricContentDomainController::assignDomain(std::string& name, std::string& contentDomain,
                                                     std::string& familyClassName, std::string& partCategory,
                                                     const std::string& className, const std::string& itemName) const
{
    name = itemName;
    contentDomain = m_domain.contentDomain;
    familyClassName = className;
    partCategory = m_domain.category;
}

void ParametricContentDomainController::tryFindDomainDetails(std::string& name, std::string& contentDomain,
                                                             std::string& familyClassName, std::string& partCategory)
{
    if (!m_xmlDetails || m_domain.classes.size() < 2)
        return;
    assignDomain(name, contentDomain, familyClassName, partCategory, m_domain.classes[1].first,
                 translate(m_domain.itemWord) + " (" + std::to_string(std::rand() % 32768) + ")");
}

bool ParametricContentDomainController::existingCatalogName(std::string& catalogName)
{
    if (!m_helper)
        return false;
    ParametricContentBaseHelper& helper = *m_helper;
    const std::string& id = m_praxItem->embeddedData()->partFamilyId();
    std::wstring itemUri;
    if (!helper.partItemUri(m_domain.category, id, catalogName, itemUri))
        return true;
    std::string found;
    if (!helper.findPartDefinition(m_domain.category, id, found).isValid()) {
        catalogName.clear();
        return !m_domain.invalidDefinitionStops;
    }
    return true;
}

bool ParametricContentDomainController::setDomain(const std::string& domain)
{
    if (!m_praxItem)
        return false;
    if (domain == m_praxItem->contentDomain())
        return true;
    if (domain != m_domain.contentDomain && domain != UnassignedStr)
        return false;
    m_dirty = true;
    removeAdditionalProperties(m_view, m_additionalPropertyCount);
    const auto data = m_praxItem->embeddedData();
    m_praxItem->setContentDomain(domain);
    data->setPartContentDomain(domain);
    data->setPartFamilyClassName(UnassignedStr);
    data->setPartCategory(domain == m_domain.contentDomain ? m_domain.category : UnassignedStr);
    showDomainChange();
    return true;
}

bool ParametricContentDomainController::setFamilyClassName(const std::string& className)
{
    if (!m_praxItem)
        return false;
    const auto data = m_praxItem->embeddedData();
    if (className == data->partFamilyClassName())
        return true;
    bool accepted = false;
    for (const auto& entry : m_domain.classes)
        accepted = accepted || entry.first == className;
    if (!accepted)
        return false;
    m_dirty = true;
    removeAdditionalProperties(m_view, m_additionalPropertyCount);
    data->setPartFamilyClassName(className);
    if (className != UnassignedStr && m_praxItem->contentDomain() != m_domain.contentDomain) {
        data->setPartCategory(m_domain.category);
        m_praxItem->setContentDomain(m_domain.contentDomain);
        data->setPartContentDomain(m_domain.contentDomain);
    }
    showDomainChange();
    return true;
}

void ParametricContentDomainController::showDomainChange()
{
    updateURI();
    if (m_view) {
        m_view->setPartFilePath(halvorFullFilePath());
        m_view->setContentDomain(m_praxItem->contentDomain());
        m_view->setFamilyClassName(m_praxItem->embeddedData()->partFamilyClassName());
        addAdditionalProperties(m_view);
    }
    domainChanged();
}

void ParametricContentDomainController::updateURI()
{
    const auto data = m_praxItem->embeddedData();
    m_praxItem->setUri(PARTS_PATH + m_praxItem->contentDomain() + "/" + data->partFamilyClassName() + "/"
                       + data->partFamilyId() + PRAXITEM);
    if (m_xmlDetails) {
        const std::string& name = m_xmlDetails->name;
        m_praxItem->references() = {PARTS_TEMPLATES_PATH + name.substr(0, 2) + "/" + name.substr(std::min<size_t>(2, name.size())) + "/"};
    }
    m_catalogUpdateNeeded = true;
}

bool ParametricContentDomainController::save()
{
    if (!ParametricContentBaseController::save())
        return false;
    const auto library = modelContentLibrary();
    const auto data = m_praxItem->embeddedData();
    const auto type = CatalogManager::StringToCatalogType(Utf8ToW(data->partFamilyClassName()));
    std::string catalogName;
    if (isNewParametric()) {
        catalogName = ToUtf8(ParametricContentStyle::getTargetStyleCatalogName(
            styleId(), Utf8ToW(m_praxItem->contentDomain())));
    } else if (!existingCatalogName(catalogName)) {
        return false;
    }
    if (library && !catalogName.empty() && (isNewParametric() || m_catalogUpdateNeeded)) {
        const std::wstring path = library->getLocalPath(Utf8ToW(PARTS_PATH + m_praxItem->contentDomain() + "/"
                                                                + catalogName + PRAXCAT));
        if (path.empty() || !saveCatalogFile(path))
            return false;
    }
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (const auto manager = core ? core->catalogManager(Utf8ToW(m_domain.contentDomain)) : nullptr) {
        if (isNewParametric())
            manager->LoadNewCatalog(Utf8ToW(catalogName), type);
        else
            manager->RefreshCatalog(type, data->partFamilyId());
    }
    return true;
}

} // namespace kvon::ParametricContent
