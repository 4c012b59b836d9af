#include "TerrainShading.h"

#include "ThemeClassBreaks.h"

#include <algorithm>

namespace kvon::api {

TerrainShading::TerrainShading(const Database* db) : ATheme(db) {}

TerrainShading::~TerrainShading() = default;

void TerrainShading::configure(const ThemingConfig& config)
{
    ThemingConfig c = config;
    c.themingType = ThemingType_Terrain;
    ATheme::configure(c);
}

std::wstring TerrainShading::validateCurrentConfig() const
{
    ThemingConfig c;
    getConfig(c);
    if (c.numBuckets == 0 || c.numBuckets > 256)
        return L"The number of classes must lie between 1 and 256.";
    if (!(c.minValue < c.maxValue))
        return L"The lowest value must be below the highest.";
    if (c.analysisType == Analysis_Slope && (c.minValue < 0.0 || c.maxValue > 90.0))
        return L"Slopes lie between 0 and 90 degrees.";
    if (c.analysisType == Analysis_Aspect && (c.minValue < 0.0 || c.maxValue > 360.0))
        return L"Aspects lie between 0 and 360 degrees.";
    return std::wstring();
}

uint32_t TerrainShading::getAnalysisType() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.analysisType;
}

UnitType TerrainShading::unitType() const
{
    return getAnalysisType() == Analysis_Elevation ? UT_Length : UT_Angle;
}

bool TerrainShading::isValid() const
{
    return validateCurrentConfig().empty();
}

bool TerrainShading::refresh()
{
    ThemingConfig c;
    getConfig(c);
    if (!validateCurrentConfig().empty()) {
        setBuckets({}, 0.0, 0.0);
        return false;
    }
    const std::vector<ThemeClassBreaks::Range> ranges =
        ThemeClassBreaks::EqualInterval(c.minValue, c.maxValue, c.numBuckets);
    const std::vector<Color> colors = BucketColors(c, ranges.size());
    std::vector<Bucket> buckets;
    for (size_t i = 0; i < ranges.size(); ++i)
        buckets.push_back({fdo::Value(ranges[i].first), fdo::Value(ranges[i].second), colors[i]});
    setBuckets(std::move(buckets), c.minValue, c.maxValue);
    return true;
}

std::vector<Color> TerrainShading::colorTable(int size) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Color> out;
    if (m_buckets.empty() || size <= 0 || !(m_min < m_max))
        return out;
    std::vector<ThemeClassBreaks::Range> ranges;
    for (const Bucket& b : m_buckets)
        ranges.emplace_back(b.lower.AsReal(), b.upper.AsReal());
    out.reserve(size_t(size));
    for (int i = 0; i < size; ++i) {
        const double v = m_min + (double(i) + 0.5) * (m_max - m_min) / double(size);
        const int bucket = ThemeClassBreaks::BucketOf(ranges, v);
        Color c = m_buckets[size_t(bucket < 0 ? 0 : bucket)].color;
        c.a = uint8_t(c.a * (100u - std::min<unsigned>(m_config.transparency, 100u)) / 100u);
        out.push_back(c);
    }
    return out;
}

} // namespace kvon::api
