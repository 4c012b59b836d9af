#pragma once

// One size of a part family: its id, name, properties and preview, its
// geometry parameters in metres, and the requests for its cross sections
// and geometry files. Copies share one state.

#include <Oriv_ContentManager/PartDefinition.h>

#include <Oriv_Json/Dom.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {
struct AssemblyGenerationInfo;
namespace ShapeExport {
class CrossSections;
}
} // namespace kvon

namespace kvon::ParametricPartCatalog {

class PartDefinition;
struct PartSizeDefinition_;

// Parameter overrides by name, ordered by the name.
using PartSizeOverrides = std::map<std::wstring, Dom>;

class PartSizeDefinition {
public:
    PartSizeDefinition() = default;
    PartSizeDefinition(const std::shared_ptr<PartDefinition>& family, const ContentManagement::Match& match);
    PartSizeDefinition(const PartSizeDefinition&) = default;
    PartSizeDefinition& operator=(const PartSizeDefinition&) = default;
    ~PartSizeDefinition();

    bool IsValid() const { return state != nullptr; }
    const std::string& Id() const;
    const std::string& Name() const;
    const std::string& FamilyId() const;
    // A file path when a "png" or "jpg" of the size or family exists, else
    // the library uri of the family's ".png".
    const std::string& BitMapFileName() const;
    // The library uri of the size's precomputed cross sections.
    const std::string& CrossSectionUri() const;
    const std::shared_ptr<PartDefinition>& Family() const { return family; }
    const std::string& GetProperty(const std::string& key) const;
    const ContentManagement::PartProperties& GetProperties() const;

    // The size's parameter values, lengths in metres and enumeration
    // labels as their keys.
    std::vector<std::pair<std::wstring, Dom>> GeometryParameters() const;
    std::map<std::string, ContentManagement::PartSizeDimensionDescriptor> PartSizeDescriptors() const;
    // The defaults with the overrides on top, into the members of `output`.
    void CombineOveridesWithDefaults(const Dom& overrides, Dom& output) const;

    // Whether the overrides differ from the defaults (reals by more than
    // 0.001), so the precomputed cross sections do not serve them.
    bool OverridesAreCustom(const PartSizeOverrides* overrides) const;
    // The cross sections for the overrides: the precomputed ones (shared,
    // read once per normalisation) when the overrides are not custom, else
    // generated; never null, empty when generation failed. `normalised`
    // moves them to height 0 (NormalizeVertical).
    const std::shared_ptr<ShapeExport::CrossSections> GetCrossSections(bool normalised,
                                                                       const PartSizeOverrides* overrides) const;
    // One entry per request; null for a generated request that failed.
    std::vector<std::shared_ptr<ShapeExport::CrossSections>>
    GetMultipleCrossSections(bool normalised, const std::vector<PartSizeOverrides>& overrides) const;
    // The file the cross sections of the overrides come from: the
    // precomputed uri, or the instance manager's generated file (empty when
    // generation failed). May start generation.
    void CrossSectionCacheFileName(const PartSizeOverrides* overrides, std::wstring& name) const;
    void MultipleCrossSectionCacheFileNames(const std::vector<PartSizeOverrides>& overrides,
                                            std::vector<std::wstring>& names) const;
    // Geometry files, one per request, always generated.
    std::vector<std::wstring> GetMultipleSFF(const std::vector<PartSizeOverrides>& overrides,
                                             const std::vector<const AssemblyGenerationInfo*>& infos) const;

    static PartSizeDefinition FindById(const std::shared_ptr<PartDefinition>& family, const std::string& id);
    static PartSizeDefinition FindByName(const std::shared_ptr<PartDefinition>& family, const std::string& name);
    static PartSizeDefinition FindByProperty(const std::shared_ptr<PartDefinition>& family, const std::string& key,
                                             const std::string& value);

private:
    // Opens the precomputed cross sections for `normalised`: whether they
    // are a source at all, and whether reading them just failed.
    bool precomputedOpen(bool normalised, bool& failedRead) const;
    std::shared_ptr<ShapeExport::CrossSections> single(bool normalised, const PartSizeOverrides* overrides,
                                                       std::wstring& name) const;
    std::vector<std::shared_ptr<ShapeExport::CrossSections>>
    multiple(bool normalised, const std::vector<PartSizeOverrides>& overrides, std::vector<std::wstring>& names) const;
    // Full parameters and differences of a series of requests.
    void seriesRequests(const std::vector<const PartSizeOverrides*>& requests, std::vector<Dom>& differences,
                        std::vector<Dom>& full) const;
    Dom seriesDefaults() const;

    std::shared_ptr<PartSizeDefinition_> state;
    std::shared_ptr<PartDefinition> family;
};

} // namespace kvon::ParametricPartCatalog
