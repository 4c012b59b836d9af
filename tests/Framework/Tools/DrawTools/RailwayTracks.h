#pragma once

// Railway tracks in a real model: a class of type 206 with the unit columns,
// and tracks drawn as 2-D lines.

#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <string>
#include <vector>

namespace railtest {

inline kvon::ClassID addTrackClass(kvon::Database& db, QString* error)
{
    using Units = kvon::TransportationUnitSupport;
    return db.AddClass(L"Track", kvon::ClassType_Railway,
                       {{Units::_TransportationUnitName(), fdo::DataType_String},
                        {Units::_TransportationUnitIndex(), fdo::DataType_Int32}},
                       error);
}

// A line through the points; `unit` empty: in no unit.
inline kvon::ClassFeatureID addLine(kvon::Database& db, kvon::ClassID classID, const std::vector<kvon::Vec2d>& points,
                                    const std::wstring& unit = {}, int index = 0)
{
    kvon::GeometryBuffer line;
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    for (size_t i = 0; i < points.size(); ++i)
        line.AddPoint(i == 0, points[i].x, points[i].y, 0.0);
    kvon::DatabaseTable table(&db, classID);
    table.setGeometryBuffer(line);
    if (!unit.empty()) {
        table.set(kvon::TransportationUnitSupport::_TransportationUnitName(), unit);
        table.set(kvon::TransportationUnitSupport::_TransportationUnitIndex(), index);
    }
    return kvon::ClassFeatureID(classID, table.insert());
}

// The unit name and index of a feature; name empty and index -99 when null.
struct UnitFields {
    std::wstring name;
    int index = -99;
    bool operator==(const UnitFields& other) const { return name == other.name && index == other.index; }
};

inline UnitFields unitFields(const kvon::Database& db, const kvon::ClassFeatureID& id)
{
    using Units = kvon::TransportationUnitSupport;
    kvon::DatabaseTable table(&db, id.classID);
    UnitFields fields;
    if (!table.queryID(id.featureID))
        return fields;
    if (!table.isNull(Units::_TransportationUnitName()))
        fields.name = table.get(Units::_TransportationUnitName()).AsString();
    if (!table.isNull(Units::_TransportationUnitIndex()))
        fields.index = static_cast<int>(table.get(Units::_TransportationUnitIndex()).AsInt64());
    return fields;
}

} // namespace railtest
