#pragma once

#include <Framework/KvonModelSessionModule.h>

#include <memory>

namespace kvon {

class TerrainUpdateEventHandler;

// Binds the terrain library to the open model while its session is loaded:
// the library's current model and folders, and a terrain update handler
// that hears of the model's regenerations, commits, undo steps, data source
// changes and rollbacks.
class TerrainModelSessionModule : public KvonModelSessionModule {
public:
    TerrainModelSessionModule();
    ~TerrainModelSessionModule() override;

    void onLoad() override;
    void onUnload() override;

    // The handler of the loaded model; null before load and after unload.
    TerrainUpdateEventHandler* handler() const;

private:
    struct Record;
    std::unique_ptr<Record> d;
};

} // namespace kvon
