#pragma once

// Dimensions of drainage parts read from the model's drainage content.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon {

class DrainageContentManager;

namespace PavementDrainageUtils {

// The unit of a family's "LengthUnit": "m", "mm" or "in"; false for any other.
bool getContentLengthUnit(const std::string& lengthUnit, Unit& unit);

// The value of the first property named `name`; empty when there is none.
std::string getPropertyValue(const std::vector<std::pair<std::string, std::string>>& properties,
                             const std::string& name);

// The structure's length and width in metres ("USLength", "USWidth", or
// "USDiameter" for a round one); false when the size is not found, its unit
// is unknown or both are 0.
bool getStructureDimensions(const DrainageContentManager& content, const std::wstring& familyId,
                            const std::wstring& sizeId, double& length, double& width);

} // namespace PavementDrainageUtils
} // namespace kvon
