#include "TerrainUpdateEventHandler.h"

#include "CoreModel.h"

#include <Oriv_Tessaly/TerrainAPI.h>

namespace kvon {

TerrainUpdateEventHandler::TerrainUpdateEventHandler(api::CoreModel& model) : m_model(model) {}

TerrainUpdateEventHandler::~TerrainUpdateEventHandler() = default;

void TerrainUpdateEventHandler::changed()
{
    ++m_changes;
    TerrainAPI::terrainChanged(m_model.Db());
}

void TerrainUpdateEventHandler::onCityRefresh(const std::map<short, std::vector<BBox2d>>* areas)
{
    // A regeneration of no area changed nothing.
    if (!areas || !areas->empty())
        changed();
}

void TerrainUpdateEventHandler::onChangeCommitted()
{
    changed();
}

void TerrainUpdateEventHandler::onUndo()
{
    changed();
}

void TerrainUpdateEventHandler::onDataSourceChanged()
{
    changed();
}

void TerrainUpdateEventHandler::onFeatureRolledback(const DiffStat&)
{
    changed();
}

} // namespace kvon
