#pragma once

// One named catalogue of part families, with the parts manager it was found
// through and the instance manager that generates its sizes' geometry.

#include <Oriv_ContentManager/PartCatalog.h>

#include <memory>
#include <string>

namespace ContentManagement {
class PartsManager;
}

namespace kvon {
class ParametricInstanceManager;
}

namespace kvon::ParametricPartCatalog {

class PartCatalog : public ContentManagement::PartCatalog {
public:
    PartCatalog() = default;
    PartCatalog(std::shared_ptr<ContentManagement::PartsManager> partsManager,
                std::shared_ptr<ParametricInstanceManager> crossSectionManager,
                const ContentManagement::PartCatalog& catalog);
    PartCatalog(const PartCatalog&) = default;
    PartCatalog(PartCatalog&&) = default;
    PartCatalog& operator=(const PartCatalog&) = default;
    PartCatalog& operator=(PartCatalog&&) = default;
    ~PartCatalog() override;

    // The catalogue's "LocalName".
    const std::wstring& Name() const { return m_name; }
    std::shared_ptr<ContentManagement::PartsManager> PartsManager() const { return m_partsManager; }
    std::shared_ptr<ParametricInstanceManager> CrossSectionManager() const { return m_crossSectionManager; }

private:
    std::wstring m_name;
    std::shared_ptr<ContentManagement::PartsManager> m_partsManager;
    std::shared_ptr<ParametricInstanceManager> m_crossSectionManager;
};

} // namespace kvon::ParametricPartCatalog
