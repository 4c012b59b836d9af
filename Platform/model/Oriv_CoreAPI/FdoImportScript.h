#pragma once

// A hand-edited import script run once per source feature. The script is
// data from the model file, so it runs in its own Qt Script engine that
// holds nothing but the feature and the mapping functions: SOURCE (the
// source feature's attributes, geometry left out), FeatId,
// randomFacadeColor(), randomRoofColor() and randomFacadeStyle(), and an empty object named
// after the target class whose members the script sets
// (`Road.Name = SOURCE.NAME;`). No print, no files, no processes. A run
// that takes longer than TimeLimitMs is stopped.
//
// One thread at a time: the engine belongs to the thread that compiles.

#include <Oriv_FeatureStore/Value.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fdo {
class Row;
class TableDef;
} // namespace fdo

namespace kvon {
namespace api {

class FdoImportScript {
public:
    static constexpr int TimeLimitMs = 2000;

    FdoImportScript();
    ~FdoImportScript();
    FdoImportScript(const FdoImportScript&) = delete;
    FdoImportScript& operator=(const FdoImportScript&) = delete;

    // `idColumn`: the source column of the feature id (-1: FeatId is null).
    // False, with `error`, for a script that does not parse.
    bool compile(const std::wstring& script, const std::wstring& targetClassName, const fdo::TableDef& source,
                 int idColumn, std::wstring* error);

    // The members the script set on the target object, in the order set.
    // False, with `error`, for an uncaught error, a stopped run or a
    // member that is no plain value.
    bool run(const fdo::Row& row, std::vector<std::pair<std::wstring, fdo::Value>>& values, std::wstring* error);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace api
} // namespace kvon
