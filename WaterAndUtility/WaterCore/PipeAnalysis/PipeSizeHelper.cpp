#include "PipeSizeHelper.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

bool sameWidth(double a, double b)
{
    return (a - b) * (a - b) <= 1e-10;
}

bool withinBounds(double w, double lo, double hi)
{
    return (w > lo + 1e-5 || sameWidth(w, lo)) && (w < hi - 1e-5 || sameWidth(w, hi));
}

} // namespace

std::wstring PipeSizeHelper::DocumentPath(UnitCulture culture)
{
    return culture == UC_Metric ? L"Parts/_Schema/CommonDrainagePipeSchema.Enumeration.Basesize.Metric.json"
                                : L"Parts/_Schema/CommonDrainagePipeSchema.Enumeration.Basesize.Imperial.json";
}

bool PipeSizeHelper::init(const std::wstring& contentFolder, UnitCulture culture, solvane::PipeShapeType shape)
{
    m_culture = culture;
    m_sizes.clear();
    const std::wstring path = File::ConcatPaths(contentFolder, DocumentPath(culture));
    if (contentFolder.empty() || !File::Exists(path)) {
        KVON_LOG(Log::Warning, "CommonDrainagePipeSchema.Enumeration.Basesize can't be found");
        return false;
    }
    Dom document;
    if (!DomReaderJson::FromFilename(path, document)) {
        KVON_LOG(Log::Warning, "Invalid pipe size document - CommonDrainagePipeSchema.Enumeration.Basesize");
        return false;
    }
    const Dom& data = document.isObject() && document.has("Data") ? document["Data"] : Dom();
    if (data.isNull()) {
        KVON_LOG(Log::Warning, "Invalid pipe size document");
        return false;
    }
    if (shape != solvane::PipeShape_Circular)
        return false;
    if (!data.isObject() || !data.has("Circular") || !data["Circular"].isArray()) {
        KVON_LOG(Log::Warning, "Invalid pipe size document");
        return false;
    }
    const Dom& circular = data["Circular"];
    for (size_t i = 0; i < circular.size(); ++i) {
        const Dom& entry = circular[i];
        if (entry.isNull())
            continue;
        const double value = entry.isObject() ? entry["PartSizeDiaOrWidth"].asDouble(0.0) : 0.0;
        // A 0 m pipe would be offered and chosen: such an entry is no size.
        if (!std::isfinite(value) || value <= 0.0) {
            KVON_LOG(Log::Warning, "Pipe size document: entry " << static_cast<int>(i)
                                                                << " has no positive \"PartSizeDiaOrWidth\"; skipped");
            continue;
        }
        const double d = UnitConverter::UnitToMeters(culture == UC_Metric ? UOM_Millimeter : UOM_Inch, value);
        m_sizes.emplace_back(d, d);
    }
    std::sort(m_sizes.begin(), m_sizes.end(), [](const Vec2d& a, const Vec2d& b) { return a.x < b.x; });
    return !m_sizes.empty();
}

bool PipeSizeHelper::getPipeSizeList(std::vector<Vec2d>& sizes) const
{
    sizes = m_sizes;
    return !sizes.empty();
}

bool PipeSizeHelper::getCircularPipeSizeList(solvane::PipeDesignStandardCircle& circle) const
{
    for (const Vec2d& size : m_sizes)
        circle.add(size.x);
    return !m_sizes.empty();
}

bool PipeSizeHelper::getMinPipeSize(Vec2d& size) const
{
    if (m_sizes.empty())
        return false;
    size = m_sizes.front();
    return true;
}

bool PipeSizeHelper::getMaxPipeSize(Vec2d& size) const
{
    if (m_sizes.empty())
        return false;
    size = m_sizes.back();
    return true;
}

bool PipeSizeHelper::findPipeSize(const Vec2d& size, const Vec2d& lower, const Vec2d& upper) const
{
    for (auto it = m_sizes.rbegin(); it != m_sizes.rend(); ++it)
        if (sameWidth(it->x, size.x) && withinBounds(it->x, lower.x, upper.x))
            return true;
    return false;
}

bool PipeSizeHelper::getNextBiggerPipeSize(const Vec2d& current, Vec2d& next, const Vec2d& lower,
                                           const Vec2d& upper) const
{
    for (const Vec2d& size : m_sizes) {
        if (!(size.x > current.x + 1e-5))
            continue;
        if (withinBounds(size.x, lower.x, upper.x)) {
            next = size;
            return true;
        }
    }
    return false;
}

bool PipeSizeHelper::getNextSmallerPipeSize(const Vec2d& current, Vec2d& next, const Vec2d& lower,
                                            const Vec2d& upper) const
{
    for (auto it = m_sizes.rbegin(); it != m_sizes.rend(); ++it) {
        if (!(it->x < current.x - 1e-5))
            continue;
        if (withinBounds(it->x, lower.x, upper.x)) {
            next = *it;
            return true;
        }
    }
    return false;
}

} // namespace kvon
