/*
 * Answers which assembly and which cross section apply at a station of a component road. ForRoad
 * picks one of two sources: the components kept in the database when they have zones, otherwise
 * the assembly of the road's style. Each source holds its own toolkit and computes a section from
 * the same assembly that it reports for the station. ComponentsOf puts an adapter around such a
 * source for callers that use the model core's interface.
 */
#include "ComponentRoadSectionSource.h"

#include "ComponentModelStyles.h"
#include "StyleCache.h"
#include "StyleManager.h"

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>

#include <algorithm>

namespace kvon {

namespace {

namespace cm = vrex::api::ComponentModel;

// Looks up the zone for each query, so the assembly can change along the road. The components are
// shared and only read here.
class KeptComponentsSource final : public ComponentRoadSectionSource {
public:
    KeptComponentsSource(cm::Toolkit toolkit, std::shared_ptr<ComponentModel::ComponentRoadModel> components)
        : m_toolkit(std::move(toolkit)), m_components(std::move(components))
    {
    }
    bool sectionAt(double station, cm::AssemblyCrossSection& section) const override
    {
        cm::Assembly assembly;
        // The assembly comes first; where no zone covers the station the toolkit is not called and
        // the section stays as the caller passed it.
        return assemblyAt(station, assembly) && m_toolkit.computeCrossSection(assembly, station, section);
    }
    bool assemblyAt(double station, cm::Assembly& assembly) const override
    {
        // A station outside the zones gives npos, which must not be used as a zone index.
        const size_t zone = m_components->zoneAt(station);
        return zone != ComponentModel::ComponentRoadModel::npos
               && m_components->drawnAssemblyAt(zone, station, assembly);
    }
    const cm::Toolkit& toolkit() const override { return m_toolkit; }
    std::vector<ModelCore::IComponentRoadModel::AssemblyRange> assembliesBetween(double start,
                                                                                double end) const override
    {
        std::vector<ModelCore::IComponentRoadModel::AssemblyRange> ranges;
        const auto& zones = m_components->zones();
        for (size_t zone = 0; zone < zones.size(); ++zone) {
            // Clips the zone to the request: for 50 to 150, a zone from 0 to 100 gives 50 to 100
            // and one from 100 to 200 gives 100 to 150.
            const double from = std::max(start, zones[zone].start), to = std::min(end, zones[zone].end);
            // Each range keeps a pointer to its assembly, so every zone needs a new object; a
            // reused one would change ranges already stored.
            auto assembly = std::make_shared<cm::Assembly>();
            // A zone outside the request has from greater than to and is skipped. Equal values
            // pass, so a zone that only touches the request gives a range of zero length. The
            // assembly is taken at the clipped start and stands for the whole range.
            if (from > to || !m_components->drawnAssemblyAt(zone, from, *assembly))
                continue;
            ranges.push_back({std::move(assembly), from, to});
        }
        return ranges;
    }

private:
    cm::Toolkit m_toolkit;
    std::shared_ptr<ComponentModel::ComponentRoadModel> m_components;
};

// Uses one assembly for the whole road. It does not override assembliesBetween, so the base
// version returns a single range.
class AssemblyStyleSource final : public ComponentRoadSectionSource {
public:
    AssemblyStyleSource(cm::Toolkit toolkit, const ComponentModel::AssemblyStyle& style)
        : m_toolkit(std::move(toolkit)), m_assembly(style.assembly())
    {
        // A style's references carry no ids; the road's components get
        // their own, kept for the source's life, so that a component can be
        // found again in the sections of other stations.
        std::vector<cm::Reference> references = m_assembly.references(), second = m_assembly.secondReferences();
        // Only references with id 0 get a new id: ids 0, 7, 0 keep the 7. Both lists are handled
        // alike.
        for (auto* list : {&references, &second})
            for (cm::Reference& reference : *list)
                if (reference.id == 0)
                    m_toolkit.generateNewId(reference);
        // The loop changed local copies, so the ids take effect in the stored assembly only with
        // this call.
        m_assembly.setReferenceIds(references, second);
    }
    bool sectionAt(double station, cm::AssemblyCrossSection& section) const override
    {
        return m_toolkit.computeCrossSection(m_assembly, station, section);
    }
    bool assemblyAt(double, cm::Assembly& assembly) const override
    {
        // The caller gets a copy with the ids set above, the same ones at every station.
        assembly = m_assembly;
        return true;
    }
    const cm::Toolkit& toolkit() const override { return m_toolkit; }

private:
    cm::Toolkit m_toolkit;
    cm::Assembly m_assembly;
};

// The source seen as the model core's component road.
class SourceComponents final : public ModelCore::IComponentRoadModel {
public:
    explicit SourceComponents(std::shared_ptr<const ComponentRoadSectionSource> source) : m_source(std::move(source)) {}
    cm::Toolkit componentToolkit() const override { return m_source->toolkit(); }
    std::vector<AssemblyRange> assembliesBetween(double start, double end) const override
    {
        return m_source->assembliesBetween(start, end);
    }

private:
    // Shared ownership keeps the source alive as long as the adapter, even after ComponentsOf has
    // dropped its own pointer.
    std::shared_ptr<const ComponentRoadSectionSource> m_source;
};

} // namespace

ComponentRoadSectionSource::~ComponentRoadSectionSource() = default;

std::vector<ModelCore::IComponentRoadModel::AssemblyRange>
ComponentRoadSectionSource::assembliesBetween(double start, double end) const
{
    auto assembly = std::make_shared<cm::Assembly>();
    // A reversed range gives no entries, as does a start without an assembly. Equal stations give
    // one range of zero length.
    if (start > end || !assemblyAt(start, *assembly))
        return {};
    return {{std::move(assembly), start, end}};
}

std::shared_ptr<const ModelCore::IComponentRoadModel>
ComponentRoadSectionSource::ComponentsOf(const ModelCore::IRoadModel& road, const StyleManager* styles,
                                         const Database* db)
{
    // The empty owner makes a pointer that never deletes the road and does not extend its life, so
    // the road must outlive the result.
    if (const auto* own = dynamic_cast<const ModelCore::IComponentRoadModel*>(&road))
        return std::shared_ptr<const ModelCore::IComponentRoadModel>(std::shared_ptr<void>(), own);
    const auto source = styles ? ForRoad(road, *styles, db) : nullptr;
    return source ? std::make_shared<SourceComponents>(source) : nullptr;
}

std::shared_ptr<ComponentRoadSectionSource> ComponentRoadSectionSource::ForRoad(const ModelCore::IRoadModel& road,
                                                                               const StyleManager& styles,
                                                                               const Database* db)
{
    if (!road.isComponentRoad())
        return nullptr;
    const cm::Toolkit toolkit = cm::makeComponentToolkit(styles.createDefinitionLoader());
    auto components = std::make_shared<ComponentModel::ComponentRoadModel>();
    // Kept components win over the style, but only if they load and have at least one zone.
    // Without a database, or when either test fails, the style below decides.
    if (db && ComponentModel::ComponentRoadStore::loadKept(db, road.id().featureID, *components)
        && !components->zones().empty())
        return std::make_shared<KeptComponentsSource>(toolkit, components);
    const std::shared_ptr<ModelCore::IRoadStyleProvider> provider = road.getStyleProvider();
    if (!provider)
        return nullptr;
    using ComponentModel::AssemblyStyle;
    const std::wstring styleId = provider->getStyleName();
    // Owned in both branches: a parsed style has no other owner, and a style from the manager is
    // copied.
    std::shared_ptr<const AssemblyStyle> assembly;
    // An instanced text carries the assembly in itself and is parsed; anything else is an id for
    // the manager to look up.
    if (StyleCache::IsInstancedStyle(styleId))
        assembly = AssemblyStyle::AssemblyStyleFromInstancedStyle(styleId);
    else if (const auto* style =
                 dynamic_cast<const AssemblyStyle*>(styles.getStyle(styleId, AssemblyStyle::GetType(), false)))
        assembly = std::make_shared<AssemblyStyle>(*style);
    return assembly ? std::make_shared<AssemblyStyleSource>(toolkit, *assembly) : nullptr;
}

} // namespace kvon
