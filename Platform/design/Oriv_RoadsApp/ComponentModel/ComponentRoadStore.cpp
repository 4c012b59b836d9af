#include "ComponentRoadStore.h"

#include "ComponentRoadModel.h"

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

namespace kvon::ComponentModel {

namespace {

const char* const crsSublayersMember = "Sublayers";

bool crsRefuse(std::wstring* why, const wchar_t* text)
{
    if (why)
        *why = text;
    KVON_LOG(Log::Warning, L"Component road: " << text);
    return false;
}

} // namespace

bool ComponentRoadStore::load(const Database* db, int64_t definitionRow, const Dom& defaultAssembly,
                              ComponentRoadModel& model, std::wstring* why)
{
    Dom geometry;
    if (!DesignGeometryFeaturizerBase::ReadStoredGeometry(db, definitionRow, geometry))
        return crsRefuse(why, L"The road has no design geometry.");
    if (geometry.has(ComponentRoadModel::STORED_MEMBER))
        return model.fromDom(geometry[ComponentRoadModel::STORED_MEMBER], why);
    const auto def = DesignGeometryDef::fromDom(geometry);
    if (!def)
        return crsRefuse(why, L"The road's design geometry does not read.");
    const auto& alignment = def->getConstraintManager()->horizontal();
    return model.initialize(defaultAssembly, alignment.startStation(), alignment.endStation(), why);
}

bool ComponentRoadStore::loadKept(const Database* db, int64_t definitionRow, ComponentRoadModel& model)
{
    Dom geometry;
    return DesignGeometryFeaturizerBase::ReadStoredGeometry(db, definitionRow, geometry)
           && geometry.has(ComponentRoadModel::STORED_MEMBER)
           && model.fromDom(geometry[ComponentRoadModel::STORED_MEMBER]);
}

namespace {

bool crsWrite(Database* db, int64_t definitionRow, const Dom& geometry, std::wstring* why,
              const wchar_t* notWritten = L"The road's components were not written.")
{
    ConstrainedDefinition definition(db);
    if (!definition.queryID(definitionRow))
        return crsRefuse(why, L"The road's definition is gone.");
    definition.set(DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(geometry.ToJson()));
    const bool written = definition.update();
    definition.endQuery();
    return written || crsRefuse(why, notWritten);
}

// The junctions of the road laid out again on what it now stores: its
// arms are as wide as its section. What they touched joins `redraw`.
void crsJunctions(Database* db, int64_t definitionRow, ComponentRoadStore::Areas* redraw)
{
    const ClassID cls = ConstrainedDefinition::DbClassID(db);
    const std::shared_ptr<ITopologyUpdater> topology = cls >= 0 ? ITopologyUpdater::Create(db, BBox2d()) : nullptr;
    if (!topology)
        return;
    topology->addFeature(ClassFeatureID(cls, definitionRow));
    const std::set<ClassFeatureID> touched = topology->update();
    // A cut road is drawn by the tile holding its middle: its whole extent.
    if (redraw)
        JunctionCutBacks::AddRoadRegions(db, std::vector<ClassFeatureID>(touched.begin(), touched.end()), *redraw);
}

} // namespace

bool ComponentRoadStore::save(Database* db, int64_t definitionRow, const ComponentRoadModel& model, std::wstring* why,
                              Areas* redraw)
{
    Dom geometry;
    if (!DesignGeometryFeaturizerBase::ReadStoredGeometry(db, definitionRow, geometry))
        return crsRefuse(why, L"The road has no design geometry.");
    geometry[ComponentRoadModel::STORED_MEMBER] = model.toDom();
    if (!crsWrite(db, definitionRow, geometry, why))
        return false;
    // Its side slopes reach out from its section's edges now.
    DesignGeometryFeaturizerBase::RunCommitHook(db, definitionRow);
    crsJunctions(db, definitionRow, redraw);
    return true;
}

bool ComponentRoadStore::remove(Database* db, int64_t definitionRow, std::wstring* why, Areas* redraw)
{
    Dom geometry;
    if (!DesignGeometryFeaturizerBase::ReadStoredGeometry(db, definitionRow, geometry))
        return crsRefuse(why, L"The road has no design geometry.");
    if (!geometry.has(ComponentRoadModel::STORED_MEMBER))
        return true;
    geometry.remove(ComponentRoadModel::STORED_MEMBER);
    if (!crsWrite(db, definitionRow, geometry, why))
        return false;
    DesignGeometryFeaturizerBase::RunCommitHook(db, definitionRow);
    crsJunctions(db, definitionRow, redraw);
    return true;
}

bool ComponentRoadStore::loadSublayers(const Database* db, int64_t definitionRow, Dom& sublayers)
{
    Dom geometry;
    if (!DesignGeometryFeaturizerBase::ReadStoredGeometry(db, definitionRow, geometry)
        || !geometry.has(crsSublayersMember) || !geometry[crsSublayersMember].isObject())
        return false;
    sublayers = geometry[crsSublayersMember];
    return true;
}

bool ComponentRoadStore::saveSublayers(Database* db, int64_t definitionRow, const Dom& sublayers, std::wstring* why)
{
    Dom geometry;
    if (!DesignGeometryFeaturizerBase::ReadStoredGeometry(db, definitionRow, geometry))
        return crsRefuse(why, L"The road has no design geometry.");
    geometry[crsSublayersMember] = sublayers;
    return crsWrite(db, definitionRow, geometry, why, L"The road's sublayers were not written.");
}

bool ComponentRoadStore::putBack(Database* db, int64_t definitionRow, const ComponentRoadModel* previous,
                                 const std::wstring& undoText)
{
    KVON_LOG(Log::Warning, L"The undo step \"" << undoText << L"\" was not recorded");
    return previous ? save(db, definitionRow, *previous) : remove(db, definitionRow);
}

const std::wstring& ComponentRoadStore::notRecordedText()
{
    static const std::wstring text = L"The change could not be recorded.";
    return text;
}

} // namespace kvon::ComponentModel
