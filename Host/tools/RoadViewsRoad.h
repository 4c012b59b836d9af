#pragma once

// What the road-views benchmark and the road-views end-to-end flow share to
// store their design road: the road class and a lane either side.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>

#include <QString>

#include <cstdint>

namespace roadviews {

// The class "DesignRoad" with the columns a drawn road fills; its id, or
// below 0 with `error` set.
inline kvon::ClassID AddDesignRoadClass(kvon::Database& db, QString* error)
{
    return db.AddClass(L"DesignRoad", kvon::ClassType_Road,
                       {{kvon::CityObject::_Name(), fdo::DataType_String},
                        {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                        {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                        {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                        {kvon::Road::_Function(), fdo::DataType_String}},
                       error);
}

// Stores a lane either side over [0, `length`] as the components of the
// road whose constrained definition is row `definition`; null when stored,
// else what failed.
inline const char* StoreLaneEitherSide(kvon::Database& db, int64_t definition, double length)
{
    kvon::ConstrainedDefinition read(&db);
    if (definition < 0 || !read.queryID(definition))
        return "the road has no definition";
    kvon::Dom stored = kvon::Dom::FromJson(read.get(kvon::DesignGeometryFeaturizerBase::_DesignGeometry()).AsUtf8());
    read.endQuery();
    kvon::Dom lanes = kvon::Dom::Array();
    for (const char* side : {"left", "right"}) {
        kvon::Dom lane = kvon::Dom::Object();
        lane["definition"] = "ComponentDefinition/Lane";
        lane["side"] = side;
        lanes.append(lane);
    }
    kvon::ComponentModel::ComponentRoadModel components;
    components.initialize(lanes, 0.0, length);
    stored["ComponentModel"] = components.toDom();
    kvon::ConstrainedDefinition write(&db);
    if (!write.queryID(definition))
        return "the road's definition is gone";
    write.set(kvon::DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
    if (!write.update())
        return "the road's components were not stored";
    return nullptr;
}

} // namespace roadviews
