#pragma once

// A symmetric street of a 4 m roadway, a 0.5 m curb and a 0.5 m sidewalk a
// side, model-core services that give the tests' street styles, and the
// sloping ground the tests lay under it.

#include "TestModelCoreServices.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <cmath>
#include <string>
#include <vector>

namespace water_test {

// Ground falling 0.1 per metre away from the street's line (y 5500200),
// 10.5 there.
inline double groundBesideStreet(double y)
{
    return 10.5 - 0.1 * std::abs(y - 5500200.0);
}

// That ground as a terrain class of nodes every `step` over x0..x1, y0..y1;
// false (and `error` set) when it cannot be written.
inline bool addGroundBesideStreet(kvon::Database& db, double x0, double x1, double y0, double y1, double step,
                                  QString& error)
{
    const kvon::ClassID grid =
        db.AddClass(L"Grid", kvon::ClassType_TerrainSurface, {{L"Elevation", fdo::DataType_Double}}, &error);
    if (grid < 0)
        return false;
    for (double x = x0; x <= x1; x += step)
        for (double y = y0; y <= y1; y += step) {
            kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
            g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
            g.MoveTo(x, y, groundBesideStreet(y));
            kvon::CityObject node(&db, grid);
            node.setGeometryBuffer(g);
            node.set(L"Elevation", fdo::Value(groundBesideStreet(y)));
            if (node.insert() <= 0) {
                error = QStringLiteral("a ground node could not be written");
                return false;
            }
        }
    return true;
}

inline kvon::StreetStyle curbedStreet()
{
    kvon::StreetStyle style;
    style.materialGroup = L"MaterialGroup/Roads";
    style.isSymmetric = true;
    for (const wchar_t* kind : {L"Roadway", L"Curb", L"Sidewalk"}) {
        kvon::StreetStyle::Track track;
        track.classification = kind;
        track.width = kind == std::wstring(L"Roadway") ? 4.0 : 0.5;
        style.buckets[0].tracks.push_back(track);
    }
    return style;
}

// The model's pipe-connector and pipeline classes as the network writes
// them; false (and `error` set) when either cannot be added.
inline bool addNetworkClasses(kvon::Database& db, kvon::ClassID& connectors, kvon::ClassID& pipelines,
                              QString& error)
{
    std::vector<fdo::ColumnDef> connectorColumns = {{kvon::CityObject::_Name(), fdo::DataType_String},
                                                    {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                                    {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                                                    {kvon::CityObject::_ParentGuid(), fdo::DataType_String}};
    std::vector<fdo::ColumnDef> pipeColumns = connectorColumns;
    pipeColumns.push_back({L"Diameter", fdo::DataType_Double});
    for (const auto& column : kvon::DrainageConnectorColumns::List())
        connectorColumns.push_back(column);
    connectors = db.AddClass(L"PipeConnector", kvon::ClassType_PipeConnector, connectorColumns, &error);
    pipelines = db.AddClass(L"Pipeline", kvon::ClassType_Pipeline, pipeColumns, &error);
    return connectors >= 0 && pipelines >= 0;
}

class StreetServices : public ModelCoreServices {
public:
    kvon::StyleManager* styles = nullptr;
    kvon::StyleManager* stylePreviewManager() const override { return styles; }
    kvon::api::CoreModel* active = nullptr;
    kvon::api::CoreModel* activeModel() const override { return active; }
};

} // namespace water_test
