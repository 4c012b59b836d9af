#include "ContentLibrary.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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
    const std::wstring root = kvon::SideFile::RootOf(path);
    const std::wstring suffix = L".files";
    return root.size() > suffix.size() && root.compare(root.size() - suffix.size(), suffix.size(), suffix) == 0;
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

ContentOutputStream::ContentOutputStream(std::wstring path)
    : std::ostringstream(std::ios::out | std::ios::binary), m_path(std::move(path))
{
}

bool ContentOutputStream::commit()
{
    if (fail())
        return false;
    // Whole or not at all, never through a link out of the library.
    return kvon::SideFile::Write(m_path, str());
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
    if (!local.empty() && kvon::File::Exists(local))
        return local;
    return m_forwarder ? m_forwarder->getFilePath(uri) : std::wstring();
}

std::shared_ptr<kvon::Dom> ContentLibrary::load(const std::wstring& uri) const
{
    const std::wstring path = getFilePath(uri);
    if (path.empty() || !kvon::File::IsFile(path))
        return nullptr;
    auto value = std::make_shared<kvon::Dom>();
    // Damaged files of a model's own library are set aside; a shared
    // library's files are left where they are.
    const bool shared = !contentLibraryInModel(path);
    if (kvon::SideFile::ReadJson(path, kvon::SideFile::DataCap, *value, nullptr, std::wstring(), shared)
            != kvon::SideFile::Status::Ok
        || !value->isObject())
        return nullptr;
    return value;
}

std::unique_ptr<std::istream> ContentLibrary::getInputStream(const std::wstring& uri, bool binary) const
{
    const std::wstring path = getFilePath(uri);
    if (path.empty() || !kvon::File::IsFile(path))
        return nullptr;
    std::string bytes;
    std::string error;
    if (kvon::SideFile::Read(path, kvon::SideFile::AssetCap, bytes, &error) != kvon::SideFile::Status::Ok) {
        if (!error.empty())
            KVON_LOG(kvon::Log::Warning, error);
        return nullptr;
    }
    return std::make_unique<std::istringstream>(std::move(bytes),
                                                binary ? std::ios::in | std::ios::binary : std::ios::in);
}

std::unique_ptr<ContentOutputStream> ContentLibrary::getOutputStream(const std::wstring& uri) const
{
    const std::wstring path = getLocalPath(uri);
    if (path.empty() || uri.empty() || uri.back() == L'/')
        return nullptr;
    return std::make_unique<ContentOutputStream>(path);
}

void ContentLibrary::processUris(const UriVisitor& visitor, const std::wstring& folderUri,
                                 const std::wstring& pattern, int mode) const
{
    const std::wstring folder = getLocalPath(contentLibraryWithSlash(folderUri));
    if (folder.empty() || !kvon::File::IsDir(folder))
        return;
    const QDir base(QString::fromStdWString(folder));
    const auto flags = mode == 10 ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags;
    QDirIterator it(base.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, flags);
    std::set<std::wstring> found;
    while (it.hasNext()) {
        it.next();
        const std::wstring name = it.fileName().toStdWString();
        if (MatchesPattern(name, pattern))
            found.insert(base.relativeFilePath(it.filePath()).toStdWString());
    }
    for (const std::wstring& uri : found)
        if (!visitor(uri))
            return;
}

void ContentLibrary::getCollections(std::set<std::wstring>& names, const std::wstring& folderUri, bool recursive) const
{
    const std::wstring folder = getLocalPath(contentLibraryWithSlash(folderUri));
    if (folder.empty() || !kvon::File::IsDir(folder))
        return;
    const QDir base(QString::fromStdWString(folder));
    const auto flags = recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags;
    QDirIterator it(base.path(), QDir::Dirs | QDir::NoDotAndDotDot, flags);
    while (it.hasNext()) {
        it.next();
        names.insert(base.relativeFilePath(it.filePath()).toStdWString());
    }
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

std::shared_ptr<ContentLibrary> ContentManager::getLibrary(const std::wstring& folder, bool) const
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto it = state().libraries.find(contentLibraryWithSlash(folder));
    return it == state().libraries.end() ? nullptr : it->second;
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
