#include "ContentLibrary.h"
#include "PartCatalog.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QString>

#include <sstream>
#include <map>
#include <mutex>

namespace ContentManagement {

namespace {

std::wstring contentLibraryWithSlash(std::wstring folder)
{
    for (auto& c : folder)
        if (c == L'\\')
            c = L'/';
    if (!folder.empty() && folder.back() != L'/')
        folder.push_back(L'/');
    return folder;
}

// A uri stays inside the library when none of its segments is "." or ".."
// and it names no drive or backslash path.
bool contentLibraryUriIsSafe(const std::wstring& uri)
{
    if (uri.find(L'\\') != std::wstring::npos || uri.find(L':') != std::wstring::npos
        || uri.find(L'\0') != std::wstring::npos)
        return false;
    size_t start = 0;
    while (start <= uri.size()) {
        size_t end = uri.find(L'/', start);
        if (end == std::wstring::npos)
            end = uri.size();
        const std::wstring segment = uri.substr(start, end - start);
        if (segment == L"." || segment == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

// Whether the file lies in a model's files folder ("<N>.files").
bool contentLibraryInModel(const std::wstring& path)
{
    return PartCatalog::isLocalModelCatalog(path);
}

// Where reading and writing a library's files starts refusing links: a
// model's files folder for a library inside a model (so a linked "content"
// or "Styles" folder is refused too), else the library's own root.
std::wstring contentLibrarySideRoot(const std::wstring& libraryRoot)
{
    const std::wstring probe = libraryRoot + L"x";
    return contentLibraryInModel(probe) ? kvon::SideFile::RootOf(probe) : libraryRoot;
}

// A file of a model's own library that cannot be used is set aside; one of a
// shared library is left where it is and named in the log.
void contentLibraryRefused(const std::wstring& path, const std::wstring& root, const std::string& reason)
{
    if (contentLibraryInModel(path))
        kvon::SideFile::SetAside(path, reason, root);
    else
        KVON_LOG(kvon::Log::Warning, "The file " << QString::fromStdWString(path).toStdString() << " was not used: "
                                                 << reason);
}

// The reason of a layer's message ("The file <path> was not used: <reason>").
std::string contentLibraryReason(const std::string& error)
{
    const size_t at = error.find(" was not used: ");
    return at == std::string::npos ? error : error.substr(at + 15);
}

bool contentLibraryMatch(const wchar_t* name, const wchar_t* pattern)
{
    // Iterative wildcard match with one backtrack point.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name) {
        if (*pattern == L'?' || (*pattern && *pattern != L'*' && *pattern == *name)) {
            ++name;
            ++pattern;
        } else if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == L'*')
        ++pattern;
    return !*pattern;
}

} // namespace

const std::wstring ContentLibrary::sharedAssetsRoot = L"SharedAssets/";

ContentOutputStream::ContentOutputStream(std::wstring path, std::wstring root)
    : std::ostringstream(std::ios::out | std::ios::binary), m_path(std::move(path)), m_root(std::move(root))
{
}

bool ContentOutputStream::commit()
{
    if (fail())
        return false;
    // Whole or not at all, never through a link: not as the file, nor as a
    // folder on its way below the root.
    return kvon::SideFile::Write(m_path, str(), nullptr, m_root);
}

ContentLibrary::ContentLibrary(const std::wstring& folder, const std::wstring& subPath,
                               std::shared_ptr<ContentLibrary> forwarder)
    : m_root(contentLibraryWithSlash(folder)), m_forwarder(std::move(forwarder))
{
    std::wstring tail = subPath;
    while (!tail.empty() && tail.front() == L'/')
        tail.erase(tail.begin());
    tail = contentLibraryWithSlash(tail);
    if (!tail.empty() && m_root.size() > tail.size()
        && m_root.compare(m_root.size() - tail.size(), tail.size(), tail) == 0)
        m_root.resize(m_root.size() - tail.size());
}

std::wstring ContentLibrary::sideFileRoot() const
{
    return contentLibrarySideRoot(m_root);
}

std::wstring ContentLibrary::getLocalPath(const std::wstring& uri) const
{
    if (!contentLibraryUriIsSafe(uri))
        return std::wstring();
    std::wstring rest = uri;
    while (!rest.empty() && rest.front() == L'/')
        rest.erase(rest.begin());
    return m_root + rest;
}

std::wstring ContentLibrary::getFilePath(const std::wstring& uri) const
{
    const std::wstring local = getLocalPath(uri);
    if (!local.empty() && kvon::SideFile::IsFile(local, sideFileRoot()))
        return local;
    return m_forwarder ? m_forwarder->getFilePath(uri) : std::wstring();
}

std::shared_ptr<kvon::Dom> ContentLibrary::load(const std::wstring& uri) const
{
    // Through the side-file layer whatever is there: a link, a FIFO or a
    // damaged item is named (and, in a model, set aside), and the next
    // library of the chain is asked instead.
    const std::wstring path = getLocalPath(uri);
    if (!path.empty()) {
        const std::wstring root = sideFileRoot();
        auto value = std::make_shared<kvon::Dom>();
        std::string error;
        const kvon::SideFile::Status status =
            kvon::SideFile::ReadJson(path, kvon::SideFile::DataCap, *value, &error, root, true);
        if (status == kvon::SideFile::Status::Ok && value->isObject())
            return value;
        if (status == kvon::SideFile::Status::Ok)
            contentLibraryRefused(path, root, "it is no JSON object");
        else if (status != kvon::SideFile::Status::Missing)
            contentLibraryRefused(path, root, contentLibraryReason(error));
    }
    return m_forwarder ? m_forwarder->load(uri) : nullptr;
}

std::unique_ptr<std::istream> ContentLibrary::getInputStream(const std::wstring& uri, bool binary) const
{
    const std::wstring path = getLocalPath(uri);
    if (!path.empty()) {
        const std::wstring root = sideFileRoot();
        std::string bytes;
        std::string error;
        const kvon::SideFile::Status status = kvon::SideFile::Read(path, kvon::SideFile::AssetCap, bytes, &error, root);
        if (status == kvon::SideFile::Status::Ok)
            return std::make_unique<std::istringstream>(std::move(bytes),
                                                        binary ? std::ios::in | std::ios::binary : std::ios::in);
        if (status != kvon::SideFile::Status::Missing)
            contentLibraryRefused(path, root, contentLibraryReason(error));
    }
    return m_forwarder ? m_forwarder->getInputStream(uri, binary) : nullptr;
}

std::unique_ptr<ContentOutputStream> ContentLibrary::getOutputStream(const std::wstring& uri) const
{
    const std::wstring path = getLocalPath(uri);
    if (path.empty() || uri.empty() || uri.back() == L'/')
        return nullptr;
    return std::make_unique<ContentOutputStream>(path, sideFileRoot());
}

namespace {

// The entries below `folder` (relative to `base`), folders reached without
// links: a linked folder of a model's library is set aside (one of a shared
// library is named and left), a linked entry among the files is listed so
// that reading it refuses it by name.
void contentLibraryList(const std::wstring& folder, const std::wstring& relative, const std::wstring& root,
                        bool inModel, bool recursive, bool folders, std::set<std::wstring>& out)
{
    const std::wstring prefix = relative.empty() ? std::wstring() : relative + L"/";
    if (!folders)
        for (const std::wstring& name : kvon::SideFile::ListFiles(folder, std::wstring(), root, !inModel))
            out.insert(prefix + name);
    if (!folders && !recursive)
        return;
    for (const std::wstring& name : kvon::SideFile::ListFolders(folder, root, !inModel)) {
        if (folders)
            out.insert(prefix + name);
        if (recursive)
            contentLibraryList(folder + L"/" + name, prefix + name, root, inModel, recursive, folders, out);
    }
}

} // namespace

void ContentLibrary::processUris(const UriVisitor& visitor, const std::wstring& folderUri,
                                 const std::wstring& pattern, int mode) const
{
    // This library's items first, then those of the chain it reads through
    // (the shipped library), each uri once: an item here hides the one of
    // the same uri further down, as load() does.
    std::set<std::wstring> seen;
    for (const ContentLibrary* library = this; library; library = library->m_forwarder.get()) {
        std::wstring folder = library->getLocalPath(contentLibraryWithSlash(folderUri));
        if (folder.empty())
            return;
        folder.pop_back();
        std::set<std::wstring> entries;
        contentLibraryList(folder, std::wstring(), library->sideFileRoot(), contentLibraryInModel(folder + L"/x"),
                           mode == 10, false, entries);
        for (const std::wstring& uri : entries) {
            const size_t slash = uri.rfind(L'/');
            if (!MatchesPattern(slash == std::wstring::npos ? uri : uri.substr(slash + 1), pattern)
                || !seen.insert(uri).second)
                continue;
            if (!visitor(uri))
                return;
        }
    }
}

void ContentLibrary::getCollections(std::set<std::wstring>& names, const std::wstring& folderUri, bool recursive) const
{
    std::wstring folder = getLocalPath(contentLibraryWithSlash(folderUri));
    if (folder.empty())
        return;
    folder.pop_back();
    contentLibraryList(folder, std::wstring(), sideFileRoot(), contentLibraryInModel(folder + L"/x"),
                       recursive, true, names);
}

bool ContentLibrary::MatchesPattern(const std::wstring& name, const std::wstring& pattern)
{
    return contentLibraryMatch(name.c_str(), pattern.c_str());
}

struct ContentManager::State {
    mutable std::mutex mutex;
    std::shared_ptr<ContentLibrary> top;
    std::map<std::wstring, std::shared_ptr<ContentLibrary>> libraries;
};

ContentManager& ContentManager::Instance()
{
    static ContentManager manager;
    return manager;
}

ContentManager::State& ContentManager::state() const
{
    static State s;
    return s;
}

std::shared_ptr<ContentLibrary> ContentManager::top() const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().top;
}

void ContentManager::setTop(std::shared_ptr<ContentLibrary> library)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().top = std::move(library);
}

std::shared_ptr<ContentLibrary> ContentManager::getLibrary(const std::wstring& folder, bool create) const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const std::wstring key = contentLibraryWithSlash(folder);
    const auto it = state().libraries.find(key);
    if (it != state().libraries.end())
        return it->second;
    // A relative folder would be read from wherever the program runs.
    if (!create || folder.empty() || !QDir::isAbsolutePath(QString::fromStdWString(folder)))
        return nullptr;
    auto library = std::make_shared<ContentLibrary>(folder, std::wstring(), state().top);
    state().libraries[key] = library;
    return library;
}

void ContentManager::registerLibrary(const std::wstring& folder, std::shared_ptr<ContentLibrary> library)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().libraries[contentLibraryWithSlash(folder)] = std::move(library);
}

void ContentManager::unregisterLibrary(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().libraries.erase(contentLibraryWithSlash(folder));
}

} // namespace ContentManagement
