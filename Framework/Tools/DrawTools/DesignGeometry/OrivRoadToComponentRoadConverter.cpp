/*
 * Turns a street-style road into a component road owned by a new constrained definition. The
 * source row is read first, its street style becomes an assembly style, and an alignment is fitted
 * to the drawn line. Only then does a savepoint open, in which the definition is inserted, the
 * road is rewritten to point to it and the source markup is removed. The steps hand their results
 * on in members, so their order matters. The first failing step stops the chain, and the writes
 * are taken back together.
 */
#include "OrivRoadToComponentRoadConverter.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>

#include <Styles/ComponentModelStyles.h>
#include <Styles/GradingData.h>
#include <Styles/StreetStyle.h>
#include <Styles/StreetStyleAssemblyStyleConverter.h>
#include <Styles/StyleManager.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <mutex>

namespace kvon {

namespace {

// A null gives an empty text, so callers test only for empty. Unlike rtcNumber, it does not check
// first that the class has the column.
std::wstring rtcText(const DatabaseTable& row, const std::wstring& column)
{
    const fdo::Value value = row.get(column);
    return value.IsNull() ? std::wstring() : value.AsString();
}

bool rtcHasColumn(const DatabaseTable& row, const std::wstring& column)
{
    const fdo::TableDef* columns = row.getTableDef();
    return columns && columns->IndexOf(column) > 0;
}

// A number the class may not keep; 0 when it does not or it is null.
double rtcNumber(const DatabaseTable& row, const std::wstring& column)
{
    return rtcHasColumn(row, column) && !row.isNull(column) ? row.get(column).AsReal() : 0.0;
}

// The road's heights over the ground, moved into the profile.
const wchar_t* const rtcOffsetColumns[] = {L"ElevationOffset", L"ElevationOffsetFrom", L"ElevationOffsetTo"};

// Ground samples along the alignment, one every this many metres.
constexpr double rtcGroundInterval = 10.0;

// The model's writes of one conversion, kept or taken back together.
class RtcSavepoint {
public:
    // The store lock is taken first and held until the object goes, so no other thread that takes
    // this lock can write in between. If the SAVEPOINT statement fails, m_open stays false and the
    // destructor undoes nothing.
    explicit RtcSavepoint(Database* db) : m_lock(db->StoreLock()), m_writer(db->WriterConnection())
    {
        m_open = m_writer.Exec("SAVEPOINT kvon_component_road");
    }
    ~RtcSavepoint()
    {
        if (m_open)
            rollback();
    }
    bool isOpen() const { return m_open; }
    bool release()
    {
        // Cleared before the statement runs, so the destructor will not roll back afterwards. When
        // RELEASE fails the caller has to call rollback() itself, as convert() does.
        m_open = false;
        return m_writer.Exec("RELEASE kvon_component_road");
    }
    void rollback()
    {
        m_open = false;
        // ROLLBACK TO undoes the writes but leaves the savepoint itself open; the RELEASE after it
        // is what ends it.
        m_writer.Exec("ROLLBACK TO kvon_component_road");
        m_writer.Exec("RELEASE kvon_component_road");
    }

private:
    // Declared before m_writer, so that the lock is held before the writer connection is fetched.
    std::lock_guard<std::recursive_mutex> m_lock;
    const fdo::Database& m_writer;
    bool m_open = false;
};

} // namespace

OrivRoadToComponentRoadConverter::OrivRoadToComponentRoadConverter(Database* db,
                                                                   const LocalCSTransforms* transforms,
                                                                   UnitCulture culture, std::wstring designStandards,
                                                                   const ClassFeatureID& road)
    : m_db(db), m_transforms(transforms), m_culture(culture), m_designStandards(std::move(designStandards)),
      m_source(road), m_roadGeometry(8, GeometryBuffer::Dim_XYZ, false),
      m_markupGeometry(8, GeometryBuffer::Dim_XYZ, false), m_constraints(0)
{
}

OrivRoadToComponentRoadConverter::~OrivRoadToComponentRoadConverter() = default;

// Returns false so that a step can log, keep the reason and leave in one return statement.
bool OrivRoadToComponentRoadConverter::fail(const std::wstring& why)
{
    m_lastError = why;
    KVON_LOG(Log::Warning, L"Road " << m_source.featureID << L" not converted to a component road: " << why);
    return false;
}

bool OrivRoadToComponentRoadConverter::preconditions()
{
    if (!m_db || !m_transforms)
        return fail(L"no model");
    if (m_db->GetClassType(m_source.classID) != ClassType_Road)
        return fail(L"not a road");
    return true;
}

// Copies what the conversion needs out of the road's row and closes the query. A missing road, one
// that already belongs to a constrained definition and one without geometry fail; a missing street
// style is only logged here.
bool OrivRoadToComponentRoadConverter::readDataFromOrivRoad()
{
    const auto services = DynamicServiceManager::getService<ModelCore::IRoadServices>();
    if (!services) {
        KVON_LOG(Log::Error, "fail to get IRoadServices");
        return fail(L"no road services");
    }
    m_dataPath = services->resourceDataPath();
    m_markupGeometryLoaded = true;

    Road road(m_db, m_source.classID);
    if (!road.isValid() || !road.queryID(m_source.featureID))
        return fail(L"the road is not found");
    m_sourceGuid = road.getGuid();
    m_parentGuid = road.getParentGuid();
    m_parentTable = rtcText(road, CityObject::_ParentTable());
    m_name = rtcText(road, CityObject::_Name());
    m_description = rtcText(road, L"Description");
    m_streetStyle = road.getCurrentStyle();
    m_roadFunction = rtcText(road, Road::_Function());
    m_designSpeed = rtcNumber(road, Road::_MaxSpeed());
    m_elevationOffset = rtcNumber(road, rtcOffsetColumns[0]);
    m_elevationOffsetFrom = rtcNumber(road, rtcOffsetColumns[1]);
    m_elevationOffsetTo = rtcNumber(road, rtcOffsetColumns[2]);
    const fdo::Value forward = road.get(Road::_LanesForward());
    const fdo::Value backward = road.get(Road::_LanesBackward());
    const bool hasGeometry = road.getGeometryBuffer(m_roadGeometry);
    road.endQuery();

    const StreetStyle* style = services->streetStyle(m_streetStyle, true);
    if (!style)
        KVON_LOG(Log::Error, L"No street style " << m_streetStyle << L" for road " << m_source.featureID);
    if (m_parentTable == Markup::DbTableName())
        m_sourceMarkupGuid = m_parentGuid;

    // A null or negative count is replaced by the style's, or by -1 without a style, and the flag
    // remembers that. With a null column and a style of 2 forward lanes, m_lanesForward is 2 for
    // the design standards, while buildAssemblyStyle still passes -1.
    m_lanesForward = forward.IsNull() ? -1 : static_cast<int>(forward.AsInt64());
    m_forwardFromStyle = m_lanesForward < 0;
    if (m_forwardFromStyle)
        m_lanesForward = style ? style->countForward : -1;
    m_lanesBackward = backward.IsNull() ? -1 : static_cast<int>(backward.AsInt64());
    m_backwardFromStyle = m_lanesBackward < 0;
    if (m_backwardFromStyle)
        m_lanesBackward = style ? style->countBackward : -1;

    if (!m_parentTable.empty() && m_parentTable == ConstrainedDefinition::DbTableName())
        return fail(L"the road belongs to a design road already");
    if (!hasGeometry || m_roadGeometry.point_count() == 0)
        return fail(L"the road has no geometry");

    // From here on the flag says whether the markup's own points were read; convertHorizontal
    // prefers them only then.
    m_markupGeometryLoaded = !m_parentTable.empty() && m_parentTable == Markup::DbTableName();
    if (m_markupGeometryLoaded) {
        Markup markup(m_db);
        m_markupGeometryLoaded = markup.isValid()
                                 && markup.querySequential(DatabaseTable::CreateFilterByGuid(m_parentGuid))
                                 && markup.readNext() && markup.getGeometryBuffer(m_markupGeometry);
        markup.endQuery();
    }
    return true;
}

bool OrivRoadToComponentRoadConverter::buildAssemblyStyle()
{
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    StyleManager* styles = core ? core->stylePreviewManager() : nullptr;
    if (!styles)
        return fail(L"no styles");
    // Only counts held by the road's own row are passed; -1 stands for one that came from the
    // style.
    const auto assembly = ComponentModel::StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(
        styles->styleCache(), m_streetStyle, m_forwardFromStyle ? -1 : m_lanesForward,
        m_backwardFromStyle ? -1 : m_lanesBackward, true, nullptr);
    m_assemblyStyle = assembly ? assembly->instantiate(*styles) : std::wstring();
    if (m_assemblyStyle.empty())
        return fail(L"no assembly style for the street style");
    return true;
}

// Makes the checks that convert() makes before it fits an alignment. A true is therefore no
// promise: the fit or a write can still fail. The members filled here are filled again by
// convert().
bool OrivRoadToComponentRoadConverter::canConvert()
{
    m_lastError.clear();
    return preconditions() && readDataFromOrivRoad() && buildAssemblyStyle();
}

bool OrivRoadToComponentRoadConverter::convertHorizontal()
{
    // A cancelled conversion list starts this one cancelled.
    Progress progress(QCoreApplication::translate("kvon::Progress", "Converting geometry").toStdWString(), 0, true,
                      true);
    // The markup keeps the points the road was drawn through; the road's
    // own line is its tessellation.
    const GeometryBuffer& line =
        m_markupGeometryLoaded && m_markupGeometry.point_count() >= 2 ? m_markupGeometry : m_roadGeometry;
    const bool solved =
        line.point_count() >= 2
        && TransportationModelUtilities::InitializeHorizontalConstraintsFromGeomBuff(line, m_constraints, m_reference);
    // Asked after the fit, so a cancel wins even when an alignment was found. m_canceled tells it
    // apart from a failure.
    m_canceled = progress.isCanceled();
    if (m_canceled)
        return fail(L"cancelled");
    return solved || fail(L"no alignment fits the road");
}

// Gives the alignment a vertical profile, from the road's own heights if it has any, else from the
// terrain. When the best fit has fewer than two PVIs it leaves without setting one;
// m_offsetsInProfile is then false and updateRoad keeps the road's offset columns.
void OrivRoadToComponentRoadConverter::buildProfile(const DesignGeometryDef& solved)
{
    m_profileSamples.clear();
    m_offsetsInProfile = false;
    std::vector<std::pair<double, double>> samples;
    if (m_roadGeometry.dimensionality() == GeometryBuffer::Dim_XYZ) {
        for (size_t i = 0; i < m_roadGeometry.point_count(); ++i) {
            const Vec3d p = m_roadGeometry.GetPoint(i);
            GeomLocationData at;
            // The alignment is local to the reference point, so the point is shifted for the
            // lookup, while the height sampled is the unshifted one. Points that find no place on
            // the alignment are left out.
            if (m_constraints.getGeomDataNearPoint(p - m_reference, at, true, 0.0001)) {
                m_profileSamples.emplace_back(at.station, p.z);
                samples.emplace_back(at.station, p.z);
            }
        }
    }
    // A flat road (or one none of whose points lie on the alignment)
    // follows the ground.
    const auto terrain = samples.empty() ? DesignGeometryGround::TerrainOfActiveView(m_db) : nullptr;
    if (terrain) {
        samples = TransportationModelUtilities::getEGProfilePoints(solved, *terrain, rtcGroundInterval);
        if (m_keepSamples)
            for (const auto& s : samples)
                m_profileSamples.emplace_back(s.first, s.second);
    }
    const auto profile = TransportationModelUtilities::CreateBestFitProfileFromEG(samples, 10, false);
    // Without one the road lies on the ground.
    if (!profile || profile->getPVICount() < 2)
        return;
    m_constraints.vertical() = *profile;

    DesignGeom::VProfile& vertical = m_constraints.vertical();
    const double length = m_constraints.horizontal().length();
    if ((m_elevationOffset == 0.0 && m_elevationOffsetFrom == 0.0 && m_elevationOffsetTo == 0.0) || !(length > 0.0))
        return;
    m_offsetsInProfile = true;
    for (size_t i = 0; i < vertical.getPVICount(); ++i) {
        const DesignGeom::PVI pvi = vertical.pvi(i);
        // The offset runs linearly from the start value to the end value, plus the overall one.
        // With from 2, to 4, overall 1 and a length of 100, a PVI at station 50 rises by 2 * 0.5 +
        // 2 + 1 = 4.
        const double d = (m_elevationOffsetTo - m_elevationOffsetFrom) * (pvi.station / length)
                         + m_elevationOffsetFrom + m_elevationOffset;
        if (d != 0.0 && vertical.movePVI(i, pvi.station, pvi.elevation + d) != DesignGeom::StatusCode::Ok)
            KVON_LOG(Log::Warning, L"PVI " << i << L" of road " << m_source.featureID << L" kept its elevation");
    }
}

// Completes the geometry before the one insert: alignment, reference point, profile, stored form,
// outline. It leaves m_definitionGuid and m_outline for updateRoad and m_definitionID for the
// caller of convert().
bool OrivRoadToComponentRoadConverter::writeDefinition()
{
    m_definitionGuid = StringUtils::CreateGuid();
    ConstrainedDefinition definition(m_db);
    if (!m_name.empty())
        definition.set(CityObject::_Name(), m_name);
    if (!m_description.empty())
        definition.set(L"Description", m_description);
    definition.setGuid(m_definitionGuid);
    definition.set(ConstrainedDefinition::_AssetType(), m_db->GetDBClassName(m_source.classID));
    definition.set(ConstrainedDefinition::_DefaultAssetGuid(), m_sourceGuid);
    definition.set(ConstrainedDefinition::_DesignStandards(), m_designStandards);

    // Written with the row: reads see no write of the open savepoint, so
    // nothing written here can be read back before it is released.
    m_solved = std::make_shared<DesignGeometryDef>();
    *m_solved->getConstraintManager() = m_constraints;
    m_solved->setReferencePoint(m_reference, m_db);
    // The profile runs along the solved alignment (its frame is local to
    // the reference point).
    buildProfile(*m_solved);
    *m_solved->getConstraintManager() = m_constraints;
    // The constraints were copied a second time just above because buildProfile changes
    // m_constraints, not the geometry passed to it. Without that copy the stored form and the
    // outline would lack the new profile.
    Dom stored = m_solved->toDom();
    stored["Guid"] = QString::fromStdWString(m_definitionGuid).toStdString();
    // Parsed as a trial before the insert, so a form that does not read back never reaches the
    // model.
    if (m_constraints.horizontal().vertexCount() < 2 || !DesignGeometryDef::fromDom(stored))
        return fail(L"the design geometry does not read back");
    m_outline = m_solved->tessellateModel(DesignGeometryFeaturizerBase::TessellationTolerance);
    BBox2d extent;
    for (const Vec3d& p : m_outline)
        extent.extend(Vec2d(p.x, p.y));
    definition.set(DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
    definition.setExtent(extent);
    const int64_t row = definition.insert();
    if (row <= 0)
        return fail(L"the definition was not written");
    m_definitionID = ClassFeatureID(ConstrainedDefinition::DbClassID(m_db), row);
    return true;
}

// Rewrites the road in its own row: the definition becomes its parent, the assembly style its
// manual style and the tessellated alignment its line. It must follow writeDefinition, whose guid
// and outline it uses.
bool OrivRoadToComponentRoadConverter::updateRoad()
{
    Road road(m_db, m_source.classID);
    const fdo::TableDef* def = road.getTableDef();
    // A road that cannot point to its definition would be lost beside it.
    if (!def || def->IndexOf(CityObject::_ParentGuid()) < 0 || def->IndexOf(CityObject::_ParentTable()) < 0)
        return fail(L"the road's class cannot belong to a design road");
    if (!road.queryID(m_source.featureID))
        return fail(L"the road is not found");
    road.clearPending();
    // The offsets are in the profile now.
    for (const wchar_t* column : rtcOffsetColumns)
        if (m_offsetsInProfile && rtcHasColumn(road, column))
            road.set(column, fdo::Value(0.0));
    road.set(CityObject::_DataSourceID(), fdo::Value::Null());
    road.set(CityObject::_ExternalID(), fdo::Value::Null());
    road.setParentGuid(m_definitionGuid);
    road.set(CityObject::_ParentTable(), ConstrainedDefinition::DbTableName());
    road.set(CityFeature::_ManualStyle(), m_assemblyStyle);
    applyDesignStandards(road);
    applyGrading(road);

    const std::vector<Vec3d>& outline = m_outline;
    // Fewer than two points make no line; the road is then written with empty geometry.
    if (outline.size() >= 2) {
        GeometryBuffer buffer(static_cast<int>(outline.size()), GeometryBuffer::Dim_XYZ, false);
        buffer.SetGeometryType(GeometryBuffer::GT_LineString);
        for (size_t i = 0; i < outline.size(); ++i)
            buffer.AddPoint(i == 0, outline[i]);
        road.setGeometryBuffer(buffer);
    } else {
        road.setGeometry(QByteArray());
    }
    const bool written = road.update();
    road.endQuery();
    return written || fail(L"the road was not written");
}

// Fills in the speed and function where the road's class has those columns. If the standards
// cannot be loaded the road keeps its values, and the conversion goes on.
void OrivRoadToComponentRoadConverter::applyDesignStandards(CityObject& road) const
{
    // Comparing the square makes 0.1 count as missing and 0.2 as given; any negative speed is
    // missing too.
    const bool missingSpeed = m_designSpeed * m_designSpeed <= 0.010000000000000002 || m_designSpeed < 0.0;
    // The mean of both directions in whole lanes, so 3 and 2 give 2. If either direction has no
    // lanes or an unknown count (-1), 1 is used.
    const int lanes = m_lanesBackward >= 1 && m_lanesForward >= 1 ? (m_lanesBackward + m_lanesForward) / 2 : 1;
    bool ok = false;
    const auto standards = RoadDesignStandards::CreateRoadDesignStandards(m_designStandards, m_dataPath, ok);
    if (!standards || !ok)
        return;
    std::wstring function = m_roadFunction;
    const auto& listed = standards->roadFunctions();
    // A function the standards do not list gives way to their default. When they list none at all,
    // the road's own is kept.
    if (!listed.empty() && std::none_of(listed.begin(), listed.end(), [&](const auto& f) { return f.name == function; }))
        function.clear();
    if (function.empty())
        function = standards->defaultRoadFunction(lanes, 0);
    double speed = m_designSpeed;
    // The function is settled before this because the default speed depends on it. 45 is the last
    // resort when the standards give no positive speed.
    if (missingSpeed) {
        speed = standards->defaultDesignSpeed(function, m_lanesForward, m_lanesBackward, 1.0);
        if (!(speed > 0.0))
            speed = 45.0;
    }
    if (rtcHasColumn(road, Road::_MaxSpeed()))
        road.set(Road::_MaxSpeed(), fdo::Value(speed));
    if (rtcHasColumn(road, Road::_Function()))
        road.set(Road::_Function(), fdo::Value(function));
}

void OrivRoadToComponentRoadConverter::applyGrading(CityObject& road)
{
    // Street styles carry no grading widths: the default limit stands.
    const GradingData grading = GradingData::defaultGradingData();
    if (grading.isValid() && rtcHasColumn(road, Road::_GradingData()))
        road.set(Road::_GradingData(), fdo::Value(QString::fromStdString(grading.ToJson()).toStdWString()));
}

bool OrivRoadToComponentRoadConverter::removeSourceMarkup()
{
    // Set only for a road whose parent was a markup; for others there is nothing to remove, which
    // counts as success.
    if (m_sourceMarkupGuid.empty())
        return true;
    Markup markup(m_db);
    return (markup.isValid() && markup.remove(DatabaseTable::CreateFilterByGuid(m_sourceMarkupGuid)))
           || fail(L"the markup was not removed");
}

// Reading, style and the cancellable fit come before the savepoint, so a failure there has no row
// writes to take back. True is returned only once the savepoint is released, with m_definitionID
// naming the new row; after false that ID is empty.
bool OrivRoadToComponentRoadConverter::convert()
{
    m_lastError.clear();
    m_definitionID = ClassFeatureID();
    m_canceled = false;
    if (!preconditions() || !readDataFromOrivRoad() || !buildAssemblyStyle() || !convertHorizontal())
        return false;

    // Made outside the savepoint: a class taken back would stay known.
    if (DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(m_db) == -1)
        return fail(L"the model keeps no design geometry");
    RtcSavepoint savepoint(m_db);
    if (!savepoint.isOpen())
        return fail(L"the model cannot be written");
    // Stops at the first failure. The road needs the definition's guid, and release() may keep the
    // writes only when all three steps have succeeded.
    if (writeDefinition() && updateRoad() && removeSourceMarkup() && savepoint.release()) {
        // A road model read before the conversion knows no such row.
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(ModelCore::CacheManager::GenerateContext(m_db),
                                                                   m_definitionID);
        return true;
    }
    // Also reached when release() itself failed; rollback() does not look at m_open, so its
    // statements run in that case too.
    savepoint.rollback();
    m_definitionID = ClassFeatureID();
    return false;
}

} // namespace kvon
