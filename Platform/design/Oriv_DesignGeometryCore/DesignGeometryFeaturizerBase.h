#pragma once

// Brings a design geometry from and to the model. The definition is a row of
// the constrained-definition table (class "ConstrainedDefinition", ClassType_ConstrainedDefinition)
// whose column "DesignGeometry" holds the geometry's stored form as JSON;
// the feature it shapes (a road) is a row of its asset class whose parent
// table and parent GUID name the definition and whose Geometry is the
// tessellated outline (GeoPackage geometry, model coordinates).
//
// Writes go through DatabaseTable, so they join the model's pending changes;
// the caller closes them into one undo step (Database::CommitChanges), as
// the draw tool does with "New feature". Main thread.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace kvon {

class CityObject;
class Database;
class Dom;
class DesignGeometryDef;
class IDesignGeometryDef;

class DesignGeometryFeaturizerBase {
public:
    // Chord tolerance of the stored outline, metres.
    static constexpr double TessellationTolerance = 0.01;

    explicit DesignGeometryFeaturizerBase(Database* db);
    virtual ~DesignGeometryFeaturizerBase();

    Database* db() const { return m_db; }
    // The feature the geometry shapes; invalid until loaded or committed.
    ClassFeatureID id() const { return m_id; }
    // Whether no feature is written yet: a commit creates one.
    bool isNewGeometry() const { return !m_id.isValid(); }
    // The feature, when there is one.
    std::set<ClassFeatureID> getMyDatabaseAssets() const;
    // Unbinds the geometry: no geometry, no feature, no asset class. The
    // snapshot stays (a refresh then has no geometry to act on).
    virtual void clear();
    // The geometry as it was loaded or created: every change since is
    // thrown away (nothing without a geometry).
    void refreshDesignGeometry();
    // The asset class a commit writes the feature into.
    ClassID classID() const { return m_classID; }
    void setClassID(ClassID id) { m_classID = id; }

    // A new, empty geometry whose reference point is `point` (model
    // coordinates). False without a database.
    bool initializeDesignGeometry(const Vec3d& point);
    // The geometry of an existing feature (found through its parent
    // definition); false, with a log line, when it has none or it does not read.
    bool initializeDesignGeometry(const ClassFeatureID& feature);

    std::shared_ptr<IDesignGeometryDef> getDesignGeometry() const;
    std::shared_ptr<DesignGeometryDef> designGeometry() const { return m_geometry; }
    // Takes an edited copy of the loaded geometry, to be written at the next
    // commit; false, keeping the loaded one, for null or another geometry
    // (another GUID would no longer be the feature's parent).
    bool adoptDesignGeometry(std::shared_ptr<DesignGeometryDef> geometry);
    // The constrained-definition row; -1 until loaded or committed.
    int64_t definitionRow() const { return m_definitionRow; }

    // The ground's height at a model point; false where it is not known.
    using GroundElevation = std::function<bool(double x, double y, double& z)>;
    // A geometry without a profile has no heights of its own: with a ground,
    // a commit lays its feature on it (else at the reference point's height,
    // which buries it wherever the ground rises).
    void setGroundElevation(GroundElevation ground) { m_ground = std::move(ground); }
    // The ground's height at a model point; false without a ground or
    // where it is not known.
    bool groundElevationAt(double x, double y, double& z) const { return m_ground && m_ground(x, y, z) && std::isfinite(z); }

    // Writes the definition row and the feature row (new or updated) and
    // returns the feature's id; the invalid id, with a log line, when there
    // is nothing to write, the asset class is unknown or lacks the parent
    // columns, or the store refuses a row.
    ClassFeatureID commitDesignGeometry();
    // Why the last commit wrote nothing; empty after a commit that wrote.
    const std::wstring& lastError() const { return m_lastError; }

    // What every commit writes with the feature, in the same change (a
    // design road's side gradings): called with the written feature and its
    // geometry once both rows are written; a non-empty answer says why it
    // failed, which is logged (the rows stay written). One for the process
    // (the road model sets it when it registers); empty: none.
    using CommitHook =
        std::function<std::wstring(Database& db, const ClassFeatureID& feature, std::shared_ptr<DesignGeometryDef> geometry)>;
    static void SetCommitHook(CommitHook hook);
    // The same for the feature of a definition row whose stored geometry
    // was written without a featurizer (a road's components): false when
    // the row or its feature is missing or the hook said why it failed.
    static bool RunCommitHook(Database* db, int64_t definitionRow);

    // The constrained-definition class, made when the model has none; -1
    // when it exists without a "DesignGeometry" column (older models keep
    // no geometry there) or it cannot be made.
    static ClassID EnsureConstrainedDefinitionClass(Database* db);
    static const std::wstring& _DesignGeometry();
    // The geometry kept in a constrained-definition row; null, with a log
    // line, when the row is missing, keeps none or it does not read.
    static std::shared_ptr<DesignGeometryDef> LoadDefinition(const Database* db, int64_t definitionRow);
    // The stored form of that geometry, every member as written (the roads'
    // own ones too); false when the row is missing, keeps none or it is no
    // JSON object.
    static bool ReadStoredGeometry(const Database* db, int64_t definitionRow, Dom& stored);
    // Whether that stored form has the top-level member `key`. Asked many
    // times a refresh (is the road a component road?): the answer is kept
    // with the text it was read from and the text parsed again only once it
    // changed.
    static bool StoredGeometryHas(const Database* db, int64_t definitionRow, const std::string& key);
    // The feature a constrained definition shapes: the row of its asset
    // class its default asset GUID names, else the first whose parent is
    // the definition; the definition itself when it names none.
    static ClassFeatureID GetDefaultAssetForConstrainedDefinition(const Database* db, const ClassFeatureID& definition);

protected:
    // Whether a new feature's open outline is closed into an area (the last
    // point moved onto the first); not here.
    virtual bool closesNewGeometry() const { return false; }
    // Fills what a derived featurizer adds to a new feature row before it is
    // inserted (a style, defaults); nothing here.
    virtual void prepareNewAsset(CityObject& asset) const;
    // The same for a feature row written again (the drawing went on).
    virtual void prepareUpdatedAsset(CityObject& asset) const;
    // The same for a new constrained-definition row; nothing here.
    virtual void prepareNewDefinition(CityObject& definition) const;
    // Last changes to the geometry before it is written (a derived
    // featurizer's own profile); nothing here.
    virtual void prepareGeometry(DesignGeometryDef& geometry);

    // After a commit wrote both rows, of a new feature or an existing one;
    // nothing here.
    virtual void committed(bool created);
    // After an existing feature's geometry was loaded; nothing here.
    virtual void geometryLoaded();
    // Takes into the form about to be written what the row keeps of its own
    // (a road's zones and components, DesignGeometryDef::CarryRoadMembers).
    virtual void carryStoredMembers(const Dom& stored, Dom& written) const;

private:
    void runCommitHook();

    Database* m_db = nullptr;
    ClassID m_classID = -1;
    ClassFeatureID m_id;
    int64_t m_definitionRow = -1;
    std::shared_ptr<DesignGeometryDef> m_geometry;
    // A copy of the geometry as loaded or created, for refreshDesignGeometry.
    std::shared_ptr<DesignGeometryDef> m_snapshot;
    std::wstring m_lastError;
    GroundElevation m_ground;
};

} // namespace kvon
