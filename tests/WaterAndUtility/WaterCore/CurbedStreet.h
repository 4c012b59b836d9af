#pragma once

// A symmetric street of a 4 m roadway, a 0.5 m curb and a 0.5 m sidewalk a
// side, and model-core services that give the tests' street styles.

#include "TestModelCoreServices.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QString>

#include <string>
#include <vector>

namespace water_test {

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
