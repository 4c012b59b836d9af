#include "DrainageDesignStandards.h"

#include "DesignStandardFiles.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>
#include <utility>

namespace kvon {

DrainageDesignStandards::DrainageDesignStandards(const std::wstring& designStandard,
                                                 const std::wstring& resourceDataFolder, const std::string& section,
                                                 bool& ok)
{
    ok = false;
    Dom rules;
    if (!ReadDesignStandardFiles(designStandard, resourceDataFolder, "Drainage", "Drainage design standards", rules))
        return;
    const Dom& read = rules;
    if (!read.isObject() || !read.has(section) || !read[section].isObject()) {
        KVON_LOG(Log::Warning, "Drainage design standards " << QString::fromStdWString(designStandard)
                                                            << " have no section \"" << QString::fromStdString(section)
                                                            << "\"");
        return;
    }
    m_section = std::make_unique<Dom>(read[section]);
    m_unitCulture = static_cast<int>(read["unit-culture"].asInt(0));
    ok = true;
}

DrainageDesignStandards::~DrainageDesignStandards() = default;

bool DrainageDesignStandards::number(const char* key, double& value) const
{
    if (!m_section || !m_section->has(key))
        return false;
    const Dom& found = std::as_const(*m_section)[key];
    if (!found.isNumber() || !std::isfinite(found.asDouble()))
        return false;
    value = found.asDouble();
    return true;
}

bool DrainageDesignStandards::text(const char* key, std::wstring& value) const
{
    if (!m_section || !m_section->has(key))
        return false;
    const Dom& found = std::as_const(*m_section)[key];
    if (!found.isString())
        return false;
    value = Utf8ToW(found.asString());
    return true;
}

bool DrainageDesignStandards::evalMinPipeCover(double& value) const { return number("MinPipeCover", value); }
bool DrainageDesignStandards::evalDefaultInletStyle(std::wstring& value) const { return text("DefaultInletStyle", value); }
bool DrainageDesignStandards::evalDefaultManholeStyle(std::wstring& value) const
{
    return text("DefaultManholeStyle", value);
}
bool DrainageDesignStandards::evalDefaultPipelineStyle(std::wstring& value) const
{
    return text("DefaultPipelineStyle", value);
}
bool DrainageDesignStandards::evalDefaultInletSumpDepth(double& value) const
{
    return number("DefaultInletSumpDepth", value);
}
bool DrainageDesignStandards::evalPipeDrop(double& value) const { return number("PipeDrop", value); }
bool DrainageDesignStandards::evalHorizontalOffset(double& value) const { return number("HorizontalOffset", value); }
bool DrainageDesignStandards::evalLongitudinalOffset(double& value) const { return number("LongitudinalOffset", value); }
bool DrainageDesignStandards::evalDefaultNetworkName(std::wstring& value) const
{
    return text("DefaultNetworkName", value);
}
bool DrainageDesignStandards::evalDefaultInletGlobalFamilyName(std::wstring& value) const
{
    return text("DefaultInletGlobalFamilyName", value);
}
bool DrainageDesignStandards::evalDefaultInletGlobalSizeName(std::wstring& value) const
{
    return text("DefaultInletGlobalSizeName", value);
}
bool DrainageDesignStandards::evalDefaultManholeGlobalFamilyName(std::wstring& value) const
{
    return text("DefaultManholeGlobalFamilyName", value);
}
bool DrainageDesignStandards::evalDefaultManholeGlobalSizeName(std::wstring& value) const
{
    return text("DefaultManholeGlobalSizeName", value);
}
bool DrainageDesignStandards::evalDefaultEndStructureGlobalFamilyName(std::wstring& value) const
{
    return text("DefaultEndStructureGlobalFamilyName", value);
}
bool DrainageDesignStandards::evalDefaultEndStructureGlobalSizeName(std::wstring& value) const
{
    return text("DefaultEndStructureGlobalSizeName", value);
}
bool DrainageDesignStandards::evalMaxInletSpacing(double& value) const { return number("MaxInletSpacing", value); }
bool DrainageDesignStandards::evalDefaultPipelineMaterial(std::wstring& value) const
{
    return text("DefaultPipelineMaterial", value);
}
bool DrainageDesignStandards::evalDefaultPipelineNamePrefix(std::wstring& value) const
{
    return text("DefaultPipelineNamePrefix", value);
}
bool DrainageDesignStandards::evalDefaultInletNamePrefix(std::wstring& value) const
{
    return text("DefaultInletNamePrefix", value);
}
bool DrainageDesignStandards::evalDefaultManholeNamePrefix(std::wstring& value) const
{
    return text("DefaultManholeNamePrefix", value);
}

bool DrainageDesignStandards::evalAutoInsertDrainageNetwork(bool& value) const
{
    if (!m_section || !m_section->has("AutoInsertDrainageNetwork"))
        return false;
    const Dom& found = std::as_const(*m_section)["AutoInsertDrainageNetwork"];
    if (!found.isBool())
        return false;
    value = found.asBool();
    return true;
}

std::vector<PipeSlopeValues> DrainageDesignStandards::getPipeSizeSlopeValues() const
{
    std::vector<PipeSlopeValues> values;
    if (!m_section || !m_section->has("PipeSizeSlopes"))
        return values;
    const Dom& table = std::as_const(*m_section)["PipeSizeSlopes"];
    const auto malformed = [&values]() {
        KVON_LOG(Log::Warning, "Drainage design standards: \"PipeSizeSlopes\" is malformed and left out");
        values.clear();
        return values;
    };
    if (!table.isArray())
        return malformed();
    for (const Dom& row : table.array()) {
        if (!row.isObject() || !row.has("pipe-size") || !row.has("min-slope") || !row["pipe-size"].isNumber()
            || !row["min-slope"].isNumber())
            return malformed();
        const PipeSlopeValues entry{row["pipe-size"].asDouble(), row["min-slope"].asDouble()};
        if (!std::isfinite(entry.pipeSize) || !std::isfinite(entry.minSlope) || entry.pipeSize <= 0.0
            || entry.minSlope < 0.0 || (!values.empty() && entry.pipeSize <= values.back().pipeSize))
            return malformed();
        values.push_back(entry);
    }
    return values;
}

} // namespace kvon
