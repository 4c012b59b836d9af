#pragma once

// The terrain library's entry point. The library works on one model at a
// time: whoever prepares a model (the document while it binds one) points it
// at that model's database and folders, and points it away again afterwards.
//
// The current model is process-wide and guarded by a mutex; readers get a
// consistent snapshot of database and folders.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <optional>
#include <string>

namespace kvon {

class Database;

// The kinds of terrain operation; 0 stands for any kind in a filter.
enum TerrainOperationType : int { TerrainOperationType_Any = 0 };

class TerrainAPI {
public:
    struct CurrentModel {
        Database* db = nullptr;
        std::wstring modelDataFolder;
        std::wstring resourceDataFolder;
        std::wstring resourceCacheFolder;
    };

    // A null database (with empty folders) means no current model.
    static void setCurrentDbAndFolders(Database* db, const std::wstring& modelDataFolder,
                                       const std::wstring& resourceDataFolder,
                                       const std::wstring& resourceCacheFolder);
    static CurrentModel getCurrentModel();
    static Database* getCurrentDb();

    // Which terrain operations a query or removal speaks for: those filed
    // under `owner`; with mode 1 only the one named `name`. An empty box and
    // type 0 do not narrow the choice.
    struct OperationFilter {
        OperationFilter() = default;
        OperationFilter(const ObjectInfo& owner, int mode, const std::wstring& name, const BBox2d& box,
                        TerrainOperationType type)
            : owner(owner), mode(mode), name(name), box(box), type(type)
        {
        }
        ObjectInfo owner;
        int mode = 0;
        std::wstring name;
        BBox2d box;
        TerrainOperationType type = TerrainOperationType_Any;
    };

    TerrainAPI() = default;

    // There is no terrain engine in this build (see README), so neither
    // answer can be given: the extent is not available (empty optional) and
    // removing answers false. Callers say in the log what was not done.
    std::optional<BBox2d> getTerrainOperationExtents(const OperationFilter& filter) const;
    // True when the matching operations were removed.
    bool removeOperations(const OperationFilter& filter);
};

} // namespace kvon
