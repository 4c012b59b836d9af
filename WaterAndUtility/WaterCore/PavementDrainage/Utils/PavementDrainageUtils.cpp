#include "PavementDrainageUtils.h"

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include <QString>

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

bool getStructureDimensions(const DrainageContentManager& content, const std::wstring& familyId,
                            const std::wstring& sizeId, double& length, double& width)
{
    (void)familyId; // size ids are unique across the drainage families
    const auto properties = content.getPartSizeProperties(QString::fromStdWString(sizeId).toStdString(), std::string());
    Unit unit = UOM_Meter;
    if (properties.empty() || !getContentLengthUnit(getPropertyValue(properties, "LengthUnit"), unit))
        return false;
    const auto number = [&](const char* name) { return StringUtils::String2Double(getPropertyValue(properties, name), 0.0); };
    double l = number("USLength");
    double w = number("USWidth");
    if (w < -1e-5 || !(w * w > 1e-10))
        w = number("USDiameter");
    l = UnitConverter::UnitToMeters(unit, l);
    w = UnitConverter::UnitToMeters(unit, w);
    if (!(l * l > 1e-10) && !(w * w > 1e-10))
        return false;
    length = l;
    width = w;
    return true;
}

} // namespace kvon::PavementDrainageUtils
