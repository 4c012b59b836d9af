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

std::vector<Color> PointCloudShadingModel::GetUserDefinedClassificationColors()
{
    static const std::vector<Color> colors = [] {
        const Color first[15] = {{233, 167, 228}, {153, 153, 153}, {139, 101, 0}, {153, 255, 102}, {0, 255, 0},
                                 {51, 153, 51},   {255, 0, 0},     {255, 122, 0}, {178, 76, 76},   {0, 0, 255},
                                 {64, 224, 208},  {238, 130, 255}, {255, 255, 0}, {200, 20, 100},  {20, 160, 160}};
        const Color cycle[8] = {{60, 60, 60}, {152, 145, 148}, {240, 0, 235}, {150, 20, 160},
                                {0, 30, 255}, {5, 170, 30},    {245, 245, 0}, {255, 110, 5}};
        std::vector<Color> out;
        for (int code = 0; code < 256; ++code)
            out.push_back(code < 15 ? first[code] : cycle[code % 8]);
        return out;
    }();
    return colors;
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
