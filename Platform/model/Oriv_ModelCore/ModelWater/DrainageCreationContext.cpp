/*
 * Makes the feature object for a drainage element that is not in the database yet.
 * createDrainageFeature finds a class to write to, builds an unsaved row for it, puts name and
 * owner on that row, and wraps both in the feature type matching the context. Nothing is inserted
 * here: the feature holds the row until its first commit, which fills in the remaining values.
 */
#include "DrainageCreationContext.h"

#include <Oriv_ModelCore/ModelWater/DrainageConnectorFeature.h>
#include <Oriv_ModelCore/ModelWater/DrainageEndStructureFeature.h>
#include <Oriv_ModelCore/ModelWater/DrainagePipelineFeature.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Data/DrainageEndStructure.h>
#include <Oriv_Data/PipeConnector.h>
#include <Oriv_Data/Pipeline.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <vector>

namespace kvon::ModelCore::ModelWater {

// The three row makers check neither argument; createDrainageFeature rejects a null database and a
// negative class before calling them, and tests the row with isValid afterwards.
std::shared_ptr<Pipeline> createPipeline(Database* db, ClassID classId)
{
    return std::make_shared<Pipeline>(db, classId);
}

std::shared_ptr<PipeConnector> createPipeConnector(Database* db, ClassID classId)
{
    return std::make_shared<PipeConnector>(db, classId);
}

std::shared_ptr<DrainageEndStructure> createDrainageEndStructure(Database* db, ClassID classId)
{
    return std::make_shared<DrainageEndStructure>(db, classId);
}

namespace {

// The class of `type` a new feature is written to: the first that keeps a
// feature's name and owner, so a road finds its network again to replace or
// delete it (a model may also hold a plain class of the same type, such as
// imported or generated points without those columns).
ClassID drainageClass(const Database* db, ClassType type)
{
    // With classes 4 and 9, where 4 lacks the owner column and 9 has both, the result is 9. If
    // neither has both, the result is 4, the first.
    const std::vector<ClassID> classes = db->GetClassIDs(type);
    for (const ClassID cls : classes) {
        const DatabaseTable table(db, cls);
        const auto* def = table.getTableDef();
        if (def && def->IndexOf(CityObject::_ParentGuid()) >= 0 && def->IndexOf(CityObject::_Name()) >= 0)
            return cls;
    }
    // The -1 for a model without such a class is what the caller's negative test catches.
    return classes.empty() ? ClassID(-1) : classes.front();
}

} // namespace

std::shared_ptr<IFeature> createDrainageFeature(Database* db, int64_t ctx, const ICreationContext* context)
{
    // The cast yields null for a null context as well as for one of another kind, so a single test
    // covers both.
    const auto* drainage = dynamic_cast<const DrainageCreationContext*>(context);
    if (!db || !drainage || db->IsReadOnly())
        return nullptr;
    const ClassID classId = drainageClass(db, StructureClassType(drainage->featureType()));
    if (classId < 0)
        return nullptr;
    std::shared_ptr<DatabaseTable> row;
    switch (drainage->featureType()) {
    case FeatureType_DrainagePipeline: row = createPipeline(db, classId); break;
    case FeatureType_DrainageConnector: row = createPipeConnector(db, classId); break;
    case FeatureType_DrainageEndStructure: row = createDrainageEndStructure(db, classId); break;
    default: return nullptr;
    }
    if (!row->isValid())
        return nullptr;
    // The fallback class may lack the name or owner columns, hence the conditional setters.
    DrainageRowValues::setIfPresent(*row, CityObject::_Name(), DrainageRowValues::textOrNull(drainage->name));
    // Table and GUID are set together or not at all; the GUID alone decides whether there is an
    // owner.
    if (!drainage->parentGuid.empty()) {
        DrainageRowValues::setIfPresent(*row, CityObject::_ParentTable(), drainage->parentTable);
        DrainageRowValues::setIfPresent(*row, CityObject::_ParentGuid(), drainage->parentGuid);
    }
    // The feature ID stays -1 until the row is inserted, while the GUID is fixed now and goes into
    // the row at that insert.
    const ClassFeatureID id(classId, -1);
    const std::wstring guid = StringUtils::CreateGuid();
    switch (drainage->featureType()) {
    case FeatureType_DrainagePipeline:
        return std::make_shared<DrainagePipelineFeature>(id, ClassType_Pipeline, guid, BBox2d(), ctx,
                                                         DrainagePipelineFeature::Values(), row);
    case FeatureType_DrainageConnector:
        return std::make_shared<DrainageConnectorFeature>(id, ClassType_PipeConnector, guid, BBox2d(), ctx,
                                                          DrainageConnectorFeature::Values(), row);
    // Only end structures get here, since the first switch has already returned for unknown types.
    default:
        return std::make_shared<DrainageEndStructureFeature>(id, ClassType_DrainageEndStructure, guid, BBox2d(), ctx,
                                                             DrainageEndStructureFeature::Values(), row);
    }
}

} // namespace kvon::ModelCore::ModelWater
