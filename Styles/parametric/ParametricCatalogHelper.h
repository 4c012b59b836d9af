#pragma once

// Edits one ".PraxCat" file: load it (or start a new catalogue through the
// initialiser), merge other catalogues in, add, rename and remove items,
// and save it back (deleting the file when no item is left).

#include <Styles/parametric/PraxCatalog.h>

#include <functional>
#include <memory>
#include <string>

namespace kvon::ParametricContent {

class ParametricCatalogHelper {
public:
    using Initializer = std::function<void(PraxCatalog&)>;
    using Exclusion = std::function<bool(const std::string& id)>;
    using Visitor = std::function<bool(const std::string& id, const std::string& uri)>;

    explicit ParametricCatalogHelper(Initializer initializer);
    virtual ~ParametricCatalogHelper();
    ParametricCatalogHelper(const ParametricCatalogHelper&) = delete;
    ParametricCatalogHelper& operator=(const ParametricCatalogHelper&) = delete;

    bool initialize(const std::wstring& path);
    bool merge(const std::wstring& otherPath);
    bool merge(const std::wstring& otherPath, const Exclusion& exclude);
    void setItem(const std::string& id, const std::string& localName, const std::string& uri);
    void setItem(const std::string& id, const std::string& localName);
    void removeItem(const std::string& id);
    void getPartURIs(const Visitor& visitor) const;
    // Written whole or not at all; false when the file could not be written.
    bool save();

    const PraxCatalog& catalog() const { return *m_catalog; }

private:
    std::unique_ptr<PraxCatalog> m_catalog;
    std::wstring m_path;
    Initializer m_initializer;
};

} // namespace kvon::ParametricContent
