// The culvert evaluators of the drainage design standards.

#include "DrainageDesignStandards.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <cmath>
#include <utility>

namespace kvon {

// Writes `value` only on success: an absent section, an absent key or a value that is no JSON
// boolean returns false and leaves the caller's own default in place.
bool DrainageDesignStandards::boolean(const char* key, bool& value) const
{
    if (!m_section || !m_section->has(key))
        return false;
    // A unique_ptr does not pass constness on to what it owns, so even in this const method
    // `*m_section` is mutable; as_const selects the const lookup.
    const Dom& found = std::as_const(*m_section)[key];
    if (!found.isBool())
        return false;
    value = found.asBool();
    return true;
}

bool DrainageDesignStandards::evalAutoInsertCulvert(bool& value) const { return boolean("AutoInsertCulvert", value); }
bool DrainageDesignStandards::evalAutoUpdateCulvert(bool& value) const { return boolean("AutoUpdateCulvert", value); }
bool DrainageDesignStandards::evalDefaultCulvertStyle(std::wstring& value) const
{
    return text("DefaultCulvertStyle", value);
}
bool DrainageDesignStandards::evalLocateWaterShedTol(double& value) const
{
    return number("LocateWatershedTolerance", value);
}
bool DrainageDesignStandards::evalFreeboardForCulvert(double& value) const { return number("Freeboard", value); }
bool DrainageDesignStandards::evalMinCulvertCover(double& value) const { return number("MinCover", value); }
bool DrainageDesignStandards::evalMaxCulvertCover(double& value) const { return number("MaxCover", value); }
bool DrainageDesignStandards::evalMinCulvertVelocity(double& value) const { return number("MinVelocity", value); }
bool DrainageDesignStandards::evalMaxCulvertVelocity(double& value) const { return number("MaxVelocity", value); }

// Goes through "Configurations" in file order and fills `settings` from the first object that
// `accept` takes. The public lookups below differ only in the test they pass in. On false,
// `settings` is unchanged.
bool DrainageDesignStandards::culvertConfig(const std::function<bool(const Dom&)>& accept,
                                            CulvertDefaults& settings) const
{
    if (!m_section)
        return false;
    for (const Dom& config : std::as_const(*m_section)["Configurations"].array()) {
        if (!config.isObject() || !accept(config))
            continue;
        // The order of these keys fixes the meaning of `values`: index 0 is the shape, 1 the
        // barrels, up to 4 for the size. All five are checked before the first write, so
        // `settings` is never half filled. An accepted row with a bad number ends the search with
        // false; later matches are not tried.
        const char* keys[] = {"shape", "barrels", "category", "entrance", "size"};
        for (int i = 0; i < 5; ++i)
            if (!config[keys[i]].isNumber())
                return false;
        settings.styleName = Utf8ToW(config["style"].asString());
        settings.familyId = config["family"].asString();
        for (int i = 0; i < 5; ++i)
            settings.values[i] = static_cast<int32_t>(config[keys[i]].asInt(0));
        settings.flow = config["flow"].asDouble(0.0);
        return true;
    }
    return false;
}

// The fallback of -1 keeps a row without a shape or barrel count from matching an ordinary request
// such as shape 0 with 1 barrel.
bool DrainageDesignStandards::getCulvertConfigSettings(int barrels, int shape, CulvertDefaults& settings) const
{
    return culvertConfig(
        [&](const Dom& config) { return config["shape"].asInt(-1) == shape && config["barrels"].asInt(-1) == barrels; },
        settings);
}

// The comparison is made in UTF-8 and is exact, so letter case and blanks count.
bool DrainageDesignStandards::getCulvertConfigSettings(const std::wstring& name, CulvertDefaults& settings) const
{
    const std::string wanted = ToUtf8(name);
    return culvertConfig([&](const Dom& config) { return config["name"].isString() && config["name"].asString() == wanted; },
                         settings);
}

// Several configurations may share a family; the first in file order is the one returned.
bool DrainageDesignStandards::getContentBasedCulvertConfigSettings(const std::string& familyId,
                                                                   CulvertDefaults& settings) const
{
    return culvertConfig(
        [&](const Dom& config) { return config["family"].isString() && config["family"].asString() == familyId; },
        settings);
}

bool DrainageDesignStandards::getManningsSettings(int category, double& defaultValue, double& minValue,
                                                  double& maxValue) const
{
    if (!m_section)
        return false;
    // The categories are object keys, so the number is looked up as decimal text: category 2 reads
    // the row "2".
    const Dom& values = std::as_const(*m_section)["ManningsCoefficients"][std::to_string(category)];
    if (!values.isArray() || values.size() != 3)
        return false;
    // All three numbers must pass before any output is written. A row [0.013, 0.010, 0.015] then
    // gives the default 0.013, the minimum 0.010 and the maximum 0.015.
    for (size_t i = 0; i < 3; ++i)
        if (!values[i].isNumber() || !std::isfinite(values[i].asDouble()) || values[i].asDouble() <= 0.0)
            return false;
    defaultValue = values[0].asDouble();
    minValue = values[1].asDouble();
    maxValue = values[2].asDouble();
    return true;
}

} // namespace kvon
