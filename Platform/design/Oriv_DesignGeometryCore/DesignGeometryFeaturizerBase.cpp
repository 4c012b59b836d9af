/*
 * Loads, holds and writes the design geometry behind a feature. The definition row keeps it as
 * JSON text and the feature row keeps the outline made from it, tied to the definition by parent
 * table and parent GUID. A geometry starts either at a point or from a stored feature, and both
 * ways take a deep snapshot that refreshDesignGeometry copies back. commitDesignGeometry writes
 * the two rows within one savepoint and only then runs the commit hook and committed(). The
 * methods with empty bodies mark the points of loading and committing where a derived class can
 * step in.
 */
#include "DesignGeometryFeaturizerBase.h"

#include "ProfileGeomManip.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <map>
#include <tuple>
#include <mutex>

namespace kvon {

namespace {

// Roads are made from their constrained definitions: the schema says so, so
// that a changed definition regenerates the roads where it changed (a
// proposal's refresh widens by this bit). Declared once; bits declared
// before are kept.
void featurizerDeclareRoadsFromDefinitions(Database* db)
{
    // The present flags are read first, because the declaration below passes the whole set and
    // would otherwise lose the bits already there. Without a relationship they start at 0.
    const std::wstring& definitions = ConstrainedDefinition::DbTableName();
    uint32_t flags = 0;
    if (const SchemaInfo* schema = db->GetSchemaInfo())
        for (const SchemaInfo::ChildRelationship& child : schema->childRelationships(ClassType_Road))
            if (child.className == definitions)
                flags = child.flags;
    if ((flags & Database::ParentGeneratedFromChild) || db->IsReadOnly())
        return;
    // A failure is only logged; the definition table is used all the same.
    if (!db->AddChildRelationship(ClassType_Road, definitions, flags | Database::ParentGeneratedFromChild))
        KVON_LOG(Log::Warning, L"Cannot declare the roads generated from their constrained definitions");
}

} // namespace

DesignGeometryFeaturizerBase::DesignGeometryFeaturizerBase(Database* db) : m_db(db) {}

DesignGeometryFeaturizerBase::~DesignGeometryFeaturizerBase() = default;

const std::wstring& DesignGeometryFeaturizerBase::_DesignGeometry()
{
    static const std::wstring name = L"DesignGeometry";
    return name;
}

// Gives the class of the definition table and adds the table on first use. The result is -1 when
// there is no database, when an existing table lacks the geometry column or when adding fails, and
// a commit stops on it.
ClassID DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(Database* db)
{
    if (!db)
        return -1;
    const ClassID existing = ConstrainedDefinition::DbClassID(db);
    if (existing != -1) {
        const auto def = db->GetTableDef(existing);
        if (def && def->IndexOf(_DesignGeometry()) > 0) {
            featurizerDeclareRoadsFromDefinitions(db); // models made before the schema said so
            return existing;
        }
        // Adding a column to a recorded table would break the undo steps
        // recorded before it, so such a model keeps no geometry here.
        KVON_LOG(Log::Warning, L"The model's constrained-definition table has no DesignGeometry column");
        return -1;
    }
    QString error;
    const ClassID id = db->AddClass(ConstrainedDefinition::DbTableName(), ConstrainedDefinition::ClassTypeNumber,
                                    {{ConstrainedDefinition::_AssetType(), fdo::DataType_String},
                                     {ConstrainedDefinition::_DesignStandards(), fdo::DataType_String},
                                     {ConstrainedDefinition::_DefaultAssetGuid(), fdo::DataType_String},
                                     {_DesignGeometry(), fdo::DataType_String}},
                                    &error);
    if (id == -1)
        KVON_LOG(Log::Error, L"Cannot add the constrained-definition table: " << error.toStdWString());
    else
        featurizerDeclareRoadsFromDefinitions(db);
    return id;
}

namespace {

// The stored text of a definition's geometry; false when the row is
// missing or keeps none.
bool featurizerStoredText(const Database* db, int64_t definitionRow, std::string& text)
{
    ConstrainedDefinition definition(db);
    if (!db || !definition.isValid() || !definition.queryID(definitionRow))
        return false;
    // Taken before endQuery ends the read of the row.
    const fdo::Value value = definition.get(DesignGeometryFeaturizerBase::_DesignGeometry());
    definition.endQuery();
    if (value.IsNull())
        return false;
    text = value.AsUtf8();
    return true;
}

} // namespace

// False also for text that parses but is not an object. Once the row has text, `stored` is
// overwritten even when the answer is false.
bool DesignGeometryFeaturizerBase::ReadStoredGeometry(const Database* db, int64_t definitionRow, Dom& stored)
{
    std::string text;
    if (!featurizerStoredText(db, definitionRow, text))
        return false;
    bool ok = false;
    stored = Dom::FromJson(text, &ok);
    return ok && stored.isObject();
}

bool DesignGeometryFeaturizerBase::StoredGeometryHas(const Database* db, int64_t definitionRow, const std::string& key)
{
    // The row is read on each call; what the cache saves is parsing the JSON.
    std::string text;
    if (!featurizerStoredText(db, definitionRow, text))
        return false;
    // Keyed by the model, row and member; the whole text is compared, so an
    // edit, an undo or another model's row of the same number reads anew.
    struct Known {
        std::string text;
        bool has = false;
    };
    static std::mutex mutex;
    static std::map<std::tuple<int64_t, int64_t, std::string>, Known> known;
    const auto cacheKey = std::make_tuple(db->Id(), definitionRow, key);
    {
        // Held for the lookup only, so that a long parse keeps no other thread waiting. Two
        // threads may then parse the same text, and both store the same answer.
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = known.find(cacheKey);
        if (it != known.end() && it->second.text == text)
            return it->second.has;
    }
    bool ok = false;
    const Dom stored = Dom::FromJson(text, &ok);
    const bool has = ok && stored.isObject() && stored.has(key);
    std::lock_guard<std::mutex> lock(mutex);
    // The latest text of each row only, and of a bounded number of rows.
    if (known.size() >= 64)
        known.clear();
    // Replaces the answer kept for an older text of this row and member. The limit of 64 counts
    // pairs of row and member, and reaching it drops them all; they are worked out again when next
    // asked for.
    known[cacheKey] = Known{std::move(text), has};
    return has;
}

// Parses the row anew on each call, so the result is the caller's own and shares nothing with a
// geometry loaded earlier. Each failure is logged and gives null.
std::shared_ptr<DesignGeometryDef> DesignGeometryFeaturizerBase::LoadDefinition(const Database* db,
                                                                                int64_t definitionRow)
{
    ConstrainedDefinition definition(db);
    if (!db || !definition.isValid() || !definition.queryID(definitionRow)) {
        KVON_LOG(Log::Warning, L"No constrained definition " << definitionRow);
        return nullptr;
    }
    const fdo::Value stored = definition.get(_DesignGeometry());
    definition.endQuery();
    if (stored.IsNull()) {
        KVON_LOG(Log::Warning, L"The constrained definition " << definitionRow << L" keeps no geometry");
        return nullptr;
    }
    std::string error;
    bool ok = false;
    const Dom dom = Dom::FromJson(stored.AsUtf8(), &ok, &error);
    // One error text serves both steps: the parser fills it for bad JSON, fromDom for a form that
    // it or the kernel refuses.
    auto geometry = ok ? DesignGeometryDef::fromDom(dom, &error) : nullptr;
    if (!geometry)
        KVON_LOG(Log::Warning, L"The design geometry of constrained definition " << definitionRow
                                   << L" does not read: " << QString::fromStdString(error).toStdWString());
    return geometry;
}

// Finds the feature that stands for a definition: first by the default asset GUID, then by a
// parent GUID equal to the definition's. When neither finds a row, or the id is not of the
// definition class, the id passed in comes back unchanged, so callers must be ready for a
// definition's id.
ClassFeatureID DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(const Database* db,
                                                                                    const ClassFeatureID& definition)
{
    ConstrainedDefinition row(db);
    if (!db || !row.isValid() || definition.classID != row.getClassID() || !row.queryID(definition.featureID))
        return definition;
    const std::wstring assetType = row.getAssetType();
    const fdo::Value defaultGuid = row.get(ConstrainedDefinition::_DefaultAssetGuid());
    const std::wstring guid = row.getGuid();
    row.endQuery();
    const ClassID assetClass = assetType.empty() ? ClassID(-1) : db->GetClassID(assetType);
    CityObject asset(db, assetClass);
    if (!asset.isValid())
        return definition;
    std::vector<int64_t> rows;
    if (!defaultGuid.IsNull() && !defaultGuid.AsString().empty())
        rows = asset.queryIDs(DatabaseTable::CreateFilterByGuid(defaultGuid.AsString()));
    // Reached also when a default GUID is set but no row has it. Classes without the parent column
    // cannot be searched this way.
    if (rows.empty() && asset.getTableDef() && asset.getTableDef()->IndexOf(CityObject::_ParentGuid()) > 0)
        rows = asset.queryIDs(fdo::Expression::CreateValueFilter(CityObject::_ParentGuid(), fdo::Expression::Op_Equal,
                                                                 fdo::Value(guid)));
    return rows.empty() ? definition : ClassFeatureID(assetClass, rows.front());
}

bool DesignGeometryFeaturizerBase::initializeDesignGeometry(const Vec3d& point)
{
    if (!m_db)
        return false;
    m_geometry = std::make_shared<DesignGeometryDef>();
    m_geometry->setReferencePoint(point, m_db);
    // Taken after the reference point is set, so a refresh returns to an empty geometry at this
    // point.
    m_snapshot = std::make_shared<DesignGeometryDef>(*m_geometry);
    // No rows belong to the new geometry yet, so the first commit inserts both. m_classID stays as
    // it was, and a commit fails while it is -1.
    m_id = ClassFeatureID();
    m_definitionRow = -1;
    return true;
}

std::set<ClassFeatureID> DesignGeometryFeaturizerBase::getMyDatabaseAssets() const
{
    std::set<ClassFeatureID> assets;
    if (m_id.isValid())
        assets.insert(m_id);
    return assets;
}

// The class goes as well, so a commit fails until a class is set again. The snapshot stays, but
// without m_geometry a refresh does nothing with it.
void DesignGeometryFeaturizerBase::clear()
{
    m_geometry.reset();
    m_id = ClassFeatureID();
    m_classID = -1;
    m_definitionRow = -1;
}

// Returns to the state in which the geometry was started or loaded. The assignment is deep, so
// later edits leave the snapshot intact and it can be restored repeatedly.
void DesignGeometryFeaturizerBase::refreshDesignGeometry()
{
    // In place: whoever holds the geometry sees it as it was.
    if (m_geometry && m_snapshot)
        *m_geometry = *m_snapshot;
}

// Goes from the feature to its definition by parent table and parent GUID. Members change only
// after the definition has loaded, so a failure leaves the geometry held before in place.
bool DesignGeometryFeaturizerBase::initializeDesignGeometry(const ClassFeatureID& feature)
{
    if (!m_db || !feature.isValid())
        return false;
    CityObject asset(m_db, feature.classID);
    if (!asset.isValid() || !asset.queryID(feature.featureID)) {
        KVON_LOG(Log::Warning, L"No feature " << feature.featureID << L" in class " << feature.classID);
        return false;
    }
    const std::wstring parentTable = asset.get(CityObject::_ParentTable()).IsNull()
                                         ? std::wstring()
                                         : asset.get(CityObject::_ParentTable()).AsString();
    const std::wstring parentGuid = asset.getParentGuid();
    asset.endQuery();
    // Both must fit, since a feature may have a parent in another table. That is an ordinary case,
    // hence the lower log level.
    if (parentTable != ConstrainedDefinition::DbTableName() || parentGuid.empty()) {
        KVON_LOG(Log::Info, L"Feature " << feature.featureID << L" has no design geometry");
        return false;
    }
    ConstrainedDefinition definition(m_db);
    if (!definition.isValid()
        || !definition.querySequential(DatabaseTable::CreateFilterByGuid(parentGuid)) || !definition.readNext()) {
        KVON_LOG(Log::Warning, L"The constrained definition of feature " << feature.featureID << L" is missing");
        return false;
    }
    // Only the row number is carried over; LoadDefinition opens the row again with an object of
    // its own.
    const int64_t row = definition.getID();
    definition.endQuery();
    auto geometry = LoadDefinition(m_db, row);
    if (!geometry)
        return false;
    m_geometry = std::move(geometry);
    m_snapshot = std::make_shared<DesignGeometryDef>(*m_geometry);
    m_id = feature;
    m_classID = feature.classID;
    m_definitionRow = row;
    // Comes last, so that an override sees the geometry, the ids and the snapshot already in
    // place.
    geometryLoaded();
    return true;
}

void DesignGeometryFeaturizerBase::prepareNewAsset(CityObject&) const {}

void DesignGeometryFeaturizerBase::prepareUpdatedAsset(CityObject&) const {}

std::shared_ptr<IDesignGeometryDef> DesignGeometryFeaturizerBase::getDesignGeometry() const
{
    return m_geometry;
}

// Puts another object in place of the held one for the same definition. The GUIDs must match,
// because a commit writes the geometry's GUID into both rows and the feature finds its definition
// by it. The snapshot and the row ids stay, so a refresh still returns to the earlier state.
bool DesignGeometryFeaturizerBase::adoptDesignGeometry(std::shared_ptr<DesignGeometryDef> geometry)
{
    if (!geometry || !m_geometry || geometry->getGuid() != m_geometry->getGuid())
        return false;
    m_geometry = std::move(geometry);
    return true;
}

namespace {

// A stored geometry whose profile reached an end of its alignment, drawn
// or dragged past that end: its profile goes on to the new end.
void dgfExtendProfile(const std::shared_ptr<DesignGeometryDef>& stored, DesignGeometryDef& geometry,
                      const std::function<bool(double x, double y, double& z)>& ground)
{
    const auto before = stored ? stored->getConstraintManager() : nullptr;
    // Both the stored and the current geometry need a profile. A definition that did not load
    // arrives as null and ends here too.
    if (!before || !before->hasProfile() || !geometry.getConstraintManager()->hasProfile())
        return;
    const DesignGeom::HAlignment& h = before->horizontal();
    const DesignGeom::VProfile& v = before->vertical();
    // Each end is judged by itself on the stored geometry, to within 1e-3. With a stored alignment
    // from 0 to 100 and a profile from 0 to 80, the start flag is true and the end flag false, so
    // lengthening the alignment to 150 does not draw the profile's end along.
    ProfileGeomManip::ExtendToAlignment(geometry, ground, std::fabs(v.startStation() - h.startStation()) < 1e-3,
                                        std::fabs(v.endStation() - h.endStation()) < 1e-3);
}

} // namespace

namespace {

// One hook serves all featurizers. As a local static it is made on first use, so setting it does
// not depend on the order in which other static objects are made.
DesignGeometryFeaturizerBase::CommitHook& dgfCommitHook()
{
    static DesignGeometryFeaturizerBase::CommitHook hook;
    return hook;
}

} // namespace

void DesignGeometryFeaturizerBase::SetCommitHook(CommitHook hook)
{
    dgfCommitHook() = std::move(hook);
}

// Needs only a row number: it finds the feature through the asset type and parent GUID and loads
// the geometry afresh, where runCommitHook uses the members of its object. True when no hook is
// set; false when the row, its feature or its geometry is missing, or when the hook reports a
// reason.
bool DesignGeometryFeaturizerBase::RunCommitHook(Database* db, int64_t definitionRow)
{
    if (!dgfCommitHook())
        return true;
    ConstrainedDefinition definition(db);
    if (!db || !definition.isValid() || !definition.queryID(definitionRow))
        return false;
    const std::wstring guid = definition.getGuid();
    const std::wstring assetType = definition.getAssetType();
    definition.endQuery();
    const ClassID cls = assetType.empty() ? ClassID(-1) : db->GetClassID(assetType);
    CityObject asset(db, cls);
    const std::vector<int64_t> rows =
        asset.isValid() && !guid.empty() ? asset.queryIDs(CityObject::CreateFilterByParentGuid(guid)) : std::vector<int64_t>();
    const std::shared_ptr<DesignGeometryDef> geometry = rows.empty() ? nullptr : LoadDefinition(db, definitionRow);
    if (!geometry)
        return false;
    // When several features share the parent GUID, the first one returned stands for the
    // definition.
    const ClassFeatureID feature(cls, rows.front());
    // The hook answers with a reason, and an empty one means success.
    const std::wstring why = dgfCommitHook()(*db, feature, geometry);
    if (!why.empty())
        KVON_LOG(Log::Warning, L"Design geometry of feature " << feature.featureID << L" written without all it carries: "
                                                               << why);
    return why.empty();
}

// Returns an invalid id on failure and leaves the reason in m_lastError. On success m_id and
// m_definitionRow name the rows written, so the next commit updates them instead of adding more.
ClassFeatureID DesignGeometryFeaturizerBase::commitDesignGeometry()
{
    m_lastError.clear();
    auto fail = [this](const std::wstring& why) {
        KVON_LOG(Log::Warning, L"Design geometry not committed: " << why);
        m_lastError = why;
        return ClassFeatureID();
    };
    if (!m_db || !m_geometry || m_classID == -1)
        return fail(L"no database, geometry or class");
    if (m_geometry->getConstraintManager()->horizontal().vertexCount() < 2)
        return fail(L"fewer than two points");
    // Runs before the profile is extended and the outline is made, so what an override changes
    // reaches both rows.
    prepareGeometry(*m_geometry);
    // The row still holds the geometry as last written, which tells whether the profile reached
    // the ends before this edit. A new definition has nothing to compare with.
    if (m_definitionRow != -1)
        dgfExtendProfile(LoadDefinition(m_db, m_definitionRow), *m_geometry,
                         [this](double x, double y, double& z) { return groundElevationAt(x, y, z); });
    CityObject asset(m_db, m_classID);
    if (!asset.isValid() || !asset.getTableDef() || asset.getTableDef()->IndexOf(CityObject::_ParentGuid()) <= 0
        || asset.getTableDef()->IndexOf(CityObject::_ParentTable()) <= 0)
        return fail(L"the class has no parent columns");
    // Done before the savepoint opens, so a later roll back takes back the rows but not a table
    // added here.
    const ClassID definitionClass = EnsureConstrainedDefinitionClass(m_db);
    if (definitionClass == -1)
        return fail(L"no constrained-definition table");

    std::vector<Vec3d> outline = m_geometry->tessellateModel(TessellationTolerance);
    // Without a profile the outline has only the reference point's height, so the ground's is
    // used. Points where the ground gives no finite height keep theirs.
    if (m_ground && !m_geometry->getConstraintManager()->hasProfile())
        for (Vec3d& p : outline) {
            double z = 0.0;
            if (m_ground(p.x, p.y, z) && std::isfinite(z))
                p.z = z;
        }
    GeometryBuffer buffer(static_cast<int>(outline.size()), GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(m_geometry->isClosed() ? GeometryBuffer::GT_Polygon : GeometryBuffer::GT_LineString);
    for (std::size_t i = 0; i < outline.size(); ++i)
        buffer.AddPoint(i == 0, outline[i]);
    // A tool that draws areas closes a new open outline: its last point
    // goes onto its first, the point count unchanged.
    if (isNewGeometry() && closesNewGeometry() && buffer.geom_type() == GeometryBuffer::GT_LineString
        && outline.size() >= 3) {
        // An outline A, B, C, D is stored as A, B, C, A. Only the buffer changes; m_geometry is
        // not marked closed here.
        buffer.SetPoint(outline.size() - 1, outline.front());
        buffer.SetGeometryType(GeometryBuffer::GT_Polygon);
    }

    // The definition and its feature row change together or not at all: a
    // definition written without its outline would leave the model's file
    // at odds with itself.
    std::lock_guard<std::recursive_mutex> store(m_db->StoreLock());
    // The store lock lasts to the end of the method and so covers the hook as well. It is
    // recursive, so calls made from here may take it again on this thread.
    const fdo::Database& writer = m_db->WriterConnection();
    if (!writer.Exec("SAVEPOINT kvon_design_commit"))
        return fail(L"the model file takes no writes");
    const int64_t rowBefore = m_definitionRow;
    // Rolling back to a savepoint leaves it open, so the release must follow. The row number is
    // put back because one from an undone or failed insert would make the next commit look for a
    // row that is not there.
    auto rollBack = [&](const std::wstring& why) {
        writer.Exec("ROLLBACK TO kvon_design_commit");
        writer.Exec("RELEASE kvon_design_commit");
        m_definitionRow = rowBefore;
        return fail(why);
    };
    ConstrainedDefinition definition(m_db);
    // A known row that can no longer be found is inserted anew.
    const bool update = m_definitionRow != -1 && definition.queryID(m_definitionRow);
    definition.setGuid(m_geometry->getGuid());
    definition.set(ConstrainedDefinition::_AssetType(), m_db->GetDBClassName(m_classID));
    Dom written = m_geometry->toDom();
    // The road's components stored in the row stay as they are, and a
    // geometry made anew keeps its zones.
    if (update && !definition.isNull(_DesignGeometry())) {
        bool readable = false;
        const Dom before = Dom::FromJson(definition.get(_DesignGeometry()).AsUtf8(), &readable);
        // Old text that does not parse has nothing to carry and is replaced whole.
        if (readable)
            carryStoredMembers(before, written);
    }
    definition.set(_DesignGeometry(), fdo::Value(written.ToJson()));
    // Taken from the same buffer as the feature's outline, after any closing, so both rows cover
    // the same area.
    definition.setExtent(buffer.GetBBox2d());
    // Comes after the columns set above, so an override can add to them or change them before the
    // insert.
    if (!update)
        prepareNewDefinition(definition);
    if (update) {
        if (!definition.update())
            return rollBack(L"the definition row was not written");
    } else {
        m_definitionRow = definition.insert();
        if (m_definitionRow <= 0)
            return rollBack(L"the definition row was not written");
    }
    definition.endQuery();

    // The class must match too, because a row number means something only within its class.
    // Otherwise a new feature row is inserted under the same definition.
    const bool updateAsset = m_id.isValid() && m_id.classID == m_classID && asset.queryID(m_id.featureID);
    asset.setParentGuid(m_geometry->getGuid());
    asset.set(CityObject::_ParentTable(), ConstrainedDefinition::DbTableName());
    asset.setGeometryBuffer(buffer);
    if (updateAsset) {
        // An imported row edited here is no longer as its source has it.
        if (asset.isImported() && asset.getTableDef()->IndexOf(CityObject::_EditState()) > 0)
            asset.set(CityObject::_EditState(), fdo::Value(1));
        prepareUpdatedAsset(asset);
        const bool written = asset.update();
        asset.endQuery();
        if (!written)
            return rollBack(L"the feature row was not written");
        writer.Exec("RELEASE kvon_design_commit");
        runCommitHook();
        committed(false);
        return m_id;
    }
    prepareNewAsset(asset);
    const int64_t feature = asset.insert();
    asset.endQuery();
    if (feature <= 0)
        return rollBack(L"the feature row was not written");
    writer.Exec("RELEASE kvon_design_commit");
    // Set before the hook runs, since the hook is given this id.
    m_id = ClassFeatureID(m_classID, feature);
    runCommitHook();
    committed(true);
    return m_id;
}

void DesignGeometryFeaturizerBase::runCommitHook()
{
    // After the rows are released, so that what it reads sees them; its
    // writes join the same pending change.
    if (!dgfCommitHook())
        return;
    // The rows are already released, so a reason given here is only logged: the commit stands and
    // m_lastError stays empty.
    const std::wstring why = dgfCommitHook()(*m_db, m_id, m_geometry);
    if (!why.empty())
        KVON_LOG(Log::Warning, L"Design geometry of feature " << m_id.featureID << L" committed without all it carries: "
                                                               << why);
}

// The last step of a commit: true when the feature row was inserted, false when it was updated.
// m_id is valid by then.
void DesignGeometryFeaturizerBase::committed(bool) {}

// Called after a stored feature has loaded, not when a geometry is started at a point.
void DesignGeometryFeaturizerBase::geometryLoaded() {}

// Called when a definition row with readable text is updated, before the new text is set. An
// override that does not call this one loses the road members, because the row's text is replaced
// as a whole.
void DesignGeometryFeaturizerBase::carryStoredMembers(const Dom& stored, Dom& written) const
{
    DesignGeometryDef::CarryRoadMembers(stored, written);
}

// May change the geometry; the vertex count has been checked before this call and is not checked
// again.
void DesignGeometryFeaturizerBase::prepareGeometry(DesignGeometryDef&) {}

void DesignGeometryFeaturizerBase::prepareNewDefinition(CityObject&) const {}

} // namespace kvon
