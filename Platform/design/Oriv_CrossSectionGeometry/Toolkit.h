#pragma once

// The entry point of the cross-section engine that builds component roads
// from assemblies. Building cross sections is not part of this build: a
// toolkit reports itself not valid, so callers take their classic-street
// paths. It still owns the loader it was made with and hands out reference
// ids.

#include <cstdint>
#include <memory>

namespace kvon::ComponentModel {
class IDefinitionTemplateLoader;
}

namespace vrex::api::ComponentModel {

struct Reference;

class Toolkit {
public:
    Toolkit();
    explicit Toolkit(std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> loader);
    ~Toolkit();
    Toolkit(const Toolkit&);
    Toolkit& operator=(const Toolkit&);

    // Whether the toolkit can build cross sections.
    bool valid() const;
    // Gives the reference an id no other reference of this process has.
    bool generateNewId(Reference& reference) const;
    const std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader>& loader() const { return m_loader; }

private:
    std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> m_loader;
};

// A toolkit that owns the loader through which it finds definitions.
Toolkit makeComponentToolkit(std::unique_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> loader);

} // namespace vrex::api::ComponentModel
