/*
 * Serves the catalogue and library needs of one content domain through the model-core service. The
 * content library and instance manager are fetched once at construction and then handed out as
 * they are, whereas both catalogue hooks look the service up again on every call and pick the
 * manager by the domain given to the constructor.
 */
#include "ParametricContentDomainHelper.h"

#include "CatalogManager.h"

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon::ParametricContent {

using ModelCore::IModelCoreServices;
using ParametricPartCatalog::CatalogManager;

ParametricContentDomainHelper::ParametricContentDomainHelper(const std::wstring& contentDomain)
    : ParametricContentBaseHelper(contentDomain)
{
    // Without the service, construction still succeeds and both pointers stay null, so callers
    // have to test what the getters return.
    if (const auto core = DynamicServiceManager::getService<IModelCoreServices>()) {
        m_library = core->contentLibrary();
        m_instanceManager = core->parametricInstanceManager();
    }
}

ParametricContentDomainHelper::~ParametricContentDomainHelper() = default;

std::shared_ptr<ContentManagement::ContentLibrary> ParametricContentDomainHelper::modelContentLibrary()
{
    return m_library;
}

std::shared_ptr<ParametricInstanceManager> ParametricContentDomainHelper::parametricInstanceManager()
{
    return m_instanceManager;
}

bool ParametricContentDomainHelper::loadNewCatalog(const std::wstring& partFamilyClassName,
                                                   const std::wstring& catalogName)
{
    const auto core = DynamicServiceManager::getService<IModelCoreServices>();
    const auto manager = core ? core->catalogManager(contentDomain()) : nullptr;
    return manager && manager->LoadNewCatalog(catalogName, CatalogManager::StringToCatalogType(partFamilyClassName));
}

bool ParametricContentDomainHelper::refreshCatalog(const std::string& category, const std::string& partFamilyId)
{
    const auto core = DynamicServiceManager::getService<IModelCoreServices>();
    const auto manager = core ? core->catalogManager(contentDomain()) : nullptr;
    // The catalogue type comes from the part category here, and from the family class name in
    // loadNewCatalog. A null service or manager ends the chain as false.
    return manager && manager->RefreshCatalog(CatalogManager::StringToCatalogType(Utf8ToW(category)), partFamilyId);
}

} // namespace kvon::ParametricContent
