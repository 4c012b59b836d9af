#pragma once

// A content library: items (JSON documents) and their files in a folder,
// addressed by uris such as "/Styles/Street/A.PraxItem". A uri maps to the
// library's root folder followed by the uri; a uri that would leave the
// root (a ".." or "." segment, a backslash, a drive) maps to nothing.
// Reading falls back to the forwarder, the next library of the chain;
// writing always goes to this library.

#include <Oriv_Json/Dom.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace ContentManagement {

// Collects the bytes of an item and writes them whole with commit(): the
// file is replaced entirely or not at all, never through a link below
// `root` (SideFile::Write).
class ContentOutputStream : public std::ostringstream {
public:
    explicit ContentOutputStream(std::wstring path, std::wstring root = std::wstring());
    // Creates missing folders and writes; false when the file could not be
    // written (the old file, if any, is then unchanged).
    bool commit();
    const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
    std::wstring m_root;
};

class ContentLibrary {
public:
    using UriVisitor = std::function<bool(const std::wstring& uri)>;

    // `folder` is where `subPath` ("/Styles/") lies when it ends with that
    // sub-path; otherwise the library's root.
    ContentLibrary(const std::wstring& folder, const std::wstring& subPath,
                   std::shared_ptr<ContentLibrary> forwarder);

    const std::wstring& libraryRoot() const { return m_root; }
    // Where the side-file layer starts refusing links for this library's
    // files: the model's files folder for a library in a model, else the
    // library root.
    std::wstring sideFileRoot() const;
    std::shared_ptr<ContentLibrary> forwarder() const { return m_forwarder; }
    // Shared assets below a library root.
    static const std::wstring sharedAssetsRoot;

    // The local path of a uri (ending with "/" for a uri ending with "/");
    // empty for a uri that would leave the root.
    std::wstring getLocalPath(const std::wstring& uri) const;
    // The path of the existing file of the uri here or along the chain (a
    // regular file reached without links); empty when none.
    std::wstring getFilePath(const std::wstring& uri) const;
    // The item's JSON object, here or along the chain; null when there is
    // none. Files are read through the side-file layer: a link, a FIFO, a
    // huge or damaged file is named in the log and, in a model's library,
    // set aside; the next library is asked instead.
    std::shared_ptr<kvon::Dom> load(const std::wstring& uri) const;
    std::unique_ptr<std::istream> getInputStream(const std::wstring& uri, bool binary) const;
    // Null for a uri that would leave the root.
    std::unique_ptr<ContentOutputStream> getOutputStream(const std::wstring& uri) const;
    // Files below the folder uri whose names match `pattern` ("*" and "?"
    // only; every other character is itself), visited with their uri
    // relative to the folder until the visitor answers false: this
    // library's first, then those of the chain not listed yet. Mode 2: the
    // folder alone; mode 10: with sub-folders. Linked folders are not
    // entered (in a model's library they are set aside).
    void processUris(const UriVisitor& visitor, const std::wstring& folderUri,
                     const std::wstring& pattern, int mode) const;
    // Names of the sub-folders, relative to the folder uri.
    void getCollections(std::set<std::wstring>& names, const std::wstring& folderUri, bool recursive) const;

    // Whether `name` matches a pattern of "*" and "?".
    static bool MatchesPattern(const std::wstring& name, const std::wstring& pattern);

private:
    std::wstring m_root;
    std::shared_ptr<ContentLibrary> m_forwarder;
};

// The process-wide registry of content libraries.
class ContentManager {
public:
    static ContentManager& Instance();

    std::shared_ptr<ContentLibrary> top() const;
    void setTop(std::shared_ptr<ContentLibrary> library);
    // The library registered for a folder. With `create`, a missing one for
    // an absolute folder is made, forwarding to the top library, and
    // registered; otherwise empty.
    std::shared_ptr<ContentLibrary> getLibrary(const std::wstring& folder, bool create) const;
    void registerLibrary(const std::wstring& folder, std::shared_ptr<ContentLibrary> library);
    void unregisterLibrary(const std::wstring& folder);

private:
    ContentManager() = default;
    struct State;
    State& state() const;
};

} // namespace ContentManagement
