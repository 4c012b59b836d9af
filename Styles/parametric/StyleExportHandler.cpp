#include "StyleExportHandler.h"

#include "ParametricCatalogHelper.h"
#include "ParametricContentBaseHelper.h"

#include <Styles/StyleArchive.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartCatalog.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <utility>
#include <vector>

namespace kvon::ParametricContent {

StyleExportHandler::StyleExportHandler(std::shared_ptr<ParametricContentBaseHelper> helper)
    : m_helper(std::move(helper))
{
}

StyleExportHandler::~StyleExportHandler() = default;

void StyleExportHandler::add(const std::vector<std::wstring>& uris, const std::string& name)
{
    if (uris.empty())
        return;
    m_uris.insert(uris.begin(), uris.end());
    m_itemNames[uris.front()] = name;
}

bool StyleExportHandler::run(const std::wstring& path)
{
    const std::wstring directory = File::PathName(path);
    if (directory.empty() || !File::IsDir(directory) || m_uris.empty() || !m_helper)
        return false;
    const auto library = m_helper->modelContentLibrary();
    if (!library)
        return false;
    const std::wstring work = File::TempPath() + L"/Ulvar/ParametricExport" + StringUtils::CreateGuid() + L"/";
    const std::wstring content = work + L"/Content/";
    File::DeleteFolder(work, true);
    if (!File::CheckCreateDirectory(work) || !File::CheckCreateDirectory(content))
        return false;

    bool copied = true;
    std::vector<std::pair<std::string, std::wstring>> named;
    for (const std::wstring& uri : m_uris) {
        const std::wstring local = library->getLocalPath(uri);
        const std::wstring source = !local.empty() && File::Exists(local) ? local : library->getFilePath(uri);
        // Content of a shared library stays where it is.
        if (source.empty() || !ContentManagement::PartCatalog::isLocalModelCatalog(source))
            continue;
        const std::wstring target = content + uri;
        if (uri.back() == L'/') {
            copied = File::MakePath(target) && SideFile::CopyFolder(source, target, true, work) && copied;
            continue;
        }
        if (!File::MakePath(File::PathName(target)) || !SideFile::Copy(source, target, true)) {
            copied = false;
            continue;
        }
        const auto name = m_itemNames.find(uri);
        if (name != m_itemNames.end())
            named.emplace_back(name->second, uri);
    }

    const std::string domain = m_contentDomain;
    ParametricCatalogHelper catalog([&domain](PraxCatalog& c) {
        c.setGlobalName(ToUtf8(StringUtils::ToUpperCase(std::wstring(L"ExpCatalog"))));
        c.setContentDomain(domain);
    });
    const std::wstring catalogPath = content + L"/Parts/" + Utf8ToW(domain) + L"/ExpCatalog.PraxCat";
    if (catalog.initialize(catalogPath)) {
        for (const auto& item : named)
            catalog.setItem(ToUtf8(File::BaseName(item.second)), item.first, ToUtf8(item.second));
        if (!named.empty())
            copied = catalog.save() && copied;
    }
    if (!copied)
        KVON_LOG(4, "The parametric style export could not copy all of its content");

    const std::wstring zip = work + StringUtils::CreateGuid() + L".zip";
    if (!StyleArchive::ZipContentOfFolder(content, zip))
        return false;
    if (!File::Rename(zip, directory + File::BaseName(path) + L".zip"))
        return false;
    // A package that lacks some of the content is no successful export.
    return File::DeleteFolder(work, true) && copied;
}

} // namespace kvon::ParametricContent
