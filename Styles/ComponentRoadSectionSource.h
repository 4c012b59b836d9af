#pragma once

// The cross section of a component road at a station, as the 3-D view
// draws it: from the components the road keeps (zones, tapers), else from
// its assembly style. Built once per road; the styles must outlive it.

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_ModelCore/IComponentRoadModel.h>

#include <memory>
#include <vector>

namespace vrex::api::ComponentModel {
class Assembly;
class Toolkit;
} // namespace vrex::api::ComponentModel

namespace kvon {

class Database;
class StyleManager;

namespace ModelCore {
class IRoadModel;
}

class ComponentRoadSectionSource {
public:
    // Null for a road that is no component road or whose components or
    // style cannot be read.
    static std::shared_ptr<ComponentRoadSectionSource> ForRoad(const ModelCore::IRoadModel& road,
                                                               const StyleManager& styles, const Database* db);
    // The same road as the model core's component road: its toolkit and the
    // assemblies along it. A road model that is one already is handed back
    // as it is (not owned); else null without styles or where ForRoad is.
    static std::shared_ptr<const ModelCore::IComponentRoadModel>
    ComponentsOf(const ModelCore::IRoadModel& road, const StyleManager* styles, const Database* db);
    virtual ~ComponentRoadSectionSource();

    virtual bool sectionAt(double station, vrex::api::ComponentModel::AssemblyCrossSection& section) const = 0;
    // The assembly in force at the station, as its section is built from.
    virtual bool assemblyAt(double station, vrex::api::ComponentModel::Assembly& assembly) const = 0;
    // The toolkit that builds and evaluates the road's components.
    virtual const vrex::api::ComponentModel::Toolkit& toolkit() const = 0;
    // The assemblies used between two stations, in station order: by
    // default the one at `start` over the whole range.
    virtual std::vector<ModelCore::IComponentRoadModel::AssemblyRange> assembliesBetween(double start,
                                                                                        double end) const;
};

} // namespace kvon
