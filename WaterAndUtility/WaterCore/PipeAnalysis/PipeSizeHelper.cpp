#include "PipeSizeHelper.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <algorithm>
#include <cmath>

namespace kvon {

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

} // namespace kvon
