#include "TerrainShadingModel.h"

namespace kvon {

TerrainShadingModel::TerrainShadingModel(QObject* parent) : AThemingModel(parent) {}

TerrainShadingModel::~TerrainShadingModel() = default;

ThemingType TerrainShadingModel::themingType() const
{
    return ThemingType_Terrain;
}

std::wstring TerrainShadingModel::getThemingFile() const
{
    return L"TerrainShading.json";
}

std::wstring TerrainShadingModel::getThemingSubDirName() const
{
    return L"Terrain";
}

} // namespace kvon
