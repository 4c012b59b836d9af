#include "ConstraintUtils.h"

#include "TransportationModelUtilities.h"

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>

namespace kvon {

ClassFeatureID ConstraintUtils::getConstrainedDefIDFromRoadID(const Database* db, const ClassFeatureID& road)
{
    ObjectInfo definition;
    if (!db || !TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, ObjectInfo(road), definition))
        return ClassFeatureID();
    return definition.classFeatureID();
}

bool ConstraintUtils::getWorkingCSForConstraints(const Database* db, const ClassFeatureID& id,
                                                 std::shared_ptr<LocalCSTransforms>& cs)
{
    if (!db || !id.isValid())
        return false;
    const ClassFeatureID definition = db->GetClassType(id.classID) == ConstrainedDefinition::ClassTypeNumber
                                          ? id
                                          : getConstrainedDefIDFromRoadID(db, id);
    if (!definition.isValid())
        return false;
    const std::shared_ptr<DesignGeometryDef> geometry =
        DesignGeometryFeaturizerBase::LoadDefinition(db, definition.featureID);
    if (!geometry)
        return false;
    // The scene is drawn in the model's own coordinates: the frame keeps
    // the world's axes and only moves the origin.
    auto frame = std::make_shared<LocalCSTransforms>(db->GetCoordinateSystem(), false);
    frame->initialize(geometry->getReferencePoint());
    cs = std::move(frame);
    return true;
}

bool ConstraintUtils::getWorkingCSForConstraints(const Database* db, const std::wstring& definitionGuid,
                                                 std::shared_ptr<LocalCSTransforms>& cs)
{
    ConstrainedDefinition definitions(db);
    if (!db || definitionGuid.empty() || !definitions.isValid())
        return false;
    const std::vector<int64_t> rows = definitions.queryIDs(DatabaseTable::CreateFilterByGuid(definitionGuid));
    return rows.size() == 1 && getWorkingCSForConstraints(db, ClassFeatureID(definitions.getClassID(), rows.front()), cs);
}

} // namespace kvon
