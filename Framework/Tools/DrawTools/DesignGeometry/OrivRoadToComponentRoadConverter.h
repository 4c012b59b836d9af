#pragma once

// Turns one road drawn as a plain polyline with a street style into a
// component road: a constrained definition whose design geometry is solved
// from the road's line (or from the markup it was drawn with), with a
// profile fitted to the road's elevations (to the ground of the active view
// for a flat road), raised by the road's elevation offsets; the road becomes
// the definition's child, styled with the assembly made from its street
// style and lanes, with default roadside grading (its function and design
// speed, where missing or unknown to the design standards, from them), and
// the markup it came from is removed. Every write is inside one savepoint of
// the model: a conversion that fails or is cancelled on the way leaves the
// model as it was. The caller closes the writes into an undo step. Main
// thread.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class CityObject;
class Database;
class DesignGeometryDef;
class LocalCSTransforms;
class Road;

class OrivRoadToComponentRoadConverter {
public:
    OrivRoadToComponentRoadConverter(Database* db, const LocalCSTransforms* transforms, UnitCulture culture,
                                     std::wstring designStandards, const ClassFeatureID& road);
    ~OrivRoadToComponentRoadConverter();

    // The whole conversion; true when every step succeeded.
    bool convert();
    // Whether the road can be converted (read and assembly style); writes
    // nothing.
    bool canConvert();
    // Reads the road (and its markup); false when it is not found, already
    // belongs to a design road or has no geometry.
    bool readDataFromOrivRoad();

    ClassFeatureID definitionID() const { return m_definitionID; }
    bool canceled() const { return m_canceled; }
    // (station, elevation) of the road's points on the solved alignment.
    const std::vector<Vec2d>& profileSamples() const { return m_profileSamples; }
    int lanesForward() const { return m_lanesForward; }
    int lanesBackward() const { return m_lanesBackward; }
    // The instanced assembly the converted road is styled with.
    const std::wstring& assemblyStyle() const { return m_assemblyStyle; }
    // Why the last conversion failed; empty after one that succeeded.
    const std::wstring& lastError() const { return m_lastError; }

private:
    bool fail(const std::wstring& why);
    bool preconditions();
    bool buildAssemblyStyle();
    bool convertHorizontal();
    // The profile of the solved alignment: through the road's own heights,
    // else through the ground; then moved by the elevation offsets.
    void buildProfile(const DesignGeometryDef& solved);
    bool writeDefinition();
    bool updateRoad();
    bool removeSourceMarkup();
    // The road's function and design speed as the model's road design
    // standards have them, into the road row where its class keeps them.
    void applyDesignStandards(CityObject& road) const;
    // Default roadside grading, where the road's class keeps its grading.
    static void applyGrading(CityObject& road);

    Database* m_db;
    const LocalCSTransforms* m_transforms;
    UnitCulture m_culture;
    std::wstring m_designStandards;
    ClassFeatureID m_source;
    bool m_canceled = false;
    std::wstring m_name;
    std::wstring m_description;
    std::wstring m_sourceGuid;
    std::wstring m_parentGuid;
    std::wstring m_parentTable;
    std::wstring m_definitionGuid;
    std::wstring m_dataPath;
    std::wstring m_sourceMarkupGuid;
    bool m_markupGeometryLoaded = true;
    int m_lanesBackward = -1;
    int m_lanesForward = -1;
    bool m_backwardFromStyle = false;
    bool m_forwardFromStyle = false;
    std::wstring m_streetStyle;
    std::wstring m_assemblyStyle;
    bool m_keepSamples = true;
    // Moved from the road into its profile: along the road from `from` to
    // `to`, plus the whole road's offset. Read where the class keeps them.
    double m_elevationOffset = 0.0;
    double m_elevationOffsetFrom = 0.0;
    double m_elevationOffsetTo = 0.0;
    // A road without a profile keeps its offsets.
    bool m_offsetsInProfile = false;
    std::wstring m_roadFunction;
    double m_designSpeed = 0.0;
    GeometryBuffer m_roadGeometry;
    GeometryBuffer m_markupGeometry;
    ConstraintManager m_constraints;
    Vec3d m_reference;
    std::shared_ptr<DesignGeometryDef> m_solved;
    std::vector<Vec3d> m_outline; // the solved alignment, model coordinates
    ClassFeatureID m_definitionID;
    std::vector<Vec2d> m_profileSamples;
    std::wstring m_lastError;
};

} // namespace kvon
