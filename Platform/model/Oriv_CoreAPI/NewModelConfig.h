#pragma once

// What a new model is made of: filled from the new-model dialog, handed to
// CoreModelManager::newCityModel.

#include <Oriv_Platform/Math/BBox.h>

#include <map>
#include <string>

namespace kvon {
namespace api {

struct NewModelConfig {
    std::wstring schemaTemplate;        // the chosen schema template file; not read: every model gets the built-in schema
    std::wstring name;
    std::wstring description;
    std::wstring userCS;                // well-known text; empty: the database CS
    std::wstring databaseCS;            // well-known text or code of the model's CS
    std::map<int, std::wstring> designStandards;   // kind -> standards file (0: the road standards)
    bool rightSideDriving = true;
    BBox2d extent;                      // empty: none given
    std::wstring defaultRainfallID;
};

} // namespace api
} // namespace kvon
