#pragma once

// The cross section of a component road at a station, as the 3-D view
// draws it: from the components the road keeps (zones, tapers), else from
// its assembly style. Built once per road; the styles must outlive it.

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>

#include <memory>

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
    virtual ~ComponentRoadSectionSource();

    virtual bool sectionAt(double station, vrex::api::ComponentModel::AssemblyCrossSection& section) const = 0;
    // The assembly in force at the station, as its section is built from.
    virtual bool assemblyAt(double station, vrex::api::ComponentModel::Assembly& assembly) const = 0;
    // The toolkit that builds and evaluates the road's components.
    virtual const vrex::api::ComponentModel::Toolkit& toolkit() const = 0;
};

} // namespace kvon
