#pragma once

// Dimensions of drainage parts read from the model's drainage content.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon {

class DrainageContentManager;
class StyleManager;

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

// The structure's plan size at its top in metres ("SPLength", "SPWidth", or
// "SPDiameter" for a round one); false for an empty size id or a size whose
// unit is unknown. A size the content lacks reads 0 by 0.
bool getSPDimensions(const DrainageContentManager& content, const std::wstring& familyId,
                     const std::wstring& sizeId, double& length, double& width);

// The pipe size (width, height) in metres that the pipeline style names: a
// circle's both its larger one; (0.5, 0.5) without a style manager or such
// a style.
Vec2d getPipelineStyleSize(const std::wstring& styleName, const StyleManager* styles);

} // namespace PavementDrainageUtils
} // namespace kvon
