#pragma once

// Dimensions of drainage parts read from the model's drainage content.

#include "../OutfallHandler.h"

#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelInfo.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <functional>
#include <memory>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kvon {

class Database;
class DrainageContentManager;
class StyleCache;
class StyleManager;
struct PipeConnectorStyle;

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

// The lowest end of a drainage (utility type 1) pipeline inside the
// footprint of a structure of size `partSizeId` at a plan point (model
// coordinates): the size's "SSDiameter" both ways, else "SSLength" by
// "SSWidth", else 0.5 by 0.5, each grown by 0.5 on every side; an end on
// the box's edge counts. Of each pipeline its start, or its end when the
// start lies outside. -infinity when no end lies inside; 0 without a
// database.
double getLowestPipeElevationAtStructure(const Database* db, UnitCulture unitCulture, const Vec2d& point,
                                         const std::string& partSizeId);

// The drainage-structure style of that name (style type 13); null when the
// cache has none of that name or it is a style of another kind.
const PipeConnectorStyle* getPipeConnectorStyle(const StyleCache& styles, const std::wstring& styleName,
                                                bool useDefault);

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

// The structure an outfall gets from the rule's end-structure family and
// size in the content (its sizes and its "EndTreatmentForm"); without such
// a size, the type the rule's "EndTreatmentForm" names (else a flared end
// section) with the plain default's sizes. Type 0 when outfalls are off.
// `ofSize` reads the rule's size (default: getEndStructureInfo).
std::pair<DrainageEndStructurePartType, DrainageEndStructureInfo>
getDefaultEndStructure(bool outfallsEnabled, const std::shared_ptr<DrainageContentManager>& content,
                       const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo& rule,
                       const std::function<std::pair<DrainageEndStructurePartType, DrainageEndStructureInfo>(
                           const std::string& sizeId)>& ofSize = {});

// The end structure of a size of the content's "EndTreatment" families: its
// "EndTreatmentForm" and its sizes; type 0 and a zeroed record when the
// content has no such size.
std::pair<DrainageEndStructurePartType, DrainageEndStructureInfo>
getEndStructureInfo(const DrainageContentManager& content, const std::string& sizeId);

// The end-structure family and size to read: both as given when neither is
// empty, else the rule's; false when the rule names none the content has.
bool endStructureFamilyFromRule(const std::shared_ptr<DrainageContentManager>& content,
                                const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo& rule,
                                std::string& familyId, std::string& sizeId);
// The "EndTreatment" sizes of a family (an empty size id: all of them) from
// the local library into `list`, replacing what it held; false, the list
// untouched, when the library has none.
bool readEndStructuresFromLibrary(const DrainageContentManager& content, const std::string& familyId,
                                  const std::string& sizeId, EndStructureList& list);
// Ascending by connection diameter.
void sortEndStructures(EndStructureList& list);

// Loads every size of the end-structure family into `list`, in place
// (handlers that share it see the change), ascending by connection
// diameter. An empty family or size id is taken from the rule. When the
// content has no sizes for the family the list keeps what it held. True
// when the list is not empty afterwards; false when the rule names no
// family the content has.
bool updateEndStructuresInfoList(const std::shared_ptr<DrainageContentManager>& content,
                                 const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo& rule,
                                 std::string familyId, std::string sizeId, const std::shared_ptr<EndStructureList>& list);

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

// The end-structure feature's part for a record of the content: its family
// and size, part type, the pipe it takes and its turn (degrees), and its
// headwall and wingwall measures.
ModelCore::ModelWater::IDrainageEndStructureModelInfo::Part
endStructurePart(const DrainageEndStructureInfo& record, int partType, double connectionSize, double rotation);

} // namespace PavementDrainageUtils

namespace WaterModelAPI::DrainageDesignUtils::DrainageEndStructuresUtils {

// The end structure of the family that fits an outfall pipe, under the
// model's pavement-drainage standard (its content imperial unless the
// standard's name holds "Metric"): the family's sizes loaded (an empty id
// from the rule), then the handlers' catalogue choice. (false, a default
// record) without a model or when no size is loaded.
std::tuple<bool, DrainageEndStructureInfo> outfallInfoMatchingPipeSize(const Database* db, const Vec2d& pipeSize,
                                                                       DrainageEndStructurePartType type,
                                                                       const std::string& familyId,
                                                                       const std::string& sizeId);

} // namespace WaterModelAPI::DrainageDesignUtils::DrainageEndStructuresUtils
} // namespace kvon
