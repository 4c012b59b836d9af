#include "StyleCleanupHandler.h"

#include "ParametricCatalogHelper.h"
#include "ParametricContentBaseHelper.h"
#include "ParametricContentStyle.h"

#include <Styles/BridgeTemplateStyle.h>
#include <Styles/StyleManager.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon::ParametricContent {

StyleCleanupHandler::StyleCleanupHandler(std::shared_ptr<ParametricContentBaseHelper> helper)
    : m_helper(std::move(helper))
{
}

StyleCleanupHandler::~StyleCleanupHandler() = default;

void StyleCleanupHandler::addReference(const std::wstring& itemUri, const std::wstring& catalogUri,
                                       const std::wstring& templateFolderUri, const std::string& category)
{
    if (!m_references.count(itemUri)) {
        auto reference = std::make_shared<PraxItemReference>();
        reference->category = category;
        reference->catalogUri = catalogUri;
        reference->templateFolderUri = templateFolderUri;
        reference->itemId = ToUtf8(File::BaseName(itemUri));
        m_references[itemUri] = reference;
    }
    m_categories.insert(category);
}

void StyleCleanupHandler::cleanup()
{
    const auto library = m_helper ? m_helper->modelContentLibrary() : nullptr;
    if (!library)
        return;
    // Decided against the styles that remain after the deletion.
    StyleManager manager(library);
    std::set<std::string> usedIds;
    std::set<std::wstring> keptFolders;
    const auto keep = [&keptFolders](const wchar_t* uri) {
        if (uri)
            keptFolders.insert(uri);
        return true;
    };
    std::set<std::wstring> catalogs, styleIds;
    manager.getCatalogs(catalogs, ParametricContentStyle::GetType(), true);
    for (const std::wstring& catalogId : catalogs)
        manager.getStyles(styleIds, catalogId, true);
    for (const std::wstring& styleId : styleIds) {
        const auto* style =
            dynamic_cast<const ParametricContentStyle*>(manager.getStyle(styleId, ParametricContentStyle::GetType(), false));
        if (!style || !m_categories.count(style->category()))
            continue;
        usedIds.insert(style->partFamilyId());
        style->referencedParts([&](const wchar_t* uri) {
            if (uri)
                ParametricContentStyle::getPraxitemTemplates(library.get(), uri, keep, true);
            return true;
        });
    }
    // A bridge template keeps the families of its part sizes, whatever
    // parametric style named them.
    std::set<std::wstring> templateCatalogs, templateIds;
    manager.getCatalogs(templateCatalogs, BridgeComponentModel::BridgeTemplateStyle::GetType(), true);
    for (const std::wstring& catalogId : templateCatalogs)
        manager.getStyles(templateIds, catalogId, true);
    for (const std::wstring& styleId : templateIds) {
        const Style* style = manager.getStyle(styleId, BridgeComponentModel::BridgeTemplateStyle::GetType(), false);
        if (!dynamic_cast<const BridgeComponentModel::BridgeTemplateStyle*>(style))
            continue;
        style->referencedParts([&](const wchar_t* uri) {
            if (uri)
                usedIds.insert(ToUtf8(File::BaseName(uri)));
            return true;
        });
    }
    for (const auto& entry : m_references)
        if (usedIds.count(entry.second->itemId))
            keptFolders.insert(entry.second->templateFolderUri);
    for (const auto& entry : m_references) {
        const PraxItemReference& reference = *entry.second;
        if (usedIds.count(reference.itemId))
            continue;
        const std::wstring item = library->getLocalPath(entry.first);
        if (!item.empty())
            File::Remove(item);
        removeCatalogItem(library->getLocalPath(reference.catalogUri), reference.itemId);
        // A family's own template folder only: never the templates root, and
        // never through a link.
        const std::wstring folder = library->getLocalPath(reference.templateFolderUri);
        if (!folder.empty() && reference.templateFolderUri.size() > std::wstring(L"/Parts/Templates/").size()
            && !keptFolders.count(reference.templateFolderUri))
            SideFile::RemoveFolder(folder, library->sideFileRoot());
        m_helper->refreshCatalog(reference.category, reference.itemId);
    }
}

bool StyleCleanupHandler::removeCatalogItem(const std::wstring& catalogPath, const std::string& itemId)
{
    ParametricCatalogHelper catalog{ParametricCatalogHelper::Initializer()};
    if (!File::IsFile(catalogPath) || !catalog.initialize(catalogPath))
        return false;
    catalog.removeItem(itemId);
    return catalog.save();
}

} // namespace kvon::ParametricContent
