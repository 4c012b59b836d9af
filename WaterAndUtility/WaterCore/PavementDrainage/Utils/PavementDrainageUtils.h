#pragma once

// Dimensions of drainage parts read from the model's drainage content.

#include "../OutfallHandler.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <memory>

#include <string>
#include <utility>
#include <vector>

namespace kvon {

class DrainageContentManager;
class StyleManager;

namespace ModelCore {
class IRoadModel;
}
namespace WaterCore::PavementDrainageStandardsUtils {
class PavementDrainageRuleInfo;
}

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
// "Headwall" 1, "HeadwallWithWingwall" 2, "FlaredEndSection" 3, exactly;
// any other text 0.
DrainageEndStructurePartType endStructurePartTypeFromText(const std::string& text);

// An end structure's sizes from its content properties into `record`
// (metres; angles in degrees). Lengths are in the "LengthUnit" "in", "mm"
// or "m" (empty: metres); another unit is logged and leaves the sizes
// untouched (false). A value that is no number, or not finite, is logged
// and read as absent (0).
bool readEndStructureProperties(const std::vector<std::pair<std::string, std::string>>& properties,
                                DrainageEndStructureInfo& record);

// The structure an outfall gets when the content offers none: a flared end
// section of the standard's default sizes; type 0 when outfalls are off.
std::pair<DrainageEndStructurePartType, DrainageEndStructureInfo> getDefaultEndStructure(bool outfallsEnabled);

// The content ids of the part the rule names for a class type (210 with
// kind 1 inlets, kind 2 manholes; 232 end structures); `properties` names
// the part properties wanted and gets their values. False without content,
// for another class type or kind, or when the rule's names are not found.
bool getContentParamsFromRuleInfo(ClassType classType, int structureKind,
                                  const std::shared_ptr<DrainageContentManager>& content,
                                  const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo& rule,
                                  std::string& sizeId, std::string& familyId,
                                  std::vector<std::pair<std::string, std::string>>& properties);

// The signed plan distance of a model point from the road's alignment,
// negative to the left of its direction; 0 without road or projection.
double getOffsetFromRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road, const Vec3d& point);

} // namespace PavementDrainageUtils
} // namespace kvon
