#include "ATheme.h"

#include <Oriv_Platform/Math/ColorUtil.h>

namespace kvon::api {

ATheme::ATheme(const Database* db) : m_db(db) {}

ATheme::~ATheme() = default;

std::wstring ATheme::name() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.name;
}

void ATheme::setName(const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.name = name;
}

std::wstring ATheme::id() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.id;
}

uint32_t ATheme::getNumValidBuckets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return uint32_t(m_buckets.size());
}

bool ATheme::getRangeAtIndex(fdo::Value& lower, fdo::Value& upper, uint32_t index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index >= m_buckets.size())
        return false;
    lower = m_buckets[index].lower;
    upper = m_buckets[index].upper;
    return true;
}

Color ATheme::getColorAtIndex(uint32_t index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index < m_buckets.size() ? m_buckets[index].color : Color();
}

void ATheme::setColorAtIndex(const Color& color, uint32_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index >= m_buckets.size())
        return;
    m_buckets[index].color = color;
    // The colours are kept one per bucket from now on, so they survive a refresh.
    m_config.colors.resize(m_buckets.size());
    for (size_t i = 0; i < m_buckets.size(); ++i)
        m_config.colors[i] = m_buckets[i].color;
}

double ATheme::getMinValue() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_min;
}

double ATheme::getMaxValue() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_max;
}

uint16_t ATheme::transparencyInPercent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.transparency;
}

uint32_t ATheme::priority() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.priority;
}

void ATheme::setPriority(uint32_t priority)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.priority = priority;
}

bool ATheme::enabled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.enabled;
}

void ATheme::setEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.enabled = enabled;
}

int64_t ATheme::classId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_classId;
}

uint32_t ATheme::colorTableType() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.progressionType;
}

void ATheme::setColorTableType(uint32_t type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.progressionType = type;
}

bool ATheme::needsRefresh() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_needsRefresh;
}

void ATheme::setNeedsRefresh(bool needs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_needsRefresh = needs;
}

UnitType ATheme::unitType() const
{
    return UT_None;
}

void ATheme::configure(const ThemingConfig& config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config = config;
    m_needsRefresh = true;
}

void ATheme::getConfig(ThemingConfig& config) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    config = m_config;
}

bool ATheme::checkRange(uint32_t& buckets) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    buckets = uint32_t(m_buckets.size());
    return !m_buckets.empty() && m_buckets.size() < m_config.numBuckets;
}

bool ATheme::isValid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.numBuckets > 0;
}

const Database* ATheme::database() const
{
    return m_db;
}

std::vector<Color> ATheme::BucketColors(const ThemingConfig& config, size_t count)
{
    const std::vector<Color>& given = config.colors;
    if (given.size() == count)
        return given;
    const Color first = given.empty() ? Color(0, 0, 255) : given.front();
    const Color last = given.size() < 2 ? Color(255, 0, 0) : given.back();
    const int type = config.progressionType == ThemingConfig::Progression_UserDefined
                         ? int(ThemingConfig::Progression_Rgb)
                         : int(config.progressionType);
    return ColorUtil::CreateProgressionPalette(first, last, int(count), type);
}

void ATheme::setBuckets(std::vector<Bucket> buckets, double min, double max)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_buckets = std::move(buckets);
    m_min = min;
    m_max = max;
    m_needsRefresh = false;
}

} // namespace kvon::api
