#pragma once

// The terrain library's entry point. The library works on one model at a
// time: whoever prepares a model (the document while it binds one) points it
// at that model's database and folders, and points it away again afterwards.
//
// The current model is process-wide and guarded by a mutex; readers get a
// consistent snapshot of database and folders.

#include <string>

namespace kvon {

class Database;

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

    TerrainAPI() = delete;
};

} // namespace kvon
