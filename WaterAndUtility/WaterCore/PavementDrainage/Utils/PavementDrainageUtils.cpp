#include "PavementDrainageUtils.h"

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>
#include <Styles/PipelineStyle.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

#include <QString>

#include <algorithm>

namespace kvon::PavementDrainageUtils {

bool getContentLengthUnit(const std::string& lengthUnit, Unit& unit)
{
    if (lengthUnit == "m")
        unit = UOM_Meter;
    else if (lengthUnit == "mm")
        unit = UOM_Millimeter;
    else if (lengthUnit == "in")
        unit = UOM_Inch;
    else
        return false;
    return true;
}

std::string getPropertyValue(const std::vector<std::pair<std::string, std::string>>& properties,
                             const std::string& name)
{
    for (const auto& property : properties)
        if (property.first == name)
            return property.second;
    return std::string();
}

namespace {

// A size's two plan dimensions in metres from its properties, the width
// from `diameterKey` when the size gives none; false for an unknown unit.
bool pduReadDimensions(const DrainageContentManager& content, const std::wstring& sizeId, const char* lengthKey,
                       const char* widthKey, const char* diameterKey, double& length, double& width, bool& found)
{
    const auto properties = content.getPartSizeProperties(QString::fromStdWString(sizeId).toStdString(), std::string());
    found = !properties.empty();
    Unit unit = UOM_Meter;
    if (found && !getContentLengthUnit(getPropertyValue(properties, "LengthUnit"), unit))
        return false;
    const auto number = [&](const char* name) { return StringUtils::String2Double(getPropertyValue(properties, name), 0.0); };
    double w = number(widthKey);
    if (w < -1e-5 || !(w * w > 1e-10))
        w = number(diameterKey);
    length = UnitConverter::UnitToMeters(unit, number(lengthKey));
    width = UnitConverter::UnitToMeters(unit, w);
    return true;
}

} // namespace

bool getStructureDimensions(const DrainageContentManager& content, const std::wstring& familyId,
                            const std::wstring& sizeId, double& length, double& width)
{
    (void)familyId; // size ids are unique across the drainage families
    double l = 0.0, w = 0.0;
    bool found = false;
    if (!pduReadDimensions(content, sizeId, "USLength", "USWidth", "USDiameter", l, w, found) || !found)
        return false;
    if (!(l * l > 1e-10) && !(w * w > 1e-10))
        return false;
    length = l;
    width = w;
    return true;
}

bool getSPDimensions(const DrainageContentManager& content, const std::wstring& familyId, const std::wstring& sizeId,
                     double& length, double& width)
{
    (void)familyId; // size ids are unique across the drainage families
    bool found = false;
    return !sizeId.empty() && pduReadDimensions(content, sizeId, "SPLength", "SPWidth", "SPDiameter", length, width, found);
}

Vec2d getPipelineStyleSize(const std::wstring& styleName, const StyleManager* styles)
{
    const Vec2d fallback(0.5, 0.5);
    if (styleName.empty() || !styles)
        return fallback;
    const auto* style =
        dynamic_cast<const PipelineStyle*>(styles->styleCache().getStyle(styleName, PipelineStyle::GetType(), false));
    if (!style)
        return fallback;
    Vec2d size = style->size;
    if (style->type == PipelineStyle::Circle)
        size.x = size.y = std::max(size.x, size.y);
    return size;
}

} // namespace kvon::PavementDrainageUtils
