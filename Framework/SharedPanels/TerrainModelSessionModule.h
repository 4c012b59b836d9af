#pragma once

#include <Framework/KvonModelSessionModule.h>

namespace kvon {

// Binds the terrain library to the open model while its session is loaded.
class TerrainModelSessionModule : public KvonModelSessionModule {
public:
    TerrainModelSessionModule();
    ~TerrainModelSessionModule() override;

    void onLoad() override;
    void onUnload() override;
};

} // namespace kvon
