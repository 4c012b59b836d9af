#pragma once

// The cross-section engine's view of the style cache: definitions (with
// their renamed ids), the assemblies of component streets, and the
// placement of decorations, each lookup under the given mutex when one is
// given, so toolkits on several threads can share one cache. Once the
// cache is gone (its model closed) the loader finds nothing.

#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>

#include <memory>
#include <mutex>

namespace kvon {
class StyleCache;
namespace ParametricPartCatalog {
class CatalogManager;
}
} // namespace kvon

namespace kvon::ComponentModel::details {

class DefinitionTemplateLoader : public IDefinitionTemplateLoader {
public:
    DefinitionTemplateLoader(std::weak_ptr<const StyleCache*> cache, std::mutex* lock);
    ~DefinitionTemplateLoader() override;

    const Definition* loadDefinition(const std::wstring& styleId) override;
    const vrex::api::ComponentModel::Assembly* loadAssembly(const kvon::Style* style) override;
    bool loadDecoration(const std::wstring& styleId, const std::string& partSizeId, DecorationInfo* info) override;
    bool available() const override;

private:
    std::unique_lock<std::mutex> guard() const;
    // The cache while it lives, else null.
    const StyleCache* cache() const;

    std::weak_ptr<const StyleCache*> m_cache;
    std::mutex* m_lock;
    std::shared_ptr<ParametricPartCatalog::CatalogManager> m_decorations;
};

} // namespace kvon::ComponentModel::details
