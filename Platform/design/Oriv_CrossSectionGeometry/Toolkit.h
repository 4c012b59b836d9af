#pragma once

// The entry point of the cross-section engine that builds component roads
// from assemblies: it finds definitions through its loader and lays them
// out across the road. A toolkit without a loader is not valid, so callers
// take their classic-street paths. It also hands out reference ids.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ComponentModel {
class IDefinitionTemplateLoader;
}

namespace vrex::api::ComponentModel {

class Assembly;
class QuadStrip;
struct AssemblyCrossSection;
struct QuadStripPoint;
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
    // The assembly's cross section at a station (a reference's "widthFactor"
    // narrows it there; the station itself changes nothing). False, with `section.error` set and no parts, when a
    // definition is missing or its outline cannot be evaluated.
    bool computeCrossSection(const Assembly& assembly, double station, AssemblyCrossSection& section) const;
    // A band along `path` between two (offset, height) pairs, offsets to the
    // right of the path's direction; `ends` are the plan directions at the
    // path's first and last points (the inner points follow their
    // neighbours). Empty for a path of fewer than two points.
    static QuadStrip createQuadStrip(const std::vector<QuadStripPoint>& path,
                                     const std::pair<std::pair<double, double>, std::pair<double, double>>& offsets,
                                     const std::pair<QuadStripPoint, QuadStripPoint>& ends);
    // The component's material: the reference's own style, else its
    // definition's; empty when the definition cannot be loaded.
    std::wstring getMaterialId(const Reference& reference) const;
    // The values the reference's definition is evaluated with (attributes
    // with the reference's overrides, then expressions); false when the
    // definition is missing or does not evaluate.
    bool evaluateParameters(const Reference& reference, std::map<std::string, double>& parameters) const;
    // Gives the reference an id no other reference of this process has.
    bool generateNewId(Reference& reference) const;
    const std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader>& loader() const { return m_loader; }

private:
    std::shared_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> m_loader;
};

// A toolkit that owns the loader through which it finds definitions.
Toolkit makeComponentToolkit(std::unique_ptr<kvon::ComponentModel::IDefinitionTemplateLoader> loader);

} // namespace vrex::api::ComponentModel
