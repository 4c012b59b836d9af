#include "PointCloudShadingModel.h"

#include <mutex>

namespace kvon {

namespace {
std::mutex s_pointCloudParamsMutex;
PointCloudShadingModel::Parameters s_pointCloudParams;
} // namespace

PointCloudShadingModel::PointCloudShadingModel(QObject* parent) : TerrainShadingModel(parent) {}

PointCloudShadingModel::~PointCloudShadingModel() = default;

ThemingType PointCloudShadingModel::themingType() const
{
    return ThemingType_PointCloud;
}

std::wstring PointCloudShadingModel::getThemingFile() const
{
    return L"PointCloudShading.json";
}

std::wstring PointCloudShadingModel::getThemingSubDirName() const
{
    return L"PointCloud";
}

void PointCloudShadingModel::setLODReduction(int reduction)
{
    std::lock_guard<std::mutex> lock(s_pointCloudParamsMutex);
    s_pointCloudParams.lodReduction = reduction;
}

void PointCloudShadingModel::setPointSize(int size)
{
    std::lock_guard<std::mutex> lock(s_pointCloudParamsMutex);
    s_pointCloudParams.pointSize = size;
}

PointCloudShadingModel::Parameters PointCloudShadingModel::GetParameters()
{
    std::lock_guard<std::mutex> lock(s_pointCloudParamsMutex);
    return s_pointCloudParams;
}

} // namespace kvon
