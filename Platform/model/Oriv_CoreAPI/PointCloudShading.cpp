#include "PointCloudShading.h"

#include "ThemeClassBreaks.h"

namespace kvon::api {

PointCloudShading::PointCloudShading(const Database* db) : TerrainShading(db) {}

PointCloudShading::~PointCloudShading() = default;

void PointCloudShading::configure(const ThemingConfig& config)
{
    ThemingConfig c = config;
    c.themingType = ThemingType_PointCloud;
    ATheme::configure(c);
}

std::wstring PointCloudShading::validateCurrentConfig() const
{
    ThemingConfig c;
    getConfig(c);
    if (c.analysisType == Point_TrueColor || c.analysisType == Point_Normal)
        return std::wstring();
    if (c.analysisType == Point_SingleColor)
        return c.numBuckets == 1 ? std::wstring() : L"A single colour has one class.";
    if (c.analysisType == Point_Classification) {
        if (c.minValue < 0.0 || c.maxValue > 255.0)
            return L"Classification codes lie between 0 and 255.";
        if (c.minValue > c.maxValue)
            return L"The first classification code must not be above the last.";
        return std::wstring();
    }
    if (c.numBuckets == 0 || c.numBuckets > 256)
        return L"The number of classes must lie between 1 and 256.";
    if (!(c.minValue < c.maxValue))
        return L"The lowest value must be below the highest.";
    return std::wstring();
}

UnitType PointCloudShading::unitType() const
{
    return getAnalysisType() == Point_Elevation ? UT_Length : UT_None;
}

bool PointCloudShading::refresh()
{
    ThemingConfig c;
    getConfig(c);
    const bool own = c.analysisType == Point_Classification || c.analysisType == Point_SingleColor
                     || c.analysisType == Point_TrueColor || c.analysisType == Point_Normal;
    if (!own)
        return TerrainShading::refresh();
    if (!validateCurrentConfig().empty()) {
        setBuckets({}, 0.0, 0.0);
        return false;
    }
    if (c.analysisType == Point_TrueColor || c.analysisType == Point_Normal) {
        setBuckets({}, 0.0, 0.0);
        return true;
    }
    if (c.analysisType == Point_SingleColor) {
        setBuckets({{fdo::Value(0.0), fdo::Value(0.0), BucketColors(c, 1).front()}}, 0.0, 0.0);
        return true;
    }
    // One bucket per code from the first to the last.
    const int first = int(c.minValue), last = int(c.maxValue);
    const std::vector<Color> colors = BucketColors(c, size_t(last - first + 1));
    std::vector<Bucket> buckets;
    for (int code = first; code <= last; ++code)
        buckets.push_back({fdo::Value(code), fdo::Value(code), colors[size_t(code - first)]});
    setBuckets(std::move(buckets), first, last);
    return true;
}

const std::vector<std::pair<int, std::wstring>>& PointCloudShading::getLidarPointClassifications()
{
    static const std::vector<std::pair<int, std::wstring>> classes = {
        {0, L"Created, never classified"}, {1, L"Unclassified"}, {2, L"Ground"}, {3, L"Low Vegetation"},
        {4, L"Medium Vegetation"}, {5, L"High Vegetation"}, {6, L"Building"}, {7, L"Low Point (noise)"},
        {8, L"Reserved"}, {9, L"Water"}, {10, L"Rail"}, {11, L"Road Surface"}, {12, L"Reserved"},
        {13, L"Wire - Guard (Shield)"}, {14, L"Wire - Conductor (Phase)"}, {15, L"Transmission Tower"},
        {16, L"Wire-structure Connector (Insulator)"}, {17, L"Bridge Deck"}, {18, L"High Noise"}};
    return classes;
}

} // namespace kvon::api
