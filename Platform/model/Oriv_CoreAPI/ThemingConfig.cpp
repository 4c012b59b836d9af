/*
 * Writes a theme's settings to a JSON object and reads them back. `to` replaces its output with an
 * object that holds every setting. `from` builds a fresh configuration member by member and takes
 * it over only once the whole input has been accepted, so a failure leaves the object as it was.
 * Missing members keep their defaults, which lets a caller pass an object with just the colours,
 * as LoadThemingColorPalette does.
 */
#include "ThemingConfig.h"

#include <Oriv_Json/Dom.h>

#include <QString>

#include <cmath>

namespace kvon::api {

namespace {

std::string themingConfigUtf8(const std::wstring& s)
{
    return QString::fromStdWString(s).toStdString();
}

// Colours as "#RRGGBBAA".
std::string themingConfigColorText(const Color& c)
{
    return QString::asprintf("#%02X%02X%02X%02X", c.r, c.g, c.b, c.a).toStdString();
}

bool themingConfigParseColor(const std::string& text, Color& out)
{
    const QString s = QString::fromStdString(text);
    // Lengths count the '#'. The six-digit form gets full alpha: "#FF8000" reads as 255, 128, 0,
    // 255, while "#FF800080" ends with alpha 128.
    if (!s.startsWith('#') || (s.size() != 7 && s.size() != 9))
        return false;
    bool ok = false;
    const uint32_t v = s.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    out = s.size() == 7 ? Color(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255)
                        : Color(uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    return true;
}

// Reads an optional member; false when it is there with the wrong type.
bool themingConfigText(const Dom& in, const char* key, std::wstring& out)
{
    const Dom& v = in[key];
    if (v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = QString::fromStdString(v.asString()).toStdWString();
    return true;
}

bool themingConfigUnsigned(const Dom& in, const char* key, uint64_t limit, uint32_t& out)
{
    const Dom& v = in[key];
    // A missing member leaves `out` alone, so the default already in it stands.
    if (v.isNull())
        return true;
    // The sign is checked before the cast, since a negative number turned unsigned would look
    // huge. The limit itself is allowed: with 100, the value 100 passes and 101 fails.
    if (!v.isInt() || v.asInt() < 0 || uint64_t(v.asInt()) > limit)
        return false;
    out = uint32_t(v.asInt());
    return true;
}

bool themingConfigReal(const Dom& in, const char* key, double& out)
{
    const Dom& v = in[key];
    if (v.isNull())
        return true;
    // A number that is not finite is refused like a value of the wrong type.
    if (!v.isNumber() || !std::isfinite(v.asDouble()))
        return false;
    out = v.asDouble();
    return true;
}

} // namespace

void ThemingConfig::to(Dom& out) const
{
    out = Dom::Object();
    out["name"] = themingConfigUtf8(name);
    out["id"] = themingConfigUtf8(id);
    out["themingType"] = themingType;
    out["numBuckets"] = numBuckets;
    out["priority"] = priority;
    out["transparency"] = unsigned(transparency);
    out["progressionType"] = progressionType;
    Dom& list = out["colors"];
    list = Dom::Array();
    for (const Color& c : colors)
        list.append(themingConfigColorText(c));
    out["distribution"] = distribution;
    out["enabled"] = enabled;
    out["className"] = themingConfigUtf8(className);
    out["propertyName"] = themingConfigUtf8(propertyName);
    out["subsetPath"] = themingConfigUtf8(subsetPath);
    out["subsetName"] = themingConfigUtf8(subsetName);
    out["subsetFilter"] = themingConfigUtf8(subsetFilter);
    out["paletteName"] = themingConfigUtf8(paletteName);
    out["analysisType"] = analysisType;
    out["minValue"] = minValue;
    out["maxValue"] = maxValue;
    out["minHorizontalSlope"] = minHorizontalSlope;
}

bool ThemingConfig::from(const Dom& in)
{
    if (!in.isObject())
        return false;
    ThemingConfig c;
    // Read as 32 bits because the helper writes that width; the limit of 100 makes the later
    // narrowing to 16 bits lossless.
    uint32_t transparencyValue = 0;
    // The chain stops at the first member that does not read. For the enumerations the limit is
    // the last known value, so a themingType of 3 or a distribution of 6 fails.
    bool ok = themingConfigText(in, "name", c.name) && themingConfigText(in, "id", c.id)
              && themingConfigUnsigned(in, "themingType", ThemingType_PointCloud, c.themingType)
              && themingConfigUnsigned(in, "numBuckets", UINT32_MAX, c.numBuckets)
              && themingConfigUnsigned(in, "priority", UINT32_MAX, c.priority)
              && themingConfigUnsigned(in, "transparency", 100, transparencyValue)
              && themingConfigUnsigned(in, "progressionType", Progression_UserDefined, c.progressionType)
              && themingConfigUnsigned(in, "distribution", Distribution_Count - 1, c.distribution)
              && themingConfigText(in, "className", c.className)
              && themingConfigText(in, "propertyName", c.propertyName)
              && themingConfigText(in, "subsetPath", c.subsetPath)
              && themingConfigText(in, "subsetName", c.subsetName)
              && themingConfigText(in, "subsetFilter", c.subsetFilter)
              && themingConfigText(in, "paletteName", c.paletteName)
              && themingConfigUnsigned(in, "analysisType", UINT32_MAX, c.analysisType)
              && themingConfigReal(in, "minValue", c.minValue) && themingConfigReal(in, "maxValue", c.maxValue)
              && themingConfigReal(in, "minHorizontalSlope", c.minHorizontalSlope);
    if (!ok)
        return false;
    c.transparency = uint16_t(transparencyValue);
    const Dom& enabledValue = in["enabled"];
    if (!enabledValue.isNull()) {
        if (!enabledValue.isBool())
            return false;
        c.enabled = enabledValue.asBool();
    }
    // The scratch configuration starts with no colours, so the list read replaces the old one;
    // without a list the result has none. One unreadable colour rejects the whole input.
    const Dom& list = in["colors"];
    if (!list.isNull()) {
        if (!list.isArray())
            return false;
        for (const Dom& item : list.array()) {
            Color color;
            if (!item.isString() || !themingConfigParseColor(item.asString(), color))
                return false;
            c.colors.push_back(color);
        }
    }
    *this = std::move(c);
    return true;
}

} // namespace kvon::api
