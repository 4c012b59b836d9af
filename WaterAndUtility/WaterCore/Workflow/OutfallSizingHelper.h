#pragma once

// The end-structure catalogue one outfall is sized from: every size of the
// end-structure family the rules (or the outfall's own part) name, ascending
// by barrel diameter, shared with the outfall's handler.

#include <WaterAndUtility/WaterCore/PavementDrainage/OutfallHandler.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainageRuleInfo.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class DrainageContentManager;
namespace ModelCore {
class IRoadModel;
}

class OutfallSizingHelper {
public:
    using EndStructure = std::pair<DrainageEndStructurePartType, DrainageEndStructureInfo>;
    using Properties = std::vector<std::pair<std::string, std::string>>;

    OutfallSizingHelper(const WaterCore::PavementDrainageRuleInfo& ruleInfo,
                        std::shared_ptr<DrainageContentManager> content);
    virtual ~OutfallSizingHelper();

    // Every size of the family (empty texts: the rule's), sorted; true when
    // the catalogue holds one.
    virtual bool loadEndStructures(const std::string& familyId, const std::string& sizeId);
    virtual bool loadEndStructuresFromContent(const std::string& familyId, const std::string& sizeId);
    // The content's end structure of that size; type 0 and a zeroed record
    // when it has none.
    virtual EndStructure getEndStructureOfSize(const std::string& sizeId) const;
    // A family with no sizes in the library leaves the catalogue as it was.
    virtual void readEndStructuresFromLibrary(const std::string& familyId, const std::string& sizeId);

    // Null until loaded.
    const std::shared_ptr<EndStructureList>& endStructures() const { return m_endStructures; }
    // The rule's part, else the flared end section of the standard's sizes
    // (the type the rule's "EndTreatmentForm" names); type 0 while outfalls
    // are switched off.
    EndStructure getDefaultEndStructure() const;
    static bool readEndStructureProperties(const Properties& properties, DrainageEndStructureInfo& record);
    // Negative left of the road's direction; 0 without road or projection.
    static double signedOffsetFromRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road, const Vec3d& point);

private:
    std::shared_ptr<DrainageContentManager> m_content;
    WaterCore::PavementDrainageRuleInfo m_ruleInfo;
    std::shared_ptr<EndStructureList> m_endStructures;
};

} // namespace kvon
