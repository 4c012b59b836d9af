/*
 * Stores themes as JSON: Write puts each theme in a file of its own named after its identifier,
 * and Export puts a whole list into one file the user chose. Write and Remove both get their
 * directory from ThemingFolder and check the identifier with IsFileSafeId before building a path,
 * so they agree on where a theme lives. ThemingsDeserializer reads both layouts back.
 */
#include "ThemingsSerializer.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_CoreAPI/ATheme.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QString>

namespace kvon {

namespace {

Dom themingsConfigDom(const api::ATheme& theme)
{
    api::ThemingConfig config;
    theme.getConfig(config);
    Dom dom;
    config.to(dom);
    return dom;
}

bool themingsMakeFolder(const std::wstring& folder)
{
    // An empty folder, which is what ThemingFolder gives without a document, model or data folder,
    // fails here before the file system is touched.
    if (!folder.empty() && SideFile::MakeFolder(folder))
        return true;
    KVON_LOG(Log::Error, "The following directory could not be created: " << QString::fromStdWString(folder).toStdString());
    return false;
}

bool themingsWriteOne(const api::ATheme& theme, const std::wstring& folder)
{
    const std::wstring id = theme.id();
    // The identifier names the file: it never leads out of the folder.
    if (!ThemingsSerializer::IsFileSafeId(id)) {
        KVON_LOG(Log::Error, "A theme with the identifier \"" << QString::fromStdWString(id).toStdString()
                                                              << "\" cannot be written");
        return false;
    }
    Dom file;
    // ReadTheme expects this nesting of "Thematics" and "Theme"; it does not look at the version.
    file["Thematics"]["Version"] = "1.0";
    file["Thematics"]["Theme"] = themingsConfigDom(theme);
    return SideFile::WriteJson(folder + id + L".json", file);
}

} // namespace

std::wstring ThemingsSerializer::ThemingFolder(const KvonDocument* document, const std::wstring& kind)
{
    const KvonModel* model = document ? document->Model() : nullptr;
    if (!model || kind.empty())
        return std::wstring();
    const std::wstring unver = model->getUnverDataFolder();
    if (unver.empty())
        return std::wstring();
    // The trailing slash is needed because callers append the file name directly: folder + id +
    // ".json".
    return File::ConcatPaths(File::ConcatPaths(unver, L"Theming"), kind) + L"/";
}

bool ThemingsSerializer::IsFileSafeId(const std::wstring& id)
{
    // An identifier of 128 characters passes, one of 129 does not.
    if (id.empty() || id.size() > 128)
        return false;
    // Plain ASCII ranges keep the answer independent of the locale. Dots and slashes fail, so
    // "../a" cannot become a path.
    for (wchar_t c : id)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-'
              || c == L'_'))
            return false;
    return true;
}

bool ThemingsSerializer::Write(const api::ATheme* theme, const KvonDocument* document, const std::wstring& kind)
{
    if (!theme)
        return false;
    const std::wstring folder = ThemingFolder(document, kind);
    return themingsMakeFolder(folder) && themingsWriteOne(*theme, folder);
}

bool ThemingsSerializer::Write(const std::vector<std::shared_ptr<api::ATheme>>& themes, const KvonDocument* document,
                               const std::wstring& kind)
{
    const std::wstring folder = ThemingFolder(document, kind);
    if (!themingsMakeFolder(folder))
        return false;
    bool all = true;
    // The write stands to the left of && so that a failure does not keep later themes from being
    // written. A null entry counts as a failure; an empty list gives true once the folder exists.
    for (const auto& theme : themes)
        all = (theme && themingsWriteOne(*theme, folder)) && all;
    return all;
}

bool ThemingsSerializer::Export(const std::vector<std::shared_ptr<api::ATheme>>& themes, const std::wstring& path)
{
    Dom root;
    Dom& list = root["Thematics"];
    // Set before the loop so that an export without themes still holds an array, which
    // ImportFromFile accepts.
    list = Dom::Array();
    uint32_t position = 0;
    for (const auto& theme : themes) {
        if (!theme)
            continue;
        api::ThemingConfig config;
        theme->getConfig(config);
        uint32_t supported = 0;
        // The bucket count and priority change only in this local configuration; the theme keeps
        // its own.
        if (theme->checkRange(supported))
            config.numBuckets = supported;
        // Null entries are skipped before the count goes up, so priorities have no gaps: A, null,
        // B gives A 1 and B 2.
        config.priority = ++position;
        Dom dom;
        config.to(dom);
        list.append(std::move(dom));
    }
    // The user chose the file: its own folder is the root.
    return SideFile::WriteJson(path, root, "\t", "\r\n", nullptr, File::PathName(path));
}

bool ThemingsSerializer::Remove(const api::ATheme* theme, const KvonDocument* document, const std::wstring& kind)
{
    const std::wstring folder = ThemingFolder(document, kind);
    // The same identifier check as for writing keeps the deletion inside the kind's folder.
    if (!theme || folder.empty() || !IsFileSafeId(theme->id()))
        return false;
    return SideFile::Remove(folder + theme->id() + L".json");
}

} // namespace kvon
