#include "TerrainModelSessionModule.h"

namespace kvon {

TerrainModelSessionModule::TerrainModelSessionModule() = default;
TerrainModelSessionModule::~TerrainModelSessionModule() = default;

// Handing the model to the terrain library joins with the model; until then
// a load has nothing to do.
void TerrainModelSessionModule::onLoad() {}

void TerrainModelSessionModule::onUnload() {}

} // namespace kvon
